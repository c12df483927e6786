#include "run/RunDevices.h"

#include "instrument/duv4w/CDuv4w.h"
#include "instrument/legacy/CLom.h"
#include "instrument/legacy/LegacyDriver.h"
#include "instrument/legacy/LomCommands.h"
#include "instrument/mox/CMox.h"
#include "instrument/narla/CNarla.h"
#include "instrument/zok/CZok.h"
#include "run/PhaseReadings.h"

namespace ivra {

namespace {

// What every series gives: closing its link, a line on it, its message.
template <typename Driver> void withLink(RunDevice& d, Driver& driver)
{
    DriverLink& link = driver.link();
    d.closeLink = [&link] { link.Close(); };
    d.sendLine = [&link](const QString& line) { return link.SendLine(line); };
    d.reportLinkError = [&link] { link.ReportError(); };
}

} // namespace

RunDevice runDeviceOf(CMox& mox)
{
    RunDevice d(static_cast<RunRole&>(mox), static_cast<CommandRole&>(mox), {});
    withLink(d, mox);
    return d;
}

RunDevice runDeviceOf(LegacyDriver& driver)
{
    RunDevice d(static_cast<RunRole&>(driver), static_cast<CommandRole&>(driver), {});
    withLink(d, driver);
    return d;
}

RunDevice runDeviceOf(CLom& lom, const ConfigSettings& config)
{
    RunDevice d(static_cast<RunRole&>(lom), static_cast<CommandRole&>(lom), {});
    withLink(d, lom);
    d.setSteps = [&lom](const StepTable& rows) { lom.setSteps(stepsOf(rows)); };
    // The controller forwards to the unit at the node last addressed: the
    // node goes first, then the output, on one link of its own.
    d.outputOff = [&lom, &config](QString& reply) {
        DriverLink& link = lom.link();
        if (!link.Open() || lom.CheckIdentity() != 1) {
            link.Close();
            return int(CommandRole::LinkFailure);
        }
        int r = lom.SendCommand(lomcmd::nodeLine(config.iface.Node), reply, 1, 1);
        if (r == CommandRole::Success) {
            r = lom.SendCommand(QStringLiteral("OUT 0"), reply, 1, 0);
        }
        link.Close();
        return r;
    };
    return d;
}

RunDevice runDeviceOf(CNarla& narla)
{
    RunDevice d(static_cast<SeriesRunRole&>(narla), static_cast<CommandRole&>(narla), {});
    withLink(d, narla);
    // Within a hold of the Narla lock, as a continuous run's worker closes it.
    d.closeLink = [&narla] { narla.CloseLink(); };
    d.selfTestAlarm = [&narla] { return narla.SelfTestAlarmFlag(); };
    d.clearSelfTestAlarm = [&narla] { narla.ClearSelfTestAlarm(); };
    d.modeWord = [&narla] { return narla.ModeWord(); };
    d.phases = [&narla] { return phaseCount(narla.PolyphaseOption(), narla.TwoPhaseOption()); };
    return d;
}

RunDevice runDeviceOf(CDuv4w& duv4w)
{
    RunDevice d(static_cast<SeriesRunRole&>(duv4w), static_cast<CommandRole&>(duv4w), {});
    withLink(d, duv4w);
    return d;
}

RunDevice runDeviceOf(CZok& zok)
{
    RunDevice d(static_cast<SeriesRunRole&>(zok), static_cast<CommandRole&>(zok), {});
    withLink(d, zok);
    return d;
}

} // namespace ivra
