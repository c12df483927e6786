#pragma once
// What every series driver that speaks SCPI is made of: its row of the
// dialects, the shared exchange helper over the driver's link (the program's
// CInterface, or any DriverLink a tool or test gives), and the command role
// that the console, the interface dialog and the direct-control and
// protection dialogs use. A series adds its command tables and jobs.

#include "config/ConfigSettings.h"
#include "instrument/exchange/ScpiExchange.h"
#include "instrument/link/DriverLink.h"
#include "instrument/roles/CommandRole.h"
#include "instrument/roles/ProgramRole.h"
#include "instrument/roles/SeriesRunRole.h"

#include <memory>

namespace ivra {

class CInterface;

class ScpiDriver : public CommandRole {
public:
    ScpiDriver(DriverLink& link, ScpiDialect dialect);
    // The driver of the program's link.
    ScpiDriver(CInterface& link, ScpiDialect dialect);
    ~ScpiDriver() override;
    ScpiDriver(const ScpiDriver&) = delete;
    ScpiDriver& operator=(const ScpiDriver&) = delete;

    DriverLink& link() { return m_exchange.link(); }
    // The frame's settings a series reads beyond what the roles pass it
    // (its speed, ranges, limits ...). The frame binds its own once; null
    // (the default) reads the defaults.
    void setFrameSettings(const ConfigSettings* settings) { m_frame = settings; }

    // One command, and for a query (a '?' outside quoted text) its reply
    // line; then the error query unless skipErrorCheck. With keepOpen 0 the
    // link is opened, the identity checked and the link closed again. An
    // instrument error gives -1 with text 245 and the error in the reply. While a
    // transfer of this driver is in progress it fails with a message.
    int SendCommand(const QString& command, QString& reply, int keepOpen, int skipErrorCheck) override
    {
        return m_exchange.SendCommand(command, reply, keepOpen, skipErrorCheck);
    }
    // With the link open: the identity query as the series' row says, then
    // its clear lines. 1 accepted, 0 link failure, another instrument the
    // row's result (0 or 9) after its message.
    int CheckIdentity() override { return m_exchange.CheckIdentity(); }
    void ResetIdentity() override { m_exchange.ResetIdentity(); }
    // With the link open: the error query; an error is shown and gives 0.
    int CheckError() { return m_exchange.CheckError(); }

protected:
    const ConfigSettings& frame() const { return m_frame ? *m_frame : m_defaults; }

    std::unique_ptr<DriverLink> m_ownLink;
    ScpiExchange m_exchange;

private:
    const ConfigSettings* m_frame = nullptr;
    ConfigSettings m_defaults;
};

// A SCPI series with program memory that the series run dialog starts and
// measures (Duv4w, Zok). The start and the measurement are one exchange for
// both: the series' row gives the commands, and the hooks the steps where
// the series differ (how the link opens, what comes before the first sample
// and before the program starts).
class ScpiSeriesDriver : public ScpiDriver, public ProgramRole, public SeriesRunRole {
public:
    struct RunRow {
        int lastProgram = 1; // programs 1 to lastProgram can run
        // The measurement queries: current, voltage, power.
        const char* measureCurrent = nullptr;
        const char* measureVoltage = nullptr;
        const char* measurePower = nullptr;
        QString (*selectProgram)(int number) = nullptr;
        const char* programRun = nullptr;
    };

    ScpiSeriesDriver(DriverLink& link, ScpiDialect dialect, RunRow row);
    ScpiSeriesDriver(CInterface& link, ScpiDialect dialect, RunRow row);

    // Checks the program number and that no transfer is in progress, opens
    // the link (openForRun), runs prepareRun, takes the first sample when
    // File and MonStart ask, runs beforeProgramRun, selects and runs the
    // program and checks the error queue.
    int Run(QString& current, QString& voltage, QString& power, int clearProtection,
            const ConfigSettings& config) override;
    int Measure(QString& current, QString& voltage, QString& power, const MonitorSettings& monitor) override;

protected:
    // Opens the link for a run and checks the identity; closes it on any
    // failure. The default: the link's normal form.
    virtual bool openForRun() { return m_exchange.openChecked(); }
    // On the open link, before the first sample. false: failed (reported,
    // link closed).
    virtual bool prepareRun(int /*clearProtection*/, const ConfigSettings& /*config*/) { return true; }
    // After the first sample, before the program is selected and run.
    virtual bool beforeProgramRun() { return true; }

    // Measures the flagged quantities into the texts (all or none). report:
    // a failure is reported (a garbled reply shown) and closes the link.
    bool measure(QString& current, QString& voltage, QString& power, bool curr, bool volt, bool pow, bool locked,
                 bool report);

private:
    RunRow m_row;
};

} // namespace ivra
