/*
 * Drives a GPIB board through the Interface Corporation call set, always on board 0. Open
 * initialises the board, writes a configuration string with the send and receive delimiters, then
 * sets IFC and REN; if any of these steps fails, the board is finished again. Each send and
 * receive names the device through the list that addressList rebuilds from m_address. Entry points
 * other than those Open checks are resolved on each call. Close finishes the board and unloads the
 * library only when finishing succeeds.
 */
#include "instrument/link/CGpibIF.h"

#include "instrument/link/LinkTexts.h"

namespace ivra {

namespace {
constexpr int kReadBuffer = 65536;
constexpr int kBoard = 0;
// The one result that fail records as a timeout.
constexpr int kTimeoutCode = -14;
// Code recorded when a command cannot be encoded or the send entry point is missing.
constexpr int kSendFailed = -13;
using InitFn = int (*)(int, int);
using BoardFn = int (*)(int);
using ConfigFn = int (*)(int, const char*);
using IfcFn = int (*)(int, int);
using SendFn = int (*)(int, int*, int, const char*, int);
using RecvFn = int (*)(int, int*, int*, char*, int);
} // namespace

CGpibIF::CGpibIF() : m_lib(QStringLiteral("GPC4304"))
{
}

void CGpibIF::ReportError() const
{
    show(lastError().kind == LinkErrorKind::NotSupported ? linktext::gpibMissing()
                                                         : linktext::interfaceCorp(errorCode()));
}

int CGpibIF::fail(int code)
{
    setError(code == kTimeoutCode ? LinkErrorKind::TimeOut : LinkErrorKind::Io, code, linktext::interfaceCorp(code));
    return 0;
}

int* CGpibIF::addressList()
{
    // The list is rebuilt on each call, so a change to m_address after Open reaches the next
    // transfer.
    m_addressList = {m_address, -1};
    return m_addressList.data();
}

void CGpibIF::finishBoard()
{
    // A missing entry point is tolerated; m_open becomes false either way.
    if (auto finish = m_lib.get<BoardFn>("PciGpibExFinishBoard")) {
        finish(kBoard);
    }
    m_open = false;
}

int CGpibIF::open(bool alternate)
{
    if (!m_lib.load()) {
        setError(LinkErrorKind::NotSupported, errorCode(), linktext::gpibMissing());
        return 0;
    }
    auto init = m_lib.get<InitFn>("PciGpibExInitBoard");
    auto config = m_lib.get<ConfigFn>("PciGpibExSetConfig");
    auto ifc = m_lib.get<IfcFn>("PciGpibExSetIfc");
    auto ren = m_lib.get<BoardFn>("PciGpibExSetRen");
    // The finish entry point is checked too, so a board that Open initialises can always be
    // finished again.
    if (!init || !config || !ifc || !ren || !m_lib.get<BoardFn>("PciGpibExFinishBoard")) {
        setError(LinkErrorKind::NotSupported, errorCode(), linktext::gpibMissing());
        return 0;
    }
    addressList();
    int r = init(kBoard, 0);
    if (r != 0) {
        // The error is stored before finishBoard runs; finishBoard does not change it.
        fail(r);
        finishBoard();
        return 0;
    }
    const bool lf = linesEndInLf(m_machineKind, alternate);
    // There are three strings: LF with /TMO=10 for the alternate form, LF without it for the
    // normal form, and CRLF when lines do not end in LF.
    const char* text = lf ? (alternate ? "/SDELIM=LF+EOI /RDELIM=LF+EOI /TMO=10" : "/SDELIM=LF+EOI /RDELIM=LF+EOI")
                          : "/SDELIM=CRLF+EOI /RDELIM=CRLF+EOI";
    for (int step = 0; step < 3; ++step) {
        // The steps run in the order config, IFC, REN, and the first nonzero result stops the
        // sequence.
        r = step == 0 ? config(kBoard, text) : step == 1 ? ifc(kBoard, 1) : ren(kBoard);
        if (r != 0) {
            fail(r);
            finishBoard();
            return 0;
        }
    }
    m_open = true;
    return 1;
}

int CGpibIF::Close()
{
    auto finish = m_lib.get<BoardFn>("PciGpibExFinishBoard");
    if (!finish) {
        m_open = false;
        return 0;
    }
    const int r = finish(kBoard);
    m_open = false;
    // The library stays loaded when finishing fails.
    if (r != 0) {
        return fail(r);
    }
    m_lib.unload();
    return 1;
}

int CGpibIF::SendLine(const QString& command)
{
    QByteArray bytes;
    if (!encodeCommand(command, bytes)) {
        return fail(kSendFailed);
    }
    return WriteBytes(bytes.constData(), static_cast<int>(bytes.size()));
}

int CGpibIF::WriteBytes(const char* buffer, int length)
{
    auto send = m_lib.get<SendFn>("PciGpibExMastSendData");
    if (!send) {
        return fail(kSendFailed);
    }
    const int r = send(kBoard, addressList(), length, buffer, 0);
    return r == 0 ? 1 : fail(r);
}

int CGpibIF::ReadLine(QString& reply)
{
    auto recv = m_lib.get<RecvFn>("PciGpibExMastRecvData");
    if (!recv) {
        return fail(-12);
    }
    QByteArray buffer(kReadBuffer, '\0');
    // The whole buffer is offered; the count written back is clamped below before it is used.
    int length = kReadBuffer;
    const int r = recv(kBoard, addressList(), &length, buffer.data(), 0);
    if (r != 0) {
        return fail(r);
    }
    buffer.truncate(qBound(0, length, kReadBuffer));
    // The board removes the read delimiter it was configured with.
    reply = decodeReply(buffer);
    return 1;
}

int CGpibIF::ReadBytes(char* buffer, int length, int& received)
{
    received = 0;
    auto config = m_lib.get<ConfigFn>("PciGpibExSetConfig");
    auto recv = m_lib.get<RecvFn>("PciGpibExMastRecvData");
    if (!config || !recv) {
        return fail(-12);
    }
    // Reads from here on end at EOI only. A failure here finishes the board, so the link then
    // reports itself closed.
    const int c = config(kBoard, "/SDELIM=LF+EOI /RDELIM=EOI /TMO=10");
    if (c != 0) {
        fail(c);
        finishBoard();
        return 0;
    }
    if (length == 0) {
        return 0;
    }
    int n = length;
    const int r = recv(kBoard, addressList(), &n, buffer, 0);
    if (r != 0) {
        return fail(r);
    }
    return finishBlock(buffer, qBound(0, n, length), true, received, r);
}

} // namespace ivra
