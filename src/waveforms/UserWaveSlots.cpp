/*
 * Carries waveforms into the instrument's user slots through the CMox driver and keeps the
 * program's own records in step with them. writeSlot is the single path every write takes:
 * writeEditorWave and writeMismatches each build a SlotWrite, from the editor's points or from a
 * file regenerated by WaveGenerator, and hand it over. writeSlot sends samples and title, writes
 * the copy, then the catalogue line and the frame's title and name tables, and last calls
 * slotWritten. The mismatch list in the context is shared, and a successful write takes the
 * entries it satisfies out of it. Reads go the other way and turn a slot's title back into a name.
 */
#include "waveforms/UserWaveSlots.h"

#include "document/UserWaveCatalog.h"
#include "document/WaveMismatchList.h"
#include "document/WaveNames.h"
#include "instrument/mox/CMox.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "platform/TextFile.h"
#include "waveforms/ArbWaveFile.h"
#include "waveforms/DefaultShapes.h"
#include "waveforms/WaveGenerator.h"
#include "waveforms/WaveTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ivra {

namespace {

void warn(const QString& message)
{
    Notifier::instance().warning(message);
}

// The string table's text for textId is the printf format and argument fills it; the overloads
// differ only in the argument's type.
QString formatted(int textId, const QString& argument)
{
    return num::sprintf(str(textId).toUtf8().constData(), argument);
}

QString formatted(int textId, int argument)
{
    return num::sprintf(str(textId).toUtf8().constData(), argument);
}

// The copy of a user waveform: an edited waveform with its name and points.
QStringList copyLines(const QString& name, const wave::WavePoints& points, QChar separator, QString* problem)
{
    ArbWaveRecord copy;
    copy.kind = ArbWaveKind::Edited;
    copy.name = name;
    copy.samples = points;
    return ArbWaveFile::format(copy, separator, problem);
}

// Slots count from 1, so slot 0 and SlotCount + 1 both fail.
bool validSlot(int slot)
{
    return slot >= 1 && slot <= UserWaveCatalog::SlotCount;
}

} // namespace

UserWaveSlots::UserWaveSlots(UserWaveSlotsContext context) : m_context(std::move(context))
{
}

bool UserWaveSlots::blockForm() const
{
    return CMox::UsesBlockForm(m_context.interfaceChoice);
}

QString UserWaveSlots::timeTitle(const QDateTime& local)
{
    // The title is always "Ivx" plus twelve digits, two each for year, month, day, hour, minute
    // and second, so two writes within the same second get the same title.
    return QStringLiteral("Ivx") + local.toString(QStringLiteral("yyMMddHHmmss"));
}

bool UserWaveSlots::ask(const QString& question) const
{
    // Only the value 1 asks; any other value lets every question pass as if answered Ok.
    if (m_context.bArbMsg != 1) {
        return true;
    }
    // Cancel is passed as the default answer, and only Ok counts as yes.
    return Notifier::instance().show(question, MessageIcon::Warning, MessageButtons::OkCancel, MessageAnswer::Cancel) ==
           MessageAnswer::Ok;
}

bool UserWaveSlots::writeSlot(const SlotWrite& w, TransferProgress* progress)
{
    const QString folder = m_context.userWaveFolder;
    // Everything the record needs is checked before anything is sent.
    if (!validSlot(w.slot) || m_context.mox == nullptr) {
        warn(str(wavetext::DataInvalid));
        return false;
    }
    if (w.userWave) {
        if (QString problem = UserWaveCatalog::userWaveProblem(w.title, w.name, w.source); !problem.isEmpty()) {
            warn(problem);
            return false;
        }
    }
    // mkpath also succeeds when the folder already exists, so only an empty setting or a folder
    // that cannot be made stops here.
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        warn(folder + u'\n' + str(wavetext::CannotCreate));
        return false;
    }

    QList<std::int16_t> samples;
    samples.reserve(wave::PointCount);
    // The driver takes 16-bit samples, so each point is cast down one by one.
    for (int v : w.samples) {
        samples << static_cast<std::int16_t>(v);
    }
    // Data and title: an instrument error is a failure like a lost link.
    if (m_context.mox->WriteUserWave(w.slot, samples, w.title, w.blockForm, w.byteOrderFirst, progress) != 1) {
        // No warning here: the driver has already shown the link's or the instrument's error.
        return false;
    }
    // The copy is written before the catalogue, so a catalogue line never names a copy that failed
    // to be written.
    if (!w.copyLines.isEmpty() &&
        !text::writeLines(Folders::join(folder, w.title + QStringLiteral(".mox")), w.copyLines).ok) {
        warn(str(wavetext::CopyCreateError));
        return false;
    }

    UserWaveCatalog catalog;
    catalog.read(folder); // a missing or unreadable catalogue is made anew
    // Taken before setUserWave or setFactory overwrites it, because its title names the old copy
    // that may have to go below.
    const UserWaveCatalog::Slot previous = catalog.slot(w.slot);
    if (w.userWave) {
        catalog.setUserWave(w.slot, w.title, w.name, w.source);
    } else {
        catalog.setFactory(w.slot);
    }
    // When this fails, the slot and the copy are already written but the catalogue keeps the old
    // line.
    if (!catalog.write(folder)) {
        warn(UserWaveCatalog::pathIn(folder) + u'\n' + str(wavetext::CannotCreate));
        return false;
    }
    // The copy of what the slot held before, unless it is the one just written.
    if (previous.holdsUserWave() && previous.title != w.title) {
        // The result of remove is not checked, so a copy that is already gone changes nothing.
        QFile::remove(Folders::join(folder, previous.title + QStringLiteral(".mox")));
    }
    // Slot n is index n - 1. A factory slot gets "Arb" and its number, so slot 3 gets "Arb3" and
    // the default name at index 2.
    if (m_context.titles && m_context.names) {
        const auto at = static_cast<std::size_t>(w.slot - 1);
        (*m_context.titles)[at] = w.userWave ? w.title : num::sprintf("Arb%d", w.slot);
        (*m_context.names)[at] = w.userWave ? w.name : WaveNames::DefaultWaveNames().value(w.slot - 1);
    }
    if (m_context.slotWritten) {
        m_context.slotWritten();
    }
    return true;
}

UserWaveSlots::Outcome UserWaveSlots::writeEditorWave(const ArbWaveRecord& record, const wave::WavePoints& points,
                                                      int slotIndex, int arbNoIndex, const QString& fileName,
                                                      TransferProgress* progress)
{
    const bool defaultShape = record.kind == ArbWaveKind::DefaultShape;
    SlotWrite w;
    // Both indexes count from 0. A default shape goes back to the slot chosen by arbNoIndex, while
    // a user waveform goes to slotIndex.
    w.slot = (defaultShape ? arbNoIndex : slotIndex) + 1;
    w.samples = points;
    w.blockForm = blockForm();
    if (defaultShape) {
        w.userWave = false;
        // value gives an empty title for an index outside the list; validSlot below refuses that
        // slot anyway.
        w.title = WaveNames::DefaultWaveTitles().value(w.slot - 1);
    } else {
        w.name = record.name.trimmed();
        if (w.name.isEmpty()) {
            warn(str(wavetext::EnterName));
            return Outcome::NameMissing;
        }
        if (fileName.isEmpty()) {
            warn(str(wavetext::SaveFileFirst));
            return Outcome::Refused;
        }
        w.source = fileName;
        // The title is the time of writing; any "Ivx" title checks the same.
        if (QString problem = UserWaveCatalog::userWaveProblem(QStringLiteral("Ivx"), w.name, w.source);
            !problem.isEmpty()) {
            warn(problem);
            return Outcome::Refused;
        }
        QString problem;
        // The copy is built before the question, so a waveform that cannot be written as a copy is
        // refused before the user is asked.
        w.copyLines = copyLines(w.name, points, ArbWaveFile::separatorFor(m_context.ivx), &problem);
        if (w.copyLines.isEmpty()) {
            warn(problem);
            return Outcome::Refused;
        }
    }
    if (!validSlot(w.slot)) {
        warn(str(wavetext::DataInvalid));
        return Outcome::Refused;
    }
    // Asked only after every check, so Cancel is offered only for a write that could go through.
    if (!askWrite(w.slot)) {
        return Outcome::Cancelled;
    }
    if (!defaultShape) {
        // The title is made after the answer, so it carries the time of writing and not the time
        // of asking.
        w.title = timeTitle(Clock::instance().now());
    }
    if (!writeSlot(w, progress)) {
        return Outcome::Failed;
    }
    removeSatisfiedMismatch(w.slot, defaultShape, fileName);
    Notifier::instance().information(str(wavetext::SlotWritten));
    return Outcome::Written;
}

// The entry's slot is kept as text and compared with the slot's decimal text. A default shape
// needs a FactoryWave entry; a user waveform needs a UserFile entry with the same path. The search
// runs from the end, so only the last matching entry is removed.
void UserWaveSlots::removeSatisfiedMismatch(int slot, bool defaultShape, const QString& fileName)
{
    WaveMismatchList* list = m_context.mismatches;
    if (list == nullptr) {
        return;
    }
    const QString number = num::sprintf("%d", slot);
    for (int i = list->count() - 1; i >= 0; --i) {
        const WaveMismatch& e = list->at(i);
        const bool satisfied =
            e.slot == number && (defaultShape ? e.kind == WaveMismatch::FactoryWave
                                              : e.kind == WaveMismatch::UserFile && e.path == fileName);
        if (satisfied) {
            list->removeAt(i);
            return;
        }
    }
}

QString UserWaveSlots::sourcePath(const QString& source) const
{
    return QFileInfo(source).isAbsolute() ? source : Folders::join(m_context.waveFolder, source);
}

UserWaveSlots::Outcome UserWaveSlots::writeMismatches(TransferProgress* progress,
                                                      const std::function<void()>& entryWritten)
{
    WaveMismatchList* list = m_context.mismatches;
    if (list == nullptr || list->isEmpty()) {
        return Outcome::Refused;
    }
    // Every user file is checked before the question and before anything is sent; factory entries
    // are not checked here.
    for (const WaveMismatch& e : list->entries()) {
        if (e.kind == WaveMismatch::UserFile && !QFileInfo(sourcePath(e.path)).isFile()) {
            warn(formatted(wavetext::NotInWaveFolder, e.path));
            return Outcome::Refused;
        }
    }
    if (!ask(str(wavetext::ListWriteQuestion))) {
        return Outcome::Cancelled;
    }
    while (!list->isEmpty()) {
        // Entries are taken from the front. This is a copy because the entry is removed from the
        // list further down.
        const WaveMismatch e = list->at(0);
        const bool factory = e.kind == WaveMismatch::FactoryWave;
        SlotWrite w;
        w.slot = num::toInt(e.slot);
        // The slot text must print back exactly, so text such as "03" is refused even when its
        // number is in range.
        if (!validSlot(w.slot) || num::sprintf("%d", w.slot) != e.slot) {
            warn(str(wavetext::DataInvalid));
            return Outcome::Failed;
        }
        const QString path =
            factory ? Folders::join(m_context.userWaveFolder, DefaultShapes::fileName(w.slot)) : sourcePath(e.path);
        ArbWaveFile::ReadResult read = ArbWaveFile::read(path);
        if (!read.ok) {
            ArbWaveFile::report(read);
            warn(str(wavetext::ReadFailed));
            return Outcome::Failed;
        }
        // A result that is ok but has no points comes from a kind that yields none, and it counts
        // as invalid data here.
        const WaveGenerator::Result made = WaveGenerator::generate(read.record);
        if (!made.ok || !made.hasPoints) {
            warn(made.ok ? str(wavetext::DataInvalid) : made.message);
            return Outcome::Failed;
        }
        w.samples = made.points;
        w.blockForm = blockForm();
        w.byteOrderFirst = false; // the mismatch dialog sets it for the block form only
        if (factory) {
            w.userWave = false;
            w.title = WaveNames::DefaultWaveTitles().value(w.slot - 1);
        } else {
            w.name = read.record.name;
            w.source = e.path;
            QString problem;
            w.copyLines = copyLines(w.name, made.points, ArbWaveFile::separatorFor(m_context.ivx), &problem);
            if (w.copyLines.isEmpty()) {
                warn(problem);
                return Outcome::Failed;
            }
            // Each user entry gets its own time title just before its write.
            w.title = timeTitle(Clock::instance().now());
        }
        if (!writeSlot(w, progress)) {
            return Outcome::Failed;
        }
        // What is in its slot is no longer a mismatch, also when a later entry fails.
        list->removeAt(0);
        if (entryWritten) {
            entryWritten();
        }
    }
    Notifier::instance().information(str(wavetext::SlotWritten));
    return Outcome::Written;
}

QString UserWaveSlots::nameForTitle(const QString& title) const
{
    // The default titles come first, and index i maps to default name i. After them the frame's
    // tables are searched, and the unknown-wave text is the fallback.
    const QStringList& defaults = WaveNames::DefaultWaveTitles();
    if (const qsizetype i = defaults.indexOf(title); i >= 0) {
        return WaveNames::DefaultWaveNames().value(i);
    }
    if (m_context.titles && m_context.names) {
        for (std::size_t i = 0; i < m_context.titles->size(); ++i) {
            if ((*m_context.titles)[i] == title) {
                return (*m_context.names)[i];
            }
        }
    }
    return str(wavetext::UnknownWave);
}

bool UserWaveSlots::askWrite(int slot) const
{
    return ask(formatted(wavetext::SlotWriteQuestion, slot));
}

std::optional<UserWaveSlots::ReadBack> UserWaveSlots::readSlot(int slot, TransferProgress* progress)
{
    return readSlot(slot, progress, true, blockForm());
}

std::optional<UserWaveSlots::ReadBack> UserWaveSlots::readSlot(int slot, TransferProgress* progress, bool askFirst,
                                                               bool inBlockForm)
{
    // Gives up without a message for a bad slot or a missing driver.
    if (!validSlot(slot) || m_context.mox == nullptr) {
        return std::nullopt;
    }
    if (askFirst && !ask(formatted(wavetext::SlotReadQuestion, slot))) {
        return std::nullopt;
    }
    QList<std::int16_t> samples;
    QString title;
    // Anything other than exactly PointCount samples counts as a failed read.
    if (m_context.mox->ReadUserWave(slot, samples, title, inBlockForm, progress) != 1 ||
        samples.size() != wave::PointCount) {
        return std::nullopt;
    }
    ReadBack r;
    for (int i = 0; i < wave::PointCount; ++i) {
        r.points[static_cast<std::size_t>(i)] = samples[i];
    }
    r.title = title;
    r.name = nameForTitle(title);
    return r;
}

bool UserWaveSlots::readTitles(QStringList& titles)
{
    // True only when the exchange succeeded and exactly SlotCount titles came back.
    return m_context.mox != nullptr && m_context.mox->ReadUserWaveTitles(titles) == 1 &&
           titles.size() == UserWaveCatalog::SlotCount;
}

bool UserWaveSlots::resetToFactory(const QString& userWaveFolder)
{
    UserWaveCatalog catalog;
    // A fresh catalogue is written without reading the old one. Because the catalogue comes first,
    // the copies stay in place when it cannot be written.
    if (!catalog.write(userWaveFolder)) {
        warn(UserWaveCatalog::pathIn(userWaveFolder) + u'\n' + str(wavetext::CannotCreate));
        return false;
    }
    const QDir dir(userWaveFolder);
    // The pattern matches every file whose name starts with "Ivx", which covers the time-titled
    // copies.
    for (const QString& copy : dir.entryList({QStringLiteral("Ivx*")}, QDir::Files)) {
        QFile::remove(dir.filePath(copy));
    }
    return true;
}

} // namespace ivra
