#pragma once
// The program-memory role: the transfer dialogs write the sheet into a
// program of the instrument and read a program back.

#include "config/ConfigSettings.h"
#include "instrument/roles/ProgramReadBack.h"
#include "instrument/roles/StepSource.h"
#include "instrument/roles/TransferProgress.h"

namespace ivra {

class ProgramRole {
public:
    virtual ~ProgramRole() = default;

    // Writes the rows of steps into program transfer.WriteProgNo with the
    // sequence mode of settings. Every cell is checked before the link opens,
    // and the instrument's free memory before the first step. The driver
    // opens and closes the link; progress (may be null) gets the sheet row
    // being written and pumps one message per step. 1 written, 0 failed
    // (shown, link closed).
    virtual int WriteProgram(const StepSource& steps, const MoxModeSettings& settings, const TransferSettings& transfer,
                             TransferProgress* progress) = 0;
    // Reads program `program` into result, which starts from the current
    // mode settings. The document and the settings are not touched: the
    // caller commits the result when the read gives 1. 0: failed (shown,
    // link closed).
    virtual int ReadProgram(int program, const MoxModeSettings& current, ProgramReadBack& result) = 0;
};

} // namespace ivra
