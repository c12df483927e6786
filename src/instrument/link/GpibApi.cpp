/*
 * Binds each NI-488.2 call by name from the gpib library at the moment it is made. When the entry
 * point cannot be found, the wrapper returns an error value instead of calling: ERR for status
 * calls, -1 from ibdev, EDVR from iberr and 0 from ibcntl. timeoutCode turns milliseconds into the
 * library's time-out code.
 */
#include "instrument/link/GpibApi.h"

#include <array>

namespace ivra {

GpibApi::GpibApi() : m_lib(QStringLiteral("gpib"), 0)
{
}

bool GpibApi::load()
{
    m_missing = !m_lib.load();
    return !m_missing;
}

int GpibApi::ibdev(int board, int pad, int sad, int tmo, int eot, int eos)
{
    // ibdev returns a descriptor, not a status, so a missing entry point gives -1 rather than the
    // ERR bit.
    auto fn = m_lib.get<int (*)(int, int, int, int, int, int)>("ibdev");
    return fn ? fn(board, pad, sad, tmo, eot, eos) : -1;
}

int GpibApi::ibclr(int ud)
{
    auto fn = m_lib.get<int (*)(int)>("ibclr");
    return fn ? fn(ud) : kErr;
}

int GpibApi::ibwrt(int ud, const void* data, long count)
{
    auto fn = m_lib.get<int (*)(int, const void*, long)>("ibwrt");
    return fn ? fn(ud, data, count) : kErr;
}

int GpibApi::ibrd(int ud, void* data, long count)
{
    auto fn = m_lib.get<int (*)(int, void*, long)>("ibrd");
    return fn ? fn(ud, data, count) : kErr;
}

int GpibApi::ibonl(int ud, int online)
{
    auto fn = m_lib.get<int (*)(int, int)>("ibonl");
    return fn ? fn(ud, online) : kErr;
}

int GpibApi::ibstop(int ud)
{
    auto fn = m_lib.get<int (*)(int)>("ibstop");
    return fn ? fn(ud) : kErr;
}

int GpibApi::ibeos(int ud, int eos)
{
    auto fn = m_lib.get<int (*)(int, int)>("ibeos");
    return fn ? fn(ud, eos) : kErr;
}

int GpibApi::ibtmo(int ud, int tmo)
{
    auto fn = m_lib.get<int (*)(int, int)>("ibtmo");
    return fn ? fn(ud, tmo) : kErr;
}

int GpibApi::iberr()
{
    // The thread-local forms of iberr and ibcntl, so each thread reads the status of its own last
    // call.
    auto fn = m_lib.get<int (*)()>("ThreadIberr");
    return fn ? fn() : kEdvr;
}

long GpibApi::ibcntl()
{
    auto fn = m_lib.get<long (*)()>("ThreadIbcntl");
    return fn ? fn() : 0;
}

int GpibApi::timeoutCode(int ms)
{
    // T10us .. T1000s: 1 to 17.
    static constexpr std::array<int, 17> limitsUs{10,       30,       100,       300,       1000,      3000,
                                                  10000,    30000,    100000,    300000,    1000000,   3000000,
                                                  10000000, 30000000, 100000000, 300000000, 1000000000};
    // Counting in microseconds as long long keeps large millisecond values from overflowing.
    // Example: 10000 ms is 10,000,000 us, which first fits the thirteenth limit and gives 13; zero
    // or negative ms gives 1.
    const long long us = static_cast<long long>(ms) * 1000;
    for (std::size_t i = 0; i < limitsUs.size(); ++i) {
        if (us <= limitsUs[i]) {
            return static_cast<int>(i) + 1;
        }
    }
    // Anything above 1000 s keeps the largest code.
    return 17;
}

} // namespace ivra
