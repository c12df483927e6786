#include "instrument/link/VisaBackend.h"

#include <cstring>

namespace ivra::visa {

Backend::~Backend() = default;

bool LineBuffer::hasMessage(std::uint32_t count) const
{
    return m_data.contains('\n') || static_cast<std::uint32_t>(m_data.size()) >= count;
}

Status LineBuffer::take(char* data, std::uint32_t count, std::uint32_t* received)
{
    const qsizetype lf = m_data.indexOf('\n');
    // A stream has no end-of-message mark: a piece ends at LF or where the
    // buffer filled, never with kSuccess.
    qsizetype n = lf >= 0 ? lf + 1 : m_data.size();
    Status status = lf >= 0 ? kSuccessTermChar : kSuccessMaxCount;
    if (static_cast<std::uint32_t>(n) > count) {
        n = static_cast<qsizetype>(count);
        status = kSuccessMaxCount;
    }
    if (n > 0) {
        std::memcpy(data, m_data.constData(), static_cast<std::size_t>(n));
    }
    m_data.remove(0, n);
    if (received) {
        *received = static_cast<std::uint32_t>(n);
    }
    return status;
}

} // namespace ivra::visa
