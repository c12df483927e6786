#pragma once
// The Mox driver on raw TCP to a simulated instrument on 127.0.0.1, with the
// counting notifier installed: what the transfer benchmarks talk to.

#include "instrument-sim/Simulator.h"
#include "instrument/link/CVisaUsb.h"
#include "instrument/link/TransportDriverLink.h"
#include "instrument/mox/CMox.h"
#include "platform/NumberText.h"
#include "support/LinkSupport.h"

#include <memory>

namespace ivra::bench {

struct LoopbackMox {
    LoopbackMox()
    {
        Notifier::setInstance(&notifier);
        sim::SimulatorOptions options;
        options.tcpPort = 0;
        simulator = std::make_unique<sim::Simulator>(options);
        simulator->start();
        visa.setResource(0, num::sprintf("TCPIP::127.0.0.1::%d::SOCKET", int(simulator->tcpPort())));
    }
    ~LoopbackMox()
    {
        simulator->stop();
        Notifier::setInstance(nullptr);
    }
    LoopbackMox(const LoopbackMox&) = delete;
    LoopbackMox& operator=(const LoopbackMox&) = delete;

    CountingNotifier notifier;
    std::unique_ptr<sim::Simulator> simulator;
    CVisaUsb visa;
    TransportDriverLink link{visa};
    CMox mox{link};
};

} // namespace ivra::bench
