#include "instrument/mox/CMox.h"

#include "instrument/mox/MoxTexts.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"

#include <mutex>

namespace ivra {
namespace {

// One lock for every exchange of the Mox driver in the process.
std::mutex& moxLock()
{
    static std::mutex lock;
    return lock;
}

}  // namespace

CMox::CMox(MoxLink& link) : m_link(link) {}

bool CMox::IsQuery(const QString& command)
{
    bool quoted = false;
    for (const QChar c : command) {
        if (c == u'"') {
            quoted = !quoted;
        } else if (c == u'?' && !quoted) {
            return true;
        }
    }
    return false;
}

bool CMox::exchange(const QString& command, QString* reply, bool locked)
{
    std::unique_lock<std::mutex> guard(moxLock(), std::defer_lock);
    if (locked) {
        guard.lock();
    }
    bool ok = m_link.SendLine(command);
    if (ok && reply) {
        reply->clear();
        ok = m_link.ReadLine(*reply);
    }
    if (guard.owns_lock()) {
        guard.unlock();
    }
    if (!ok) {
        m_link.ReportError();
        m_link.Close();
    }
    return ok;
}

bool CMox::openChecked()
{
    if (m_link.Open() && CheckIdentity() == 1) {
        return true;
    }
    m_link.Close();
    return false;
}

int CMox::SendCommand(const QString& command, QString& reply, int keepOpen, int skipErrorCheck)
{
    if (!keepOpen && !openChecked()) {
        return LinkFailure;
    }
    if (IsQuery(command)) {
        if (!exchange(command, &reply, true)) {
            return LinkFailure;
        }
    } else {
        if (!exchange(command, nullptr, true)) {
            return LinkFailure;
        }
        reply = QStringLiteral("OK");
    }
    if (!skipErrorCheck) {
        QString error;
        if (!exchange(QStringLiteral("SYST:ERR?"), &error, true)) {
            return LinkFailure;
        }
        if (!error.startsWith(u'0')) {
            reply = moxtext::errorOccurred() + error;
            m_link.Close();
            return InstrumentError;
        }
    }
    if (!keepOpen) {
        m_link.Close();
    }
    return Success;
}

int CMox::CheckIdentity()
{
    if (m_identityPending) {
        QString reply;
        if (!m_link.SendLine(QStringLiteral("*IDN?")) || !m_link.ReadLine(reply)) {
            m_link.ReportError();
            return 0;
        }
        int firmware = 0;
        // A reply that names the series but is not a Mox identity is not a
        // link failure: it gets the same message as another instrument.
        if (!reply.contains(QStringLiteral("MOX")) || !ParseIdentity(reply, firmware)) {
            Notifier::instance().warning(moxtext::notMoxSeries());
            return 0;
        }
        m_firmwareFlag = firmware;
        m_identityPending = 0;
    }
    if (!m_link.SendLine(QStringLiteral("*CLS"))) {
        m_link.ReportError();
        return 0;
    }
    return 1;
}

int CMox::ParseIdentity(const QString& reply, int& firmwareFlag)
{
    firmwareFlag = 0;
    const QStringList fields = num::tokens(reply, u",");
    if (fields.size() < 4 || fields[0] != QStringLiteral("TORVANE")) {
        return 0;
    }
    firmwareFlag = num::toDouble(fields[3]) >= 2.2 ? 1 : 0;
    return 1;
}

int CMox::CheckError()
{
    QString reply;
    if (!m_link.SendLine(QStringLiteral("SYST:ERR?")) || !m_link.ReadLine(reply)) {
        m_link.ReportError();
        return 0;
    }
    if (reply.startsWith(u'0')) {
        return 1;
    }
    Notifier::instance().warning(moxtext::errorOccurred() + reply);
    return 0;
}

QString CMox::GetReplyField(int& position, int fieldIndex, int lastField, const QString& reply)
{
    const int start = qBound(0, position, int(reply.size()));
    QString field;
    if (fieldIndex == lastField) {
        field = reply.mid(start);
    } else {
        const int comma = reply.indexOf(u',', start);
        field = comma < 0 ? QString() : reply.mid(start, comma - start);
    }
    if (!field.isEmpty()) {
        position = start + int(field.size());
    }
    return field;
}

int CMox::IsNewFirmware(int& firmwareFlag)
{
    if (m_identityPending && !openChecked()) {
        return 0;
    }
    firmwareFlag = m_firmwareFlag;
    return 1;
}

}  // namespace ivra
