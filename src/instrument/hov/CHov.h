#pragma once
// Driver of the HovM1 electronic load, which has no program memory: a run sets
// the operation mode and its limits and then each step from the computer. It
// speaks the legacy command set ("IDN?" with the series at characters 10 to
// 12, "ERR?") and takes no lock. Nothing selects it yet.
//
// Results: 1 success, 0 failure (shown, link closed unless said otherwise).

#include "config/ConfigSettings.h"
#include "instrument/exchange/LegacyExchange.h"
#include "instrument/hov/HovCommands.h"
#include "instrument/link/DriverLink.h"
#include "instrument/roles/CommandRole.h"

#include <memory>

namespace ivra {

class CInterface;

class CHov final : public CommandRole {
public:
    // The Hov row of the legacy dialects (the error read after the identity
    // is the driver's own).
    static LegacyDialect Dialect();

    explicit CHov(DriverLink& link);
    explicit CHov(CInterface& link);
    ~CHov() override;
    CHov(const CHov&) = delete;
    CHov& operator=(const CHov&) = delete;

    DriverLink& link() { return m_exchange.link(); }
    // The frame's settings a run reads (Mode 0 CC, 1 CR, 2 CP; Unit; OutOff;
    // the monitor flags); null uses the defaults.
    void setFrameSettings(const ConfigSettings* settings) { m_frame = settings; }

    // ---- Command role.
    int SendCommand(const QString& command, QString& reply, int keepOpen, int skipErrorCheck) override;
    // With the link open: "IDN?" ("HOV" at characters 10 to 12), then one
    // "ERR?" read to empty the error queue. 1, or 0 (another instrument:
    // message shown; a failed exchange: reported).
    int CheckIdentity() override { return m_exchange.CheckIdentity(); }
    void ResetIdentity() override {}
    int CheckError() { return m_exchange.CheckError(); }

    // ---- Step by step. Run opens the link, sets the mode (only while the
    // load is off; with the load on it must already be the mode) and its
    // limits, and the first step; the link stays open.
    int Run(const StepSource& steps, const hovcmd::Limits& limits);
    // The set value of step row and the load switch; an instrument error is
    // shown (text 253) and gives 0 with the link left open.
    int SetStep(const StepSource& steps, int row);
    // 0 failed; 2 running; 3, 4, 5 by the fault bits; 6 when the instrument
    // reported an error (the load then switched off).
    int PollStatus();
    int Stop();
    int OutputOff();
    // "CURR?" and "VOLT?" as the monitor flags ask; with all three on, power
    // is their product ("%0.3f"). A failed exchange is reported and closes.
    int Measure(QString& current, QString& voltage, QString& power);

private:
    bool readErrorOnce();
    // "ERR?": true for no error; an error shows message and gives false.
    bool checkError(const QString& message, bool closeOnError);
    const ConfigSettings& frame() const { return m_frame ? *m_frame : m_defaults; }

    std::unique_ptr<DriverLink> m_ownLink;
    LegacyExchange m_exchange;
    const ConfigSettings* m_frame = nullptr;
    ConfigSettings m_defaults;
};

} // namespace ivra
