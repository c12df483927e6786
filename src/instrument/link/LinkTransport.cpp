/*
 * Keeps a transport's last failure and shows it on request, checks block reads through BlockRead,
 * and turns command and reply text to and from bytes. The m_blockFailure flag decides what show
 * prints: while it is set, the stored block message replaces the caller's text.
 */
#include "instrument/link/LinkTransport.h"

#include "platform/Notifier.h"
#include "platform/TextFile.h"

namespace ivra {

LinkTransport::~LinkTransport() = default;

void LinkTransport::ReportError() const
{
    show(m_error.message);
}

void LinkTransport::show(const QString& message) const
{
    // An empty message shows nothing, except after a failed block read, whose stored message is
    // shown instead.
    if (message.isEmpty() && !m_blockFailure) {
        return;
    }
    QString text = m_blockFailure ? m_error.message : message;
    if (!m_error.detail.isEmpty()) {
        text += QLatin1Char('\n') + m_error.detail;
    }
    Notifier::instance().show(text, MessageIcon::Warning, MessageButtons::Ok, MessageAnswer::Ok);
}

void LinkTransport::setError(LinkErrorKind kind, int code, const QString& message, const QString& detail)
{
    m_blockFailure = false;
    m_error.kind = kind;
    m_error.code = code;
    m_error.message = message;
    m_error.detail = detail;
}

int LinkTransport::failBlock(const BlockRead::Outcome& outcome, int code)
{
    // setError clears m_blockFailure, so the flag must be set after this call.
    setError(LinkErrorKind::BadReply, code, outcome.detail());
    m_blockFailure = true;
    return 0;
}

int LinkTransport::finishBlock(const char* buffer, int size, bool sizeKnown, int& received, int code)
{
    const BlockRead::Outcome outcome = BlockRead::check(buffer, size, sizeKnown);
    received = outcome.received;
    return outcome.complete() ? 1 : failBlock(outcome, code);
}

bool LinkTransport::encodeCommand(const QString& command, QByteArray& bytes)
{
    for (const QChar c : command) {
        // Any C0 control character other than tab, and DEL, is refused before encoding: for
        // example, "MEAS?\nRST" fails here.
        if ((c.unicode() < 0x20 && c != QLatin1Char('\t')) || c.unicode() == 0x7f) {
            return false;
        }
    }
    const auto encoded = text::encodeCp932(command);
    if (!encoded) {
        return false;
    }
    bytes = *encoded;
    return true;
}

QString LinkTransport::decodeReply(const QByteArray& bytes)
{
    return text::decode(bytes);
}

QString LinkTransport::decodeLine(QByteArray bytes)
{
    // Only a final LF, or CR LF, is removed, so a lone final CR stays: "1.5\r" decodes as "1.5\r".
    if (bytes.endsWith('\n')) {
        bytes.chop(1);
        if (bytes.endsWith('\r')) {
            bytes.chop(1);
        }
    }
    return decodeReply(bytes);
}

} // namespace ivra
