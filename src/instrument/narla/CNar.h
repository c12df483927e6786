#pragma once
// Driver of the Narl AC sources, the predecessor of the Narla command set: the
// same legacy exchange and "SEDIT " step lines in the Narl form (no peak
// factor, wave 0, minute counts carried into hours), no option query, no
// special mode, no self test and no lock. Nothing selects it yet; it plays
// the command, program and series-run roles.
//
// Results: 1 success, 0 failure (shown, link closed unless said otherwise),
// -1 an instrument error of SendCommand (the reply holds text 245 and the
// error).

#include "config/ConfigSettings.h"
#include "instrument/exchange/LegacyExchange.h"
#include "instrument/link/DriverLink.h"
#include "instrument/narla/NarlaJobs.h"
#include "instrument/roles/CommandRole.h"
#include "instrument/roles/ProgramRole.h"
#include "instrument/roles/SeriesRunRole.h"

#include <memory>

namespace ivra {

class CInterface;

class CNar final : public CommandRole, public ProgramRole, public SeriesRunRole {
public:
    // The Narl row of the legacy dialects.
    static LegacyDialect Dialect();

    explicit CNar(DriverLink& link);
    explicit CNar(CInterface& link);
    ~CNar() override;
    CNar(const CNar&) = delete;
    CNar& operator=(const CNar&) = delete;

    DriverLink& link() { return m_exchange.link(); }

    // ---- Command role: "ERR?" after every command (no exception).
    int SendCommand(const QString& command, QString& reply, int keepOpen, int skipErrorCheck) override;
    // Opens, checks, sends and closes.
    int SendCommand(const QString& command, QString& reply) { return SendCommand(command, reply, 0, 0); }
    // With the link open: "IDN?" beginning "NAR". 1; 9 another instrument
    // (message shown); 0 link failure (reported, link left open).
    int CheckIdentity() override { return m_exchange.CheckIdentity(); }
    void ResetIdentity() override {}
    int CheckError() { return m_jobs.checkError(); }

    // ---- Program role: config.mode's Mode (0 AC, anything else DC: no
    // AC+DC), Unit and Repeat, config.series' Freq for DC steps.
    int WriteProgram(const StepSource& steps, const ConfigSettings& config, TransferProgress* progress) override;
    // A DC value read makes the mode DC; otherwise the mode stays. Step
    // times at normal speed (config.series.SeqMode 0).
    int ReadProgram(const ConfigSettings& config, ProgramReadBack& result) override;

    // ---- Series-run role. Run opens the link and leaves it open; the mode
    // is set while the output is off, a first sample taken when File and
    // MonStart ask. clearProtection is not used.
    int Run(QString& current, QString& voltage, QString& power, int clearProtection,
            const ConfigSettings& config) override;
    int RunWithoutMeasure(const ConfigSettings& config);
    // PollFailed (silent), else the "RUNNING?" value + 1 (PollIdle ended);
    // at the end the output is switched off when run.OutOff is 1.
    int PollStatus(SeriesPoll& poll, const RunSettings& run) override;
    // "SEQSTOP" after an identity check, then output off (run.OutOff 1);
    // alarmBits is 0.
    int Stop(int& alarmBits, const RunSettings& run) override;
    int OutputOff();
    // "IOUT?", "VOUT?", "WATT?" as the monitor flags ask; 0 when an exchange
    // failed or a reply is no reading (silent).
    int Measure(QString& current, QString& voltage, QString& power, const MonitorSettings& monitor) override;

private:
    int run(bool measure, QString& current, QString& voltage, QString& power, const ConfigSettings& config);

    std::unique_ptr<DriverLink> m_ownLink;
    LegacyExchange m_exchange;
    NarlaJobs m_jobs;
};

} // namespace ivra
