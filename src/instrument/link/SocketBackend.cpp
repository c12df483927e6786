#include "instrument/link/SocketBackend.h"

#include <QElapsedTimer>
#include <QTcpSocket>

namespace ivra::visa {

SocketBackend::SocketBackend(QString host, int port) : m_host(std::move(host)), m_port(port)
{
}

SocketBackend::~SocketBackend()
{
    close();
}

Status SocketBackend::open(int timeoutMs)
{
    m_socket = std::make_unique<QTcpSocket>();
    // Used only through the blocking calls, so it needs no event loop: without
    // a thread of its own it registers no notifiers with the opening thread's
    // loop, and whichever thread holds the driver's lock may use it (a
    // continuous run's worker and the user-interface thread share a link).
    m_socket->moveToThread(nullptr);
    m_socket->connectToHost(m_host, static_cast<quint16>(m_port));
    if (!m_socket->waitForConnected(timeoutMs > 0 ? timeoutMs : 5000)) {
        m_socket.reset();
        return kErrorResourceNotFound;
    }
    m_socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    return kSuccess;
}

Status SocketBackend::write(const char* data, std::uint32_t count, std::uint32_t* written)
{
    if (written) {
        *written = 0;
    }
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState) {
        return kErrorConnectionLost;
    }
    // A message on a socket ends at LF; pending input of an earlier message
    // that nobody read is dropped first, so it cannot answer this one.
    if (!m_buffer.isEmpty() || m_socket->bytesAvailable() > 0) {
        m_socket->readAll();
        m_buffer.clear();
    }
    if (m_socket->write(data, count) != static_cast<qint64>(count)) {
        return kErrorIo;
    }
    QElapsedTimer timer;
    timer.start();
    while (m_socket->bytesToWrite() > 0) {
        const int left = m_timeoutMs - static_cast<int>(timer.elapsed());
        if (left <= 0 || !m_socket->waitForBytesWritten(left)) {
            return m_socket->state() == QAbstractSocket::ConnectedState ? kErrorTimeout : kErrorConnectionLost;
        }
    }
    if (written) {
        *written = count;
    }
    return kSuccess;
}

Status SocketBackend::read(char* data, std::uint32_t count, std::uint32_t* received)
{
    if (received) {
        *received = 0;
    }
    if (!m_socket) {
        return kErrorConnectionLost;
    }
    QElapsedTimer timer;
    timer.start();
    for (;;) {
        m_buffer.append(m_socket->readAll());
        if (m_buffer.hasMessage(count)) {
            return m_buffer.take(data, count, received);
        }
        if (m_socket->state() != QAbstractSocket::ConnectedState) {
            return kErrorConnectionLost;
        }
        const int left = m_timeoutMs - static_cast<int>(timer.elapsed());
        if (left <= 0) {
            return kErrorTimeout;
        }
        if (!m_socket->waitForReadyRead(left) && m_socket->state() == QAbstractSocket::ConnectedState &&
            timer.elapsed() >= m_timeoutMs) {
            m_buffer.append(m_socket->readAll());
            return m_buffer.hasMessage(count) ? m_buffer.take(data, count, received) : kErrorTimeout;
        }
    }
}

void SocketBackend::close()
{
    if (m_socket) {
        m_socket->abort();
        m_socket.reset();
    }
    m_buffer.clear();
}

} // namespace ivra::visa
