#pragma once
// The exchange helper of every series that speaks the legacy command set,
// configured by the series' LegacyDialect row: the identity query "IDN?" and
// its rule, the firmware version some identities carry, clear lines and a
// series' own step after the identity, the error query "ERR?" (no error:
// "000", "00", "0", or by number; an error: a code of digits), and queries
// recognised by a '?' anywhere in the line.
//
// Results follow the frame's convention (DriverExchange): 1 success, 0 link
// failure (shown, link closed), -1 instrument error with text 245 and the
// code in the reply; an instrument error of SendCommand leaves a link the
// caller keeps open.

#include "instrument/exchange/DriverExchange.h"
#include "instrument/exchange/LegacyDialect.h"

namespace ivra {

class LegacyExchange final : public DriverExchange {
public:
    LegacyExchange(DriverLink& link, LegacyDialect dialect);

    const LegacyDialect& dialect() const { return m_dialect; }

    bool isQuery(const QString& command) const override { return command.contains(u'?'); }
    // With the link open, every time: "IDN?", the rule, the firmware version
    // when the reply carries one, then the clear lines and the series' own
    // step. 1 accepted; 0 link failure (reported, link left open); another
    // instrument shows the series message and gives the row's
    // wrongInstrument.
    int CheckIdentity() override;
    QString errorQuery() const override { return m_dialect.errorQuery; }
    bool isNoError(const QString& reply) const override { return IsNoError(m_dialect.errorForm, reply); }
    bool isErrorReply(const QString& reply) const override { return IsErrorReply(reply); }
    bool skipsErrorCheck(const QString& command) const override;

    // The last accepted identity reply.
    const QString& identity() const { return m_identity; }
    // The firmware version of the last identity that carried one; 1.0 until
    // then.
    double firmware() const { return m_firmware; }

    // ---- Replies of the legacy set: fields separated by commas, empty
    // fields kept ("2,3,,15,7" has five).
    static QStringList Fields(const QString& reply);
    // The reply to command split into fields; at least minimum of them, else
    // the reply is shown as wrong and the link closed. A failed exchange is
    // reported.
    bool queryFields(const QString& command, QStringList& fields, int minimum);
    // Silent: false (nothing shown, link untouched) for a failed exchange or
    // fewer than minimum fields.
    bool pollFields(const QString& command, QStringList& fields, int minimum, bool locked);

    // ---- The rules, for the rows and the drivers' own replies.
    static bool MatchesIdentity(const LegacyDialect& dialect, const QString& reply);
    // The number at the start of the third blank-separated word from its
    // fourth character; false when there is no third word.
    static bool ReadFirmware(const QString& reply, double& version);
    // The firmware that answers the read-back queries: from `first` below
    // 2.0, or 2.01 and later (the versions compared as the decimal numbers the
    // identity gave).
    static bool FirmwareGate(double version, double first);
    static bool IsNoError(LegacyDialect::ErrorForm form, const QString& reply);
    // A code of digits (a sign allowed), blanks around it allowed.
    static bool IsErrorReply(const QString& reply);

private:
    LegacyDialect m_dialect;
    QString m_identity;
    double m_firmware = 1.0;
};

} // namespace ivra
