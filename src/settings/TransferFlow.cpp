/*
 * Runs the read flow shared by the series: close, create, read through the caller's callback,
 * show. ReadProgramInto fills a document from the program ProgramRole reads.
 */
#include "settings/TransferFlow.h"

#include "config/ConfigSettings.h"
#include "document/CMainDoc.h"
#include "instrument/roles/ProgramReadBack.h"
#include "instrument/roles/ProgramRole.h"
#include "settings/SettingsTexts.h"

namespace ivra {

TransferOutcome ReadIntoNewDocument(DocumentHost& host, TransferView& view,
                                    const std::function<bool(CMainDoc& document)>& read, int failedStatus)
{
    // This runs before transferStarted, so a cancel at the save question leaves the view as it
    // was.
    if (!host.closeDocuments()) {
        return TransferOutcome::Cancelled;
    }
    view.transferStarted(0);
    CMainDoc* document = host.createDocument();
    if (!document) {
        view.transferEnded();
        return TransferOutcome::Failed;
    }
    view.setPosition(0);
    view.showStatus(settingstext::Waiting);
    if (!read(*document)) {
        // The window shows the document it has, not one without views.
        host.showDocument(*document);
        if (failedStatus != 0) {
            view.showStatus(failedStatus);
        }
        view.transferEnded();
        return TransferOutcome::Failed;
    }
    host.showDocument(*document);
    view.transferEnded();
    return TransferOutcome::Done;
}

bool ReadProgramInto(ProgramRole& programs, ConfigSettings& config, CMainDoc& document)
{
    ProgramReadBack read;
    // The driver fills a separate ProgramReadBack; config and cells change only after it returns
    // 1.
    if (programs.ReadProgram(config, read) != 1) {
        return false;
    }
    read.commitSettings(config);
    StepTable& cells = document.cells();
    // The sheet is cleared before the commit so no earlier rows remain among the program's.
    cells.clearAll();
    read.commitCells(cells);
    document.UpdateCumulativeTimes(0);
    return true;
}

} // namespace ivra
