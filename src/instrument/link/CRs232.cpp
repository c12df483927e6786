/*
 * Drives an RS-232C instrument through a QSerialPort that is created, used and destroyed only
 * inside m_portThread.run calls, which return the lambda's result to the calling thread. Open
 * pauses, resolves the COM number to a device path, then opens and configures the port by machine
 * kind. SendLine drops stale input, writes one terminated line and waits for it to drain. ReadLine
 * feeds bytes into a LineReader until LF, using the time-out chosen at open. Failures record a
 * Code and a LinkErrorKind through setError, and a port whose other end hung up is reported as a
 * dropped link.
 */
#include "instrument/link/CRs232.h"

#include "instrument/link/LinkTexts.h"
#include "platform/Clock.h"
#include "platform/NumberText.h"
#include "platform/Profile.h"

#include <QElapsedTimer>
#include <QSerialPort>

#include <poll.h>

namespace ivra {

namespace {

// A reply byte that no instrument sends in a text line.
bool isGarbageByte(unsigned char b)
{
    // Control bytes other than tab, CR and LF, plus DEL and 0xFF, mark the whole line as no reply.
    return (b < 0x20 && b != '\t' && b != '\r' && b != '\n') || b == 0x7f || b == 0xff;
}

} // namespace

CRs232::CRs232() = default;

CRs232::~CRs232()
{
    // The port goes on the thread it was made on.
    if (m_port) {
        // Reset inside run so the port is destroyed on its own thread; the lambda's result is
        // ignored.
        m_portThread.run([this] {
            m_port.reset();
            return 1;
        });
    }
}

QString CRs232::portPath(int port, const Profile* profile)
{
    if (profile) {
        // E.g. port 3 looks up ComPath3; an unset or blank value falls back to /dev/ttyUSB2.
        const QString key = num::sprintf("ComPath%d", port);
        QString configured = profile->getString(QStringLiteral("Config"), key, QString()).trimmed();
        if (!configured.isEmpty()) {
            return configured;
        }
    }
    return num::sprintf("/dev/ttyUSB%d", port - 1);
}

void CRs232::setReadTimeouts(int normalMs, int alternateMs)
{
    // Zero or a negative value restores the standard time-out.
    m_readTimeoutMs = normalMs > 0 ? normalMs : kReadTimeoutMs;
    m_alternateReadTimeoutMs = alternateMs > 0 ? alternateMs : kAlternateReadTimeoutMs;
}

CRs232::LineSettings CRs232::lineSettings(int machineKind, int baudFlag)
{
    // baudFlag matters only for machine kind 3, where nonzero gives 9600 and zero gives 19200.
    // E.g. kind 5 gives 19200 with two stop bits, and an unlisted kind gives 9600 with two stop
    // bits.
    switch (machineKind) {
    case 3:
        return {baudFlag ? 9600 : 19200, 1};
    case 5:
        return {19200, 2};
    case 6:
    case 7:
    case 8:
        return {19200, 1};
    default:
        return {9600, 2};
    }
}

void CRs232::fail(Code code, LinkErrorKind kind, const QString& detail)
{
    setError(kind, code, linktext::rs232(code), detail);
}

int CRs232::Open()
{
    return openPort(false);
}

int CRs232::OpenAlternate()
{
    return openPort(true);
}

int CRs232::openPort(bool alternate)
{
    if (m_port) {
        // Reopening closes first; Close adds its own pause before this one.
        Close();
    }
    Clock::instance().sleepMs(kOpenCloseWaitMs);
    // The alternate form names the port the short way, which reaches COM1 to COM9 only.
    if (m_address < 1 || (alternate && m_address > 9)) {
        fail(OpenFailed, LinkErrorKind::OpenFailed, num::sprintf("COM%d", m_address));
        return 0;
    }
    const QString path = portPath(m_address, m_profile);
    // The time-out chosen here holds for every read until the next open.
    m_activeReadTimeoutMs = alternate ? m_alternateReadTimeoutMs : m_readTimeoutMs;
    return m_portThread.run([this, &path] {
        auto port = std::make_unique<QSerialPort>();
        port->setPortName(path);
        if (!port->open(QIODevice::ReadWrite)) {
            fail(OpenFailed, LinkErrorKind::OpenFailed, path + QStringLiteral(": ") + port->errorString());
            return 0;
        }
        // Input and output buffers are cleared before the port is stored, so nothing from an
        // earlier session is read as a reply.
        port->clear(QSerialPort::AllDirections);
        // Stored before setupPort, which works on m_port.
        m_port = std::move(port);
        if (!setupPort()) {
            fail(SetupFailed, LinkErrorKind::Refused, path + QStringLiteral(": ") + m_port->errorString());
            return 0; // the port stays open; the caller closes it
        }
        // Raise DTR as the instrument expects. A pseudo-terminal has no modem
        // lines and refuses this; that does not make the open fail.
        m_port->setDataTerminalReady(true);
        // Clears the error the refused DTR may have left, so later reads and writes start from
        // NoError.
        m_port->clearError();
        return 1;
    });
}

int CRs232::SetupPort()
{
    return m_portThread.run([this] { return setupPort(); });
}

int CRs232::setupPort()
{
    if (!m_port) {
        return 0;
    }
    const LineSettings s = lineSettings(m_machineKind, m_baudFlag);
    // Each setter runs even after an earlier one failed; the result is 0 if any of them failed.
    bool ok = m_port->setBaudRate(s.baud);
    ok = m_port->setDataBits(QSerialPort::Data8) && ok;
    ok = m_port->setParity(QSerialPort::NoParity) && ok;
    ok = m_port->setStopBits(s.stopBits == 2 ? QSerialPort::TwoStop : QSerialPort::OneStop) && ok;
    ok = m_port->setFlowControl(QSerialPort::SoftwareControl) && ok;
    return ok ? 1 : 0;
}

int CRs232::Close()
{
    // The pause also runs when nothing is open; Close always reports success.
    Clock::instance().sleepMs(kOpenCloseWaitMs);
    if (m_port) {
        m_portThread.run([this] {
            // DTR is dropped and pending data cleared before the port closes.
            m_port->setDataTerminalReady(false);
            m_port->clear(QSerialPort::AllDirections);
            m_port->close();
            m_port.reset();
            return 1;
        });
    }
    return 1;
}

bool CRs232::isOpen() const
{
    return m_port && m_port->isOpen();
}

bool CRs232::hungUp() const
{
    // A port whose other end went away reads as the end of the input and
    // leaves no error number behind; poll tells it apart.
    pollfd p{static_cast<int>(m_port->handle()), POLLIN, 0};
    // A zero time-out makes poll only look, and an invalid handle counts as no hang-up.
    return p.fd >= 0 && ::poll(&p, 1, 0) == 1 && (p.revents & (POLLHUP | POLLERR)) != 0;
}

void CRs232::failPort(Code code, LinkErrorKind kind)
{
    if (hungUp()) {
        fail(code, LinkErrorKind::Dropped, linktext::connectionClosed());
    } else {
        fail(code, kind, m_port->errorString());
    }
}

void CRs232::discardPending()
{
    if (!m_port) {
        return;
    }
    // Whatever a late or overlong reply or a line the instrument sent by
    // itself left behind must not answer the next query.
    // Bounded, so that an instrument that keeps talking cannot hold the program here.
    for (int i = 0; i < 64 && m_port->waitForReadyRead(0); ++i) {
        m_port->readAll();
    }
    m_port->readAll();
    m_port->clear(QSerialPort::Input);
}

int CRs232::SendLine(const QString& command)
{
    QByteArray bytes;
    if (!m_port) {
        fail(WriteFailed, LinkErrorKind::Io, QStringLiteral("port not open"));
        return 0;
    }
    if (!encodeCommand(command, bytes)) {
        fail(WriteFailed, LinkErrorKind::BadReply, QStringLiteral("command holds characters that cannot be sent"));
        return 0;
    }
    // The terminator is LF or CR, as linesEndInLf decides for the machine kind.
    bytes += linesEndInLf(m_machineKind) ? '\n' : '\r';
    return m_portThread.run([this, &bytes] {
        discardPending();
        m_port->clearError();
        const qint64 written = m_port->write(bytes);
        // A short write counts as a failure.
        if (written != bytes.size()) {
            failPort(WriteFailed, LinkErrorKind::Io);
            return 0;
        }
        QElapsedTimer timer;
        timer.start();
        // One 6000 ms budget covers all the waits for the output to drain, not each wait.
        while (m_port->bytesToWrite() > 0) {
            const int left = kWriteTimeoutMs - static_cast<int>(timer.elapsed());
            if (left <= 0 || !m_port->waitForBytesWritten(left)) {
                failPort(WriteFailed, LinkErrorKind::Io);
                return 0;
            }
        }
        return 1;
    });
}

int CRs232::ReadLine(QString& reply)
{
    if (!m_port) {
        fail(ReadFailed, LinkErrorKind::Io, QStringLiteral("port not open"));
        return 0;
    }
    return m_portThread.run([this, &reply] { return readLine(reply); });
}

int CRs232::readLine(QString& reply)
{
    LineReader line;
    for (;;) {
        // A wait happens only when nothing is buffered, and each gets the full time-out, so the
        // limit applies to the gap between bytes, not to the whole line.
        if (m_port->bytesAvailable() == 0) {
            m_port->clearError();
            if (!m_port->waitForReadyRead(m_activeReadTimeoutMs)) {
                const QSerialPort::SerialPortError err = m_port->error();
                // Silence is reported as NoData with a time-out; any other port error is read as a
                // dropped link.
                if (err == QSerialPort::TimeoutError || err == QSerialPort::NoError) {
                    fail(NoData, LinkErrorKind::TimeOut);
                } else {
                    failPort(ReadFailed, LinkErrorKind::Dropped);
                }
                return 0;
            }
            continue;
        }
        char c = 0;
        if (m_port->read(&c, 1) != 1) {
            failPort(ReadFailed, LinkErrorKind::Io);
            return 0;
        }
        const LineReader::Step step = line.add(c);
        if (step == LineReader::Step::Done) {
            break;
        }
        if (step == LineReader::Step::Overrun) {
            fail(Overrun, LinkErrorKind::BadReply);
            return 0;
        }
    }
    QString text;
    if (!line.reply(text)) {
        fail(InvalidData, LinkErrorKind::BadReply);
        return 0;
    }
    reply = text;
    return 1;
}

CRs232::LineReader::Step CRs232::LineReader::add(char c)
{
    m_line += c;
    // The LF ends the line without being checked as garbage.
    if (c == '\n') {
        return Step::Done;
    }
    m_garbage = m_garbage || isGarbageByte(static_cast<unsigned char>(c));
    // E.g. 8190 bytes followed by LF fit, but an 8191st byte that is not LF is an overrun.
    return m_line.size() >= kMaxLine ? Step::Overrun : Step::More;
}

bool CRs232::LineReader::reply(QString& text) const
{
    // Strips one LF and then one CR, so A\r\n gives A, and A\r\r\n gives A\r.
    QByteArray line = m_line;
    if (line.endsWith('\n')) {
        line.chop(1);
    }
    if (line.endsWith('\r')) {
        line.chop(1);
    }
    text = decodeReply(line);
    // A character that decodeReply could not map also makes the line no reply.
    return !m_garbage && !text.contains(QChar::ReplacementCharacter);
}

int CRs232::ReadBytes(char*, int, int& received)
{
    // No block is read; the caller gets 0 bytes and success.
    received = 0;
    return 1;
}

int CRs232::WriteBytes(const char*, int)
{
    return 1;
}

} // namespace ivra
