#pragma once
// The transfer of the series other than Mox (Sov, Tiv, Duv3w, Narla, Kev,
// Duv4w, Zok): the sheet written into the instrument's program memory through
// the series' program role, or a program read into a new document. The series
// differ in a row (SeriesTransferRow: the least steps, the most the memory
// takes, the fast program of the Duv4w, which program the run starts
// afterwards) and in hooks the dialog installs (the Narla's step waveforms
// and waveform banks). Widget-free: the transfer dialogs give it a view and
// show what it reports.
//
// Every outcome but Done leaves the document's steps as they were and claims
// nothing written: no run is prepared and RunProgNo keeps its value.

#include "config/ConfigSettings.h"
#include "document/StepTable.h"
#include "settings/PreparedRun.h"
#include "settings/TransferFlow.h"

#include <QString>

#include <functional>

namespace ivra {

class CMainDoc;
class ProgramRole;

// Which program the run starts after a transfer.
enum class RunProgramRule {
    Unchanged,   // RunProgNo as the options dialog set it
    Transferred, // the program written (WriteProgNo) or read (ReadProgNo)
};

struct SeriesTransferRow {
    int machineKind = -1;
    int leastSteps = 1;     // fewer than this (but some): refused with 343 (the Narla needs two)
    int mostSteps = 0;      // more than this: only this many written, after message 347; 0 no cut
    int fastProgram = 0;    // the program a fast-speed write fills (the Duv4w's 11); 0 none
    int fastLeastSteps = 0; // fewer at fast speed: refused with 346
    bool ranges = false;    // the run takes the Duv4w's current and voltage ranges
    RunProgramRule runProgram = RunProgramRule::Unchanged;
};

// The row of a machine kind; null for the kinds without this transfer (the
// Lom's F8 opens its protection dialog; the Mox has its own transfer).
const SeriesTransferRow* seriesTransferRow(int machineKind);

class SeriesTransfer {
public:
    struct Hooks {
        // After the sheet's checks, before anything is sent: false refuses
        // the write (the hook showed why).
        std::function<bool(CMainDoc& document)> check;
        // With the controls off, before the program: the Narla's waveform
        // banks. Anything but Done ends the write with that outcome; the hook
        // has shown its status.
        std::function<TransferOutcome(CMainDoc& document, TransferView& view)> beforeProgram;
    };

    // config: the frame's live settings (the mode, the series' settings, the
    // transfer and run settings the transfer stores); prepared: the frame's
    // copy for the run dialog. A kind without a row refuses every transfer
    // with a message and sends nothing.
    SeriesTransfer(int machineKind, ConfigSettings& config, ProgramRole& programs, PreparedRun& prepared);

    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    // The status while the program goes out: text 255 "書き込み中" unless
    // set (the transfer dialog of dialog 142 says "シーケンス-書き込み中").
    void setWritingStatus(QString status) { m_writingStatus = std::move(status); }

    // Writes the document's sheet into program WriteProgNo (or the fast
    // program) with the frame's settings as they are now. In order: no steps
    // (342); too few (343, 346); the hooks' check; more steps than the memory
    // takes (347, the first ones written, the sheet kept whole); then the
    // exchange. On success the status is "終了", the document's chained
    // sequences are none, the run is prepared with the rows written and
    // RunProgNo follows the row.
    TransferOutcome Write(CMainDoc& document, TransferView& view);

    // Reads program ReadProgNo (readProgNo > 0: stored first, once the new
    // document exists) into a new document; on success the frame's sequence
    // settings follow the program, the run is prepared with an automatic
    // value range and RunProgNo follows the row. A failed read shows "エラー"
    // and the new document, empty.
    TransferOutcome Read(DocumentHost& host, TransferView& view, int readProgNo = 0);

    const SeriesTransferRow* row() const { return m_row; }
    ConfigSettings& config() { return m_config; }
    bool busy() const { return m_busy; }
    // The rows the last write sent.
    const StepTable& writtenRows() const { return m_rows; }

private:
    bool refusedKind() const;
    PreparedSeries preparedSeries() const;

    const SeriesTransferRow* m_row;
    ConfigSettings& m_config;
    ProgramRole& m_programs;
    PreparedRun& m_prepared;
    Hooks m_hooks;
    QString m_writingStatus;
    StepTable m_rows;
    bool m_busy = false;
};

} // namespace ivra
