/*
 * Connects the Zok series to the shared SCPI series driver. Dialect supplies its identity and
 * clear rules, and runRow supplies its measurement and program-run commands. The protection and
 * foldback methods run their whole query or send sequence inside one settingsTransfer of the
 * exchange. Reads hand results to the caller only when every query succeeded. Writes refuse
 * non-finite values with a warning before anything is sent.
 */
#include "instrument/zok/CZok.h"

#include "instrument/zok/ZokCommands.h"
#include "platform/Notifier.h"
#include "platform/StringTable.h"

#include <cmath>

namespace ivra {

ScpiDialect CZok::Dialect()
{
    ScpiDialect d;
    d.identityRule = ScpiDialect::IdentityRule::MakerPrefix;
    d.makers = {QStringLiteral("TORV"), QStringLiteral("Zada")};
    d.seriesText = 125;
    d.wrongInstrument = 9;
    // These clear lines are the SCPI clear of latched output protection, followed by the IEEE
    // 488.2 clear-status command.
    d.clearLines = {QStringLiteral("OUTP:PROT:CLE"), QStringLiteral("*CLS")};
    return d;
}

namespace {

ScpiSeriesDriver::RunRow runRow()
{
    ScpiSeriesDriver::RunRow row;
    row.lastProgram = 16;
    row.measureCurrent = zokcmd::kMeasureCurrent;
    row.measureVoltage = zokcmd::kMeasureVoltage;
    row.measurePower = zokcmd::kMeasurePower;
    row.selectProgram = zokcmd::selectProgram;
    row.programRun = zokcmd::kProgramRun;
    return row;
}

} // namespace

CZok::CZok(DriverLink& link) : ScpiSeriesDriver(link, Dialect(), runRow())
{
}

CZok::CZok(CInterface& link) : ScpiSeriesDriver(link, Dialect(), runRow())
{
}

int CZok::ReadProtection(double& ovp, double& ocp, double& opp)
{
    ScpiExchange& x = m_exchange;
    // Replies land in locals, so a failed read leaves ovp, ocp and opp as the caller had them. The
    // loop stops at the first query that fails or gives no number.
    double values[3] = {};
    const char* const queries[3] = {zokcmd::kOvpQuery, zokcmd::kOcpQuery, zokcmd::kOppQuery};
    const int ok = x.settingsTransfer([&] {
        for (int i = 0; i < 3; ++i) {
            if (!x.queryWith(QString::fromLatin1(queries[i]),
                             [&](const QString& reply) { return DriverExchange::readNumber(reply, values[i]); })) {
                return false;
            }
        }
        return true;
    });
    if (ok) {
        ovp = values[0];
        ocp = values[1];
        opp = values[2];
    }
    return ok;
}

int CZok::WriteProtection(double ovp, double ocp, double opp)
{
    // The check runs before settingsTransfer, so a refused write never touches the link.
    if (!std::isfinite(ovp) || !std::isfinite(ocp) || !std::isfinite(opp)) {
        Notifier::instance().warning(str(634));
        return 0;
    }
    ScpiExchange& x = m_exchange;
    return x.settingsTransfer([&] { return x.sendAll(zokcmd::protectionCommands(ovp, ocp, opp)); });
}

int CZok::ReadFoldback(int& mode, double& delay)
{
    ScpiExchange& x = m_exchange;
    int m = 0;
    double d = 0;
    // Because of &&, the delay query is sent only after the mode query succeeded.
    const int ok = x.settingsTransfer([&] {
        return x.queryWith(QString::fromLatin1(zokcmd::kFoldQuery), [&m](const QString& reply) {
            return zokcmd::readFoldback(reply, m);
        }) && x.queryWith(QString::fromLatin1(zokcmd::kFoldDelayQuery), [&d](const QString& reply) {
            return DriverExchange::readNumber(reply, d);
        });
    });
    if (ok) {
        mode = m;
        delay = d;
    }
    return ok;
}

int CZok::WriteFoldback(int mode, double delay)
{
    const QStringList lines = zokcmd::foldbackCommands(mode, delay);
    // An empty command list from foldbackCommands is refused. The delay is checked only when mode
    // is not 0, so mode 0 accepts any delay.
    if (lines.isEmpty() || (mode != 0 && !std::isfinite(delay))) {
        Notifier::instance().warning(str(634));
        return 0;
    }
    ScpiExchange& x = m_exchange;
    return x.settingsTransfer([&] { return x.sendAll(lines); });
}

} // namespace ivra
