/*
 * Reads and writes sequence files: a header line, one line per step, then an empty line and, for
 * the Mox, a table of user waveforms. Fields are split by commas when environment.Ivx is 1 and by
 * tabs otherwise. Load parses the header into a copy of the frame's settings, replaces the
 * document's rows, reads the waveform table, then commits mode and series and recomputes
 * cumulative times. Save builds the whole file as CP932 bytes before writing it. loadChain reads
 * into a chain entry instead of the document, always with the Narla's formats.
 */
#include "document/CSeqFile.h"

#include "config/CommandIds.h"
#include "config/ConfigSettings.h"
#include "config/MachineKind.h"
#include "document/CMainDoc.h"
#include "document/SeqFields.h"
#include "document/SeqHeader.h"
#include "document/SeqStepLine.h"
#include "document/SeqTexts.h"
#include "document/StepColumn.h"
#include "document/WaveMismatchList.h"
#include "document/WaveNames.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"

#include <optional>

namespace ivra {

namespace {

namespace C = StepColumn;
using UsedSlots = SeqStepLine::UsedSlots;

void warn(const QString& text)
{
    Notifier::instance().warning(text);
}

// A waveform's source file is data, kept as written (a bare name or a full
// path); only what would break its line is refused.
bool breaksTableLine(const QString& text, QChar d)
{
    return text.isEmpty() || text.contains(d) || text.contains(u'\t') || text.contains(u'\r') || text.contains(u'\n');
}

} // namespace

// With no document attached, Load and Save refuse to run; only loadChain and the catalogue read
// can work from this context.
CSeqFile::CSeqFile(DocumentContext context) : m_document(nullptr), m_ownContext(std::move(context))
{
}

const DocumentContext& CSeqFile::context() const
{
    // Follows the document's context when one is attached, so a machine-kind change on the
    // document reaches the file.
    return m_document ? m_document->context() : m_ownContext;
}

CSeqFile::CSeqFile(CMainDoc* document) : m_document(document)
{
}

bool CSeqFile::ReadWaveCatalog()
{
    const QString folder = context().userWaveFolder;
    // Every slot is reset to factory first, so with no folder the catalogue is all factory and the
    // result is false. The callers here ignore that result.
    m_catalog.setAllFactory();
    if (folder.isEmpty()) {
        return false;
    }
    m_catalog.read(folder);
    return true;
}

bool CSeqFile::Load(const QString& path)
{
    if (!m_document || !context().settings) {
        return false; // only a document's file reads and writes, and only with the frame's settings
    }
    const DocumentContext& ctx = context();
    ConfigSettings& frame = *ctx.settings;
    const int kind = ctx.machineKind;
    ReadWaveCatalog();
    if (ctx.mismatches) {
        ctx.mismatches->clear();
    }
    QChar d = frame.environment.Ivx == 1 ? QChar(u',') : QChar(u'\t');
    m_path = path;
    // Reset before reading, so a failed read never leaves the flag of an earlier file.
    m_readInPart = false;

    const text::TextResult file = text::readText(path);
    if (!file.ok) {
        warn(SeqTexts::text(305));
        return false;
    }
    const QList<QStringView> lines = text::lineViews(file.text);
    // An empty file clears the rows but leaves the header settings as they were, and still counts
    // as read.
    if (lines.isEmpty()) {
        Notifier::instance().information(SeqTexts::text(342));
        m_document->cells().clearAll();
        return true;
    }

    // Header: parsed into a copy of the settings, committed only when accepted.
    const QStringList t = SeqHeader::fields(lines.first(), d);
    // Every failure before the step lines returns without touching the frame's settings or the
    // document's rows.
    ConfigSettings s = frame;
    SeqHeader::Core core = SeqHeader::coreOf(s);
    if (const int missing = SeqHeader::readCore(t, kind, core)) {
        warn(SeqTexts::lineMessage(1, missing));
        return false;
    }
    SeqHeader::putCore(core, s);
    if (kind == MachineKind::Mox && !SeqHeader::readMoxOptions(t, s.mode)) {
        warn(SeqTexts::text(604));
        return false;
    }

    // Step lines: they replace the document's rows. The old rows go first, so
    // that the new ones take their memory.
    StepTable& table = m_document->cells();
    table.clearAll();
    const SeqStepLine form(kind, s, ctx.waveNames);
    const QChar delim = d;
    UsedSlots used{};
    // The first step's interval, if there is one, becomes the sequence's SeqTime.
    std::optional<double> firstInterval;
    const SeqStepLine::Steps steps = form.readSteps(lines, delim, table, used, &firstInterval);
    if (firstInterval) {
        s.series.SeqTime = *firstInterval;
    }
    // A read that stopped at a refused line marks the file as read in part; the document then
    // drops its name.
    m_readInPart = steps.stopped;

    if (steps.tableFollows) {
        readWaveTable(lines, steps.next, steps.lineNo, delim, used);
    }

    // Only the mode and series parts of the parsed copy reach the frame.
    frame.mode = s.mode;
    frame.series = s.series;
    m_document->UpdateCumulativeTimes(0);
    // The mismatch command is posted only when the check of the waveform table left entries in the
    // list.
    if (ctx.mismatches && !ctx.mismatches->isEmpty() && ctx.postCommand) {
        ctx.postCommand(cmd::WaveMismatch);
    }
    return true;
}

// The waveform table after the empty line, from index from of lines (lineNo is
// the number of the line before it), and the check of the used user slots
// against the catalogue, which refills the frame's mismatch list.
void CSeqFile::readWaveTable(const QList<QStringView>& lines, qsizetype from, int lineNo, QChar d,
                             const UsedSlots& used)
{
    struct TableLine {
        int number;
        QString path;
        QString name;
    };
    QList<TableLine> table;
    for (qsizetype i = from; i < lines.size(); ++i) {
        ++lineNo;
        // Lines beyond UserSlotCount warn and stop the read, but the lines read so far are still
        // checked.
        if (table.size() >= WaveNames::UserSlotCount) {
            warn(SeqTexts::text(458));
            break;
        }
        const QStringList f = num::tokens(lines.at(i), QStringView(&d, 1));
        if (f.size() < 3) {
            // The message depends on how many fields the line has: none, one, or two.
            warn(SeqTexts::lineMessage(lineNo, f.isEmpty() ? 306 : f.size() == 1 ? 307 : 308));
            break;
        }
        if (breaksTableLine(f.at(1), d)) {
            warn(SeqTexts::lineMessage(lineNo, 307));
            break;
        }
        table.append({num::toInt(f.at(0)), f.at(1), f.at(2)});
    }
    // The list is refilled even after an early stop. A used slot maps to file number slot +
    // FirstUserWave − 1; each line with that number whose path differs from the catalogue's source
    // adds a UserFile mismatch, and a used slot with no line adds a FactoryWave mismatch when the
    // catalogue holds a source.
    WaveMismatchList* mismatches = context().mismatches;
    if (mismatches) {
        mismatches->clear();
        for (int slot = 1; slot <= WaveNames::UserSlotCount; ++slot) {
            if (!used[static_cast<size_t>(slot - 1)]) {
                continue;
            }
            const int n = slot + WaveNames::FirstUserWave - 1;
            const UserWaveCatalog::Slot& held = m_catalog.slot(slot);
            bool named = false;
            for (const TableLine& line : table) {
                if (line.number != n) {
                    continue;
                }
                named = true;
                if (held.source != line.path) {
                    mismatches->append({num::sprintf("%d", slot), line.name, line.path, WaveMismatch::UserFile});
                }
            }
            if (!named && !held.source.isEmpty()) {
                mismatches->append({num::sprintf("%d", slot), WaveNames::DefaultWaveNames().value(slot - 1),
                                    SeqTexts::text(169), WaveMismatch::FactoryWave});
            }
        }
    }
}

bool CSeqFile::Save(const QString& path)
{
    if (!m_document || !context().settings) {
        return false; // only a document's file reads and writes, and only with the frame's settings
    }
    const DocumentContext& ctx = context();
    const ConfigSettings& s = *ctx.settings;
    const int kind = ctx.machineKind;
    ReadWaveCatalog();
    const QChar d = s.environment.Ivx == 1 ? QChar(u',') : QChar(u'\t');
    m_path = path;

    // The file is made as one block of CP932 bytes, line by line.
    QByteArray bytes;
    // A size estimate only, so that the byte block rarely grows while it is being filled.
    bytes.reserve(256 + static_cast<qsizetype>(m_document->cells().stepCount()) * 128);
    int lineNo = 0;
    bool encoded = true;
    // Once one line fails to encode, encoded stays false, but the building goes on so that the
    // failure is reported once, after all lines were made.
    auto put = [&](QStringView line) {
        ++lineNo;
        encoded = encoded && text::appendCp932(bytes, line);
        bytes.append("\r\n", 2);
    };
    put(SeqHeader::line(kind, s, d));
    const SeqStepLine form(kind, s, ctx.waveNames);
    StepTable& t = m_document->cells();
    UsedSlots used{};
    for (int row = 0; row < t.stepCount(); ++row) {
        // Rows with an empty value are skipped without counting a line, so line numbers in
        // messages match the file that is written.
        if (t.isEmpty(row, C::Value)) {
            continue;
        }
        ++lineNo;
        // write appends the step's bytes itself and marks the slots the step uses. An error
        // returns before anything is written, so an existing file at path stays as it was.
        const QString error = form.write(t, row, d, used, lineNo, bytes);
        if (!error.isEmpty()) {
            warn(error);
            return false;
        }
        bytes.append("\r\n", 2);
    }
    // The empty line that separates the steps from the table is written for every kind.
    put(QStringView());
    if (kind == MachineKind::Mox) {
        for (int slot = 1; slot <= WaveNames::UserSlotCount; ++slot) {
            const UserWaveCatalog::Slot& held = m_catalog.slot(slot);
            // Only slots that some step uses and that hold a user wave get a table line.
            if (!used[static_cast<size_t>(slot - 1)] || !held.holdsUserWave()) {
                continue;
            }
            if (breaksTableLine(held.source, d) || held.name.isEmpty() || held.name.contains(d)) {
                warn(held.name + QStringLiteral(" / ") + held.source + QStringLiteral(": ") + SeqTexts::text(604));
                return false;
            }
            put(QString(num::sprintf("%d", slot + WaveNames::FirstUserWave - 1) + d + held.source + d + held.name));
        }
    }
    // A character without a CP932 form fails the save as a failed write does;
    // a failed write adds the system's reason (disk full, read-only, no right).
    if (!encoded) {
        warn(SeqTexts::text(304));
        return false;
    }
    // The file is written in one call, only after every line was built and encoded.
    if (const text::WriteResult written = text::writeBytes(path, bytes); !written.ok) {
        warn(SeqTexts::text(304) + u'\n' + written.error);
        return false;
    }
    return true;
}

bool CSeqFile::LoadForChainEdit(const QString& path, ChainSequence& entry)
{
    // Edit maps wave names with the document's list; run maps them with the list the runner
    // passes.
    return loadChain(path, entry, ChainUse::Edit, context().waveNames);
}

bool CSeqFile::LoadForChainRun(const QString& path, ChainSequence& entry, const QStringList& runnerWaveNames)
{
    return loadChain(path, entry, ChainUse::Run, runnerWaveNames);
}

bool CSeqFile::loadChain(const QString& path, ChainSequence& entry, ChainUse use, const QStringList& waveNames)
{
    // A chain load needs only the frame's settings, not an attached document.
    if (!context().settings) {
        return false;
    }
    const DocumentContext& ctx = context();
    const int kind = MachineKind::Narla;
    QChar d = ctx.settings->environment.Ivx == 1 ? QChar(u',') : QChar(u'\t');
    m_path = path;
    // The entry is emptied before reading, so a failed read leaves it empty.
    entry.cells.clearAll();
    entry.totalTime = 0.0;
    entry.unlistedWaves.clear();

    const text::TextResult file = text::readText(path);
    if (!file.ok) {
        warn(SeqTexts::text(305));
        return false;
    }
    const QList<QStringView> lines = text::lineViews(file.text);
    if (lines.isEmpty()) {
        Notifier::instance().information(SeqTexts::text(342));
        return true;
    }
    const QStringList t = SeqHeader::fields(lines.first(), d);
    SeqHeader::Core core{entry.Mode, entry.bCv, entry.bCc, entry.Acs, entry.SeqMode, 0, entry.Unit, entry.Unit2};
    if (const int missing = SeqHeader::readCore(t, kind, core)) {
        warn(SeqTexts::lineMessage(1, missing));
        return false;
    }
    entry.Mode = core.Mode;
    entry.bCv = core.bCv;
    entry.bCc = core.bCc;
    entry.Acs = core.Acs;
    entry.SeqMode = core.SeqMode;
    entry.Unit = core.Unit;
    entry.Unit2 = core.Unit2;

    // The entry's own settings drive the step formats; everything else is the frame's.
    ConfigSettings s = *ctx.settings;
    SeqHeader::putCore(core, s);
    // Each unlisted name is recorded under its 0-based step. Unless messageFlag is 1 the name is
    // accepted silently; in edit use an OK/Cancel question is asked, and in run use the message is
    // shown first and then asked. The answer goes back to readSteps.
    auto onUnknown = [&](int step, const QString& name) {
        entry.unlistedWaves.insert(step - 1, name);
        if (messageFlag != 1) {
            return true;
        }
        Notifier& n = Notifier::instance();
        if (use == ChainUse::Edit) {
            const QString text = num::format(SeqTexts::text(710).toUtf8().constData(), {path, step, name});
            return n.askOkCancel(text);
        }
        const QString text = num::format(
            "[%s]:%s%d%s%s%s", {path, SeqTexts::text(601), step, SeqTexts::text(602), name, SeqTexts::text(603)});
        n.information(text);
        return n.askOkCancel(text);
    };
    const SeqStepLine form(kind, s, waveNames, onUnknown);
    UsedSlots used{};
    StepTable& cells = entry.cells;
    // Called for each row read. In run use with sequence mode 0 and unit 0, the interval is
    // rounded to a whole number before it is added, so 2.6 becomes "3" and adds 3 to totalTime.
    // WaveIndex is the name's position in waveNames, and 0 for an empty or unlisted name.
    auto afterRow = [&](int row) {
        if (use == ChainUse::Run) {
            if (s.series.SeqMode == 0 && s.mode.Unit == 0) {
                cells.setCell(row, C::Interval, num::format("%.0f", {cells.number(row, C::Interval)}));
            }
            const QString& name = cells.cell(row, C::Wave);
            const qsizetype bank = name.isEmpty() ? -1 : waveNames.indexOf(name);
            cells.setCell(row, C::WaveIndex, num::sprintf("%d", bank < 0 ? 0 : static_cast<int>(bank)));
        }
        entry.totalTime += cells.number(row, C::Interval);
    };
    const SeqStepLine::Steps steps = form.readSteps(lines, d, cells, used, nullptr, afterRow);
    if (steps.cancelled) {
        // On a cancel the cells are cleared and the load fails; a read that only stopped early
        // still returns true.
        cells.clearAll();
        return false;
    }
    return true;
}

} // namespace ivra
