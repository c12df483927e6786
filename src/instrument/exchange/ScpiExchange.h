#pragma once
// The exchange helper of every series that speaks SCPI, configured by the
// series' ScpiDialect row: identity query and rule, clear lines, the error
// queue "SYST:ERR?" (no error: the reply begins with '0'; an error: a signed
// code, then a comma or the end), queries recognised by a '?' outside quoted
// text, and IEEE 488.2 blocks through the frame's raw-block operations.

#include "instrument/exchange/DriverExchange.h"
#include "instrument/exchange/ScpiDialect.h"

#include <cstdint>

namespace ivra {

class ScpiExchange final : public DriverExchange {
public:
    ScpiExchange(DriverLink& link, ScpiDialect dialect);

    const ScpiDialect& dialect() const { return m_dialect; }

    bool isQuery(const QString& command) const override { return IsQuery(command); }
    // With the link open: the identity query (for a dialect that asks once,
    // only while pending or after the link's settings changed), then the
    // clear lines and the series' own step. 1 accepted; 0 link failure
    // (reported); another instrument shows the series message and gives the
    // row's wrongInstrument. The link stays open.
    int CheckIdentity() override;
    void ResetIdentity() override { m_identityPending = true; }
    QString errorQuery() const override { return m_dialect.errorQuery; }
    bool isNoError(const QString& reply) const override { return reply.startsWith(u'0'); }
    bool isErrorReply(const QString& reply) const override { return IsErrorReply(reply); }

    // True until an identity check succeeded, and again after the link's
    // settings changed or ResetIdentity.
    bool identityPending() const;
    // The last accepted identity reply.
    const QString& identity() const { return m_identity; }

    // A '?' outside quoted text (a backslash-escaped quote stays text).
    static bool IsQuery(const QString& command);
    // A signed code, then a comma or the end.
    static bool IsErrorReply(const QString& reply);
    // Whether the identity reply names the dialect's series.
    static bool MatchesIdentity(const ScpiDialect& dialect, const QString& reply);

private:
    ScpiDialect m_dialect;
    std::uint64_t m_linkGeneration = 0;
    bool m_identityPending = true;
    QString m_identity;
};

} // namespace ivra
