#pragma once
// What every transfer dialog shares, whatever the series: how a transfer
// shows itself (status texts, controls off while it runs, progress), the
// application's side of a read into a new document, the guard that lets one
// transfer run at a time, and the read flow itself. The series' transfer
// logic (MoxTransfer, SeriesTransfer, ChainTransfer) builds on these.

#include "instrument/roles/TransferProgress.h"

#include <QString>

#include <functional>

namespace ivra {

class CMainDoc;
class ProgramRole;
struct ConfigSettings;

enum class TransferOutcome {
    Done,      // written or read
    Refused,   // a check refused the sheet (its message shown); nothing sent
    Cancelled, // the user said no; nothing sent
    Failed,    // the driver failed (its message shown), or no document could be made
    Busy,      // another transfer is running; nothing done
};

// The dialog's side of a transfer. Status texts are message numbers (205
// waiting, 255 writing, 210 done, 209 error).
class TransferView : public TransferProgress {
public:
    // The exchange starts: controls, Close and Escape off, wait cursor,
    // progress 0 of range.
    virtual void transferStarted(int range) = 0;
    // The exchange ended: input given meanwhile is dropped, then the controls
    // come back.
    virtual void transferEnded() = 0;
    virtual void showStatus(int message) = 0;
    // A status made of several texts ("シーケンス-書き込み中", the waveform
    // bank being written).
    virtual void showStatusText(const QString& status) = 0;
    // The second status line (the waveform being written); empty clears it.
    // A view without one ignores it.
    virtual void showDetail(const QString& detail) = 0;
    // A further stage of the same exchange: progress 0 of range.
    virtual void restartProgress(int range) = 0;
};

// The application's operations a read into a new document uses.
struct DocumentHost {
    // Asks to save changes, then closes the open documents; false: the user
    // cancelled and nothing was closed.
    std::function<bool()> closeDocuments;
    // A new empty document, now the active one; null when none could be made.
    std::function<CMainDoc*()> createDocument;
    // Fills the sheet, rebuilds the graph, shows and places the windows.
    std::function<void(CMainDoc&)> showDocument;
};

// One transfer at a time: held while a write or read runs, messages pumped
// meanwhile included.
class TransferGuard {
public:
    explicit TransferGuard(bool& busy) : m_busy(busy), m_entered(!busy) { m_busy = true; }
    ~TransferGuard()
    {
        if (m_entered) {
            m_busy = false;
        }
    }
    TransferGuard(const TransferGuard&) = delete;
    TransferGuard& operator=(const TransferGuard&) = delete;
    // False when another transfer was running already.
    bool entered() const { return m_entered; }

private:
    bool& m_busy;
    bool m_entered;
};

// The read: the save question (Cancel ends it with nothing changed) and
// every document closed, a new empty one made, then read(document) (the series'
// driver, committing what it read only on success). On success the
// document is shown. A failed read leaves the new document open and shown,
// empty; the status then says failedStatus, or stays "waiting" when it is 0.
TransferOutcome ReadIntoNewDocument(DocumentHost& host, TransferView& view,
                                    const std::function<bool(CMainDoc& document)>& read, int failedStatus = 0);

// The read of the program the settings name ("ReadProgNo") into a new
// document: on success the settings the program carries are taken, the
// document's steps are the program's and nothing else (an empty program
// leaves no row behind to be read in the unit the read chose), and its
// cumulative times are computed. False (the driver's message shown) changes
// neither.
bool ReadProgramInto(ProgramRole& programs, ConfigSettings& config, CMainDoc& document);

} // namespace ivra
