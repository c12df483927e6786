// libFuzzer target over what the SCPI drivers of the other series read from
// an instrument through their exchange helper (ScpiExchange): the Duv4w
// load, the Zok supply (programs, runs, protection and fold-back), the Rin
// supply stepped from the computer, and the Narm and Narw AC sources' direct
// control. The first byte picks the driver, the second the job, the third
// its settings; the rest is the byte stream the instrument sends, read the
// way a socket is read, in pieces the fourth byte sizes. Nothing may crash,
// leak or trip a sanitizer, and what a job reports as read must be whole
// (see RoleFuzzJobs.h).

#include "config/ConfigSettings.h"
#include "config/MachineKind.h"
#include "instrument/duv4w/CDuv4w.h"
#include "instrument/link/TransportDriverLink.h"
#include "instrument/narm/CNarm.h"
#include "instrument/rin/CRin.h"
#include "instrument/zok/CZok.h"
#include "support/RoleFuzzJobs.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <cmath>
#include <cstdint>

namespace {

using ivra::ConfigSettings;
using ivra::test::isReading;
using ivra::test::kRoleJobs;
using ivra::test::require;
using ivra::test::runRoleJob;

// The driver byte indexes this array: 0 runs the Duv4w driver, 1 the Zok, 2 (Mox) the CRin driver
// and 3 (Narla) the CNarm driver. The order must match the switch in LLVMFuzzerTestOneInput.
constexpr std::array<int, 4> kKinds = {ivra::MachineKind::Duv4w, ivra::MachineKind::Zok, ivra::MachineKind::Mox,
                                       ivra::MachineKind::Narla};

// Holds the shared transport from ReplyBench and one settings set per kind. They are built once,
// so each input starts from a copy of the defaults instead of building them again.
struct Bench : ivra::test::ReplyBench {
    Bench()
    {
        for (size_t i = 0; i < kKinds.size(); ++i) {
            settings[i] = ConfigSettings::defaults(kKinds[i], QStringLiteral("/nonexistent/"));
        }
    }
    // Index i holds the defaults of kKinds[i], so the driver byte selects both the kind and its
    // settings.
    std::array<ConfigSettings, kKinds.size()> settings;
};

Bench& bench()
{
    // Built on the first input and kept for every later one; the transport is reset from each
    // input before use.
    static Bench b;
    return b;
}

void runDuv4w(ivra::DriverLink& link, ConfigSettings& config, int job, int flags)
{
    // The driver is created anew for each input, so nothing a driver stores outlives one input.
    ivra::CDuv4w duv(link);
    duv.setFrameSettings(&config);
    // job is data[1] % (kRoleJobs + 1), so the only value outside the shared role jobs is
    // kRoleJobs itself: the Duv4w protection exchange below.
    if (job < kRoleJobs) {
        // Fills the role job's six slots with the link and the driver. The fourth slot is null
        // here; for Zok the sixth is null too.
        runRoleJob({&link, &duv, &duv, nullptr, &duv, &duv}, config, job, flags);
        return;
    }
    double ocp = 0;
    double opp = 0;
    double uvp = 0;
    int ocpTrips = 0;
    int oppTrips = 0;
    int uvpOn = 0;
    // Only a read the driver reports as good (1) must give finite numbers. A refused or garbled
    // reply may fail, but it may not report NaN or infinity as read.
    if (duv.ReadProtection(ocp, opp, uvp, ocpTrips, oppTrips, uvpOn) == 1) {
        require(std::isfinite(ocp) && std::isfinite(opp) && std::isfinite(uvp));
    }
    // Bits 0, 1 and 2 of flags give the three switches; for example flags 5 gives 1, 0, 1. The
    // write runs whatever the read returned, on the rest of the stream.
    duv.WriteProtection(1.0, 100.0, 0.5, flags & 1, (flags / 2) & 1, (flags / 4) & 1);
}

void runZok(ivra::DriverLink& link, ConfigSettings& config, int job, int flags)
{
    ivra::CZok zok(link);
    zok.setFrameSettings(&config);
    if (job < kRoleJobs) {
        runRoleJob({&link, &zok, &zok, nullptr, &zok, nullptr}, config, job, flags);
        return;
    }
    double ovp = 0;
    double ocp = 0;
    double opp = 0;
    int mode = 0;
    double delay = 0;
    // Bit 0 of flags chooses reading the protection and fold-back, or writing them.
    if (flags & 1) {
        if (zok.ReadProtection(ovp, ocp, opp) == 1) {
            require(std::isfinite(ovp) && std::isfinite(ocp) && std::isfinite(opp));
        }
        if (zok.ReadFoldback(mode, delay) == 1) {
            // A fold-back read as good must give a mode in 0..3, the same range the write below
            // uses.
            require(mode >= 0 && mode <= 3 && std::isfinite(delay));
        }
    } else {
        zok.WriteProtection(20.0, 5.0, 100.0);
        // (flags / 2) % 4 keeps the mode in 0..3; for example flags 6 gives 3.
        zok.WriteFoldback((flags / 2) % 4, 1.5);
    }
}

void runRin(ivra::DriverLink& link, ConfigSettings& config, int job, int flags)
{
    ivra::CRin rin(link);
    rin.setFrameSettings(&config);
    // The settings come from flags: bit 0 is Mode, bits 1–2 are Unit, bit 3 sets all four monitor
    // switches, bit 4 is OutOff and bit 5 is the step set later. For example flags 43 gives Mode
    // 1, Unit 1, monitors 1, OutOff 0 and step 2.
    config.mode.Mode = flags % 2;
    config.mode.Unit = (flags / 2) % 4;
    config.monitor.File = config.monitor.MonStart = config.monitor.Curr = config.monitor.Volt = (flags / 8) % 2;
    config.run.OutOff = (flags / 16) % 2;
    const ivra::StepSource steps = ivra::stepsOf(ivra::test::fuzzSheet());
    QString current;
    QString voltage;
    int mode = 0;
    // Rin has no role-job path; the job byte is folded onto five exchanges.
    switch (job % 5) {
    case 0:
        if (rin.Run(current, voltage, steps, 0, config) == 1) {
            require(isReading(current) && isReading(voltage));
            // A second step is set only after a run that succeeded; it is step 1 or 2, chosen by
            // bit 5 of flags.
            rin.SetStep(steps, 1 + (flags / 32) % 2, config);
        }
        break;
    case 1: // on the link the run keeps open
        link.Open();
        // A poll may fail on a bad reply, but it must not return a negative status.
        require(rin.PollStatusMode(mode) >= 0 && rin.PollStatus() >= 0);
        rin.UpdateOutputState(config.run);
        break;
    case 2:
        // Opened as in the previous case, because the measurements work on a link that is already
        // held open.
        link.Open();
        if (rin.Measure(current, voltage, config.monitor) == 1) {
            require(isReading(current) && isReading(voltage));
        }
        if (rin.MeasureDirect(current, voltage, flags & 1, (flags / 2) & 1) == 1) {
            require(isReading(current) && isReading(voltage));
        }
        rin.ReadStatus(mode);
        break;
    case 3: {
        double ovp = 0;
        double ocp = 0;
        if (rin.ReadProtection(ovp, ocp) == 1) {
            require(std::isfinite(ovp) && std::isfinite(ocp));
        }
        rin.WriteProtection(20.0, 5.0);
        break;
    }
    default: {
        QString reply;
        const int r = rin.SendCommand(QStringLiteral("OUTP?"), reply, 0, 0);
        // Whatever the bytes are, SendCommand must stay within its three results, -1, 0 and 1.
        require(r >= -1 && r <= 1);
        break;
    }
    }
}

void runNarm(ivra::DriverLink& link, ConfigSettings& config, int job, int flags)
{
    ivra::CNarm narm(link);
    narm.setFrameSettings(&config);
    // Mode is flags % 3, so it is not a single bit and overlaps bits 0–1. Unit comes from bits 2–3
    // and the monitors from bit 4. For example flags 22 gives Mode 1, Unit 1, monitors 1.
    config.mode.Mode = flags % 3;
    config.mode.Unit = (flags / 4) % 4;
    config.monitor.Curr = config.monitor.Volt = config.monitor.Power = (flags / 16) % 2;
    QString current;
    QString voltage;
    QString power;
    QString coupling;
    int modeWord = 0;
    switch (job % 4) {
    case 0: {
        QString reply;
        const int r = narm.SendCommand(QStringLiteral("VOLT?"), reply, 0);
        require(r >= -1 && r <= 1);
        break;
    }
    case 1:
        link.Open();
        // The direct measurement runs only when the identity check succeeds; the status reads
        // after it run in every case.
        if (narm.CheckIdentity() == 1 &&
            narm.MeasureDirect(current, voltage, power, coupling, flags & 1, (flags / 2) & 1, (flags / 4) & 1) == 1) {
            require(isReading(current) && isReading(voltage) && isReading(power));
        }
        narm.ReadStatus();
        narm.ReadStatusNarw(modeWord);
        break;
    case 2: {
        const ivra::StepSource steps = ivra::stepsOf(ivra::test::fuzzSheet());
        // Bit 5 of flags selects the legacy command run instead of the plain run.
        if (flags & 32) {
            narm.RunWithLegacyCommands(steps, current, voltage, power, modeWord);
        } else {
            narm.Run(steps, current, voltage, power);
        }
        break;
    }
    default:
        link.Open();
        require(narm.PollStatus() >= 0);
        if (narm.Measure(current, voltage, power) == 1) {
            require(isReading(current) && isReading(voltage) && isReading(power));
        }
        // Stop runs whatever the poll and measurement returned, so the stop path also reads
        // leftover or broken replies.
        narm.Stop();
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Inputs shorter than four bytes have no complete header and are ignored.
    if (size < 4) {
        return 0;
    }
    Bench& b = bench();
    const QByteArray stream(reinterpret_cast<const char*>(data + 4), static_cast<qsizetype>(size - 4));
    // The fourth byte sets the piece size to 1..64; for example 200 gives 200 % 64 + 1 = 9 bytes
    // per read.
    b.transport.reset(stream, 1 + data[3] % 64);
    ivra::TransportDriverLink link(b.transport);
    const int driver = data[0] % int(kKinds.size());
    // A copy, because runRin and runNarm change the settings; without it, one input's flags would
    // leak into the next input's defaults.
    ConfigSettings config = b.settings[size_t(driver)];
    const int job = data[1] % (kRoleJobs + 1);
    const int flags = data[2];
    switch (driver) {
    case 0:
        runDuv4w(link, config, job, flags);
        break;
    case 1:
        runZok(link, config, job, flags);
        break;
    case 2:
        runRin(link, config, job, flags);
        break;
    default:
        runNarm(link, config, job, flags);
        break;
    }
    return 0;
}
