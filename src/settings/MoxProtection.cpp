/*
 * Reads and writes the Mox instrument's protection through lists of ProtectionSteps, each a
 * command with an optional reply handler, run by RunProtectionSteps. MoxHardProtection copies the
 * flags and the eight values to and from ProtectionSettings. Its flags choose whether the trip
 * pair or the limit pair is the one in force. Read queries the two states, then the firmware flag,
 * then the values in that firmware's command set, all into a copy that is committed only on
 * success. Write asks for the firmware flag and sends values, then states, then the power-switch
 * setting, updating the held values only on success. StoreSentProtection copies the sent pairs
 * into the shared settings fields.
 */
#include "settings/MoxProtection.h"

#include "platform/NumberText.h"
#include "settings/SettingsTexts.h"

namespace ivra {
namespace {

QString valueCommand(const char* head, double value)
{
    // Builds the command as the head, one space, and the value formatted by num::fixed with 4.
    return QString::fromLatin1(head) + QLatin1Char(' ') + num::fixed(value, 4);
}

ProtectionStep number(const char* query, double& target)
{
    // The reply handler captures target by reference, so the referenced double must still exist
    // when RunProtectionSteps runs the step. Read passes members of its local copy, which lives
    // through both runs.
    return {QString::fromLatin1(query), [&target](const QString& reply) { return TakeNumber(reply, target); }};
}

// A query whose value goes to two places (the older firmware's one pair).
ProtectionStep numberTwice(const char* query, double& target, double& also)
{
    return {QString::fromLatin1(query), [&target, &also](const QString& reply) {
                // also is copied only after TakeNumber reports success, so one reply fills both
                // the trip field and the limit field with the same number.
                if (!TakeNumber(reply, target)) {
                    return false;
                }
                also = target;
                return true;
            }};
}

} // namespace

MoxHardProtection MoxHardProtection::from(const ProtectionSettings& s)
{
    MoxHardProtection h;
    h.ovpLoad = s.m_bOvpLoad;
    h.ocpLoad = s.m_bOcpLoad;
    h.powerOff = s.m_bPowerOff;
    h.voltProtOver = s.m_dVoltProtOver;
    h.voltProtUnd = s.m_dVoltProtUnd;
    h.voltLimUpp = s.m_dVoltLimUpp;
    h.voltLimLow = s.m_dVoltLimLow;
    h.currProtOver = s.m_dCurrProtOver;
    h.currProtUnd = s.m_dCurrProtUnd;
    h.currLimUpp = s.m_dCurrLimUpp;
    h.currLimLow = s.m_dCurrLimLow;
    return h;
}

void MoxHardProtection::storeInto(ProtectionSettings& s) const
{
    s.m_bOvpLoad = ovpLoad;
    s.m_bOcpLoad = ocpLoad;
    s.m_bPowerOff = powerOff;
    s.m_dVoltProtOver = voltProtOver;
    s.m_dVoltProtUnd = voltProtUnd;
    s.m_dVoltLimUpp = voltLimUpp;
    s.m_dVoltLimLow = voltLimLow;
    s.m_dCurrProtOver = currProtOver;
    s.m_dCurrProtUnd = currProtUnd;
    s.m_dCurrLimUpp = currLimUpp;
    s.m_dCurrLimLow = currLimLow;
}

// Writes the pair into the trip fields when ovpLoad is 1, otherwise into the limit fields; the
// other pair keeps its values.
void MoxHardProtection::setVoltage(Pair p)
{
    (ovpLoad == 1 ? voltProtOver : voltLimUpp) = p.over;
    (ovpLoad == 1 ? voltProtUnd : voltLimLow) = p.under;
}

void MoxHardProtection::setCurrent(Pair p)
{
    (ocpLoad == 1 ? currProtOver : currLimUpp) = p.over;
    (ocpLoad == 1 ? currProtUnd : currLimLow) = p.under;
}

MoxProtection::MoxProtection(CommandRole& driver, FirmwareQuery firmware)
    : m_driver(driver), m_firmware(std::move(firmware))
{
}

bool MoxProtection::askFirmware(int& newFirmware, ProtectionOutcome& outcome)
{
    if (m_firmware(newFirmware) == 1) {
        return true;
    }
    outcome.result = ProtectionOutcome::LinkFailure;
    return false;
}

ProtectionOutcome MoxProtection::Read(MoxHardProtection& values)
{
    // Works on a copy, so a failure at any step leaves the caller's values exactly as they were.
    MoxHardProtection read = values;
    ProtectionOutcome outcome = RunProtectionSteps(
        m_driver,
        {{QStringLiteral("VOLT:PROT:STAT?"), [&read](const QString& r) { return TakeTripState(r, read.ovpLoad); }},
         {QStringLiteral("CURR:PROT:STAT?"), [&read](const QString& r) { return TakeTripState(r, read.ocpLoad); }}});
    // The states come first; if they fail, the firmware is never asked.
    if (!outcome.ok()) {
        return outcome;
    }
    int newFirmware = 0;
    if (!askFirmware(newFirmware, outcome)) {
        return outcome;
    }
    QList<ProtectionStep> steps;
    // Newer firmware answers eight separate queries. Older firmware has four, each filling a trip
    // field and a limit field, so after such a read both pairs are equal.
    if (newFirmware == 1) {
        steps = {number("CURR:PROT:OVER?", read.currProtOver), number("VOLT:PROT:OVER?", read.voltProtOver),
                 number("CURR:PROT:UND?", read.currProtUnd),   number("VOLT:PROT:UND?", read.voltProtUnd),
                 number("CURR:LIM:UPP?", read.currLimUpp),     number("VOLT:LIM:UPP?", read.voltLimUpp),
                 number("CURR:LIM:LOW?", read.currLimLow),     number("VOLT:LIM:LOW?", read.voltLimLow)};
    } else {
        steps = {numberTwice("CURR:PROT:UPP?", read.currProtOver, read.currLimUpp),
                 numberTwice("VOLT:PROT:UPP?", read.voltProtOver, read.voltLimUpp),
                 numberTwice("CURR:PROT:LOW?", read.currProtUnd, read.currLimLow),
                 numberTwice("VOLT:PROT:LOW?", read.voltProtUnd, read.voltLimLow)};
    }
    // The power-switch query is appended for both firmware kinds and runs last.
    steps << ProtectionStep{QStringLiteral("SYST:CONF:BTR:PROT?"),
                            [&read](const QString& r) { return TakeSwitch(r, read.powerOff); }};
    // This replaces the successful outcome of the state queries, so the returned outcome reflects
    // the value queries.
    outcome = RunProtectionSteps(m_driver, steps);
    if (outcome.ok()) {
        values = read;
    }
    return outcome;
}

ProtectionOutcome MoxProtection::Write(MoxHardProtection& values, MoxHardProtection::Pair voltage,
                                       MoxHardProtection::Pair current)
{
    ProtectionOutcome outcome;
    int newFirmware = 0;
    if (!askFirmware(newFirmware, outcome)) {
        return outcome;
    }
    QList<ProtectionStep> steps;
    if (newFirmware == 1) {
        // The command kind follows the flags held in values, not flags being changed in the
        // dialog; older firmware always receives the PROT:UPP and PROT:LOW commands regardless of
        // the flags.
        const bool currTrip = values.ocpLoad == 1;
        const bool voltTrip = values.ovpLoad == 1;
        steps = {{valueCommand(currTrip ? "CURR:PROT:UND" : "CURR:LIM:LOW", current.under), {}},
                 {valueCommand(currTrip ? "CURR:PROT:OVER" : "CURR:LIM:UPP", current.over), {}},
                 {valueCommand(voltTrip ? "VOLT:PROT:UND" : "VOLT:LIM:LOW", voltage.under), {}},
                 {valueCommand(voltTrip ? "VOLT:PROT:OVER" : "VOLT:LIM:UPP", voltage.over), {}}};
    } else {
        steps = {{valueCommand("CURR:PROT:UPP", current.over), {}},
                 {valueCommand("VOLT:PROT:UPP", voltage.over), {}},
                 {valueCommand("CURR:PROT:LOW", current.under), {}},
                 {valueCommand("VOLT:PROT:LOW", voltage.under), {}}};
    }
    // The state commands go after the values. They are built from values' own flags, the same
    // flags that chose the command kind above.
    steps << ProtectionStep{values.ovpLoad == 1 ? QStringLiteral("VOLT:PROT:STAT TRIP")
                                                : QStringLiteral("VOLT:PROT:STAT LIM"),
                            {}}
          << ProtectionStep{values.ocpLoad == 1 ? QStringLiteral("CURR:PROT:STAT TRIP")
                                                : QStringLiteral("CURR:PROT:STAT LIM"),
                            {}}
          << ProtectionStep{values.powerOff == 1 ? QStringLiteral("SYST:CONF:BTR:PROT ON")
                                                 : QStringLiteral("SYST:CONF:BTR:PROT OFF"),
                            {}};
    outcome = RunProtectionSteps(m_driver, steps);
    // Only the pairs the flags select are updated; the other voltage and current pairs keep what
    // they held.
    if (outcome.ok()) {
        values.setVoltage(voltage);
        values.setCurrent(current);
    }
    return outcome;
}

void StoreSentProtection(ProtectionSettings& settings, MoxHardProtection::Pair voltage, MoxHardProtection::Pair current)
{
    // Each over value goes to Ovp or Ocp, and each under value goes to UvpTiv or UcpTiv.
    settings.Ovp = voltage.over;
    settings.Ocp = current.over;
    settings.UcpTiv = current.under;
    settings.UvpTiv = voltage.under;
}

} // namespace ivra
