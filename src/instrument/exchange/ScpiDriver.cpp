/*
 * Builds the SCPI drivers on one ScpiExchange each, either over a given link or over an
 * InterfaceDriverLink the driver owns around the program's CInterface. ScpiSeriesDriver adds the
 * program run and the measurement. Run checks its inputs before touching the link, then calls the
 * open and preparation hooks, takes the optional first sample and starts the program through the
 * row's commands. Measure reads the same row's queries silently.
 */
#include "instrument/exchange/ScpiDriver.h"

#include "instrument/exchange/ExchangeTexts.h"
#include "instrument/link/InterfaceDriverLink.h"
#include "platform/Notifier.h"

namespace ivra {

ScpiDriver::ScpiDriver(DriverLink& link, ScpiDialect dialect) : m_exchange(link, std::move(dialect))
{
}

ScpiDriver::ScpiDriver(CInterface& link, ScpiDialect dialect)
    : m_ownLink(std::make_unique<InterfaceDriverLink>(link)), m_exchange(*m_ownLink, std::move(dialect))
{
}

ScpiDriver::~ScpiDriver() = default;

ScpiSeriesDriver::ScpiSeriesDriver(DriverLink& link, ScpiDialect dialect, RunRow row)
    : ScpiDriver(link, std::move(dialect)), m_row(row)
{
}

ScpiSeriesDriver::ScpiSeriesDriver(CInterface& link, ScpiDialect dialect, RunRow row)
    : ScpiDriver(link, std::move(dialect)), m_row(row)
{
}

bool ScpiSeriesDriver::measure(QString& current, QString& voltage, QString& power, bool curr, bool volt, bool pow,
                               bool locked, bool report)
{
    return m_exchange.readReadings({{m_row.measureCurrent, curr, &current},
                                    {m_row.measureVoltage, volt, &voltage},
                                    {m_row.measurePower, pow, &power}},
                                   locked, report);
}

int ScpiSeriesDriver::Measure(QString& current, QString& voltage, QString& power, const MonitorSettings& monitor)
{
    // Unlocked and unreported: a failed read gives 0 with nothing shown.
    return measure(current, voltage, power, monitor.Curr == 1, monitor.Volt == 1, monitor.Power == 1, false, false) ? 1
                                                                                                                    : 0;
}

int ScpiSeriesDriver::Run(QString& current, QString& voltage, QString& power, int clearProtection,
                          const ConfigSettings& config)
{
    ScpiExchange& x = m_exchange;
    const MonitorSettings& monitor = config.monitor;
    // Both checks come before openForRun, so a bad number or a busy link fails without the link
    // being opened. For lastProgram 4, numbers 1 to 4 pass.
    if (config.run.RunProgNo < 1 || config.run.RunProgNo > m_row.lastProgram) {
        Notifier::instance().warning(exchangetext::badSettings());
        return 0;
    }
    if (x.busy()) {
        Notifier::instance().warning(exchangetext::linkBusy());
        return 0;
    }
    if (!openForRun() || !prepareRun(clearProtection, config)) {
        return 0;
    }
    if (monitor.File == 1 && monitor.MonStart == 1 &&
        !measure(current, voltage, power, monitor.Curr == 1, monitor.Volt == 1, monitor.Power == 1, false, true)) {
        return 0;
    }
    if (!beforeProgramRun()) {
        return 0;
    }
    if (!x.send(m_row.selectProgram(config.run.RunProgNo)) || !x.send(QString::fromLatin1(m_row.programRun))) {
        return 0;
    }
    // The error queue is read once, after both sends; on an error the link is closed here.
    if (!x.CheckError()) {
        x.close();
        return 0;
    }
    return 1;
}

} // namespace ivra
