/*
 * A ProtectionRow binds a list of ProtectionSettings members to a read closure and a write
 * closure. One constructor wraps a driver's own exchange and maps its integer result to a
 * ProtectionOutcome; the other builds command steps from the values and runs them through
 * RunProtectionSteps. Read works on a copy and stores only the row's members. Write checks the
 * real members before anything is sent, and an optional Prepare step rounds or refuses values
 * before a write.
 */
#include "settings/SeriesProtection.h"

#include "instrument/roles/CommandRole.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "settings/SeriesDialogTexts.h"

#include <cmath>

namespace ivra {
namespace {

using P = ProtectionSettings;

ProtectionStep number(const char* query, double& target)
{
    // The reply handler captures target by reference, so the step must run while that value
    // exists. The row's read closure builds the steps and runs them in one call on Read's local
    // copy.
    return {QString::fromLatin1(query), [&target](const QString& reply) { return TakeNumber(reply, target); }};
}

ProtectionStep setting(const char* format, double value)
{
    // A write step: the command text from num::checked, with no reply handler.
    return {num::checked(format, value), {}};
}

ProtectionOutcome driverOutcome(int result)
{
    ProtectionOutcome outcome;
    // Only a driver result of exactly 1 counts as success; any other value, 0 included, becomes
    // LinkFailure.
    if (result != 1) {
        outcome.result = ProtectionOutcome::LinkFailure;
    }
    return outcome;
}

} // namespace

ProtectionRow::ProtectionRow(QList<RealMember> reals, QList<IntMember> ints, DriverRead read, DriverWrite write)
    : m_reals(std::move(reals)), m_ints(std::move(ints))
{
    m_read = [read = std::move(read)](ProtectionSettings& values) { return driverOutcome(read(values)); };
    m_write = [write = std::move(write)](const ProtectionSettings& values) { return driverOutcome(write(values)); };
}

ProtectionRow::ProtectionRow(CommandRole& driver, QList<RealMember> reals, QList<IntMember> ints, StepsOf readSteps,
                             CommandsOf writeSteps)
    : m_reals(std::move(reals)), m_ints(std::move(ints))
{
    // The driver is captured by reference, so it must outlive the row.
    m_read = [&driver, readSteps = std::move(readSteps)](ProtectionSettings& values) {
        return RunProtectionSteps(driver, readSteps(values));
    };
    m_write = [&driver, writeSteps = std::move(writeSteps)](const ProtectionSettings& values) {
        return RunProtectionSteps(driver, writeSteps(values));
    };
}

ProtectionOutcome ProtectionRow::Read(ProtectionSettings& values) const
{
    // The exchange fills a copy, and Store then moves over only this row's members, so the fields
    // of other rows in values keep what they had.
    ProtectionSettings read = values;
    const ProtectionOutcome outcome = m_read(read);
    if (outcome.ok()) {
        Store(read, values);
    }
    return outcome;
}

ProtectionOutcome ProtectionRow::Write(const ProtectionSettings& values) const
{
    // Only the real members are checked; int members such as switches go out as they are. For
    // example, a NaN Ocp returns Refused with BadSetting, and m_write is never called.
    for (RealMember m : m_reals) {
        if (!std::isfinite(values.*m) || std::fabs(values.*m) > num::kCommandLimit) {
            ProtectionOutcome refused;
            refused.result = ProtectionOutcome::Refused;
            refused.message = str(seriesdlg::BadSetting);
            return refused;
        }
    }
    return m_write(values);
}

void ProtectionRow::Store(const ProtectionSettings& from, ProtectionSettings& to) const
{
    for (RealMember m : m_reals) {
        to.*m = from.*m;
    }
    for (IntMember m : m_ints) {
        to.*m = from.*m;
    }
}

namespace protectionrows {

ProtectionRow sov(CommandRole& driver)
{
    return {driver,
            {&P::Ocp, &P::Ovp},
            {},
            [](P& v) -> QList<ProtectionStep> {
                return {number("OCPSET?", v.Ocp), number("OVPSET?", v.Ovp)};
            },
            [](const P& v) -> QList<ProtectionStep> {
                return {setting("OCPSET %.3f", v.Ocp), setting("OVPSET %.3f", v.Ovp)};
            }};
}

ProtectionRow tivOvp(CommandRole& driver)
{
    return {driver,
            {&P::Ovp},
            {},
            [](P& v) -> QList<ProtectionStep> { return {number("VLIMOVP?", v.Ovp)}; },
            [](const P& v) -> QList<ProtectionStep> { return {setting("VLIMOVP %.3f", v.Ovp)}; }};
}

ProtectionRow tivLimits(CommandRole& driver)
{
    return {driver,
            {&P::Ocp, &P::Ovp, &P::UcpTiv, &P::UvpTiv},
            {},
            [](P& v) -> QList<ProtectionStep> {
                return {number("PILIMSET?", v.Ocp), number("PVLIMSET?", v.Ovp), number("MILIMSET?", v.UcpTiv),
                        number("MVLIMSET?", v.UvpTiv)};
            },
            [](const P& v) -> QList<ProtectionStep> {
                return {setting("PILIMSET %.3f", v.Ocp), setting("PVLIMSET %.3f", v.Ovp),
                        setting("MILIMSET %.3f", v.UcpTiv), setting("MVLIMSET %.3f", v.UvpTiv)};
            }};
}

ProtectionRow lom(ProtectionRow::DriverRead read, ProtectionRow::DriverWrite write)
{
    return {{&P::Ovp, &P::Ocp}, {}, std::move(read), std::move(write)};
}

ProtectionRow duv4w(ProtectionRow::DriverRead read, ProtectionRow::DriverWrite write)
{
    return {{&P::m_dOcpHard, &P::m_dOppHard, &P::m_dUvpHard},
            {&P::m_bOcpLoad, &P::m_bOppLoad, &P::m_bUvpOn},
            std::move(read),
            std::move(write)};
}

ProtectionRow zokProtection(ProtectionRow::DriverRead read, ProtectionRow::DriverWrite write)
{
    ProtectionRow row({&P::Ovp, &P::Ocp, &P::Opp}, {}, std::move(read), std::move(write));
    // Always returns 0: the values are rounded but never refused.
    row.setPrepare([](P& v) {
        for (double* value : {&v.Ovp, &v.Ocp, &v.Opp}) {
            *value = num::roundThrough(*value, "%.2f");
        }
        return 0;
    });
    return row;
}

ProtectionRow zokFoldback(ProtectionRow::DriverRead read, ProtectionRow::DriverWrite write)
{
    ProtectionRow row({&P::DelayTime}, {&P::Protect}, std::move(read), std::move(write));
    row.setPrepare([](P& v) {
        v.DelayTime = num::roundThrough(v.DelayTime, "%.1f");
        // Rounding comes before the range test, so 60.04 becomes 60.0 and passes, while 60.06
        // becomes 60.1 and gets DelayRange.
        return v.DelayTime < 0.0 || v.DelayTime > 60.0 || v.Protect < 0 || v.Protect > 3 ? seriesdlg::DelayRange : 0;
    });
    return row;
}

ProtectionRow narm(CommandRole& driver)
{
    return {driver,
            {&P::NarmAcCurr, &P::NarmDcCurr},
            {&P::NarmCurrProt},
            [](P& v) -> QList<ProtectionStep> {
                // The DC offset is queried before the AC current, and the reply to the state query
                // is parsed as a switch into the int member.
                return {number("CURR:OFFS?", v.NarmDcCurr),
                        number("CURR?", v.NarmAcCurr),
                        {QStringLiteral("CURR:PROT:STAT?"),
                         [&v](const QString& reply) { return TakeSwitch(reply, v.NarmCurrProt); }}};
            },
            [](const P& v) -> QList<ProtectionStep> {
                // The state command is built only for 0 or 1; any other value leaves that step's
                // command text empty.
                const bool flag = v.NarmCurrProt == 0 || v.NarmCurrProt == 1;
                return {setting("CURR %.2f", v.NarmAcCurr),
                        setting("CURR:OFFS %.2f", v.NarmDcCurr),
                        {flag ? num::sprintf("CURR:PROT:STAT %d", v.NarmCurrProt) : QString(), {}}};
            }};
}

ProtectionRow narw(CommandRole& driver)
{
    return {driver,
            {&P::NarwAcCurr, &P::NarwDcCurr},
            {},
            [](P& v) -> QList<ProtectionStep> {
                // The read asks for DC first, while the write sends AC first.
                return {number("DCILIM?", v.NarwDcCurr), number("ACILIM?", v.NarwAcCurr)};
            },
            [](const P& v) -> QList<ProtectionStep> {
                return {setting("ACILIM %.2f", v.NarwAcCurr), setting("DCILIM %.2f", v.NarwDcCurr)};
            }};
}

} // namespace protectionrows

} // namespace ivra
