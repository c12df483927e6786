#pragma once
// The instrument's side of the protection dialogs of the series other than
// the Mox, one row per block of settings: the settings the block carries (as
// members of ProtectionSettings), how they are read from the instrument and
// written to it, and what is done to them before a write. The single-command
// series (Sov, Tiv, Narm, Narw) run their commands through RunProtectionSteps;
// the series whose driver has its own protection exchange (Lom, Duv4w, Zok)
// hand that operation in.

#include "config/ConfigSettings.h"
#include "settings/ProtectionExchange.h"

#include <QList>

#include <functional>

namespace ivra {

class CommandRole;

class ProtectionRow {
public:
    using RealMember = double ProtectionSettings::*;
    using IntMember = int ProtectionSettings::*;
    // A driver's own exchange on the values: 1 success, else a failure the
    // driver has shown. A read sets the row's members of its argument.
    using DriverRead = std::function<int(ProtectionSettings&)>;
    using DriverWrite = std::function<int(const ProtectionSettings&)>;
    using StepsOf = std::function<QList<ProtectionStep>(ProtectionSettings&)>;
    using CommandsOf = std::function<QList<ProtectionStep>(const ProtectionSettings&)>;

    ProtectionRow() = default;
    ProtectionRow(QList<RealMember> reals, QList<IntMember> ints, DriverRead read, DriverWrite write);
    ProtectionRow(CommandRole& driver, QList<RealMember> reals, QList<IntMember> ints, StepsOf readSteps,
                  CommandsOf writeSteps);

    const QList<RealMember>& reals() const { return m_reals; }
    const QList<IntMember>& ints() const { return m_ints; }

    // Reads the row's settings into values; on any failure values is unchanged.
    ProtectionOutcome Read(ProtectionSettings& values) const;
    // Writes the row's settings. A value that is no finite number within the
    // commands' limit is refused before anything is sent.
    ProtectionOutcome Write(const ProtectionSettings& values) const;
    // What the row does to its values before a write (rounding to what the
    // instrument takes): 0, or the message that refuses them.
    int Prepare(ProtectionSettings& values) const { return m_prepare ? m_prepare(values) : 0; }
    void setPrepare(std::function<int(ProtectionSettings&)> prepare) { m_prepare = std::move(prepare); }
    // Copies the row's settings.
    void Store(const ProtectionSettings& from, ProtectionSettings& to) const;

private:
    QList<RealMember> m_reals;
    QList<IntMember> m_ints;
    std::function<ProtectionOutcome(ProtectionSettings&)> m_read;
    std::function<ProtectionOutcome(const ProtectionSettings&)> m_write;
    std::function<int(ProtectionSettings&)> m_prepare;
};

namespace protectionrows {

// Sov: "OCPSET?" and "OVPSET?", written "%.3f", the OCP first.
ProtectionRow sov(CommandRole& driver);
// Tiv, the OVP alone: "VLIMOVP?", "VLIMOVP %.3f".
ProtectionRow tivOvp(CommandRole& driver);
// Tiv, the four limits: "PILIMSET" (Ocp), "PVLIMSET" (Ovp), "MILIMSET"
// (UcpTiv), "MVLIMSET" (UvpTiv), written "%.3f".
ProtectionRow tivLimits(CommandRole& driver);
// Lom: the node's OVP and OCP through the driver.
ProtectionRow lom(ProtectionRow::DriverRead read, ProtectionRow::DriverWrite write);
// Duv4w: OCP, OPP and UVP with their switches through the driver.
ProtectionRow duv4w(ProtectionRow::DriverRead read, ProtectionRow::DriverWrite write);
// Zok: OVP, OCP and OPP through the driver, each rounded to two decimals
// before a write.
ProtectionRow zokProtection(ProtectionRow::DriverRead read, ProtectionRow::DriverWrite write);
// Zok fold-back: the mode and the delay through the driver; the delay is
// rounded to one decimal and refused (message 133) outside 0.0 to 60.0.
ProtectionRow zokFoldback(ProtectionRow::DriverRead read, ProtectionRow::DriverWrite write);
// Narm: "CURR:OFFS?" (DC), "CURR?" (AC), "CURR:PROT:STAT?" (the limit's
// behaviour); written "CURR %.2f", "CURR:OFFS %.2f", "CURR:PROT:STAT %d".
ProtectionRow narm(CommandRole& driver);
// Narw: "DCILIM?", "ACILIM?"; written "ACILIM %.2f", "DCILIM %.2f".
ProtectionRow narw(CommandRole& driver);

} // namespace protectionrows

} // namespace ivra
