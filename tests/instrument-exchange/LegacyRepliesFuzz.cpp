// libFuzzer target over what the drivers of the legacy command set read from
// an instrument through their exchange helper (LegacyExchange): the Sov, Tiv,
// Kev and Duv3w memory series, the Lom behind its controller, the Hov load,
// and the Narla and Narl AC sources (with the Narla's special mode, wave
// banks, status and the continuous runner's operations). The first byte
// picks the driver, the second the job, the third its settings; the rest is
// the byte stream the instrument sends, read the way a socket is read, in
// pieces the fourth byte sizes. Nothing may crash, leak or trip a sanitizer,
// and what a job reports as read must be whole (see RoleFuzzJobs.h).

#include "config/ConfigSettings.h"
#include "config/MachineKind.h"
#include "document/StepWaveTables.h"
#include "instrument/hov/CHov.h"
#include "instrument/legacy/CDuv.h"
#include "instrument/legacy/CKev.h"
#include "instrument/legacy/CLom.h"
#include "instrument/legacy/CSov.h"
#include "instrument/legacy/CTiv.h"
#include "instrument/link/TransportDriverLink.h"
#include "instrument/narla/CNar.h"
#include "instrument/narla/CNarla.h"
#include "instrument/narla/ContinuousRun.h"
#include "support/RoleFuzzJobs.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

namespace {

using ivra::ConfigSettings;
using ivra::test::DriverRoles;
using ivra::test::isReading;
using ivra::test::kRoleJobs;
using ivra::test::require;
using ivra::test::runRoleJob;

// The machine kind whose defaults each driver starts from.
constexpr std::array<int, 8> kKinds = {ivra::MachineKind::Sov,   ivra::MachineKind::Tiv,  ivra::MachineKind::Kev,
                                       ivra::MachineKind::Duv3w, ivra::MachineKind::Lom,  ivra::MachineKind::Mox,
                                       ivra::MachineKind::Narla, ivra::MachineKind::Narla};

struct Bench : ivra::test::ReplyBench {
    Bench()
    {
        for (size_t i = 0; i < kKinds.size(); ++i) {
            settings[i] = ConfigSettings::defaults(kKinds[i], QStringLiteral("/nonexistent/"));
        }
        waves.StepWaveNames << QStringLiteral("Saw");
        waves.StepWaveTypes << 0;
    }
    std::array<ConfigSettings, kKinds.size()> settings;
    ivra::StepWaveTables waves;
};

Bench& bench()
{
    static Bench b;
    return b;
}

template <typename Driver> void runLegacy(ivra::DriverLink& link, ConfigSettings& config, int job, int flags)
{
    Driver driver(link);
    runRoleJob({&link, &driver, &driver, &driver, nullptr, nullptr}, config, job, flags);
    // The direct control of the series that have it, on the link the dialog holds open.
    if constexpr (requires(Driver & d, QString & t) { d.MeasureDirect(t, t, 0, 0); }) {
        if (job == kRoleJobs - 1) {
            QString current;
            QString voltage;
            link.Open();
            if (driver.MeasureDirect(current, voltage, flags & 1, (flags / 2) & 1) == 1) {
                require(isReading(current) && isReading(voltage));
            }
            int ccCv = 0;
            if constexpr (requires(Driver & d, int& v) { d.ReadStatus(v); }) {
                driver.ReadStatus(ccCv);
            } else {
                driver.ReadStatus();
            }
        }
    }
}

void runLom(ivra::DriverLink& link, ConfigSettings& config, int job, int flags)
{
    ivra::CLom lom(link);
    lom.setSteps(ivra::stepsOf(ivra::test::fuzzSheet()));
    lom.setNode(5 + flags % 32);
    if (job < kRoleJobs) {
        runRoleJob({&link, &lom, nullptr, &lom, nullptr, &lom}, config, job, flags);
        return;
    }
    double ovp = 0;
    double ocp = 0;
    if (flags & 1) {
        lom.ReadProtection(ovp, ocp);
    } else {
        lom.WriteProtection(20.0, 5.0);
    }
}

void runHov(ivra::DriverLink& link, ConfigSettings& config, int job, int flags)
{
    ivra::CHov hov(link);
    hov.setFrameSettings(&config);
    config.mode.Mode = flags % 3;
    config.mode.Unit = (flags / 4) % 4;
    config.run.OutOff = (flags / 16) % 2;
    config.monitor.Curr = config.monitor.Volt = config.monitor.Power = (flags / 32) % 2;
    const ivra::StepSource steps = ivra::stepsOf(ivra::test::fuzzSheet());
    QString current;
    QString voltage;
    QString power;
    switch (job % 4) {
    case 0:
        if (hov.Run(steps, {600.0, 20.0, 1 + flags % 3}) == 1) {
            hov.SetStep(steps, 1 + (flags / 64) % 2);
        }
        break;
    case 1: // on the link the run keeps open
        link.Open();
        require(hov.PollStatus() >= 0);
        break;
    case 2:
        link.Open();
        if (hov.Measure(current, voltage, power) == 1) {
            require(isReading(current) && isReading(voltage) && isReading(power));
        }
        hov.Stop();
        break;
    default: {
        QString reply;
        const int r = hov.SendCommand(QStringLiteral("LOAD?"), reply, 0, 0);
        require(r >= -1 && r <= 1);
        break;
    }
    }
}

template <typename Driver> void runNarlaRoles(Driver& driver, ConfigSettings& config, int job, int flags)
{
    runRoleJob({&driver.link(), &driver, &driver, nullptr, &driver, nullptr}, config, job, flags);
}

void runNarla(ivra::DriverLink& link, ConfigSettings& config, int job, int flags)
{
    ivra::CNarla narla(link);
    narla.setFrameSettings(&config);
    narla.setStepWaves(&bench().waves);
    config.series.Acs = (flags / 8) % 2;
    if (job < kRoleJobs) {
        runNarlaRoles(narla, config, job, flags);
        return;
    }
    QString a;
    QString b;
    QString c;
    switch (job % 4) {
    case 0: { // the special mode and a bank
        if (narla.EnterSpecialMode() == 1) {
            const int r =
                flags & 1 ? narla.WriteWavePeakClip(nullptr, 1.41, 1 + flags % 14)
                          : narla.WriteWaveBank(nullptr, QStringList(1024, QStringLiteral("#H800")), 1 + flags % 14);
            if (r == 1) {
                narla.LeaveSpecialMode();
            }
        }
        break;
    }
    case 1: { // the direct-control status and measurement
        int status = 0;
        narla.ReadStatus(status);
        if (narla.MeasureDirect(a, b, c, flags & 1, (flags / 2) & 1, (flags / 4) & 1) == 1) {
            require(isReading(a) && isReading(b) && isReading(c));
        }
        break;
    }
    default: { // the continuous runner's operations on a link kept open
        ivra::ContinuousRun run;
        run.mode = config.mode.Mode % 3;
        run.unit = config.mode.Unit;
        run.steps = ivra::stepsOf(ivra::test::fuzzSheet());
        run.monitor.Curr = run.monitor.Volt = run.monitor.Power = 1;
        link.Open();
        if (job % 4 == 2) {
            narla.WriteSequenceOnce(run);
            narla.StartRun(run);
        } else {
            // Its numbering is being changed elsewhere: called, not checked.
            narla.PollRunning();
            narla.MeasureChecked(run);
            narla.StopOutputOff();
        }
        break;
    }
    }
}

void runNarl(ivra::DriverLink& link, ConfigSettings& config, int job, int flags)
{
    ivra::CNar narl(link);
    runNarlaRoles(narl, config, job, flags);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 4) {
        return 0;
    }
    Bench& b = bench();
    const QByteArray stream(reinterpret_cast<const char*>(data + 4), static_cast<qsizetype>(size - 4));
    b.transport.reset(stream, 1 + data[3] % 64);
    ivra::TransportDriverLink link(b.transport);
    const int driver = data[0] % int(kKinds.size());
    ConfigSettings config = b.settings[size_t(driver)];
    const int job = data[1] % (kRoleJobs + 4);
    const int flags = data[2];
    switch (driver) {
    case 0:
        runLegacy<ivra::CSov>(link, config, job % kRoleJobs, flags);
        break;
    case 1:
        runLegacy<ivra::CTiv>(link, config, job % kRoleJobs, flags);
        break;
    case 2:
        runLegacy<ivra::CKev>(link, config, job % kRoleJobs, flags);
        break;
    case 3:
        runLegacy<ivra::CDuv>(link, config, job % kRoleJobs, flags);
        break;
    case 4:
        runLom(link, config, job, flags);
        break;
    case 5:
        runHov(link, config, job, flags);
        break;
    case 6:
        runNarla(link, config, job, flags);
        break;
    default:
        runNarl(link, config, job % kRoleJobs, flags);
        break;
    }
    return 0;
}
