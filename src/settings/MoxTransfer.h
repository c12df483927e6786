#pragma once
// The Mox transfer: the write of the sheet into a program (or, for a sequence
// split into programs, several programs and the group script) with its
// checks, the pieces of long ramps and the confirmation, and the read of a
// program into a new document. Widget-free: the transfer dialog gives it a
// view and shows what it reports.
//
// The write takes the sheet as it is and never rewrites it: the long ramps
// are split into a table of the rows to write (built from the document's
// ramp-split source), so every outcome, a failure or a refusal included,
// leaves the document's step table exactly as it was.

#include "config/ConfigSettings.h"
#include "settings/PreparedRun.h"
#include "settings/TransferFlow.h"

namespace ivra {

class CMainDoc;
class GroupRole;
class ProgramRole;

class MoxTransfer {
public:
    // config: the frame's live settings (the mode, the environment's
    // confirmation switch, the transfer and run settings the transfer
    // stores); prepared: the frame's copy for the run dialog.
    MoxTransfer(ConfigSettings& config, ProgramRole& programs, GroupRole& groups, PreparedRun& prepared);

    // Writes the document's sheet with the dialog's choices (stored at once
    // as WriteProgNo, AllDel and RampSplit whatever follows). In order: no
    // steps (342); for a group write the group check (390, 391); long ramps,
    // split (more than 1024 rows: 311 with the count) or, without splitting,
    // the warning (Cancel ends); the confirmation when "bSeqMsg" is 1; the
    // driver. On success RunProgNo is the program written and the run is
    // prepared with the rows written.
    TransferOutcome Write(CMainDoc& document, int writeProgNo, int allDel, int rampSplit, TransferView& view);

    // Reads program readProgNo (stored at once as ReadProgNo) into a new
    // document. On success the document holds exactly the program's steps
    // (none for an empty program), the frame's mode settings follow the
    // program, RunProgNo is the program read and the run is prepared.
    TransferOutcome Read(DocumentHost& host, int readProgNo, TransferView& view);

    bool busy() const { return m_busy; }
    const ConfigSettings& config() const { return m_config; }

    // The rows the last write sent (long ramps as their pieces).
    const StepTable& writtenRows() const { return m_rows; }

private:
    ConfigSettings& m_config;
    ProgramRole& m_programs;
    GroupRole& m_groups;
    PreparedRun& m_prepared;
    StepTable m_rows;
    bool m_busy = false;
};

} // namespace ivra
