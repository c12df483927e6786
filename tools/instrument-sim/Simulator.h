#pragma once
// The simulated instrument as a whole: the engine, the dialect and the
// transports the options ask for, run in a thread of their own so that a test
// can talk to it with blocking calls from its own thread.
//
//   ivra::sim::SimulatorOptions o;
//   o.tcpPort = 0;                       // a free port on 127.0.0.1
//   ivra::sim::Simulator sim(o);
//   ASSERT_TRUE(sim.start());
//   ... connect to 127.0.0.1:sim.tcpPort() ...
//   sim.transcript().received();         // what the instrument heard
//   sim.instrument().setFaults(plan);    // faults from now on

#include "Dialect.h"
#include "FaultPlan.h"
#include "Instrument.h"
#include "LegacyOptions.h"
#include "MoxOptions.h"
#include "NarlaOptions.h"

#include <QHostAddress>
#include <QString>
#include <QThread>

#include <memory>

namespace ivra {
class Clock;
}

namespace ivra::sim {

class TcpTransport;
class PtyTransport;

struct SimulatorOptions {
    Identity identity;
    QString dialect = QStringLiteral("mox"); // a name of the dialect registry
    double speed = 1.0;                      // run time passes this many times faster than the clock
    MoxOptions mox;                          // the Mox dialect's own settings
    LegacyOptions legacy;                    // the legacy dialect's own settings
    NarlaOptions narla;                      // the Narla dialect's own settings
    int tcpPort = -1;                        // raw SCPI: -1 off, 0 a free port
    bool vxi11 = false;                      // VXI-11 core channel
    int vxi11Port = 0;                       // its TCP port, 0 a free one
    // Where VXI-11 clients ask for the core channel: 111 as usual (served by
    // the simulator itself when it can bind it, else registered with the port
    // mapper there); another port for tests; -1 none.
    int portmapperPort = 111;
    // Only one simulator on this machine can serve a port mapper port (only
    // one VXI-11 instrument can be registered there): how long to wait for
    // another one to give it up. 0: fail at once.
    int portmapperWaitMs = 0;
    // When VXI-11 cannot be served (the port mapper is held by another
    // simulator or refuses the registration), run without it instead of
    // failing; vxi11Unavailable() says why. For tests and benchmarks that have
    // other work besides VXI-11.
    bool vxi11Optional = false;
    QString ptyPath;        // symlink to the pseudo-terminal; empty: none
    QString transcriptFile; // empty: memory only
    QHostAddress bindAddress = QHostAddress(QHostAddress::LocalHost);
    FaultPlan faults;
    Clock* clock = nullptr; // null: the process clock
};

class Simulator {
public:
    explicit Simulator(SimulatorOptions options = {});
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    bool start(QString* error = nullptr);
    void stop();
    bool running() const { return m_running; }

    Instrument& instrument() { return *m_instrument; }
    // Runs f with the dialect while the engine is locked, when it is a D
    // (to set up or inspect its model: memory, slots, the run); false for
    // another dialect.
    template <typename D, typename F> bool withDialect(F&& f)
    {
        return m_instrument->locked([&f](Instrument& i) {
            Dialect* d = i.dialect();
            if (!d || d->name() != QLatin1String(D::kName)) {
                return false;
            }
            f(static_cast<D&>(*d));
            return true;
        });
    }
    Transcript& transcript() { return m_instrument->transcript(); }

    quint16 tcpPort() const { return m_tcpPort; }
    quint16 vxi11Port() const { return m_vxi11Port; }
    quint16 portmapperPort() const { return m_portmapperPort; } // 0: none
    // Why VXI-11 was left off (vxi11Optional); empty when it is served or was not asked for.
    QString vxi11Unavailable() const { return m_vxi11Unavailable; }
    QString ptyPath() const { return m_options.ptyPath; }
    QString ptyDevice() const { return m_ptyDevice; }
    // Lines describing each transport, for the program's start-up message.
    QStringList describe() const { return m_descriptions; }

private:
    SimulatorOptions m_options;
    std::unique_ptr<Instrument> m_instrument;
    QThread m_thread;
    QObject* m_context = nullptr; // lives in m_thread; parent of the transports
    bool m_running = false;
    quint16 m_tcpPort = 0;
    quint16 m_vxi11Port = 0;
    quint16 m_portmapperPort = 0;
    QString m_ptyDevice;
    QString m_vxi11Unavailable;
    QStringList m_descriptions;
};

} // namespace ivra::sim
