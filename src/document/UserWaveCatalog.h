#pragma once
// The catalogue "Arbitray.mox" of the sixteen user-waveform slots: what the
// program wrote into each slot. Line k describes slot k: "0" (or anything not
// starting with the field "1") for the factory waveform, or "1" TAB title TAB
// display name TAB source file name.

#include <QString>

#include <array>

namespace ivra {

class UserWaveCatalog {
public:
    static constexpr int SlotCount = 16;

    struct Slot {
        QString flag;  // first field: "1" when the program wrote a user waveform
        QString title; // fields 2 to 4, empty unless the flag is "1"
        QString name;
        QString source;

        bool holdsUserWave() const { return flag == QLatin1String("1"); }
    };

    static QString fileName() { return QStringLiteral("Arbitray.mox"); }
    static QString pathIn(const QString& userWaveFolder);

    // Reads the catalogue in the folder. A missing file, a missing line or a
    // line of another form counts as a slot holding its factory waveform.
    // Returns false only when the file exists but cannot be read.
    bool read(const QString& userWaveFolder);

    // Splits one catalogue line at TAB, skipping empty fields.
    static Slot parseLine(const QString& line);

    const Slot& slot(int number) const; // 1..16; other numbers give an empty slot
    void clear() { m_slots = {}; }

private:
    std::array<Slot, SlotCount> m_slots{};
};

} // namespace ivra
