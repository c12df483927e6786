#include "settings/TransferFlow.h"

#include "settings/SettingsTexts.h"

namespace ivra {

TransferOutcome ReadIntoNewDocument(DocumentHost& host, TransferView& view,
                                    const std::function<bool(CMainDoc& document)>& read)
{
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
        view.transferEnded();
        return TransferOutcome::Failed;
    }
    host.showDocument(*document);
    view.transferEnded();
    return TransferOutcome::Done;
}

} // namespace ivra
