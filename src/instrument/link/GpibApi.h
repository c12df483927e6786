#pragma once
// The NI-488.2 calls, bound by name from the GPIB library (linux-gpib's
// "libgpib.so.0", which offers the same calls). Used by the NI-488.2 board
// transport and by the built-in VISA's GPIB backend.

#include "instrument/link/BoardLibrary.h"

namespace ivra {

class GpibApi {
public:
    static constexpr int kErr = 0x8000;
    static constexpr int kTimo = 0x4000;
    static constexpr int kEnd = 0x2000;
    static constexpr int kEdvr = 0; // iberr: no driver or library

    GpibApi();
    bool load();
    bool isLoaded() const { return m_lib.isLoaded(); }
    void unload() { m_lib.unload(); }

    // Each call returns ibsta (or the descriptor for ibdev); a missing library
    // or entry point gives ERR with iberr EDVR.
    int ibdev(int board, int pad, int sad, int tmo, int eot, int eos);
    int ibclr(int ud);
    int ibwrt(int ud, const void* data, long count);
    int ibrd(int ud, void* data, long count);
    int ibonl(int ud, int online);
    int ibstop(int ud);
    int ibeos(int ud, int eos);
    int ibtmo(int ud, int tmo);
    int iberr();
    long ibcntl();

    // The NI-488.2 time-out code nearest above ms (T10s = 13 for 10000).
    static int timeoutCode(int ms);

private:
    BoardLibrary m_lib;
    bool m_missing = false;
};

} // namespace ivra
