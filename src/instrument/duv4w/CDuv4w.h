#pragma once
// Driver of the Duv4w electronic loads: the Duv4w row of the SCPI dialects,
// its command tables (Duv4wCommands) and its jobs over the shared SCPI
// exchange helper. A load program is a normal one (1 to 10) or the fast one
// (11, CC and CR only). It plays the command, program, series-run and
// direct-control roles. Results: 1 success, 0 failure (shown, link closed),
// -1 instrument error (SendCommand: the reply holds the message).
//
// The jobs live in their own files: CDuv4wProgram.cpp and CDuv4wRun.cpp.

#include "config/ConfigSettings.h"
#include "instrument/exchange/ScpiDriver.h"
#include "instrument/link/DriverLink.h"
#include "instrument/roles/DirectRole.h"

namespace ivra {

class CDuv4w final : public ScpiSeriesDriver, public DirectRole {
public:
    // The Duv4w row of the SCPI dialects: "*IDN?" at every check (the model
    // "DUV" right after the maker field and its comma; another instrument
    // gives 9), then "*CLS"; the driver's lock around each exchange of the
    // command role and of direct control.
    static ScpiDialect Dialect();

    explicit CDuv4w(DriverLink& link);
    explicit CDuv4w(CInterface& link);

    // ---- Program role: the normal program config.transfer.WriteProgNo, or
    // the fast program 11 when the speed is fast. Beyond the mode and the
    // transfer the writer and reader use of config the speed (SeqMode) and
    // fast interval (SeqTime), the ranges (CurrRange, nVoltRange), the value
    // kept after the end (OffCurr), the input at the end (OutOff) and the
    // decimals of read-back values (the display places).
    int WriteProgram(const StepSource& steps, const ConfigSettings& config, TransferProgress* progress) override;
    // config.transfer.ReadProgNo 1 to 10, or 11 for the fast program. result
    // gets the speed, mode, loop count, ranges, input at the end, the value
    // kept then and, for the fast program, its interval.
    int ReadProgram(const ConfigSettings& config, ProgramReadBack& result) override;

    // ---- Series run role (the start and the measurement are the shared
    // ones). clearProtection non-zero clears a latched protection and stops
    // any program before the start; the initial values follow.
    int PollStatus(SeriesPoll& poll, const RunSettings& run) override;
    int Stop(int& alarmBits, const RunSettings& run) override;

    // ---- Direct control: each exchange under the driver's lock.
    // The quantities whose flag is 1 ([0] voltage, [1] current, [2] power).
    int MeasureDirect(QString& current, QString& voltage, QString& power, const int flags[3]);
    // The role's form: voltage and current (function and timed unused).
    int MeasureDirect(QString& current, QString& voltage, int voltFlag, int currFlag, int function, int timed) override;
    // -1 failed, 0 none, 1 OVP, 2 OCP, 3 OPP, 4 OHP, 5 UVP, 6 REV.
    int ReadStatus() override;

    // ---- Hard protection (opens and closes the link). The values are
    // written only when the whole read succeeded.
    int ReadProtection(double& ocp, double& opp, double& uvp, int& ocpTrips, int& oppTrips, int& uvpOn);
    int WriteProtection(double ocp, double opp, double uvp, int ocpTrips, int oppTrips, int uvpOn);

private:
    bool prepareRun(int clearProtection, const ConfigSettings& config) override;
};

} // namespace ivra
