/*
 * Runs a VXI-11 session through liblxi. open() connects after the library has been set up once.
 * write() drops any unread reply and sends the whole buffer. read() receives one message into a 1
 * MiB chunk and hands it out over as many calls as the caller's buffer needs.
 */
#include "instrument/link/Vxi11Backend.h"

#include <cstring>
#include <lxi.h>
#include <mutex>

namespace ivra::visa {

namespace {
// One receive takes a whole message up to this size.
constexpr int kReceiveChunk = 1024 * 1024;
} // namespace

Vxi11Backend::Vxi11Backend(QString host, QString device) : m_host(std::move(host)), m_device(std::move(device))
{
}

Vxi11Backend::~Vxi11Backend()
{
    close();
}

Status Vxi11Backend::open(int timeoutMs)
{
    static std::once_flag once;
    // lxi_init runs only once per process, however many backends or threads open.
    std::call_once(once, [] { lxi_init(); });
    const QByteArray host = m_host.toLatin1();
    const QByteArray device = m_device.toLatin1();
    // A non-positive time-out means a 5000 ms connect time-out; later I/O uses m_timeoutMs.
    m_id = lxi_connect(host.constData(), 0, device.constData(), timeoutMs > 0 ? timeoutMs : 5000, VXI11);
    if (m_id < 0) {
        m_id = -1;
        return kErrorResourceNotFound;
    }
    return kSuccess;
}

Status Vxi11Backend::write(const char* data, std::uint32_t count, std::uint32_t* written)
{
    if (written) {
        *written = 0;
    }
    if (m_id < 0) {
        return kErrorConnectionLost;
    }
    // Any leftover reply is dropped so that the next read returns the answer to this write.
    m_pending.clear();
    const int n = lxi_send(m_id, data, static_cast<int>(count), m_timeoutMs);
    // A send that moves fewer bytes than count is an I/O error.
    if (n < 0 || static_cast<std::uint32_t>(n) != count) {
        return kErrorIo;
    }
    if (written) {
        *written = count;
    }
    return kSuccess;
}

Status Vxi11Backend::read(char* data, std::uint32_t count, std::uint32_t* received)
{
    if (received) {
        *received = 0;
    }
    if (m_id < 0) {
        return kErrorConnectionLost;
    }
    // A new message is received only once the previous one has been fully handed out.
    if (m_pending.isEmpty()) {
        m_chunk.resize(kReceiveChunk);
        const int n = lxi_receive(m_id, m_chunk.data(), kReceiveChunk, m_timeoutMs);
        if (n < 0) {
            // Any negative receive result is reported as a time-out.
            return kErrorTimeout;
        }
        m_pending = QByteArray(m_chunk.data(), n);
    }
    const std::uint32_t n = std::min<std::uint32_t>(count, static_cast<std::uint32_t>(m_pending.size()));
    if (n > 0) {
        std::memcpy(data, m_pending.constData(), n);
    }
    m_pending.remove(0, static_cast<qsizetype>(n));
    if (received) {
        *received = n;
    }
    // e.g. a 300-byte message read with count 256 gives 256 bytes with kSuccessMaxCount, then 44
    // bytes with kSuccess.
    return m_pending.isEmpty() ? kSuccess : kSuccessMaxCount;
}

void Vxi11Backend::close()
{
    if (m_id >= 0) {
        lxi_disconnect(m_id);
        m_id = -1;
    }
    m_pending.clear();
}

} // namespace ivra::visa
