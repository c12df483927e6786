/*
 * Sets up the Duv4w driver on the shared SCPI series driver and carries out its direct-control and
 * protection jobs. Both constructors hand the same dialect and run row to ScpiSeriesDriver. Status
 * and protection go through m_exchange: ReadStatus turns the questionable register into one alarm
 * code, and the protection pair reads or writes six settings inside one settingsTransfer.
 */
#include "instrument/duv4w/CDuv4w.h"

#include "instrument/duv4w/Duv4wCommands.h"
#include "instrument/exchange/ExchangeTexts.h"
#include "platform/Notifier.h"
#include "platform/StringTable.h"

#include <cmath>

namespace ivra {

ScpiDialect CDuv4w::Dialect()
{
    ScpiDialect d;
    // "TORVANE,DUV1004W,...": the maker field and its comma fill the first
    // eight characters.
    d.identityRule = ScpiDialect::IdentityRule::SeriesAt;
    d.seriesWord = QStringLiteral("DUV");
    d.seriesPosition = 8;
    d.seriesText = 116;
    d.wrongInstrument = 9;
    d.lock = DriverLockId::Duv4w;
    return d;
}

namespace {

ScpiSeriesDriver::RunRow runRow()
{
    ScpiSeriesDriver::RunRow row;
    // lastProgram is the fast program's number. selectProgram is passed as the function that
    // builds "PROG:NAME n".
    row.lastProgram = duv4wcmd::kFastProgram;
    row.measureCurrent = duv4wcmd::kMeasureCurrent;
    row.measureVoltage = duv4wcmd::kMeasureVoltage;
    row.measurePower = duv4wcmd::kMeasurePower;
    row.selectProgram = duv4wcmd::selectProgram;
    row.programRun = duv4wcmd::kProgramRun;
    return row;
}

} // namespace

CDuv4w::CDuv4w(DriverLink& link) : ScpiSeriesDriver(link, Dialect(), runRow())
{
}

CDuv4w::CDuv4w(CInterface& link) : ScpiSeriesDriver(link, Dialect(), runRow())
{
}

int CDuv4w::MeasureDirect(QString& current, QString& voltage, QString& power, const int flags[3])
{
    // measure takes the current flag first, so flags[1] goes before flags[0]. Only a flag of
    // exactly 1 asks for its quantity, and a true result becomes 1.
    return measure(current, voltage, power, flags[1] == 1, flags[0] == 1, flags[2] == 1, true, false) ? 1 : 0;
}

int CDuv4w::MeasureDirect(QString& current, QString& voltage, int voltFlag, int currFlag, int, int)
{
    QString power;
    // Power's flag is 0, so power is never asked for and its text is dropped.
    const int flags[3] = {voltFlag, currFlag, 0};
    return MeasureDirect(current, voltage, power, flags);
}

int CDuv4w::ReadStatus()
{
    double value = 0;
    if (!m_exchange.pollNumber(QString::fromLatin1(duv4wcmd::kQuestionable), value, true)) {
        return -1;
    }
    // The register value is truncated to int before alarmCode picks one code from its bits.
    return duv4wcmd::alarmCode(int(value));
}

int CDuv4w::ReadProtection(double& ocp, double& opp, double& uvp, int& ocpTrips, int& oppTrips, int& uvpOn)
{
    ScpiExchange& x = m_exchange;
    double values[3] = {};
    int flags[3] = {};
    const auto number = [&x](const char* query, double& value) {
        return x.queryWith(QString::fromLatin1(query),
                           [&value](const QString& reply) { return DriverExchange::readNumber(reply, value); });
    };
    const auto word = [&x](const char* query, bool (*read)(const QString&, int&), int& flag) {
        return x.queryWith(QString::fromLatin1(query), [&](const QString& reply) { return read(reply, flag); });
    };
    // The six queries run in this order, and && stops at the first one that fails, so the rest are
    // never sent.
    const int ok = x.settingsTransfer([&] {
        return number(duv4wcmd::kOcpQuery, values[0]) &&
               word(duv4wcmd::kOcpActionQuery, duv4wcmd::readTrip, flags[0]) &&
               number(duv4wcmd::kOppQuery, values[1]) &&
               word(duv4wcmd::kOppActionQuery, duv4wcmd::readTrip, flags[1]) &&
               number(duv4wcmd::kUvpQuery, values[2]) && word(duv4wcmd::kUvpStateQuery, duv4wcmd::readOnOff, flags[2]);
    });
    if (ok) {
        ocp = values[0];
        opp = values[1];
        uvp = values[2];
        ocpTrips = flags[0];
        oppTrips = flags[1];
        uvpOn = flags[2];
    }
    return ok;
}

int CDuv4w::WriteProtection(double ocp, double opp, double uvp, int ocpTrips, int oppTrips, int uvpOn)
{
    // uvp is checked only when UVP is on, because protectionCommands sends it only then. A bad
    // value shows warning text 634 and returns 0 before the link is used.
    if (!std::isfinite(ocp) || !std::isfinite(opp) || (uvpOn == 1 && !std::isfinite(uvp))) {
        Notifier::instance().warning(str(634));
        return 0;
    }
    ScpiExchange& x = m_exchange;
    return x.settingsTransfer(
        [&] { return x.sendAll(duv4wcmd::protectionCommands(ocp, opp, uvp, ocpTrips, oppTrips, uvpOn)); });
}

} // namespace ivra
