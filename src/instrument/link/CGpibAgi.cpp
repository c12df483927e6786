/*
 * Drives a GPIB device through the SICL library, which is loaded at run time; each entry point is
 * resolved by name when it is called. Open loads the library, opens the session "gpib0,<address>"
 * and sets its timeout. Every later call uses the session id kept in m_id, where 0 means closed. A
 * failed send or read closes the session, so the caller must Open again before any further
 * traffic. Errors are stored with setError and shown later by ReportError.
 */
#include "instrument/link/CGpibAgi.h"

#include "instrument/link/LinkTexts.h"
#include "platform/NumberText.h"

namespace ivra {

namespace {
// Size of the single read that ReadLine makes; a longer reply is cut to this many bytes.
constexpr unsigned long kReadBuffer = 65536;
using IopenFn = int (*)(const char*);
using ItimeoutFn = int (*)(int, long);
using IcloseFn = int (*)(int);
using IwriteFn = int (*)(int, const char*, unsigned long, int, unsigned long*);
using IreadFn = int (*)(int, char*, unsigned long, int*, unsigned long*);
} // namespace

CGpibAgi::CGpibAgi() : m_lib(QStringLiteral("sicl"))
{
}

void CGpibAgi::ReportError() const
{
    show(lastError().kind == LinkErrorKind::NotSupported ? linktext::siclMissing() : linktext::sicl(errorCode()));
}

int CGpibAgi::fail(Code code)
{
    // Only transfer failures drop the session; ConnectFailed and SetupFailed leave m_id as it was.
    if (code == SendFailed || code == ReceiveFailed) {
        // A failed send or read gives the device up.
        if (auto close = m_lib.get<IcloseFn>("iclose"); close && m_id != 0) {
            close(m_id);
        }
        m_id = 0;
    }
    setError(LinkErrorKind::Io, code, linktext::sicl(code));
    return 0;
}

int CGpibAgi::Open()
{
    if (!m_lib.load() || !m_lib.hasAll({"iopen", "itimeout", "iclose", "iwrite", "iread"})) {
        setError(LinkErrorKind::NotSupported, NoModule, linktext::siclMissing());
        return 0;
    }
    // Address 5, for example, gives "gpib0,5".
    const QByteArray device = num::sprintf("gpib0,%d", m_address).toLatin1();
    const int id = m_lib.get<IopenFn>("iopen")(device.constData());
    if (id == 0) {
        return fail(ConnectFailed);
    }
    // The new session is not yet stored in m_id, so it is closed here; otherwise it would stay
    // open.
    if (m_lib.get<ItimeoutFn>("itimeout")(id, 2000) != 0) {
        m_lib.get<IcloseFn>("iclose")(id);
        return fail(SetupFailed);
    }
    m_id = id;
    return 1;
}

int CGpibAgi::Close()
{
    if (m_lib.isLoaded() && m_id != 0) {
        m_lib.get<IcloseFn>("iclose")(m_id);
    }
    m_id = 0;
    return 1;
}

int CGpibAgi::write(const QByteArray& bytes, int end)
{
    if (!m_lib.isLoaded()) {
        setError(LinkErrorKind::NotSupported, NoModule, linktext::sicl(NoModule));
        return 0;
    }
    unsigned long actual = 0;
    if (m_id == 0 || m_lib.get<IwriteFn>("iwrite")(m_id, bytes.constData(), static_cast<unsigned long>(bytes.size()),
                                                   end, &actual) != 0) {
        return fail(SendFailed);
    }
    return 1;
}

int CGpibAgi::SendLine(const QString& command)
{
    QByteArray bytes;
    if (!encodeCommand(command, bytes)) {
        return fail(SendFailed);
    }
    // The 1 goes to iwrite as its end argument; WriteBytes passes 0 there.
    return write(bytes + '\n', 1);
}

int CGpibAgi::WriteBytes(const char* buffer, int length)
{
    // The block goes out followed by one LF.
    return write(QByteArray(buffer, length) + '\n', 0);
}

int CGpibAgi::ReadLine(QString& reply)
{
    if (!m_lib.isLoaded()) {
        setError(LinkErrorKind::NotSupported, NoModule, linktext::sicl(NoModule));
        return 0;
    }
    QByteArray buffer(static_cast<qsizetype>(kReadBuffer), '\0');
    unsigned long count = 0;
    if (m_id == 0 || m_lib.get<IreadFn>("iread")(m_id, buffer.data(), kReadBuffer, nullptr, &count) != 0) {
        return fail(ReceiveFailed);
    }
    // The count is clamped in case the library reports more than the buffer holds.
    buffer.truncate(static_cast<qsizetype>(std::min(count, kReadBuffer)));
    reply = decodeLine(buffer);
    return 1;
}

int CGpibAgi::ReadBytes(char* buffer, int length, int& received)
{
    received = 0;
    if (!m_lib.isLoaded()) {
        setError(LinkErrorKind::NotSupported, NoModule, linktext::sicl(NoModule));
        return 0;
    }
    unsigned long count = 0;
    if (m_id == 0 ||
        m_lib.get<IreadFn>("iread")(m_id, buffer, static_cast<unsigned long>(length), nullptr, &count) != 0) {
        return fail(ReceiveFailed);
    }
    // The count is clamped to length, and true tells finishBlock that this is the amount actually
    // received.
    return finishBlock(buffer, static_cast<int>(qMin<unsigned long>(count, static_cast<unsigned long>(length))), true,
                       received, ReceiveFailed);
}

} // namespace ivra
