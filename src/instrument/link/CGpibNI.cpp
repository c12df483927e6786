/*
 * Drives a GPIB device through the NI-488.2 calls wrapped by GpibApi. Open gets a device
 * descriptor from ibdev and keeps it in m_ud for every later call; -1 means closed. The status of
 * each call goes to failIfErr, which records iberr when the error bit is set. Line reads depend on
 * the LF end-of-string setting, which block transfers switch off and then restore.
 */
#include "instrument/link/CGpibNI.h"

#include "instrument/link/LinkTexts.h"
#include "platform/Clock.h"

namespace ivra {

namespace {
constexpr int kT10s = 13;
constexpr int kT1s = 11;
constexpr int kEosOff = 0x1000;
constexpr int kEosLf = 0x140A; // LF ends reads, 8-bit compare
constexpr long kReadBuffer = 65536;
constexpr int kErrTimeout = 6;
} // namespace

void CGpibNI::ReportError() const
{
    show(linktext::nationalInstruments(errorCode()));
}

int CGpibNI::failIfErr(int status)
{
    // The error bit decides whether the call failed; iberr is read only then, and code 6 is
    // recorded as a timeout.
    if (status & GpibApi::kErr) {
        const int code = m_api.iberr();
        setError(code == kErrTimeout ? LinkErrorKind::TimeOut : LinkErrorKind::Io, code,
                 linktext::nationalInstruments(code));
        return 0;
    }
    return 1;
}

int CGpibNI::open(int timeoutCode, bool clear)
{
    if (!m_api.load()) {
        setError(LinkErrorKind::NotSupported, GpibApi::kEdvr, linktext::nationalInstruments(GpibApi::kEdvr));
        return 0;
    }
    // Opens board 0 at m_address; a negative descriptor means the device could not be opened.
    const int ud = m_api.ibdev(0, m_address, 0, timeoutCode, 1, 0);
    if (ud < 0) {
        const int code = m_api.iberr();
        setError(LinkErrorKind::OpenFailed, code, linktext::nationalInstruments(code));
        return 0;
    }
    m_ud = ud;
    // Only the alternate open clears the device. If the clear fails, m_ud stays set and isOpen
    // still reports true.
    if (clear && !failIfErr(m_api.ibclr(m_ud))) {
        return 0;
    }
    return 1;
}

int CGpibNI::Open()
{
    return open(kT10s, false);
}

int CGpibNI::OpenAlternate()
{
    return open(kT1s, true);
}

int CGpibNI::Close()
{
    if (m_ud < 0) {
        return 1;
    }
    const int ud = m_ud;
    // m_ud is reset only after ibstop succeeds, so after a failed stop the link stays open for
    // another Close.
    if (!failIfErr(m_api.ibstop(ud))) {
        ReportError();
        return 0;
    }
    m_ud = -1;
    // Taking the device offline is the last step; if it fails, the error is recorded but m_ud is
    // already -1.
    return failIfErr(m_api.ibonl(ud, 0));
}

int CGpibNI::SendLine(const QString& command)
{
    QByteArray bytes;
    if (!encodeCommand(command, bytes)) {
        setError(LinkErrorKind::BadReply, 4, linktext::nationalInstruments(4));
        return 0;
    }
    return WriteBytes(bytes.constData(), static_cast<int>(bytes.size()));
}

int CGpibNI::WriteBytes(const char* buffer, int length)
{
    return failIfErr(m_api.ibwrt(m_ud, buffer, length));
}

int CGpibNI::ReadBytes(char* buffer, int length, int& received)
{
    // The block's bytes may hold LF: reads end at EOI only while it is read.
    m_api.ibeos(m_ud, kEosOff);
    // Tells a library error, already recorded by failIfErr, apart from a block that simply ended
    // short.
    bool linkOk = true;
    const BlockRead::Outcome outcome = BlockRead::read(
        [this, &linkOk](char* data, int count, int& got, bool& end) {
            const int status = m_api.ibrd(m_ud, data, count);
            if (!failIfErr(status)) {
                linkOk = false;
                return false;
            }
            // The reported count is clamped to the size of the chunk requested.
            got = static_cast<int>(qBound(0L, m_api.ibcntl(), static_cast<long>(count)));
            end = (status & GpibApi::kEnd) != 0;
            return true;
        },
        buffer, length);
    // The LF setting is restored on every path, whether the read failed or not.
    m_api.ibeos(m_ud, kEosLf);
    received = outcome.received;
    if (outcome.complete()) {
        return 1;
    }
    return linkOk ? failBlock(outcome, 0) : 0; // the library reported no error of its own
}

int CGpibNI::ReadLine(QString& reply)
{
    QByteArray buffer(kReadBuffer, '\0');
    if (!failIfErr(m_api.ibrd(m_ud, buffer.data(), kReadBuffer))) {
        return 0;
    }
    // One ibrd call makes the read, so a reply longer than the buffer is cut.
    buffer.truncate(qBound<long>(0, m_api.ibcntl(), kReadBuffer));
    reply = decodeLine(buffer);
    return 1;
}

int CGpibNI::WriteBytesPaced(const char* buffer, int length)
{
    m_api.ibeos(m_ud, kEosOff);
    Clock::instance().sleepMs(kPacedWaitMs);
    if (!failIfErr(m_api.ibwrt(m_ud, buffer, length))) {
        return 0;
    }
    Clock::instance().sleepMs(kPacedWaitMs);
    m_api.ibeos(m_ud, kEosLf);
    return 1;
}

} // namespace ivra
