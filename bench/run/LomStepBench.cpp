// Cost of one tick of the PC-stepped Lom run (the step's end time compared
// with the clock, the ramp's value worked out and formatted, the line sent
// on the open link, the run's view brought up to date) against a bare
// SendLine of the same line on the same link: the Lom driver on the
// program's VISA layer, raw TCP to the simulated Lom on 127.0.0.1, no reply
// read in either. The two are measured in turns (floor, tick, floor, tick
// ...) and the figure is the ratio of the fastest round of each, so that a
// load swing on a shared machine cannot make the ratio.
#include "config/ConfigSettings.h"
#include "document/StepColumn.h"
#include "instrument-sim/Simulator.h"
#include "instrument/legacy/CLom.h"
#include "instrument/link/CVisaUsb.h"
#include "instrument/link/TransportDriverLink.h"
#include "platform/NumberText.h"
#include "platform/Timers.h"
#include "run/RunDevices.h"
#include "settings/PreparedRun.h"
#include "support/Figures.h"
#include "support/LinkSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace ivra;

namespace {

// The controller's timers, fired only by the benchmark.
class HeldTimers final : public Timers {
public:
    void start(int, int, bool) override {}
    void stop(int) override {}
    bool isActive(int) const override { return false; }
};

// A Lom on loopback with a run in the middle of a long ramp: every tick sends
// its value.
struct SteppingLom {
    SteppingLom()
    {
        Notifier::setInstance(&notifier);
        sim::SimulatorOptions options;
        options.dialect = QStringLiteral("legacy");
        options.identity.model = QStringLiteral("LOM20-10");
        options.tcpPort = 0;
        simulator = std::make_unique<sim::Simulator>(options);
        simulator->start();
        visa.setResource(0, num::sprintf("TCPIP::127.0.0.1::%d::SOCKET", int(simulator->tcpPort())));
        config.monitor.Curr = config.monitor.Volt = config.monitor.Power = 0;
        config.iface.Node = 5;
        config.mode.Mode = 0;
        config.mode.Unit = 1;
        StepTable rows;
        rows.setCell(0, StepColumn::Value, QStringLiteral("5.000"));
        rows.setCell(0, StepColumn::Interval, QStringLiteral("1000000.000"));
        rows.setCell(0, StepColumn::Transition, QStringLiteral("1"));
        rows.setStepCount(1);
        controller.prepare(PreparedRun::afterWrite(rows, config.mode, 0));
        controller.open();
        controller.start();
        running = controller.state() == RunState::Running && notifier.count == 0;
    }
    ~SteppingLom()
    {
        simulator->stop();
        Notifier::setInstance(nullptr);
    }
    SteppingLom(const SteppingLom&) = delete;
    SteppingLom& operator=(const SteppingLom&) = delete;

    void tick() { controller.onTimer(RunController::StepTimer); }
    // The line a tick sends now, sent bare.
    void bare() { link.SendLine(line); }

    bench::CountingNotifier notifier;
    std::unique_ptr<sim::Simulator> simulator;
    CVisaUsb visa;
    TransportDriverLink link{visa};
    CLom lom{link};
    ConfigSettings config;
    HeldTimers timers;
    RunListener listener;
    RunController controller{runDeviceOf(lom, config), config, timers, listener, RunSeries::lom()};
    bool running = false;
    QString line = QStringLiteral("VSET 0.00");
};

SteppingLom& lom()
{
    static SteppingLom l;
    return l;
}

void BM_LomStepTick(benchmark::State& state)
{
    SteppingLom& l = lom();
    if (!l.running) {
        state.SkipWithError("the run did not start");
        return;
    }
    for (auto _ : state) {
        l.tick();
    }
}
BENCHMARK(BM_LomStepTick)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LomBareSendLine(benchmark::State& state)
{
    SteppingLom& l = lom();
    for (auto _ : state) {
        l.bare();
    }
}
BENCHMARK(BM_LomBareSendLine)->Repetitions(5)->ReportAggregatesOnly(true);

// Rounds in turns; the fastest round of each, in nanoseconds per line.
void interleaved()
{
    SteppingLom& l = lom();
    if (!l.running) {
        return;
    }
    constexpr int kRounds = 9;
    constexpr int kPerRound = 4000;
    double bestTick = 1e300;
    double bestBare = 1e300;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer t;
        t.start();
        for (int i = 0; i < kPerRound; ++i) {
            l.bare();
        }
        bestBare = std::min(bestBare, double(t.nsecsElapsed()) / kPerRound);
        t.restart();
        for (int i = 0; i < kPerRound; ++i) {
            l.tick();
        }
        bestTick = std::min(bestTick, double(t.nsecsElapsed()) / kPerRound);
    }
    // A tick after a failed send does nothing: such a figure would be no figure.
    if (l.controller.state() != RunState::Running || l.notifier.count != 0) {
        std::fprintf(stderr, "the stepped run ended during the rounds\n");
        return;
    }
    bench::addValue("lom_step_tick_ns", bestTick);
    bench::addValue("lom_bare_sendline_ns", bestBare);
    bench::addValue("lom_step_tick_vs_bare_sendline", bestTick / bestBare);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    interleaved();
    // The medians of the two benchmarks run one after the other are printed
    // for reading, not taken as the figure.
    return bench::runAndReport(argc, argv, {});
}
