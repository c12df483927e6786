// A stand-in for a VISA library installed on the system: exports the eight
// VISA calls the program binds by name and serves them with the program's
// built-in backends, recording each call.

#include "instrument/link/BuiltinVisa.h"

#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>

// Gives each exported function C linkage and default visibility, so the program can bind it by its
// plain name even when the rest of the library is built with hidden symbols.
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Every exported call holds this lock for its whole body, including the backend call, so the
// record's order matches the order the backend served the calls.
std::mutex g_mutex;
std::string g_calls;
// One backend, built on first use, serves every exported call, so a session number handed out by
// viOpen is still known to the later viWrite, viRead and viClose calls.
ivra::visa::BuiltinVisa& backend()
{
    static ivra::visa::BuiltinVisa v;
    return v;
}

void record(const std::string& call)
{
    g_calls += call;
    g_calls += '\n';
}

} // namespace

using ivra::visa::Session;
using ivra::visa::Status;

// Hands the test everything recorded since the last fetch, one call per line, and empties the
// record; the pointer points into a static copy, so it stays valid only until this function runs
// again.
FAKE_EXPORT const char* fake_visa_calls()
{
    static std::string copy;
    std::lock_guard<std::mutex> lock(g_mutex);
    copy = g_calls;
    g_calls.clear();
    return copy.c_str();
}

FAKE_EXPORT Status viOpenDefaultRM(Session* rm)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("viOpenDefaultRM");
    return backend().openDefaultRM(rm);
}

FAKE_EXPORT Status viOpen(Session rm, const char* name, std::uint32_t mode, std::uint32_t timeout, Session* vi)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record(std::string("viOpen ") + name + " " + std::to_string(mode) + " " + std::to_string(timeout));
    return backend().open(rm, QByteArray(name), mode, timeout, vi);
}

FAKE_EXPORT Status viSetAttribute(Session vi, std::uint32_t attribute, std::uint64_t value)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    char text[64];
    // The attribute goes into the record in hex and the value in decimal, the exact form the link
    // tests compare against.
    std::snprintf(text, sizeof text, "viSetAttribute 0x%X %llu", attribute, static_cast<unsigned long long>(value));
    record(text);
    return backend().setAttribute(vi, attribute, value);
}

FAKE_EXPORT Status viWrite(Session vi, const unsigned char* data, std::uint32_t count, std::uint32_t* written)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("viWrite " + std::to_string(count));
    return backend().write(vi, reinterpret_cast<const char*>(data), count, written);
}

FAKE_EXPORT Status viRead(Session vi, unsigned char* data, std::uint32_t count, std::uint32_t* received)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("viRead " + std::to_string(count));
    return backend().read(vi, reinterpret_cast<char*>(data), count, received);
}

FAKE_EXPORT Status viClose(Session object)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("viClose");
    return backend().close(object);
}

FAKE_EXPORT Status viFindRsrc(Session rm, const char* expr, Session* list, std::uint32_t* count, char* first)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record(std::string("viFindRsrc ") + expr);
    QByteArray name;
    const Status s = backend().findResources(rm, QByteArray(expr), list, count, &name);
    // The first name is copied only on success, cut to 255 bytes plus a terminator, so the
    // caller's buffer needs room for 256 bytes.
    if (s >= 0) {
        std::strncpy(first, name.constData(), 255);
        first[255] = '\0';
    }
    return s;
}

#ifndef FAKE_VISA_INCOMPLETE
// Defining FAKE_VISA_INCOMPLETE builds the library without this export, which the link tests use
// to show that a library missing one bound call is passed over for the built-in VISA.
FAKE_EXPORT Status viFindNext(Session list, char* name)
{
    std::lock_guard<std::mutex> lock(g_mutex);
    record("viFindNext");
    QByteArray next;
    const Status s = backend().findNext(list, &next);
    std::strncpy(name, next.constData(), 255);
    name[255] = '\0';
    return s;
}
#endif
