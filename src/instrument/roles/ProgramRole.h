#pragma once
// The program-memory role: the transfer dialogs write the sheet into a
// program of the instrument and read a program back. Each series reads what
// it needs of the frame's settings: the Mox series its mode group
// (config.mode) and config.transfer; the legacy series also the speed, fast
// interval, per-step limits and memory save of config.series and the link
// choice of config.iface; the Duv4w its speed, fast interval, ranges, end
// value and input at the end and the display places; the Zok its power limit.

#include "config/ConfigSettings.h"
#include "instrument/roles/ProgramReadBack.h"
#include "instrument/roles/StepSource.h"
#include "instrument/roles/TransferProgress.h"

namespace ivra {

class ProgramRole {
public:
    virtual ~ProgramRole() = default;

    // Writes the rows of steps into program config.transfer.WriteProgNo with
    // the sequence settings of config. Every cell is checked and formatted
    // before the link opens (a cell that is no value of its column refuses
    // the write with a message naming it). The driver opens and closes the
    // link; progress (may be null) gets the sheet row being written and pumps
    // one message per step. 1 written, 0 failed (shown, link closed; steps
    // already sent stay in the instrument).
    virtual int WriteProgram(const StepSource& steps, const ConfigSettings& config, TransferProgress* progress) = 0;
    // Reads program config.transfer.ReadProgNo into result, which starts
    // from the settings of config. The document and the settings are not
    // touched: the caller commits the result when the read gives 1. 0:
    // failed (shown, link closed).
    virtual int ReadProgram(const ConfigSettings& config, ProgramReadBack& result) = 0;
};

} // namespace ivra
