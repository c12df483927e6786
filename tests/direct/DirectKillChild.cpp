// Direct-control monitoring of a simulated Sov on a fake clock, as fast as
// it goes, for the test that kills it: prints the number of records on disk
// after each measurement, and runs until it is killed. Argument: the monitor
// folder.
#include "direct/LegacyDirectControl.h"
#include "instrument-sim/Simulator.h"
#include "instrument/legacy/CSov.h"
#include "instrument/link/CVisaUsb.h"
#include "instrument/link/TransportDriverLink.h"
#include "platform/NumberText.h"
#include "platform/Profile.h"
#include "support/FakeClock.h"
#include "support/FakeTimers.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>

using namespace ivra;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Without a monitor folder argument, the program exits with code 2.
    if (argc < 2) {
        return 2;
    }
    test::FakeClock clock;
    // The fake clock becomes the process clock before the simulator, the link or the control reads
    // any time.
    Clock::setInstance(&clock);
    test::FakeTimers timers(clock);

    sim::SimulatorOptions options;
    options.dialect = QStringLiteral("legacy");
    options.identity.model = QStringLiteral("SOV20-5");
    options.clock = &clock;
    // Port 0 lets the simulator choose its port, which is read back for the VISA resource.
    options.tcpPort = 0;
    sim::Simulator simulator(options);
    QString error;
    if (!simulator.start(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    CVisaUsb visa;
    visa.setLanFlag(true);
    visa.setIoTimeout(3000);
    // The link is a VISA socket resource on the local loopback at the simulator's port.
    visa.setResource(0, num::sprintf("TCPIP::127.0.0.1::%d::SOCKET", int(simulator.tcpPort())));
    TransportDriverLink link(visa);
    CSov sov(link);

    QTemporaryDir profileDir;
    Profile profile(QDir(profileDir.path()).filePath(QStringLiteral("Mox2.ini")));
    DirectControl::Environment environment;
    environment.monitorFolder = QString::fromLocal8Bit(argv[1]);
    // A separator value of 0 puts a TAB between the file's columns.
    environment.commaSeparator = 0;
    LegacyDirectControl control(0, sov, LegacyDirectControl::monitoringOf(sov), link, profile, timers, environment);
    QString reply;
    // Monitoring needs 5 V set and the output on first. Anything but 1 from either command ends
    // the program with code 1.
    if (sov.SendCommand(QStringLiteral("VSET 5"), reply, 0, 0) != 1 ||
        sov.SendCommand(QStringLiteral("OUT ON"), reply, 0, 0) != 1) {
        return 1;
    }
    DirectMonitorSettings& m = control.monitorSettings();
    m.bFileMon = 1;
    // File monitoring is set to run every 500 ms of fake time.
    m.MonitorTimeMon = 500;
    if (!control.startMonitoring()) {
        return 1;
    }
    // Each count is flushed before the next 500 ms step, so the parent reads it before it can kill
    // this process. The loop ends only on a kill, or with code 1 if monitoring stops.
    for (long long records = 1;; ++records) {
        std::printf("%lld\n", records);
        std::fflush(stdout);
        timers.advanceMs(500);
        if (!control.monitoring()) {
            return 1;
        }
    }
}
