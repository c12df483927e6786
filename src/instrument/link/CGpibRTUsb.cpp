/*
 * Drives a GPIB device through the Ratoc call set, loaded from the library that the constructor
 * names. Open resolves the setup calls, initialises the interface, sends IFC and REN, and sets the
 * line delimiters. The device address is kept as decimal text because every transfer call takes it
 * in that form. Transfer entry points are resolved on each call, and each failure is recorded
 * through fail with one of the Code values. Close waits briefly, then unloads the library.
 */
#include "instrument/link/CGpibRTUsb.h"

#include "instrument/link/LinkTexts.h"
#include "platform/Clock.h"
#include "platform/NumberText.h"

namespace ivra {

namespace {
constexpr int kReadBuffer = 65536;
using InitFn = int (*)(int, int, int);
using VoidFn = int (*)();
using DelmFn = int (*)(const char*, int);
using TmoutFn = int (*)(int);
using WrtFn = int (*)(const char*, const char*);
using RedFn = int (*)(const char*, char*, int);
using TfrinFn = int (*)(const char*, int, char*);
using TfroutFn = int (*)(const char*, int, const char*);
} // namespace

CGpibRTUsb::CGpibRTUsb() : CGpibRTUsb(QStringLiteral("U2GPLIB"))
{
}

CGpibRTUsb::CGpibRTUsb(const QString& libraryName) : m_lib(libraryName)
{
}

CGpibRTUsb::~CGpibRTUsb() = default;

void CGpibRTUsb::ReportError() const
{
    show(lastError().kind == LinkErrorKind::NotSupported ? linktext::gpibMissing() : linktext::ratoc(errorCode()));
}

int CGpibRTUsb::fail(Code code)
{
    // Only a failed receive is recorded as a timeout.
    setError(code == Receive ? LinkErrorKind::TimeOut : LinkErrorKind::Io, code, linktext::ratoc(code));
    return 0;
}

bool CGpibRTUsb::missing()
{
    setError(LinkErrorKind::NotSupported, errorCode(), linktext::gpibMissing());
    return false;
}

int CGpibRTUsb::open(bool alternate)
{
    if (!m_lib.load()) {
        missing();
        return 0;
    }
    auto init = m_lib.get<InitFn>("gp_init");
    auto cli = m_lib.get<VoidFn>("gp_cli");
    auto ren = m_lib.get<VoidFn>("gp_ren");
    auto delm = m_lib.get<DelmFn>("gp_delm");
    auto tmout = m_lib.get<TmoutFn>("gp_tmout");
    if (!init || !cli || !ren || !delm || !tmout) {
        missing();
        return 0;
    }
    // Address 12, for example, becomes "12".
    m_addressText = num::sprintf("%d", m_address).toLatin1();
    if (init(0, 0, 0) != 0) {
        return fail(Init);
    }
    if (cli() != 0) {
        return fail(Ifc);
    }
    if (ren() != 0) {
        return fail(Ren);
    }
    // Only the alternate form changes the timeout; the normal form keeps the library's own
    // setting.
    if (alternate && tmout(1000) != 0) {
        return fail(Timeout);
    }
    const bool lf = linesEndInLf(m_machineKind, alternate);
    // Both the "l" and "t" delimiters are set, and both values depend on whether lines end in LF.
    if (delm("l", lf ? 0x0A : 0) != 0 || delm("t", lf ? 0x8A : 0x80) != 0) {
        return fail(Delimiter);
    }
    m_open = true;
    return 1;
}

int CGpibRTUsb::Close()
{
    // The wait happens even when nothing is loaded; in that case Close returns 0.
    Clock::instance().sleepMs(kCloseWaitMs);
    m_open = false;
    if (!m_lib.isLoaded()) {
        return 0;
    }
    m_lib.unload();
    return 1;
}

int CGpibRTUsb::SendLine(const QString& command)
{
    QByteArray bytes;
    auto wrt = m_lib.get<WrtFn>("gp_wrt");
    if (!wrt || !encodeCommand(command, bytes) || wrt(m_addressText.constData(), bytes.constData()) != 0) {
        return fail(Send);
    }
    return 1;
}

int CGpibRTUsb::ReadLine(QString& reply)
{
    auto red = m_lib.get<RedFn>("gp_red");
    QByteArray buffer(kReadBuffer, '\0');
    // The limit is one byte less than the buffer, so the reply always ends in a zero.
    if (!red || red(m_addressText.constData(), buffer.data(), kReadBuffer - 1) != 0) {
        return fail(Receive);
    }
    buffer.truncate(static_cast<qsizetype>(qstrnlen(buffer.constData(), kReadBuffer)));
    // Strips every trailing CR, LF and space: "1.5 \r\n" becomes "1.5".
    while (!buffer.isEmpty() && (buffer.endsWith('\r') || buffer.endsWith('\n') || buffer.endsWith(' '))) {
        buffer.chop(1);
    }
    reply = decodeReply(buffer);
    return 1;
}

int CGpibRTUsb::ReadBytes(char* buffer, int length, int& received)
{
    received = 0;
    auto tfrin = m_lib.get<TfrinFn>("gp_tfrin");
    if (!tfrin || tfrin(m_addressText.constData(), length, buffer) != 0) {
        return fail(Receive);
    }
    // The library does not say how much came: the header tells.
    return finishBlock(buffer, length, false, received, Receive);
}

int CGpibRTUsb::WriteBytes(const char* buffer, int length)
{
    auto tfrout = m_lib.get<TfroutFn>("gp_tfrout");
    if (!tfrout || tfrout(m_addressText.constData(), length, buffer) != 0) {
        return fail(Send);
    }
    return 1;
}

} // namespace ivra
