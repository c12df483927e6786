/*
 * Offers the simulated instrument on a pseudo-terminal reached through a symbolic link. start()
 * refuses a path holding anything but a link, then open() makes a raw 19200-baud pseudo-terminal,
 * points the link at it and starts a new Session fed from the master side. Incoming bytes are
 * drained from the master, stripped of XON and XOFF and handed to the session; replies are written
 * back, waiting briefly while the master is full. When the session asks to drop the client, the
 * link and the pseudo-terminal are torn down and a fresh one is opened behind the same link; if
 * that fails, the session is discarded.
 */
#include "PtyTransport.h"

#include "Instrument.h"
#include "Session.h"
#include "platform/NumberText.h"

#include <QFile>
#include <QFileInfo>
#include <QSocketNotifier>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

namespace ivra::sim {

PtyTransport::PtyTransport(Instrument& instrument, QString linkPath, QObject* parent)
    : Transport(parent), m_instrument(instrument), m_linkPath(std::move(linkPath))
{
}

PtyTransport::~PtyTransport()
{
    removeLink();
    closePty();
}

void PtyTransport::removeLink()
{
    // Before the pseudo-terminal goes: its number is free for any process the
    // moment it is closed, and a client following a stale link would talk to
    // whoever got it next.
    if (!m_linkPath.isEmpty() && QFileInfo(m_linkPath).isSymLink()) {
        QFile::remove(m_linkPath);
    }
}

bool PtyTransport::start(QString* error)
{
    const QFileInfo info(m_linkPath);
    // A missing path or an existing link may be replaced; anything else would be deleted by
    // open().
    if (info.exists() && !info.isSymLink()) {
        if (error) {
            *error = QStringLiteral("pty: %1 exists and is not a symbolic link").arg(m_linkPath);
        }
        return false;
    }
    return open(error);
}

QString PtyTransport::describe() const
{
    return QStringLiteral("pty %1 -> %2").arg(m_linkPath, m_device);
}

bool PtyTransport::open(QString* error)
{
    char name[256] = {};
    struct termios tio {};
    ::cfmakeraw(&tio);
    ::cfsetispeed(&tio, B19200);
    ::cfsetospeed(&tio, B19200);
    if (::openpty(&m_master, &m_slave, name, &tio, nullptr) != 0) {
        if (error) {
            *error = QStringLiteral("pty: openpty failed: %1").arg(QString::fromLocal8Bit(std::strerror(errno)));
        }
        return false;
    }
    // The simulator keeps the slave open itself so that the master never sees
    // a hang-up while no client has the port open.
    ::fcntl(m_master, F_SETFL, ::fcntl(m_master, F_GETFL) | O_NONBLOCK);
    ::fcntl(m_master, F_SETFD, FD_CLOEXEC);
    ::fcntl(m_slave, F_SETFD, FD_CLOEXEC);
    m_device = QString::fromLocal8Bit(name);
    // Any old link is removed first, since QFile::link does not overwrite.
    QFile::remove(m_linkPath);
    if (!QFile::link(m_device, m_linkPath)) {
        if (error) {
            *error = QStringLiteral("pty: cannot create the link %1").arg(m_linkPath);
        }
        closePty();
        return false;
    }
    // A new Session each time the terminal opens, so a reconnecting client meets fresh session
    // state.
    m_session = std::make_unique<Session>(m_instrument, QStringLiteral("pty"), QByteArray("\r\n"));
    m_session->event(QStringLiteral("pseudo-terminal %1 at %2").arg(m_device, m_linkPath));
    m_notifier = new QSocketNotifier(m_master, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &PtyTransport::readMaster);
    return true;
}

void PtyTransport::closePty()
{
    if (m_notifier) {
        m_notifier->setEnabled(false);
        delete m_notifier;
        m_notifier = nullptr;
    }
    if (m_master >= 0) {
        ::close(m_master);
        m_master = -1;
    }
    if (m_slave >= 0) {
        ::close(m_slave);
        m_slave = -1;
    }
}

void PtyTransport::readMaster()
{
    QByteArray input;
    char buffer[4096];
    for (;;) {
        // The master is non-blocking, so reading goes on until no data are left; an interrupted
        // read is retried.
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n > 0) {
            input.append(buffer, n);
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        break;
    }
    if (input.isEmpty()) {
        return;
    }
    // Flow-control bytes never reach the command parser.
    input.replace('\x11', QByteArray()).replace('\x13', QByteArray()); // XON, XOFF
    const Session::Output out = m_session->feed(input);
    if (!out.bytes.isEmpty()) {
        writeMaster(out.bytes);
    }
    if (out.drop) {
        // Take nothing more, let the client read what was sent, then hang up
        // and offer a new pseudo-terminal behind the same link.
        m_notifier->setEnabled(false);
        // 100 ms for the client to read the reply, then teardown, then 200 ms until the new
        // terminal; if that open fails the session is dropped and the transport stays closed.
        QTimer::singleShot(100, this, [this] {
            removeLink();
            closePty();
            QTimer::singleShot(200, this, [this] {
                QString error;
                if (!open(&error)) {
                    m_session.reset();
                }
            });
        });
    }
}

void PtyTransport::writeMaster(const QByteArray& bytes)
{
    qsizetype done = 0;
    int stalls = 0;
    // Stops also when the master has been closed meanwhile.
    while (done < bytes.size() && m_master >= 0) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n > 0) {
            done += n;
            stalls = 0;
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Up to 50 waits of 20 ms, about one second with no progress; the count restarts whenever
        // any bytes go out.
        if (n < 0 && errno == EAGAIN && stalls < 50) {
            // The client is not reading (or has sent XOFF): wait a little.
            ++stalls;
            struct pollfd p {
                m_master, POLLOUT, 0
            };
            ::poll(&p, 1, 20);
            continue;
        }
        // The rest of the reply is discarded and only logged.
        m_session->event(num::sprintf("reply not taken by the client, %lld bytes dropped",
                                      static_cast<long long>(bytes.size() - done)));
        break;
    }
}

} // namespace ivra::sim
