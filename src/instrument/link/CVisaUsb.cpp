/*
 * Wraps a VISA library loaded at run time: first a default resource manager session, then
 * instrument sessions in numbered slots, each with a resource name, a handle and a discard flag.
 * OpenInstrument sets the slot's I/O time-out and, for socket or ASRL resources, LF termination.
 * Writes and reads go through the slot's handle. A failed, overlong or incomplete read sets the
 * slot's flag, so the next write first drains leftover input at a short time-out. fail maps a VISA
 * status to a LinkErrorKind and chooses a message worded for GPIB, LAN or USB by m_wording.
 */
#include "instrument/link/CVisaUsb.h"

#include "instrument/link/LinkTexts.h"
#include "instrument/link/VisaResource.h"
#include "platform/Clock.h"
#include "platform/Notifier.h"

namespace ivra {

namespace {
// Bytes asked of each VISA read in ReadLine and discardPending.
constexpr std::uint32_t kReadChunk = 4096;
// ReadLine gives up once the reply grows past 16 MiB.
constexpr qsizetype kMaxReply = 16 * 1024 * 1024;
// Short read time-out while draining leftover input before a send.
constexpr int kDiscardTimeoutMs = 50;

bool isSpace(QChar c)
{
    // ASCII whitespace only; other Unicode spaces stay in the reply.
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}
} // namespace

CVisaUsb::CVisaUsb() = default;

CVisaUsb::~CVisaUsb() = default;

void CVisaUsb::setResource(int slot, const QString& resource)
{
    // An out-of-range slot is ignored without recording an error.
    if (validSlot(slot)) {
        m_resources[static_cast<std::size_t>(slot)] = resource;
    }
}

QString CVisaUsb::resource(int slot) const
{
    return validSlot(slot) ? m_resources[static_cast<std::size_t>(slot)] : QString();
}

QString CVisaUsb::libraryName() const
{
    return m_library ? m_library->name() : QString();
}

QString CVisaUsb::messageFor(int code) const
{
    switch (m_wording) {
    case Wording::Gpib:
        return linktext::visaGpib(code);
    case Wording::Lan:
        return linktext::visa(code, true);
    case Wording::Usb:
        break;
    }
    return linktext::visa(code, false);
}

void CVisaUsb::fail(Code code, visa::Status status)
{
    LinkErrorKind kind = LinkErrorKind::Io;
    switch (status) {
    case visa::kErrorTimeout:
        kind = LinkErrorKind::TimeOut;
        break;
    case visa::kErrorConnectionLost:
        kind = LinkErrorKind::Dropped;
        break;
    case visa::kErrorNotSupported:
    case visa::kErrorLibraryNotFound:
        kind = LinkErrorKind::NotSupported;
        break;
    case visa::kErrorResourceNotFound:
    case visa::kErrorInvalidResourceName:
        // A missing or malformed resource counts as an open failure only when the instrument open
        // failed; in any other call it is an I/O failure.
        kind = code == OpenFailed ? LinkErrorKind::OpenFailed : LinkErrorKind::Io;
        break;
    default:
        break;
    }
    // A resource that neither a system VISA nor a built-in backend can serve
    // gets the program's "VISA not set up" text.
    const QString message = kind == LinkErrorKind::NotSupported ? linktext::visaMissing() : messageFor(code);
    // kSuccess leaves the detail empty; a short write passes kErrorIo, so it still gets one.
    const QString detail = status == visa::kSuccess ? QString() : visa::describe(status);
    setError(kind, code, message, detail);
}

void CVisaUsb::ReportError() const
{
    // The message is rebuilt from the current wording rather than taken from the stored error.
    show(lastError().kind == LinkErrorKind::NotSupported ? linktext::visaMissing() : messageFor(errorCode()));
}

int CVisaUsb::OpenResourceManager()
{
    if (!m_library) {
        // The library is loaded once and kept. When loading fails, only a warning is shown and no
        // error is recorded, which is why CInterface checks libraryLoaded.
        m_library = visa::Library::load();
        if (!m_library) {
            Notifier::instance().warning(linktext::visaMissing());
            return 0;
        }
    }
    // An already open resource manager is reused.
    if (m_rm != 0) {
        return 1;
    }
    visa::Session rm = 0;
    const visa::Status s = m_library->openDefaultRM(&rm);
    if (visa::failed(s)) {
        m_rm = 0;
        fail(ResourceManagerFailed, s);
        return 0;
    }
    m_rm = rm;
    return 1;
}

bool CVisaUsb::isStream(int slot) const
{
    const QString name = resource(slot).trimmed();
    // Case-insensitive, so tcpip0::host::5025::socket and asrl1::INSTR both count as streams.
    return name.endsWith(QLatin1String("::SOCKET"), Qt::CaseInsensitive) ||
           name.startsWith(QLatin1String("ASRL"), Qt::CaseInsensitive);
}

int CVisaUsb::OpenInstrument(int slot)
{
    if (!m_library || !validSlot(slot)) {
        return 0;
    }
    const auto i = static_cast<std::size_t>(slot);
    const QByteArray name = m_resources[i].trimmed().toLatin1();
    visa::Session vi = 0;
    visa::Status s = m_library->open(m_rm, name, 0, 0, &vi);
    if (visa::failed(s)) {
        // The handle is zeroed and, after the failure pause, the error recorded.
        m_handles[i] = 0;
        Clock::instance().sleepMs(kFailureWaitMs);
        fail(OpenFailed, s);
        return 0;
    }
    m_handles[i] = vi;
    // A new session starts with nothing to drain.
    m_discardBeforeSend[i] = false;
    s = m_library->setAttribute(vi, visa::kAttrTimeout, static_cast<std::uint64_t>(m_ioTimeoutMs));
    if (visa::failed(s)) {
        Clock::instance().sleepMs(kFailureWaitMs);
        fail(TimeoutFailed, s);
        // A session whose time-out could not be set is closed again, so the slot stays empty.
        m_library->close(vi);
        m_handles[i] = 0;
        return 0;
    }
    if (isStream(slot)) {
        // A socket or serial message ends at LF; without this a VISA library
        // would wait for the time-out on every read.
        m_library->setAttribute(vi, visa::kAttrTermChar, '\n');
        m_library->setAttribute(vi, visa::kAttrTermCharEnabled, 1);
    }
    return 1;
}

int CVisaUsb::CloseInstrument(int slot)
{
    if (!m_library || !validSlot(slot)) {
        return 0;
    }
    const auto i = static_cast<std::size_t>(slot);
    if (m_handles[i] != 0) {
        m_library->close(m_handles[i]);
        m_handles[i] = 0;
    }
    return 1;
}

int CVisaUsb::CloseResourceManager()
{
    if (!m_library) {
        return 0;
    }
    if (m_rm != 0) {
        m_library->close(m_rm); // closes what it opened with it
        m_rm = 0;
    }
    // All handles are zeroed, since closing the manager closed those sessions too.
    m_handles.fill(0);
    return 1;
}

void CVisaUsb::discardPending(int slot)
{
    // The caller has already checked the library and the slot.
    const auto vi = m_handles[static_cast<std::size_t>(slot)];
    m_library->setAttribute(vi, visa::kAttrTimeout, kDiscardTimeoutMs);
    char buffer[kReadChunk];
    // At most 64 reads of 4096 bytes, each ending after 50 ms of silence, then the normal time-out
    // is restored.
    for (int i = 0; i < 64; ++i) {
        std::uint32_t got = 0;
        const visa::Status s = m_library->read(vi, buffer, kReadChunk, &got);
        if (visa::failed(s) || got == 0) {
            break;
        }
    }
    m_library->setAttribute(vi, visa::kAttrTimeout, static_cast<std::uint64_t>(m_ioTimeoutMs));
}

int CVisaUsb::SendLine(const QString& command, int slot)
{
    QByteArray bytes;
    if (!encodeCommand(command, bytes)) {
        setError(LinkErrorKind::BadReply, WriteFailed, messageFor(WriteFailed),
                 QStringLiteral("the command holds characters that cannot be sent"));
        return 0;
    }
    return writeMessage(std::move(bytes), slot);
}

int CVisaUsb::WriteBytes(const char* buffer, int length, int slot)
{
    // A negative length returns 0 without recording an error.
    return length < 0 ? 0 : writeMessage(QByteArray::fromRawData(buffer, length), slot);
}

int CVisaUsb::writeMessage(QByteArray bytes, int slot)
{
    if (!m_library || !validSlot(slot)) {
        return 0;
    }
    if (isStream(slot)) {
        // A stream has no end-of-message mark of its own: a command line and
        // a block alike end at LF, which the instrument waits for.
        bytes += '\n';
    }
    const auto length = static_cast<std::uint32_t>(bytes.size());
    const char* buffer = bytes.constData();
    const auto i = static_cast<std::size_t>(slot);
    // The flag is consumed before the write, so one drain follows each read failure.
    if (m_discardBeforeSend[i]) {
        m_discardBeforeSend[i] = false;
        discardPending(slot);
    }
    std::uint32_t written = 0;
    const visa::Status s = m_library->write(m_handles[i], buffer, length, &written);
    // A partial write is reported as an I/O error.
    if (visa::failed(s) || written != length) {
        Clock::instance().sleepMs(kFailureWaitMs);
        fail(WriteFailed, visa::failed(s) ? s : visa::kErrorIo);
        return 0;
    }
    return 1;
}

QString CVisaUsb::ReadLine(int slot)
{
    if (!m_library || !validSlot(slot)) {
        return QString();
    }
    const auto i = static_cast<std::size_t>(slot);
    QByteArray message;
    char buffer[kReadChunk];
    for (;;) {
        std::uint32_t got = 0;
        const visa::Status s = m_library->read(m_handles[i], buffer, kReadChunk, &got);
        if (visa::failed(s)) {
            Clock::instance().sleepMs(kFailureWaitMs);
            m_discardBeforeSend[i] = true;
            fail(ReadFailed, s);
            return QString();
        }
        message.append(buffer, static_cast<qsizetype>(got));
        // Only kSuccessMaxCount with some bytes means the reply continues; any other success ends
        // it.
        if (s != visa::kSuccessMaxCount || got == 0) {
            break;
        }
        // Checked after appending, so the limit can be exceeded by up to one chunk before the read
        // gives up.
        if (message.size() > kMaxReply) {
            m_discardBeforeSend[i] = true;
            setError(LinkErrorKind::BadReply, ReadFailed, messageFor(ReadFailed),
                     QStringLiteral("the reply is too long"));
            return QString();
        }
    }
    // Only one LF is chopped; the trimming below takes the other blanks.
    if (message.endsWith('\n')) {
        message.chop(1);
    }
    // Trimmed after decoding: a byte-order mark the decoding drops must not
    // leave the blanks behind it in the reply.
    QString text = decodeReply(message);
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isSpace(text.at(begin))) {
        ++begin;
    }
    while (end > begin && isSpace(text.at(end - 1))) {
        --end;
    }
    text = text.mid(begin, end - begin);
    // An empty or all-blank reply is recorded as a failed read, but the empty string is still
    // returned.
    if (text.isEmpty()) {
        setError(LinkErrorKind::BadReply, ReadFailed, messageFor(ReadFailed), QStringLiteral("empty reply"));
    }
    return text;
}

int CVisaUsb::ReadLine(QString& reply)
{
    // The single-slot form always reads slot 0; an empty reply becomes 0.
    const QString text = ReadLine(0);
    if (text.isEmpty()) {
        return 0;
    }
    reply = text;
    return 1;
}

int CVisaUsb::ReadBytes(char* buffer, int length, int slot, int& received)
{
    received = 0;
    if (!m_library || !validSlot(slot) || length < 0) {
        return 0;
    }
    const auto i = static_cast<std::size_t>(slot);
    // Read piece by piece: a socket or serial read ends at every LF byte of
    // the block, and a read may bring less than asked for.
    visa::Status failure = visa::kSuccess;
    const BlockRead::Outcome outcome = BlockRead::read(
        [this, i, &failure](char* data, int count, int& got, bool& end) {
            std::uint32_t n = 0;
            const visa::Status s = m_library->read(m_handles[i], data, static_cast<std::uint32_t>(count), &n);
            if (visa::failed(s)) {
                failure = s;
                return false;
            }
            got = static_cast<int>(n);
            // Plain success marks the end of the message; a max-count success lets BlockRead ask
            // for more.
            end = s == visa::kSuccess;
            return true;
        },
        buffer, length);
    received = outcome.received;
    if (outcome.complete()) {
        return 1;
    }
    // Any incomplete block leaves bytes that must not answer the next query, so the slot drains
    // before its next write.
    m_discardBeforeSend[i] = true;
    if (outcome.result == BlockRead::Result::LinkFailed) {
        Clock::instance().sleepMs(kFailureWaitMs);
        fail(ReadFailed, failure);
        return 0;
    }
    return failBlock(outcome, ReadFailed);
}

int CVisaUsb::FindFirst(visa::Session& list, QString& first, int& count)
{
    // Needs an open resource manager. The list session found is handed to the caller for FindNext.
    if (!m_library || m_rm == 0) {
        return 0;
    }
    visa::Session l = 0;
    std::uint32_t n = 0;
    QByteArray name;
    if (visa::failed(m_library->findResources(m_rm, "?*::INSTR", &l, &n, &name))) {
        return 0;
    }
    list = l;
    count = static_cast<int>(n);
    first = QString::fromLatin1(name);
    return 1;
}

int CVisaUsb::FindNext(visa::Session list, QString& name, int& found)
{
    if (!m_library) {
        found = 0;
        name.clear();
        return 0;
    }
    QByteArray next;
    // On failure the name is cleared and found is 0, so a caller's loop can stop on either.
    if (visa::failed(m_library->findNext(list, &next))) {
        found = 0;
        name.clear();
        return 0;
    }
    found = 1;
    name = QString::fromLatin1(next);
    return 1;
}

int CVisaUsb::Open()
{
    // Uses slot 0 and closes the resource manager again when the instrument does not open.
    if (!OpenResourceManager()) {
        return 0;
    }
    if (!OpenInstrument(0)) {
        CloseResourceManager();
        return 0;
    }
    return 1;
}

int CVisaUsb::Close()
{
    CloseInstrument(0);
    return CloseResourceManager();
}

} // namespace ivra
