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
    if (message.isEmpty()) {
        return;
    }
    QString text = message;
    if (!m_error.detail.isEmpty()) {
        text += QLatin1Char('\n') + m_error.detail;
    }
    Notifier::instance().show(text, MessageIcon::Warning, MessageButtons::Ok, MessageAnswer::Ok);
}

void LinkTransport::setError(LinkErrorKind kind, int code, const QString& message, const QString& detail)
{
    m_error.kind = kind;
    m_error.code = code;
    m_error.message = message;
    m_error.detail = detail;
}

bool LinkTransport::encodeCommand(const QString& command, QByteArray& bytes)
{
    for (const QChar c : command) {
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

} // namespace ivra
