/*
 * Keeps one pump function, the id of the thread that installed it, and a flag set while it runs
 * that blocks re-entry and answers running().
 */
#include "platform/WaitPump.h"

#include <atomic>
#include <thread>

namespace ivra {
namespace {

std::function<void()> g_pump;           // used on the owner thread only
std::atomic<std::thread::id> g_owner{}; // the thread that installed it
std::atomic<bool> g_running{false};

} // namespace

void WaitPump::install(std::function<void()> pump)
{
    g_pump = std::move(pump);
    g_owner = g_pump ? std::this_thread::get_id() : std::thread::id();
}

bool WaitPump::available()
{
    // A default thread id means no pump is installed, so an emptied pump is never called.
    return !g_running && g_owner.load() == std::this_thread::get_id() && g_owner.load() != std::thread::id();
}

void WaitPump::run()
{
    if (!available()) {
        return;
    }
    g_running = true;
    g_pump();
    g_running = false;
}

bool WaitPump::running()
{
    return g_running;
}

} // namespace ivra
