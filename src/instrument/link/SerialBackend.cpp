/*
 * Drives a serial port through QSerialPort, handing every port operation to m_portThread so the
 * port is made, used and dropped on one thread. A write first drops pending input. A read gathers
 * bytes into m_buffer until it holds a message or m_timeoutMs runs out. open ignores its timeout
 * argument.
 */
#include "instrument/link/SerialBackend.h"

#include <QElapsedTimer>
#include <QSerialPort>

namespace ivra::visa {

SerialBackend::SerialBackend(QString device) : m_device(std::move(device))
{
}

SerialBackend::~SerialBackend()
{
    close();
}

Status SerialBackend::open(int)
{
    // The port lives on the thread of its own (see PortThread).
    return m_portThread.run([this] {
        // The port is stored only once it has opened and been set up, so m_port stays null on
        // failure and write and read then report a lost connection.
        auto port = std::make_unique<QSerialPort>();
        port->setPortName(m_device);
        if (!port->open(QIODevice::ReadWrite)) {
            return kErrorResourceNotFound;
        }
        port->setBaudRate(9600);
        port->setDataBits(QSerialPort::Data8);
        port->setParity(QSerialPort::NoParity);
        port->setStopBits(QSerialPort::OneStop);
        port->setFlowControl(QSerialPort::NoFlowControl);
        port->clearError();
        m_port = std::move(port);
        return kSuccess;
    });
}

Status SerialBackend::write(const char* data, std::uint32_t count, std::uint32_t* written)
{
    if (written) {
        *written = 0;
    }
    if (!m_port) {
        return kErrorConnectionLost;
    }
    return m_portThread.run([&] {
        // Input left from an earlier message, buffered or at the port, is discarded so it cannot
        // answer this command.
        m_buffer.clear();
        m_port->readAll();
        if (m_port->write(data, count) != static_cast<qint64>(count)) {
            return kErrorIo;
        }
        QElapsedTimer timer;
        timer.start();
        while (m_port->bytesToWrite() > 0) {
            // The remaining time is recomputed on each pass, so the whole write shares one
            // timeout: with 1000 ms and 300 ms elapsed, the wait lasts at most 700 ms.
            const int left = m_timeoutMs - static_cast<int>(timer.elapsed());
            if (left <= 0 || !m_port->waitForBytesWritten(left)) {
                return kErrorTimeout;
            }
        }
        if (written) {
            *written = count;
        }
        return kSuccess;
    });
}

Status SerialBackend::read(char* data, std::uint32_t count, std::uint32_t* received)
{
    if (received) {
        *received = 0;
    }
    if (!m_port) {
        return kErrorConnectionLost;
    }
    return m_portThread.run([&] {
        QElapsedTimer timer;
        timer.start();
        for (;;) {
            // Bytes already at the port are appended before the check, so a message that has
            // arrived is taken without waiting.
            m_buffer.append(m_port->readAll());
            if (m_buffer.hasMessage(count)) {
                return m_buffer.take(data, count, received);
            }
            const int left = m_timeoutMs - static_cast<int>(timer.elapsed());
            if (left <= 0) {
                return kErrorTimeout;
            }
            // The error is cleared before each wait so a stale one is not read. A plain time-out
            // loops back to the deadline check; any other error means the port is gone.
            m_port->clearError();
            if (!m_port->waitForReadyRead(left)) {
                const auto err = m_port->error();
                if (err != QSerialPort::NoError && err != QSerialPort::TimeoutError) {
                    return kErrorConnectionLost;
                }
            }
        }
    });
}

void SerialBackend::close()
{
    if (m_port) {
        m_portThread.run([this] {
            m_port->close();
            m_port.reset();
            return 0;
        });
    }
    // The buffer is cleared even when no port was open.
    m_buffer.clear();
}

} // namespace ivra::visa
