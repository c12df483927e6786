/*
 * Keeps the slot catalogue as two parallel arrays: the raw lines to write back and their parsed
 * slots. Every setter updates both arrays together. read fills them through setLines, and write
 * puts the lines back. Titles are checked as plain file names both when a line is read and when
 * one is set.
 */
#include "document/UserWaveCatalog.h"

#include "document/WaveNames.h"
#include "platform/Folders.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFileInfo>

namespace ivra {

namespace {

// "%s: 任意波形の一覧に保存できない名前です。"
constexpr int kCannotKeepName = StringTable::dialogKey(218, 9104);

// A TAB would split the field in two when the line is read again, and a line break would end the
// line early.
bool breaksLine(const QString& field)
{
    return field.contains(u'\t') || field.contains(u'\r') || field.contains(u'\n');
}

} // namespace

QString UserWaveCatalog::pathIn(const QString& userWaveFolder)
{
    return QDir(userWaveFolder).filePath(fileName());
}

UserWaveCatalog::UserWaveCatalog()
{
    setAllFactory();
}

UserWaveCatalog::Slot UserWaveCatalog::parseLine(const QString& line)
{
    // Empty fields are skipped, so "1\t\tn" gives the title n and an empty name. Missing fields
    // come back empty through value.
    const QStringList fields = num::tokens(line, u"\t");
    Slot slot;
    slot.flag = fields.value(0);
    if (!slot.holdsUserWave()) {
        return slot;
    }
    // The title names the slot's copy: one that would reach outside the
    // folder makes the line untrusted.
    if (!Folders::isPlainFileName(fields.value(1))) {
        slot.flag = QStringLiteral("0");
        return slot;
    }
    slot.title = fields.value(1);
    slot.name = fields.value(2);
    slot.source = fields.value(3);
    return slot;
}

UserWaveCatalog::Status UserWaveCatalog::read(const QString& userWaveFolder)
{
    // Resets first, so every early return leaves sixteen factory slots instead of what an earlier
    // read held.
    setAllFactory();
    if (userWaveFolder.isEmpty()) {
        return Status::Missing;
    }
    const QString path = pathIn(userWaveFolder);
    if (!QFileInfo::exists(path)) {
        return Status::Missing;
    }
    const text::ReadResult file = text::readLines(path);
    if (!file.ok) {
        return Status::Unreadable;
    }
    setLines(file.lines);
    return Status::Read;
}

void UserWaveCatalog::setLines(const QStringList& lines)
{
    for (int i = 0; i < SlotCount; ++i) {
        const auto at = static_cast<size_t>(i);
        // A line the file lacks is written back empty.
        m_lines[at] = lines.value(i);
        // An empty line parses with an empty flag, which is not "1", so the slot counts as
        // factory.
        m_slots[at] = parseLine(m_lines[at]);
    }
}

const UserWaveCatalog::Slot& UserWaveCatalog::slot(int number) const
{
    static const Slot none;
    if (number < 1 || number > SlotCount) {
        return none;
    }
    return m_slots[static_cast<size_t>(number - 1)];
}

QString UserWaveCatalog::line(int number) const
{
    if (number < 1 || number > SlotCount) {
        return QString();
    }
    return m_lines[static_cast<size_t>(number - 1)];
}

void UserWaveCatalog::setFactory(int number)
{
    if (number < 1 || number > SlotCount) {
        return;
    }
    // The line "0" as parseLine reads it, without splitting it every time.
    static const QString factoryLine = QStringLiteral("0");
    const auto at = static_cast<size_t>(number - 1);
    m_lines[at] = factoryLine;
    m_slots[at] = Slot{factoryLine, {}, {}, {}};
}

void UserWaveCatalog::setAllFactory()
{
    for (int n = 1; n <= SlotCount; ++n) {
        setFactory(n);
    }
}

QString UserWaveCatalog::userWaveProblem(const QString& title, const QString& name, const QString& source)
{
    const QString* bad = nullptr;
    if (!Folders::isPlainFileName(title) || breaksLine(title)) {
        bad = &title;
    } else if (breaksLine(name) || (name.isEmpty() && !source.isEmpty())) {
        // An empty name would let the source take its place when the line is read.
        bad = &name;
    } else if (breaksLine(source)) {
        bad = &source;
    }
    // Reports only the first bad field, checked in the order title, name, source, inserted into
    // the refusal text.
    return bad ? num::sprintf(str(kCannotKeepName).toUtf8().constData(), *bad) : QString();
}

QString UserWaveCatalog::setUserWave(int number, const QString& title, const QString& name, const QString& source)
{
    if (number < 1 || number > SlotCount) {
        return str(kCannotKeepName);
    }
    if (QString problem = userWaveProblem(title, name, source); !problem.isEmpty()) {
        return problem;
    }
    // Example: title t, name n and no source give "1\tt\tn", with no trailing TAB for the missing
    // source.
    QString line = QStringLiteral("1\t") + title + u'\t' + name;
    if (!source.isEmpty()) {
        line += u'\t' + source;
    }
    const auto at = static_cast<size_t>(number - 1);
    m_lines[at] = line;
    // Parsed from the built line, so the slot matches what a later read of the file would give.
    m_slots[at] = parseLine(line);
    return QString();
}

bool UserWaveCatalog::write(const QString& userWaveFolder) const
{
    // Short-circuits: an empty folder fails before anything is created, and nothing is written if
    // the folder cannot be made.
    return !userWaveFolder.isEmpty() && QDir().mkpath(userWaveFolder) &&
           text::writeLines(pathIn(userWaveFolder), lines()).ok;
}

void UserWaveCatalog::fillTables(std::array<QString, SlotCount>& titles, std::array<QString, SlotCount>& names) const
{
    const QStringList& defaults = WaveNames::DefaultWaveNames();
    for (int n = 1; n <= SlotCount; ++n) {
        const Slot& s = slot(n);
        const auto at = static_cast<size_t>(n - 1);
        if (s.holdsUserWave()) {
            titles[at] = s.title;
            names[at] = s.name;
        } else {
            // Example: a factory slot 3 shows "Arb3" and the third default name. value gives an
            // empty name if the default list is shorter.
            titles[at] = num::sprintf("Arb%d", n);
            names[at] = defaults.value(n - 1);
        }
    }
}

} // namespace ivra
