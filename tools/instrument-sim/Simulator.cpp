/*
 * Assembles a simulated instrument: it builds the dialect, applies the fault plan, opens the
 * transcript file, then creates the requested transports on a thread of their own. All transport
 * setup runs on that thread through a blocking invocation, so the ports, descriptions and failure
 * text it writes are readable as soon as start returns. m_context lives on the thread and parents
 * every transport, and stop deletes those children there before ending the thread. Calling start
 * while already running returns true and changes nothing.
 */
#include "Simulator.h"

#include "DialectRegistry.h"
#include "PtyTransport.h"
#include "TcpTransport.h"
#include "Vxi11Transport.h"

namespace ivra::sim {

Simulator::Simulator(SimulatorOptions options)
    : m_options(std::move(options)), m_instrument(std::make_unique<Instrument>(m_options.identity, m_options.clock))
{
    m_thread.setObjectName(QStringLiteral("ivra-sim"));
}

Simulator::~Simulator()
{
    stop();
}

bool Simulator::start(QString* error)
{
    if (m_running) {
        return true;
    }
    // Returns null for a dialect name the registry does not know.
    auto dialect = makeDialect(m_options, *m_instrument);
    if (!dialect) {
        if (error) {
            *error = QStringLiteral("unknown instrument dialect: %1").arg(m_options.dialect);
        }
        return false;
    }
    m_instrument->setDialect(std::move(dialect));
    m_instrument->setFaults(m_options.faults);
    // On failure openFile has already put the file error into *error, and this wraps it with the
    // path.
    if (!m_options.transcriptFile.isEmpty() && !transcript().openFile(m_options.transcriptFile, error)) {
        if (error) {
            *error = QStringLiteral("transcript %1: %2").arg(m_options.transcriptFile, *error);
        }
        return false;
    }

    // The thread runs before the context moves to it, and the context has no parent, which
    // moveToThread requires.
    m_thread.start();
    m_context = new QObject;
    m_context->moveToThread(&m_thread);
    bool ok = true;
    QString failure;
    // Blocks until the lambda has run on m_thread, so the by-reference captures of ok and failure
    // stay valid, and each transport is created on the thread that owns it.
    QMetaObject::invokeMethod(
        m_context,
        [&] {
            if (m_options.tcpPort >= 0) {
                auto* tcp = new TcpTransport(*m_instrument, m_options.bindAddress,
                                             static_cast<quint16>(m_options.tcpPort), m_context);
                // The transport is already a child of m_context, so stop deletes it even when
                // start fails.
                ok = ok && tcp->start(&failure);
                if (ok) {
                    m_tcpPort = tcp->port();
                    m_descriptions << tcp->describe();
                }
            }
            if (ok && m_options.vxi11) {
                auto* vxi =
                    new Vxi11Transport(*m_instrument, m_options.bindAddress, static_cast<quint16>(m_options.vxi11Port),
                                       m_options.portmapperPort, m_options.portmapperWaitMs, m_context);
                QString vxiFailure;
                if (vxi->start(&vxiFailure)) {
                    m_vxi11Port = vxi->corePort();
                    m_portmapperPort = vxi->mapperPort();
                    m_descriptions << vxi->describe();
                } else if (m_options.vxi11Optional) {
                    delete vxi;
                    m_vxi11Unavailable = vxiFailure;
                } else {
                    ok = false;
                    failure = vxiFailure;
                }
            }
            if (ok && !m_options.ptyPath.isEmpty()) {
                auto* pty = new PtyTransport(*m_instrument, m_options.ptyPath, m_context);
                ok = pty->start(&failure);
                if (ok) {
                    m_ptyDevice = pty->devicePath();
                    m_descriptions << pty->describe();
                }
            }
        },
        Qt::BlockingQueuedConnection);
    // Set before the failure check so that stop() goes ahead and tears down the thread and any
    // transports already created.
    m_running = true;
    if (!ok) {
        stop();
        if (error) {
            *error = failure;
        }
        return false;
    }
    return true;
}

void Simulator::stop()
{
    if (!m_running) {
        return;
    }
    QMetaObject::invokeMethod(
        m_context, [this] { qDeleteAll(m_context->children()); }, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
    // Safe from the calling thread only once wait() has returned and nothing runs on m_thread any
    // more.
    delete m_context;
    m_context = nullptr;
    m_running = false;
    m_descriptions.clear();
    m_vxi11Unavailable.clear();
}

} // namespace ivra::sim
