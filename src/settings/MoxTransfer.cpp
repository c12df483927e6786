/*
 * Writes the document's sheet to a Mox instrument as one program or as a program group, and reads
 * a program into a new document. Write stores the transfer settings, refuses an empty sheet, and
 * builds the group split when group mode is on. It then either splits long ramps or asks the user
 * to accept them, optionally confirms the erase, and sends through GroupRole or ProgramRole.
 * m_rows holds the rows actually sent, which differ from the sheet only when ramps were split.
 * After success it rebuilds the prepared run from m_rows and records the run program number. Read
 * uses the same busy guard and fills a new document through ReadIntoNewDocument.
 */
#include "settings/MoxTransfer.h"

#include "document/CMainDoc.h"
#include "instrument/roles/GroupRole.h"
#include "instrument/roles/ProgramRole.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "settings/ProgramGroups.h"
#include "settings/RampSplit.h"
#include "settings/SettingsTexts.h"

#include <QStringList>

namespace ivra {
namespace {

namespace text = settingstext;

bool askBeforeWriting(const QString& question)
{
    // Cancel is the default answer; only an explicit Ok lets the write go on.
    return Notifier::instance().show(question, MessageIcon::Warning, MessageButtons::OkCancel, MessageAnswer::Cancel) ==
           MessageAnswer::Ok;
}

// The question before a write erases programs.
QString eraseQuestion(const TransferSettings& transfer, const MoxModeSettings& mode, const ProgramSplitTable& split)
{
    // Erase-all takes precedence over both the single-program and group questions.
    if (transfer.AllDel == 1) {
        return text::text(text::EraseAll);
    }
    if (mode.bGroup != 1) {
        return num::format(text::text(text::EraseProgram).toUtf8().constData(), {transfer.WriteProgNo});
    }
    QStringList programs;
    // The group question lists the split's program numbers joined by commas, such as "1,2,5".
    for (int i = 0; i < split.count; ++i) {
        programs << num::sprintf("%d", split.entries[static_cast<size_t>(i)].programNumber);
    }
    return num::format(text::transferText(text::EraseGroupPrograms).toUtf8().constData(),
                       {programs.join(QLatin1Char(','))});
}

} // namespace

MoxTransfer::MoxTransfer(ConfigSettings& config, ProgramRole& programs, GroupRole& groups, PreparedRun& prepared)
    : m_config(config), m_programs(programs), m_groups(groups), m_prepared(prepared)
{
}

TransferOutcome MoxTransfer::Write(CMainDoc& document, int writeProgNo, int allDel, int rampSplit, TransferView& view)
{
    const TransferGuard guard(m_busy);
    if (!guard.entered()) {
        return TransferOutcome::Busy;
    }
    TransferSettings& transfer = m_config.transfer;
    // Stored before any check, so a refused or cancelled write still leaves these values in the
    // configuration.
    transfer.WriteProgNo = writeProgNo;
    transfer.AllDel = allDel;
    transfer.RampSplit = rampSplit;
    // A copy of the mode, so every step of this write uses the same mode.
    const MoxModeSettings mode = m_config.mode;
    const StepTable& sheet = document.cells();
    Notifier& notifier = Notifier::instance();

    if (sheet.stepCount() == 0) {
        notifier.warning(text::text(text::NoData));
        return TransferOutcome::Refused;
    }
    const bool group = mode.bGroup == 1;
    ProgramSplitTable& split = document.programSplit();
    if (group) {
        // Rebuilds the document's split table from the sheet; either non-Ok result refuses the
        // write with its own message.
        switch (BuildProgramSplit(sheet, mode, split)) {
        case ProgramGroupCheck::Ok:
            break;
        case ProgramGroupCheck::NotContiguous:
            notifier.warning(text::text(text::NotContiguous));
            return TransferOutcome::Refused;
        case ProgramGroupCheck::Mismatch:
            notifier.warning(text::text(text::GroupMismatch));
            return TransferOutcome::Refused;
        }
    }

    const double threshold = RampSplitThreshold(mode.Unit);
    // m_rows starts as the sheet and is replaced only by the ramp split below.
    m_rows = sheet;
    // A negative result means no ramp exceeds the threshold for the time unit, so neither the
    // split nor the question happens.
    if (FirstLongRamp(sheet, threshold) >= 0) {
        if (rampSplit == 1) {
            RampSplitSource& source = document.rampSplitSource();
            source.saveFrom(sheet);
            // rows is the row count after splitting; above RowCount the write is refused and
            // m_rows goes back to the sheet.
            const int rows = SplitLongRamps(source, mode.bRamp, threshold, m_rows);
            if (rows > StepTable::RowCount) {
                notifier.warning(text::text(text::TooManySteps) +
                                 num::format(text::transferText(text::StepCountSuffix).toUtf8().constData(), {rows}));
                m_rows = sheet;
                return TransferOutcome::Refused;
            }
            if (group) {
                // Each piece keeps its step's program: the counts include the pieces.
                BuildProgramSplit(m_rows, mode, split);
            }
        } else if (!askBeforeWriting(text::transferText(text::LongRampWarning))) {
            return TransferOutcome::Cancelled;
        }
    }
    // The erase question is asked only when bSeqMsg is 1; otherwise the write goes ahead without
    // asking.
    if (m_config.environment.bSeqMsg == 1 && !askBeforeWriting(eraseQuestion(transfer, mode, split))) {
        return TransferOutcome::Cancelled;
    }

    view.transferStarted(m_rows.stepCount());
    view.showStatus(text::Writing);
    const StepSource steps = stepsOf(m_rows);
    // The program path gets a full configuration copy carrying the snapshot mode and the updated
    // transfer settings; the group path takes them directly.
    ConfigSettings writing = m_config;
    writing.mode = mode;
    writing.transfer = transfer;
    const int written = group ? m_groups.WriteGroup(steps, mode, transfer, split, &view)
                              : m_programs.WriteProgram(steps, writing, &view);
    if (written != 1) {
        view.showStatus(text::Failed);
        view.transferEnded();
        return TransferOutcome::Failed;
    }
    view.showStatus(text::Finished);
    view.transferEnded();
    // The prepared run comes from m_rows, so it matches the rows actually sent, including split
    // pieces.
    m_prepared = PreparedRun::afterWrite(m_rows, mode, m_prepared.serial);
    // RunProgNo takes writeProgNo in group mode as well.
    m_config.run.RunProgNo = writeProgNo;
    return TransferOutcome::Done;
}

TransferOutcome MoxTransfer::Read(DocumentHost& host, int readProgNo, TransferView& view)
{
    const TransferGuard guard(m_busy);
    if (!guard.entered()) {
        return TransferOutcome::Busy;
    }
    // When ReadProgramInto fails, the lambda returns false before the prepared run or RunProgNo
    // change, but ReadProgNo has already been stored.
    return ReadIntoNewDocument(host, view, [&](CMainDoc& document) {
        m_config.transfer.ReadProgNo = readProgNo;
        if (!ReadProgramInto(m_programs, m_config, document)) {
            return false;
        }
        m_prepared = PreparedRun::afterRead(document.cells(), m_config.mode, m_prepared.serial);
        m_config.run.RunProgNo = readProgNo;
        return true;
    });
}

} // namespace ivra
