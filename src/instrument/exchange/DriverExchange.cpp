/*
 * Implements the exchange frame the series dialects share. Every send goes through transact, which
 * is silent and takes the driver lock only when asked, or through exchange, which on failure
 * reports and closes the link. The command, typed-query and step-writing layers are built on these
 * two. sendCommand opens and identity-checks the link unless the caller keeps it open, sends the
 * line, reads a reply only for queries, runs the dialect's error query through queryError, then
 * closes. The m_busy flag, set by enter and cleared by leave, is the shared state that SendCommand
 * and every guarded call check, so a message pumped mid-transfer cannot start a second exchange.
 */
#include "instrument/exchange/DriverExchange.h"

#include "instrument/exchange/ExchangeTexts.h"
#include "platform/Clock.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"

#include <QMutex>
#include <QMutexLocker>

#include <cmath>

namespace ivra {

DriverExchange::DriverExchange(DriverLink& link, QMutex* lock, bool errorClosesKeptLink)
    : m_link(link), m_lock(lock), m_errorClosesKeptLink(errorClosesKeptLink)
{
}

DriverExchange::~DriverExchange() = default;

int DriverExchange::SendCommand(const QString& command, QString& reply, int keepOpen, int skipErrorCheck)
{
    // SendCommand only checks the guard and never sets it; a job already inside the guard calls
    // sendCommand directly, which checks nothing.
    if (m_busy) {
        Notifier::instance().warning(exchangetext::linkBusy());
        return CommandRole::LinkFailure;
    }
    return sendCommand(command, reply, keepOpen, skipErrorCheck);
}

int DriverExchange::sendCommand(const QString& command, QString& reply, int keepOpen, int skipErrorCheck)
{
    // With keepOpen the caller owns a link it has already opened, so neither the open nor the
    // identity check happens here.
    if (!keepOpen && !openChecked()) {
        return CommandRole::LinkFailure;
    }
    if (isQuery(command)) {
        if (!exchange(command, &reply, true)) {
            return CommandRole::LinkFailure;
        }
    } else {
        if (!exchange(command, nullptr, true)) {
            return CommandRole::LinkFailure;
        }
        // A command that is not a query reads nothing, so reply gets "OK" and callers always
        // receive some text.
        reply = QStringLiteral("OK");
    }
    // Either the caller or the dialect can skip the error query; the link is then still closed
    // below unless keepOpen.
    if (!skipErrorCheck && !skipsErrorCheck(command)) {
        const int checked = queryError(reply, keepOpen != 0);
        // Returning here skips the close below: on a link failure exchange or badReply has already
        // closed the link, and on an instrument error queryError has decided whether to close it.
        if (checked != CommandRole::Success) {
            return checked;
        }
    }
    if (!keepOpen) {
        close();
    }
    return CommandRole::Success;
}

int DriverExchange::command(const QString& line, QString& reply, int keepOpen, int skipErrorCheck)
{
    const int result = sendCommand(line, reply, keepOpen, skipErrorCheck);
    // Only instrument errors are shown here, because a link failure has already been reported by
    // exchange.
    if (result == CommandRole::InstrumentError) {
        Notifier::instance().warning(reply);
    }
    return result;
}

int DriverExchange::queryError(QString& reply, bool keepOpen)
{
    QString error;
    if (!exchange(errorQuery(), &error, true)) {
        return CommandRole::LinkFailure;
    }
    if (isNoError(error)) {
        return CommandRole::Success;
    }
    if (!isErrorReply(error)) {
        badReply(errorQuery(), error);
        return CommandRole::LinkFailure;
    }
    reply = exchangetext::errorOccurred() + error;
    // A link the caller keeps open survives an instrument error only when the series was built
    // with errorClosesKeptLink false.
    if (!keepOpen || m_errorClosesKeptLink) {
        close();
    }
    return CommandRole::InstrumentError;
}

int DriverExchange::CheckError(bool locked, const QString& message)
{
    QString reply;
    // Unlike exchange, a failed exchange is reported here but the link is left open.
    if (!transact(errorQuery(), &reply, locked)) {
        m_link.ReportError();
        return 0;
    }
    if (isNoError(reply)) {
        return 1;
    }
    // A garbled reply returns 0 through badReply, which closes the link, whereas an instrument
    // error also returns 0 but leaves the link open.
    if (!isErrorReply(reply)) {
        // Not an error the instrument reports: the link is not to be trusted.
        badReply(errorQuery(), reply);
        return 0;
    }
    Notifier::instance().warning((message.isEmpty() ? exchangetext::errorOccurred() : message) + reply);
    return 0;
}

bool DriverExchange::enter()
{
    // A message pumped during a transfer must not start another exchange.
    if (m_busy) {
        Notifier::instance().warning(exchangetext::linkBusy());
        return false;
    }
    m_busy = true;
    return true;
}

bool DriverExchange::openChecked()
{
    // Any identity result other than 1, whether 0 or a series' 9, counts as a failure and closes
    // the link.
    if (m_link.Open() && CheckIdentity() == 1) {
        return true;
    }
    m_link.Close();
    return false;
}

bool DriverExchange::open()
{
    if (m_link.Open()) {
        return true;
    }
    m_link.Close();
    return false;
}

bool DriverExchange::transact(const QString& command, QString* reply, bool locked)
{
    // A QMutexLocker given null locks nothing, so this runs without the lock both when locked is
    // false and when m_lock is null.
    QMutexLocker guard(locked ? m_lock : nullptr);
    bool ok = m_link.SendLine(command);
    if (ok && reply) {
        reply->clear();
        ok = m_link.ReadLine(*reply);
    }
    return ok;
}

bool DriverExchange::exchange(const QString& command, QString* reply, bool locked)
{
    const bool ok = transact(command, reply, locked);
    if (!ok) {
        m_link.ReportError();
        m_link.Close();
    }
    return ok;
}

bool DriverExchange::sendAll(const QStringList& commands)
{
    for (const QString& line : commands) {
        if (!send(line)) {
            return false;
        }
    }
    return true;
}

bool DriverExchange::writeSteps(const QList<QStringList>& steps, int position, TransferProgress* progress, int pauseMs)
{
    const auto pause = [pauseMs] {
        if (pauseMs > 0) {
            Clock::instance().sleepMs(pauseMs);
        }
    };
    for (int i = 0; i < steps.size(); ++i) {
        // The position advances before the empty-step check, so a skipped step still moves the
        // progress; for example, position 10 on the third step shows 13.
        if (progress) {
            progress->setPosition(position + i + 1);
            progress->pump();
        }
        if (steps[i].isEmpty()) {
            continue;
        }
        pause();
        if (!sendAll(steps[i])) {
            return false;
        }
        pause();
        // CheckError leaves the link open on an instrument error or a failed exchange, so this
        // close makes every failing step end with the link closed.
        if (!CheckError()) {
            close();
            return false;
        }
    }
    return true;
}

bool DriverExchange::writeSteps(const QStringList& stepLines, int position, TransferProgress* progress)
{
    QList<QStringList> steps;
    steps.reserve(stepLines.size());
    for (const QString& line : stepLines) {
        // Each line becomes a step of its own, written with no pause.
        steps << QStringList{line};
    }
    return writeSteps(steps, position, progress);
}

bool DriverExchange::queryNumber(const QString& command, double& value)
{
    QString reply;
    if (!exchange(command, &reply, false)) {
        return false;
    }
    if (!readNumber(reply, value)) {
        badReply(command, reply);
        return false;
    }
    return true;
}

bool DriverExchange::queryChoice(const QString& command, const QString& first, const QString& second,
                                 const QString& refusal, int& choice)
{
    QString reply;
    if (!exchange(command, &reply, false)) {
        return false;
    }
    // The test is containment, not equality, and first is tried before second, so a reply holding
    // both words gives 0.
    if (reply.contains(first)) {
        choice = 0;
    } else if (reply.contains(second)) {
        choice = 1;
    } else {
        refuse(refusal);
        return false;
    }
    return true;
}

bool DriverExchange::queryTokens(const QString& command, QStringList& tokens, int fields, unsigned numeric)
{
    QString reply;
    if (!exchange(command, &reply, false)) {
        return false;
    }
    tokens = num::tokens(reply, u",");
    // Fewer tokens than fields fails. Only the first 8 tokens can be checked as numbers, so bits
    // above 7 in numeric are ignored.
    bool ok = tokens.size() >= fields;
    for (int i = 0; ok && i < tokens.size() && i < 8; ++i) {
        double value = 0.0;
        if ((numeric & (1u << i)) && !readFinite(tokens[i], value)) {
            ok = false;
        }
    }
    if (!ok) {
        badReply(command, reply);
    }
    return ok;
}

bool DriverExchange::pollNumber(const QString& command, double& value, bool locked)
{
    QString reply;
    // Both a failed transact and a reply that is not a number return false with nothing reported
    // and the link untouched.
    return transact(command, &reply, locked) && readNumber(reply, value);
}

bool DriverExchange::readReadings(std::initializer_list<Reading> readings, bool locked, bool report, int decimals)
{
    QStringList values;
    for (const Reading& r : readings) {
        if (!r.wanted) {
            // The empty placeholder keeps values aligned by index with readings for the second
            // pass.
            values << QString();
            continue;
        }
        const QString query = QString::fromLatin1(r.query);
        QString reply;
        if (!(report ? exchange(query, &reply, locked) : transact(query, &reply, locked))) {
            return false;
        }
        double value = 0;
        if (!readNumber(reply, value)) {
            if (report) {
                badReply(query, reply);
            }
            return false;
        }
        values << (decimals < 0 ? reply.trimmed() : num::fixed(value, decimals));
    }
    int i = 0;
    // The texts are written only after every wanted reading succeeded, so any failure leaves all
    // of them unchanged.
    for (const Reading& r : readings) {
        if (r.wanted) {
            *r.text = values[i];
        }
        ++i;
    }
    return true;
}

bool DriverExchange::readKeyword(const QString& reply, std::initializer_list<Keyword> keywords, int& value)
{
    const QString word = reply.trimmed();
    for (const Keyword& k : keywords) {
        // The match is exact after trimming, with case ignored, and the first matching keyword
        // wins.
        if (word.compare(QLatin1String(k.word), Qt::CaseInsensitive) == 0) {
            value = k.value;
            return true;
        }
    }
    return false;
}

void DriverExchange::badReply(const QString& command, const QString& reply)
{
    const QString message =
        holdsNotFinite(reply) ? exchangetext::notFiniteReply(command) : exchangetext::badReply(command);
    // The reply is cut to 200 characters so a long garbled block does not flood the message.
    refuse(message + QStringLiteral("\n") + reply.left(200));
}

void DriverExchange::refuse(const QString& message)
{
    Notifier::instance().warning(message);
    m_link.Close();
}

int DriverExchange::QueryBinary(const QString& query, QByteArray& buffer, int length, int keepOpen)
{
    return guarded([&] { return queryBinary(query, buffer, length, keepOpen); });
}

int DriverExchange::WriteBinary(const QByteArray& data, int keepOpen, bool paced)
{
    return guarded([&] { return writeBinary(data, keepOpen, paced); });
}

int DriverExchange::queryBinary(const QString& query, QByteArray& buffer, int length, int keepOpen)
{
    if (!keepOpen && !open()) {
        return 0;
    }
    bool ok = false;
    {
        // Unlike transact, the raw block always takes m_lock when it is non-null.
        QMutexLocker guard(m_lock);
        ok = m_link.SendLine(query) && m_link.ReadBytes(buffer, length);
    }
    if (!ok) {
        m_link.ReportError();
        m_link.Close();
        return 0;
    }
    if (!keepOpen) {
        m_link.Close();
    }
    return 1;
}

int DriverExchange::writeBinary(const QByteArray& data, int keepOpen, bool paced)
{
    if (!keepOpen && !open()) {
        return 0;
    }
    bool ok = false;
    {
        QMutexLocker guard(m_lock);
        ok = paced ? m_link.WriteBytesPaced(data) : m_link.WriteBytes(data);
    }
    if (!ok) {
        m_link.ReportError();
        m_link.Close();
        return 0;
    }
    // The 100 ms wait follows only a successful write and comes before the close.
    Clock::instance().sleepMs(100);
    if (!keepOpen) {
        m_link.Close();
    }
    return 1;
}

bool DriverExchange::readFinite(QStringView text, double& value)
{
    double v = 0.0;
    // This rejects text that num::isNumber accepts but which is nan or inf.
    if (!num::isNumber(text, v) || !std::isfinite(v)) {
        return false;
    }
    value = v;
    return true;
}

bool DriverExchange::readNumber(const QString& text, double& value)
{
    double v = 0.0;
    // The bound keeps values well inside the int range; for example, 3e9 is refused.
    if (!readFinite(text, v) || v < -1e9 || v > 1e9) {
        return false;
    }
    value = v;
    return true;
}

bool DriverExchange::holdsNotFinite(const QString& reply)
{
    for (const QString& field : num::tokens(reply, u",")) {
        double v = 0.0;
        if (num::isNumber(field, v) && !std::isfinite(v)) {
            return true;
        }
    }
    return false;
}

QString DriverExchange::GetReplyField(int& position, int fieldIndex, int lastField, const QString& reply)
{
    // Clamping keeps a stale or negative position inside the reply.
    const int start = qBound(0, position, int(reply.size()));
    QString field;
    if (fieldIndex == lastField) {
        field = reply.mid(start);
    } else {
        const int comma = int(reply.indexOf(u',', start));
        // When a field that is not the last has no comma after start, it comes back empty and
        // position stays where it was.
        field = comma < 0 ? QString() : reply.mid(start, comma - start);
    }
    if (!field.isEmpty()) {
        // position stops on the comma itself, not past it: reply "1.5,2" read from 0 gives "1.5"
        // and position 3, so the caller must step over the comma.
        position = start + int(field.size());
    }
    return field;
}

QStringList DriverExchange::replyFields(const QString& reply, int count)
{
    QStringList fields;
    qsizetype start = 0;
    // At most count - 1 fields are cut at commas and the last takes the rest: "a,b,c" with count 2
    // gives "a" and "b,c". A count of 0 or less gives an empty list.
    while (count > 0 && fields.size() < count - 1) {
        const qsizetype comma = reply.indexOf(u',', start);
        if (comma < 0) {
            break;
        }
        fields << reply.mid(start, comma - start);
        start = comma + 1;
    }
    if (count > 0) {
        fields << reply.mid(start);
    }
    return fields;
}

} // namespace ivra
