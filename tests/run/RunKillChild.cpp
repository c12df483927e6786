// A run on a fake clock, as fast as it goes, for the test that kills it:
// prints the elapsed milliseconds of each sample once its record is written,
// and runs until it is killed. Arguments: the monitor folder; or the holding
// folder, "buffered" and the monitor folder (the file grows in the holding
// folder until the end it never reaches).
#include "FakeRunRole.h"
#include "RunFixture.h"
#include "run/RunController.h"
#include "support/FakeClock.h"
#include "support/FakeTimers.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstring>

using namespace ivra;

namespace {

class Printer final : public RunListener {
public:
    void sampleTaken(const RunSample& s) override
    {
        std::printf("%lld\n", static_cast<long long>(s.elapsedMs));
        std::fflush(stdout);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 2) {
        return 2;
    }
    test::FakeClock clock;
    Clock::setInstance(&clock);
    test::FakeTimers timers(clock);
    test::FakeRunRole role;
    role.keepCalls = false;
    Printer printer;
    ConfigSettings config;
    const bool buffered = argc >= 4 && std::strcmp(argv[2], "buffered") == 0;
    config.monitor.Folder = QString::fromLocal8Bit(argv[buffered ? 3 : 1]);
    config.monitor.MonitorTime = 500;
    config.monitor.FileMem = buffered ? 0 : 1;
    RunController controller{RunDevice{role, role, role.closeLink()}, config, timers, printer};
    if (buffered) {
        controller.setHoldingFolder(QString::fromLocal8Bit(argv[1]));
    }
    controller.prepare(test::programOf({1.0}, 1, 1));
    controller.open();
    controller.start();
    if (controller.state() != RunState::Running) {
        return 1;
    }
    for (;;) {
        timers.advanceMs(500);
    }
}
