/*
 * Drives a GPIB board through the Contec call set, either on a local board or, when m_network is
 * set, on a network adapter at m_host. Open first checks that every needed entry point exists. It
 * then resets the board with GpExit and GpIni, sends IFC and REN when the board is system
 * controller, sets the timeout and picks the delimiter. Writes and reads pass a three-entry list
 * to GpTalk or GpListen that names the device and the board's own address. Close sends unlisten
 * and untalk, drops REN, exits and unloads the library, so Open must run again before any further
 * traffic.
 */
#include "instrument/link/CGpibCT.h"

#include "instrument/link/LinkTexts.h"

#include <array>

namespace ivra {

namespace {
constexpr int kReadBuffer = 65536;
constexpr int kStatusSystem = 10; // board status item: system controller state
constexpr int kStatusAddress = 8; // board status item: own address
// Value that GpBoardsts returns when the board was never initialised; Close then has nothing to
// release.
constexpr int kNotInitialised = 80;
// The one result that fail records as a timeout instead of an I/O error.
constexpr int kTimeoutCode = 254;
// Code recorded when the library is not loaded or a command cannot be encoded.
constexpr int kParameterError = 255;
using VoidFn = int (*)();
using IntFn = int (*)(int);
using BoardstsFn = int (*)(int, int*);
using DelimFn = int (*)(int, int);
using ComandFn = int (*)(int*);
using TalkFn = int (*)(int*, int, const char*);
using ListenFn = int (*)(int*, int*, char*);
using SetParamFn = int (*)(const char*, int, int, int);

// Only the low byte of a result carries the error: 0x0100 counts as success, 0x0105 as failure.
bool failed(int result)
{
    return (result & 0xff) != 0;
}
} // namespace

CGpibCT::CGpibCT() : CGpibCT(QStringLiteral("ApiGpib1"), false)
{
}

CGpibCT::CGpibCT(const QString& libraryName, bool network) : m_lib(libraryName), m_network(network)
{
}

CGpibCT::~CGpibCT() = default;

void CGpibCT::ReportError() const
{
    if (lastError().kind == LinkErrorKind::NotSupported) {
        show(m_network ? linktext::rpGpibMissing() : linktext::gpibMissing());
    } else {
        show(m_network ? linktext::contecNet(errorCode()) : linktext::contec(errorCode()));
    }
}

int CGpibCT::fail(int code)
{
    setError(code == kTimeoutCode ? LinkErrorKind::TimeOut : LinkErrorKind::Io, code,
             m_network ? linktext::contecNet(code) : linktext::contec(code));
    return 0;
}

int CGpibCT::open(bool alternate)
{
    // Only the network form also needs GpSetParam, because only openNetwork calls it.
    const bool complete = m_lib.load() &&
                          m_lib.hasAll({"GpExit", "GpIni", "GpBoardsts", "GpIfc", "GpRen", "GpTimeout", "GpDelim",
                                        "GpComand", "GpResetren", "GpTalk", "GpListen"}) &&
                          (!m_network || m_lib.hasAll({"GpSetParam"}));
    if (!complete) {
        // No library call produced a code here, so the currently stored error code is kept.
        setError(LinkErrorKind::NotSupported, errorCode(),
                 m_network ? linktext::rpGpibMissing() : linktext::gpibMissing());
        return 0;
    }
    if (m_network) {
        return openNetwork();
    }
    // GpExit runs before GpIni so the board is reinitialised even if it was already set up.
    m_lib.get<VoidFn>("GpExit")();
    int r = m_lib.get<VoidFn>("GpIni")();
    if (failed(r)) {
        return fail(r);
    }
    int status = 0;
    m_lib.get<BoardstsFn>("GpBoardsts")(kStatusSystem, &status);
    if (status == 0) {
        // Only a system controller sends IFC and REN.
        r = m_lib.get<IntFn>("GpIfc")(1);
        if (failed(r)) {
            return fail(r);
        }
        r = m_lib.get<VoidFn>("GpRen")();
        if (failed(r)) {
            return fail(r);
        }
    }
    // The alternate form passes 1000 to GpTimeout and the normal form passes 10000.
    r = m_lib.get<IntFn>("GpTimeout")(alternate ? 1000 : 10000);
    if (failed(r)) {
        return fail(r);
    }
    const bool lf = linesEndInLf(m_machineKind, alternate);
    // Delimiter setting 3 is chosen when lines end in LF and 1 otherwise; the result is not
    // checked.
    m_lib.get<DelimFn>("GpDelim")(lf ? 3 : 1, 1);
    m_open = true;
    return 1;
}

int CGpibCT::openNetwork()
{
    const QByteArray host = m_host.toLatin1();
    // Points the library at m_host before any board call; here any nonzero result fails, not just
    // a nonzero low byte.
    int r = m_lib.get<SetParamFn>("GpSetParam")(host.constData(), 0, 255, 1000);
    if (r != 0) {
        return fail(r);
    }
    m_lib.get<VoidFn>("GpExit")();
    // The network adapter always sends IFC and REN and uses the 10000 timeout, whatever the
    // alternate flag.
    const std::array<int (*)(CGpibCT&), 4> steps{
        [](CGpibCT& t) { return t.m_lib.get<VoidFn>("GpIni")(); },
        [](CGpibCT& t) { return t.m_lib.get<IntFn>("GpIfc")(1); },
        [](CGpibCT& t) { return t.m_lib.get<VoidFn>("GpRen")(); },
        [](CGpibCT& t) { return t.m_lib.get<IntFn>("GpTimeout")(10000); },
    };
    for (auto step : steps) {
        r = step(*this);
        if (failed(r)) {
            return fail(r);
        }
    }
    m_lib.get<DelimFn>("GpDelim")(linesEndInLf(m_machineKind) ? 3 : 1, 1);
    m_open = true;
    return 1;
}

int CGpibCT::Close()
{
    m_open = false;
    if (!m_lib.isLoaded()) {
        return 0;
    }
    int status = 0;
    // On the network adapter status stays 0, so unlisten and untalk are always sent there.
    if (!m_network) {
        if (m_lib.get<BoardstsFn>("GpBoardsts")(kStatusSystem, &status) == kNotInitialised) {
            return 1; // the board was never set up: nothing to release
        }
    }
    if (status == 0) {
        std::array<int, 3> unlistenUntalk{2, 63, 95};
        m_lib.get<ComandFn>("GpComand")(unlistenUntalk.data());
    }
    // These return codes are ignored: once the library is loaded and the board was initialised,
    // Close reports success.
    m_lib.get<VoidFn>("GpResetren")();
    m_lib.get<VoidFn>("GpExit")();
    m_lib.unload();
    return 1;
}

int CGpibCT::ownAddress()
{
    // The network adapter uses 0 as its own address in the talk and listen lists.
    if (m_network) {
        return 0;
    }
    int own = 0;
    m_lib.get<BoardstsFn>("GpBoardsts")(kStatusAddress, &own);
    return own;
}

int CGpibCT::SendLine(const QString& command)
{
    QByteArray bytes;
    if (!encodeCommand(command, bytes)) {
        return fail(kParameterError);
    }
    return WriteBytes(bytes.constData(), static_cast<int>(bytes.size()));
}

int CGpibCT::WriteBytes(const char* buffer, int length)
{
    // An empty write succeeds without touching the library, even when the library is not loaded.
    if (length == 0) {
        return 1;
    }
    if (!m_lib.isLoaded()) {
        return fail(kParameterError);
    }
    // The talk list gives the board's own address before the device; listen gives them in the
    // opposite order.
    std::array<int, 3> talk{2, ownAddress(), m_address};
    const int r = m_lib.get<TalkFn>("GpTalk")(talk.data(), length, buffer);
    return failed(r) ? fail(r) : 1;
}

int CGpibCT::listen(char* buffer, int* length)
{
    std::array<int, 3> listener{2, m_address, ownAddress()};
    return m_lib.get<ListenFn>("GpListen")(listener.data(), length, buffer);
}

int CGpibCT::ReadLine(QString& reply)
{
    if (!m_lib.isLoaded()) {
        return fail(kParameterError);
    }
    QByteArray buffer(kReadBuffer, '\0');
    // The limit is one byte short of the buffer, so the text is always followed by a zero.
    int length = kReadBuffer - 1;
    const int r = listen(buffer.data(), &length);
    // Results from 0 to 2 count as a completed read; only larger ones fail.
    if (r > 2) {
        return fail(r);
    }
    buffer.truncate(qBound(0, length, kReadBuffer - 1));
    // The board ends the text at the delimiter it removed.
    buffer.truncate(static_cast<qsizetype>(qstrnlen(buffer.constData(), static_cast<std::size_t>(buffer.size()))));
    reply = decodeReply(buffer);
    return 1;
}

int CGpibCT::ReadBytes(char* buffer, int length, int& received)
{
    received = 0;
    if (!m_lib.isLoaded()) {
        return fail(kParameterError);
    }
    // Delimiter setting 0 replaces the one Open chose, for this read and every later read until
    // the next Open.
    m_lib.get<DelimFn>("GpDelim")(0, 1);
    int n = length;
    const int r = listen(buffer, &n);
    if (r > 2) {
        return fail(r);
    }
    // The listen result r is the code finishBlock records if the block turns out incomplete.
    return finishBlock(buffer, qBound(0, n, length), true, received, r);
}

} // namespace ivra
