/*
 * Opens a linux-gpib device descriptor and maps ibwrt and ibrd results to VISA-style statuses. The
 * descriptor m_ud is -1 while closed, and write and read then report a lost connection. The
 * timeout is sent to the board lazily before each transfer, only when m_timeoutMs differs from the
 * value that open or an earlier transfer applied.
 */
#include "instrument/link/LinuxGpibBackend.h"

namespace ivra::visa {

namespace {
constexpr int kEabo = 6; // iberr: the I/O was aborted (time-out)
constexpr int kEnol = 2; // iberr: no listener
} // namespace

LinuxGpibBackend::LinuxGpibBackend(int board, int primary, int secondary)
    : m_board(board), m_primary(primary), m_secondary(secondary)
{
}

LinuxGpibBackend::~LinuxGpibBackend()
{
    close();
}

Status LinuxGpibBackend::failure()
{
    const int err = m_api.iberr();
    // A time-out abort and a missing listener get their own statuses; any other iberr becomes a
    // general I/O error.
    return err == kEabo ? kErrorTimeout : err == kEnol ? kErrorConnectionLost : kErrorIo;
}

Status LinuxGpibBackend::open(int timeoutMs)
{
    if (!m_api.load()) {
        return kErrorLibraryNotFound;
    }
    // A secondary address n is passed as n + 0x60, so 2 becomes 0x62; a negative one means no
    // secondary address and is passed as 0.
    const int sad = m_secondary >= 0 ? m_secondary + 0x60 : 0;
    m_ud = m_api.ibdev(m_board, m_primary, sad, GpibApi::timeoutCode(timeoutMs), 1, 0);
    if (m_ud < 0) {
        // Any negative descriptor is stored as -1, the closed mark that close and the transfers
        // test.
        m_ud = -1;
        return kErrorResourceNotFound;
    }
    m_appliedTimeoutMs = timeoutMs;
    return kSuccess;
}

void LinuxGpibBackend::applyTimeout()
{
    if (m_appliedTimeoutMs != m_timeoutMs) {
        m_api.ibtmo(m_ud, GpibApi::timeoutCode(m_timeoutMs));
        m_appliedTimeoutMs = m_timeoutMs;
    }
}

Status LinuxGpibBackend::write(const char* data, std::uint32_t count, std::uint32_t* written)
{
    if (written) {
        *written = 0;
    }
    if (m_ud < 0) {
        return kErrorConnectionLost;
    }
    applyTimeout();
    if (m_api.ibwrt(m_ud, data, count) & GpibApi::kErr) {
        return failure();
    }
    if (written) {
        *written = static_cast<std::uint32_t>(m_api.ibcntl());
    }
    return kSuccess;
}

Status LinuxGpibBackend::read(char* data, std::uint32_t count, std::uint32_t* received)
{
    if (received) {
        *received = 0;
    }
    if (m_ud < 0) {
        return kErrorConnectionLost;
    }
    applyTimeout();
    const int status = m_api.ibrd(m_ud, data, count);
    if (status & GpibApi::kErr) {
        return failure();
    }
    const auto n = static_cast<std::uint32_t>(std::max(0L, m_api.ibcntl()));
    if (received) {
        *received = n;
    }
    // A read that filled the whole buffer without END reports kSuccessMaxCount, so the caller can
    // tell more may follow: count 100 with 100 bytes and no END gives kSuccessMaxCount.
    return (status & GpibApi::kEnd) || n < count ? kSuccess : kSuccessMaxCount;
}

void LinuxGpibBackend::close()
{
    if (m_ud >= 0) {
        // Takes the descriptor offline and marks it closed, so a second close does nothing.
        m_api.ibonl(m_ud, 0);
        m_ud = -1;
    }
}

} // namespace ivra::visa
