/*
 * Runs the legacy command set's side of the exchange for one series row. The constructor hands the
 * frame the row's lock. CheckIdentity sends the identity query, judges the reply by the row's
 * rule, keeps the reply and its firmware version, then sends the clear lines and runs the row's
 * own step. The static rules (identity match, firmware parsing and gate, error-reply forms) serve
 * both the frame's overrides and drivers reading their own replies. The field helpers split comma
 * replies: queryFields reports a short reply, pollFields stays silent.
 */
#include "instrument/exchange/LegacyExchange.h"

#include "instrument/exchange/ExchangeTexts.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"

#include <algorithm>

namespace ivra {

LegacyExchange::LegacyExchange(DriverLink& link, LegacyDialect dialect)
    : DriverExchange(link, dialect.lock ? &driverLock(*dialect.lock) : nullptr, false), m_dialect(std::move(dialect))
{
}

int LegacyExchange::CheckIdentity()
{
    DriverLink& l = link();
    QString reply;
    if (!l.SendLine(m_dialect.identityQuery) || !l.ReadLine(reply)) {
        l.ReportError();
        return 0;
    }
    // The query is sent on every check; a mismatch keeps the previous identity and firmware
    // untouched.
    if (!MatchesIdentity(m_dialect, reply)) {
        Notifier::instance().warning(exchangetext::wrongInstrument(m_dialect.seriesText));
        return m_dialect.wrongInstrument;
    }
    m_identity = reply;
    double version = 0;
    // A reply with fewer than three words leaves the last version in place, which is 1.0 if none
    // was read yet.
    if (m_dialect.firmwareInIdentity && ReadFirmware(reply, version)) {
        m_firmware = version;
    }
    for (const QString& line : m_dialect.clearLines) {
        if (!l.SendLine(line)) {
            l.ReportError();
            return 0;
        }
    }
    if (m_dialect.afterIdentity && !m_dialect.afterIdentity(*this)) {
        return 0;
    }
    return 1;
}

bool LegacyExchange::skipsErrorCheck(const QString& command) const
{
    return m_dialect.uncheckedCommands.contains(command.trimmed());
}

QStringList LegacyExchange::Fields(const QString& reply)
{
    return reply.split(u',');
}

bool LegacyExchange::queryFields(const QString& command, QStringList& fields, int minimum)
{
    QString reply;
    if (!exchange(command, &reply, false)) {
        return false;
    }
    fields = Fields(reply);
    if (fields.size() < minimum) {
        badReply(command, reply);
        return false;
    }
    return true;
}

bool LegacyExchange::pollFields(const QString& command, QStringList& fields, int minimum, bool locked)
{
    QString reply;
    if (!transact(command, &reply, locked)) {
        return false;
    }
    fields = Fields(reply);
    return fields.size() >= minimum;
}

bool LegacyExchange::MatchesIdentity(const LegacyDialect& d, const QString& reply)
{
    if (d.seriesWord.isEmpty()) {
        return false;
    }
    switch (d.identityRule) {
    case LegacyDialect::IdentityRule::FirstWord: {
        const QStringList words = num::tokens(reply, u" ");
        return !words.isEmpty() && words.first() == d.seriesWord;
    }
    case LegacyDialect::IdentityRule::At:
        // A reply shorter than seriesPosition plus the word yields a shorter view and so fails:
        // with "NAR" at 0, the reply "NA" does not match.
        return d.seriesPosition >= 0 && QStringView(reply).mid(d.seriesPosition, d.seriesWord.size()) == d.seriesWord;
    case LegacyDialect::IdentityRule::FieldPrefix: {
        const QStringList fields = Fields(reply);
        return d.seriesPosition >= 0 && d.seriesPosition < fields.size() &&
               fields[d.seriesPosition].startsWith(d.seriesWord);
    }
    }
    return false;
}

bool LegacyExchange::ReadFirmware(const QString& reply, double& version)
{
    const QStringList words = num::tokens(reply, u" ");
    if (words.size() < 3) {
        return false;
    }
    version = num::toDouble(QStringView(words[2]).mid(3));
    return true;
}

bool LegacyExchange::FirmwareGate(double version, double first)
{
    // With first 1.26: 1.30 passes, 1.20 fails, 2.0 fails, and 2.01 and 3.5 pass.
    return (version >= first && version < 2.0) || version >= 2.01;
}

bool LegacyExchange::IsErrorReply(const QString& reply)
{
    const QString code = reply.trimmed();
    if (code.isEmpty()) {
        return false;
    }
    const int start = (code[0] == u'-' || code[0] == u'+') ? 1 : 0;
    return code.size() > start && std::all_of(code.begin() + start, code.end(), [](QChar c) { return c.isDigit(); });
}

bool LegacyExchange::IsNoError(LegacyDialect::ErrorForm form, const QString& reply)
{
    if (form == LegacyDialect::ErrorForm::Zeros) {
        // Compared as given, without trimming, so "0 " or "0000" is not taken as no error in this
        // form.
        return reply == u"000" || reply == u"00" || reply == u"0";
    }
    return IsErrorReply(reply) && num::toLongLong(reply) == 0;
}

} // namespace ivra
