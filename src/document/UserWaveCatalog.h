#pragma once
// The catalogue "Arbitray.mox" of the sixteen user-waveform slots: what the
// program wrote into each slot. Line k describes slot k: "0" (or anything not
// starting with the field "1") for the factory waveform, or "1" TAB title TAB
// display name TAB source file. Fields are split at TAB with empty fields
// skipped; a missing field reads as an empty text.
//
// The title names the slot's copy in the user-waveform folder (title +
// ".mox"), so a line whose title could not stand as one file name there (a
// folder separator, "..") is not trusted: it reads as a factory slot. The
// source file is data and is kept as written; only a TAB, a line break, or an
// empty name before it would break the line, and those are refused when a
// line is set.
//
// A missing or unreadable catalogue reads as sixteen factory lines; the next
// write makes it anew. Writers keep the other lines as they were read.

#include <QString>
#include <QStringList>

#include <array>

namespace ivra {

class UserWaveCatalog {
public:
    static constexpr int SlotCount = 16;

    struct Slot {
        QString flag;  // first field: "1" when the program wrote a user waveform
        QString title; // fields 2 to 4, empty unless the slot holds a user waveform
        QString name;
        QString source;

        bool holdsUserWave() const { return flag == QLatin1String("1"); }
    };

    enum class Status { Read, Missing, Unreadable };

    static QString fileName() { return QStringLiteral("Arbitray.mox"); }
    static QString pathIn(const QString& userWaveFolder);

    UserWaveCatalog();

    // Reads the catalogue in the folder. A missing or unreadable file counts
    // as sixteen factory lines, a missing line as a factory line; lines after
    // the sixteenth are dropped.
    Status read(const QString& userWaveFolder);

    // The catalogue from its lines, as read does from the file's.
    void setLines(const QStringList& lines);
    // The sixteen lines as they will be written.
    QStringList lines() const { return QStringList(m_lines.begin(), m_lines.end()); }

    // Splits one catalogue line.
    static Slot parseLine(const QString& line);

    const Slot& slot(int number) const; // 1..16; other numbers give an empty slot
    // The line as read or set (empty for a line the file lacked).
    QString line(int number) const;

    // Slot n holds its factory waveform: the line "0".
    void setFactory(int number);
    void setAllFactory();
    // Slot n holds a user waveform: "1", title, name and, when given, the
    // source. Returns why the line cannot be written (nothing changes then),
    // or an empty text.
    QString setUserWave(int number, const QString& title, const QString& name, const QString& source);
    // The same check without setting anything.
    static QString userWaveProblem(const QString& title, const QString& name, const QString& source);

    // Writes the sixteen lines (creating the folder); the old file is
    // replaced only after a complete write. False when that failed.
    bool write(const QString& userWaveFolder) const;

    // The frame's slot titles and names: a written slot's title and name;
    // any other slot "Arb<n>" and the factory waveform's name.
    void fillTables(std::array<QString, SlotCount>& titles, std::array<QString, SlotCount>& names) const;

private:
    std::array<QString, SlotCount> m_lines{};
    std::array<Slot, SlotCount> m_slots{};
};

} // namespace ivra
