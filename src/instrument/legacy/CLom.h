#pragma once
// Driver of the Lom DC supplies, reached through a Fej63 controller that
// forwards commands to the node address of the unit. A Lom keeps no
// sequences: Run sets the limit and the first step and switches the output;
// the run dialog sends the later steps itself. It plays the command, run and
// direct-control roles and reads and writes the node's OVP and OCP.
//
// Every operation that checks the identity asks the controller ("IDN?"),
// clears it ("*CLS") and asks whether the node is a Lom; the node is the last
// one set (setNode; Run takes config.iface.Node).

#include "config/ConfigSettings.h"
#include "instrument/exchange/LegacyExchange.h"
#include "instrument/roles/CommandRole.h"
#include "instrument/roles/DirectRole.h"
#include "instrument/roles/RunRole.h"
#include "instrument/roles/StepSource.h"

#include <memory>

namespace ivra {

class CInterface;

class CLom final : public CommandRole, public RunRole, public DirectRole {
public:
    explicit CLom(DriverLink& link);
    explicit CLom(CInterface& link);
    ~CLom() override;
    CLom(const CLom&) = delete;
    CLom& operator=(const CLom&) = delete;

    // The row of the Lom's controller; the node check runs after the
    // identity as the owner's nodeCheck.
    static LegacyDialect Dialect(std::function<bool(LegacyExchange&)> nodeCheck);

    DriverLink& link() { return m_exchange.link(); }
    void setNode(int node) { m_node = node; }
    int node() const { return m_node; }
    // The sequence a run plays; Run sets its first step.
    void setSteps(StepSource steps) { m_steps = std::move(steps); }

    // ---- Command role: errors read as numbers; each exchange under the Lom
    // lock.
    int SendCommand(const QString& command, QString& reply, int keepOpen, int skipErrorCheck) override;
    int CheckIdentity() override { return m_exchange.CheckIdentity(); }
    void ResetIdentity() override {}

    // ---- Run role.
    // Addresses config.iface.Node, sets the limit (config.protection
    // LimitCurr in CV, else LimitVolt) and the first step's value, takes the
    // first sample when the monitor file asks for it, and switches the
    // output as the first step says. The link stays open on success.
    int Run(QString& current, QString& voltage, int group, int polarity, int voltResponse, int currResponse, int mode,
            const ConfigSettings& config) override;
    // "STS?" and "ERR?": 0 failed (silent), 2 running, 3 to 5 the status
    // word's alarms, 6 an instrument error (the output is switched off).
    // questionable gets the lamp state (1 CV, 2 CC, 0 neither).
    int PollStatus(QString& field1, QString& field2, QString& title, int& questionable,
                   const RunSettings& run) override;
    // The alarm the last poll found (3 to 6), 0 none.
    int PollAlarm() const override { return m_pollAlarm; }
    int Continue() override { return 0; }
    // With run.OutOff the output off, else "STS?" into the output flag. The
    // link stays open; a failed status read is silent (0).
    int Stop(int& questionable, const RunSettings& run) override;
    // "OUT 0"; the output flag becomes 0.
    int OutputOff() override;
    // "IOUT?", "VOUT?" as monitor asks; a reply that begins "ERR" or is no
    // number fails (silent).
    int Measure(QString& current, QString& voltage, int function, int noRearm, const MonitorSettings& monitor) override;

    // ---- Direct-control role, each exchange under the Lom lock.
    int MeasureDirect(QString& current, QString& voltage, int voltFlag, int currFlag, int function, int timed) override;
    int ReadStatus() override;
    int CcCvState() const override { return m_ccCv; }

    // ---- The node's hardware protection; both open and close the link. On
    // success the values read are "OVSET?" and "OCSET?"; 0: failed (shown).
    int ReadProtection(double& overVoltage, double& overCurrent);
    int WriteProtection(double overVoltage, double overCurrent);

private:
    bool nodeIsLom(LegacyExchange& x);
    // "ERR?" on the open link: 1 none; an error closes the link and shows
    // message; a failed or garbled exchange is shown and closes it.
    bool checkError(const QString& message);
    bool measure(QString& current, QString& voltage, bool curr, bool volt, bool locked);

    std::unique_ptr<DriverLink> m_ownLink;
    LegacyExchange m_exchange;
    int m_node = 5;
    StepSource m_steps;
    int m_ccCv = 0;
    int m_pollAlarm = 0;
};

} // namespace ivra
