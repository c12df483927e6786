// One CMox::SendCommand exchange (the command and its error query) over the
// raw socket and over VXI-11 to the simulated instrument on loopback, against
// a bare request/reply on a plain socket to the same simulator.

#include "instrument-sim/Simulator.h"
#include "instrument/link/CVisaUsb.h"
#include "instrument/link/TransportDriverLink.h"
#include "instrument/link/VisaLibrary.h"
#include "instrument/mox/CMox.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "support/Figures.h"
#include "support/LinkSupport.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using namespace ivra;

std::unique_ptr<sim::Simulator> g_sim;

// The driver on one VISA resource, the link kept open across iterations.
void sendCommandOver(benchmark::State& state, const QString& resource)
{
    CVisaUsb visa;
    visa.setResource(0, resource);
    TransportDriverLink link(visa);
    CMox mox(link);
    if (!link.Open()) {
        state.SkipWithError("cannot open the resource");
        return;
    }
    QString reply;
    for (auto _ : state) {
        if (mox.SendCommand(QStringLiteral("*IDN?"), reply, 1, 0) != 1) {
            state.SkipWithError("exchange failed");
            break;
        }
    }
    link.Close();
}

void BM_SendCommandRawTcp(benchmark::State& state)
{
    sendCommandOver(state, num::sprintf("TCPIP::127.0.0.1::%d::SOCKET", int(g_sim->tcpPort())));
}

void BM_SendCommandVxi11(benchmark::State& state)
{
    sendCommandOver(state, QStringLiteral("TCPIP::127.0.0.1::inst0::INSTR"));
}

void BM_BareRequestReply(benchmark::State& state)
{
    ivra::bench::bareRoundTrips(state, g_sim->tcpPort(), "*IDN?\n", 1);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    ivra::bench::CountingNotifier notifier;
    Notifier::setInstance(&notifier);
    visa::Library::setSystemCandidates({}); // the program's own VISA layer
    sim::SimulatorOptions options;
    options.tcpPort = 0;
    // VXI-11 needs the port mapper on port 111, which one simulator on the
    // machine serves at a time: wait for another to end, or go without it.
    options.vxi11 = true;
    options.vxi11Optional = true;
    options.portmapperWaitMs = 60000;
    g_sim = std::make_unique<sim::Simulator>(options);
    QString error;
    if (!g_sim->start(&error)) {
        std::fprintf(stderr, "simulator: %s\n", qUtf8Printable(error));
        return 1;
    }
    benchmark::RegisterBenchmark("BM_BareRequestReply", BM_BareRequestReply)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_SendCommandRawTcp", BM_SendCommandRawTcp)->Unit(benchmark::kMicrosecond);
    if (g_sim->vxi11Unavailable().isEmpty()) {
        benchmark::RegisterBenchmark("BM_SendCommandVxi11", BM_SendCommandVxi11)->Unit(benchmark::kMicrosecond);
    } else {
        // Its figure reads "missing".
        std::fprintf(stderr, "VXI-11 left out: %s\n", qUtf8Printable(g_sim->vxi11Unavailable()));
    }
    const int result = ivra::bench::runAndReport(
        argc, argv,
        {{"link_send_command_raw_tcp_vs_bare_request", "BM_SendCommandRawTcp", "BM_BareRequestReply"},
         {"link_send_command_vxi11_vs_bare_request", "BM_SendCommandVxi11", "BM_BareRequestReply"}});
    if (notifier.count) {
        std::fprintf(stderr, "%d messages shown during the run\n", notifier.count);
    }
    g_sim->stop();
    g_sim.reset();
    return result;
}
