/*
 * Runs the SCPI side of the exchange for one series row. The identity check tracks the link's
 * settings generation: a changed generation or ResetIdentity marks the identity pending. A row
 * that asks once sends the query only while pending, but the clear lines and the row's own step
 * follow every accepted check. The static rules decide what counts as a query, what an error reply
 * looks like and whether an identity reply names the series.
 */
#include "instrument/exchange/ScpiExchange.h"

#include "instrument/exchange/ExchangeTexts.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"

#include <algorithm>

namespace ivra {

ScpiExchange::ScpiExchange(DriverLink& link, ScpiDialect dialect)
    : DriverExchange(link, dialect.lock ? &driverLock(*dialect.lock) : nullptr, dialect.errorClosesKeptLink),
      m_dialect(std::move(dialect)), m_linkGeneration(link.settingsGeneration())
{
}

bool ScpiExchange::identityPending() const
{
    return m_identityPending || link().settingsGeneration() != m_linkGeneration;
}

int ScpiExchange::CheckIdentity()
{
    DriverLink& l = link();
    // The generation is synced before deciding, so a settings change forces the query even for a
    // row that asks once.
    if (l.settingsGeneration() != m_linkGeneration) {
        m_linkGeneration = l.settingsGeneration();
        m_identityPending = true;
    }
    if (m_identityPending || !m_dialect.identityOnce) {
        QString reply;
        if (!l.SendLine(m_dialect.identityQuery) || !l.ReadLine(reply)) {
            l.ReportError();
            return 0;
        }
        // A reply that names the series but fails the rule is not a link
        // failure: it gets the same message as another instrument.
        if (!MatchesIdentity(m_dialect, reply)) {
            Notifier::instance().warning(exchangetext::wrongInstrument(m_dialect.seriesText));
            return m_dialect.wrongInstrument;
        }
        m_identity = reply;
        m_identityPending = false;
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

bool ScpiExchange::IsQuery(const QString& command)
{
    bool quoted = false;
    for (qsizetype i = 0; i < command.size(); ++i) {
        const QChar c = command[i];
        // Only inside quotes does a backslash escape. In DISP:TEXT "a\"?" the '?' stays quoted, so
        // it is not a query, while SYST:ERR? is.
        if (quoted && c == u'\\' && i + 1 < command.size() && command[i + 1] == u'"') {
            ++i; // an escaped quote is a character of the quoted text
        } else if (c == u'"') {
            quoted = !quoted;
        } else if (c == u'?' && !quoted) {
            return true;
        }
    }
    return false;
}

bool ScpiExchange::IsErrorReply(const QString& reply)
{
    const int comma = int(reply.indexOf(u','));
    // Only the part before the first comma counts: -113,"Undefined header" gives -113 and is an
    // error reply.
    const QString code = (comma < 0 ? reply : reply.left(comma)).trimmed();
    if (code.isEmpty()) {
        return false;
    }
    const int start = (code[0] == u'-' || code[0] == u'+') ? 1 : 0;
    return code.size() > start && std::all_of(code.begin() + start, code.end(), [](QChar c) { return c.isDigit(); });
}

bool ScpiExchange::MatchesIdentity(const ScpiDialect& d, const QString& reply)
{
    switch (d.identityRule) {
    case ScpiDialect::IdentityRule::SeriesAnywhere:
        return !d.seriesWord.isEmpty() && reply.contains(d.seriesWord);
    case ScpiDialect::IdentityRule::SeriesAt:
        return !d.seriesWord.isEmpty() && d.seriesPosition >= 0 &&
               QStringView(reply).mid(d.seriesPosition, d.seriesWord.size()) == d.seriesWord;
    case ScpiDialect::IdentityRule::MakerPrefix:
        return std::any_of(d.makers.begin(), d.makers.end(), [&reply](const QString& maker) {
            // Empty makers are skipped, and a reply shorter than a maker cannot match it.
            return !maker.isEmpty() && reply.size() >= maker.size() &&
                   QStringView(reply).left(maker.size()).compare(maker, Qt::CaseInsensitive) == 0;
        });
    case ScpiDialect::IdentityRule::MakerFields: {
        if (d.makers.isEmpty() || d.seriesWord.isEmpty() || !reply.contains(d.seriesWord)) {
            return false;
        }
        // Example: "TORVANE,MOX-10,123,1.02", with makers[0] "TORVANE" and seriesWord "MOX",
        // passes. A reply starting "torvane" fails here, since this comparison counts case.
        const QStringList fields = num::tokens(reply, u",");
        return fields.size() >= 4 && fields[0] == d.makers.first();
    }
    }
    return false;
}

} // namespace ivra
