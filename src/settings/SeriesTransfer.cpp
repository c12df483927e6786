/*
 * Checks a sheet or a program read against a per-kind row of limits, then carries out the write
 * into the instrument's program memory or the read into a new document. Write copies the
 * document's steps into m_rows, checks their count against the row, runs the optional hooks and
 * sends the rows through ProgramRole::WriteProgram. Read hands the new-document flow to
 * ReadIntoNewDocument and does its own settings work inside the callback. Both hold a
 * TransferGuard on m_busy, so a call made while one is running returns Busy. Both then refuse a
 * kind without a row before m_row is dereferenced.
 */
#include "settings/SeriesTransfer.h"

#include "config/MachineKind.h"
#include "document/CMainDoc.h"
#include "instrument/roles/ProgramRole.h"
#include "platform/Notifier.h"
#include "settings/SeriesTexts.h"

#include <array>

namespace ivra {
namespace {

namespace text = seriestext;

// The fields follow SeriesTransferRow: kind, least steps, most steps, fast program, fast least
// steps, ranges, run rule. For example, a Narla sheet of 150 steps is cut to its first 100.
constexpr std::array<SeriesTransferRow, 7> kRows = {{
    {MachineKind::Sov, 1, 0, 0, 0, false, RunProgramRule::Unchanged},
    {MachineKind::Tiv, 1, 0, 0, 0, false, RunProgramRule::Unchanged},
    {MachineKind::Duv3w, 1, 0, 0, 0, false, RunProgramRule::Unchanged},
    {MachineKind::Narla, 2, 100, 0, 0, false, RunProgramRule::Unchanged},
    {MachineKind::Kev, 1, 0, 0, 0, false, RunProgramRule::Unchanged},
    {MachineKind::Duv4w, 1, 0, 11, 3, true, RunProgramRule::Transferred},
    {MachineKind::Zok, 1, 0, 0, 0, false, RunProgramRule::Transferred},
}};

} // namespace

// Linear search of the static table, so the returned pointer stays valid for the program's life;
// an unknown kind gives nullptr, which the constructor keeps as m_row.
const SeriesTransferRow* seriesTransferRow(int machineKind)
{
    for (const SeriesTransferRow& row : kRows) {
        if (row.machineKind == machineKind) {
            return &row;
        }
    }
    return nullptr;
}

SeriesTransfer::SeriesTransfer(int machineKind, ConfigSettings& config, ProgramRole& programs, PreparedRun& prepared)
    : m_row(seriesTransferRow(machineKind)), m_config(config), m_programs(programs), m_prepared(prepared),
      m_writingStatus(text::text(text::Writing))
{
}

// True means refused, with the warning already shown; every later use of m_row in Write, Read and
// preparedSeries comes after this check.
bool SeriesTransfer::refusedKind() const
{
    if (m_row) {
        return false;
    }
    Notifier::instance().warning(text::text(text::NotForSeries));
    return true;
}

// Only a row with ranges (the Duv4w) copies the current and voltage ranges; other kinds leave
// those fields at PreparedSeries' defaults.
PreparedSeries SeriesTransfer::preparedSeries() const
{
    PreparedSeries series;
    series.mode = m_config.mode;
    if (m_row->ranges) {
        series.currentRange = m_config.series.CurrRange;
        series.voltageRange = m_config.series.nVoltRange;
    }
    return series;
}

TransferOutcome SeriesTransfer::Write(CMainDoc& document, TransferView& view)
{
    // When m_busy is already set, entered() is false and the guard's destructor leaves the flag
    // alone, so the running transfer keeps it.
    const TransferGuard guard(m_busy);
    if (!guard.entered()) {
        return TransferOutcome::Busy;
    }
    if (refusedKind()) {
        return TransferOutcome::Refused;
    }
    const StepTable& sheet = document.cells();
    const int steps = sheet.stepCount();
    // Example: a Duv4w with SeqMode 1 and 2 steps passes leastSteps 1, but 2 < fastLeastSteps 3
    // refuses it with FastThreeSteps.
    const bool fast = m_row->fastProgram > 0 && m_config.series.SeqMode == 1;
    Notifier& notifier = Notifier::instance();
    if (steps == 0) {
        notifier.warning(text::text(text::NoData));
        return TransferOutcome::Refused;
    }
    // The zero-step check comes first, so an empty Narla sheet says NoData and a one-step sheet
    // says TwoStepsNeeded.
    if (steps < m_row->leastSteps) {
        notifier.warning(text::text(text::TwoStepsNeeded));
        return TransferOutcome::Refused;
    }
    if (fast && steps < m_row->fastLeastSteps) {
        notifier.warning(text::text(text::FastThreeSteps));
        return TransferOutcome::Refused;
    }
    if (m_hooks.check && !m_hooks.check(document)) {
        return TransferOutcome::Refused;
    }
    // Assigning the const sheet copies it, so the cut below shortens only m_rows and the document
    // keeps every step.
    m_rows = sheet;
    if (m_row->mostSteps > 0 && steps > m_row->mostSteps) {
        // The memory takes so many: the first ones go out, the sheet keeps all.
        notifier.warning(text::text(text::HundredSteps));
        m_rows.setStepCount(m_row->mostSteps);
    }

    // From here on, every return calls transferEnded first so the controls come back.
    view.transferStarted(m_rows.stepCount());
    if (m_hooks.beforeProgram) {
        const TransferOutcome banks = m_hooks.beforeProgram(document, view);
        if (banks != TransferOutcome::Done) {
            view.transferEnded();
            return banks;
        }
    }
    // Progress starts again at 0 of the step count, whatever the beforeProgram stage showed.
    view.restartProgress(m_rows.stepCount());
    view.showStatusText(m_writingStatus);
    view.showDetail(QString());
    // Only a result of 1 counts as written; otherwise m_prepared and RunProgNo keep their values.
    if (m_programs.WriteProgram(stepsOf(m_rows), m_config, &view) != 1) {
        view.showStatus(text::Failed);
        view.transferEnded();
        return TransferOutcome::Failed;
    }
    view.showStatus(text::Finished);
    view.transferEnded();
    document.setChainedSequenceCount(0);
    // false marks a run prepared from a write; Read passes true. The serial is carried over from
    // the previous prepared run.
    m_prepared = PreparedRun::forSeries(m_rows, preparedSeries(), false, m_prepared.serial);
    if (m_row->runProgram == RunProgramRule::Transferred) {
        // A fast write went into the fast program, so the run starts that: a Duv4w with SeqMode 1
        // gets RunProgNo 11.
        m_config.run.RunProgNo = fast ? m_row->fastProgram : m_config.transfer.WriteProgNo;
    }
    return TransferOutcome::Done;
}

TransferOutcome SeriesTransfer::Read(DocumentHost& host, TransferView& view, int readProgNo)
{
    const TransferGuard guard(m_busy);
    if (!guard.entered()) {
        return TransferOutcome::Busy;
    }
    if (refusedKind()) {
        return TransferOutcome::Refused;
    }
    return ReadIntoNewDocument(
        host, view,
        [&](CMainDoc& document) {
            // ReadProgNo is stored only once the callback runs, so a read cancelled at the save
            // question leaves it unchanged.
            if (readProgNo > 0) {
                m_config.transfer.ReadProgNo = readProgNo;
            }
            if (!ReadProgramInto(m_programs, m_config, document)) {
                return false;
            }
            StepTable& cells = document.cells();
            document.setChainedSequenceCount(0);
            // Prepared from the document's cells, not m_rows, so writtenRows() still reports the
            // last write.
            m_prepared = PreparedRun::forSeries(cells, preparedSeries(), true, m_prepared.serial);
            if (m_row->runProgram == RunProgramRule::Transferred) {
                m_config.run.RunProgNo = m_config.transfer.ReadProgNo;
            }
            return true;
        },
        text::Failed);
}

} // namespace ivra
