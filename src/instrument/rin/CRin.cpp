/*
 * Runs Rin supplies step by step from the PC. start turns one sheet row into value, limit and
 * output lines through rincmd::stepLines, sends them on a newly opened link with an error check,
 * and leaves the link open. The status routines share status, which decodes the questionable and
 * operation registers, and errorRule, which adds the error-queue read and switches the output off
 * on an instrument error. Protection reads and writes run through settingsTransfer with their
 * message text.
 */
#include "instrument/rin/CRin.h"

#include "instrument/exchange/ExchangeTexts.h"
#include "platform/Notifier.h"
#include "platform/StringTable.h"

#include <cmath>

namespace ivra {

ScpiDialect CRin::Dialect()
{
    ScpiDialect d;
    d.identityRule = ScpiDialect::IdentityRule::SeriesAnywhere;
    d.seriesWord = QStringLiteral("RIN");
    d.seriesText = 138;
    d.lock = DriverLockId::Rin;
    return d;
}

CRin::CRin(DriverLink& link) : ScpiDriver(link, Dialect())
{
}

CRin::CRin(CInterface& link) : ScpiDriver(link, Dialect())
{
}

int CRin::start(QString* current, QString* voltage, const StepSource& steps, int row, const ConfigSettings& config)
{
    rincmd::StepLines lines;
    QString error;
    // The lines are built before the busy check and the link open, so a bad row only gives a
    // warning.
    if (!rincmd::stepLines(steps, row, config, lines, error)) {
        Notifier::instance().warning(error);
        return 0;
    }
    ScpiExchange& x = m_exchange;
    if (x.busy()) {
        Notifier::instance().warning(exchangetext::linkBusy());
        return 0;
    }
    // The value goes before the limit, and the error check follows both, so a refusal of either
    // shows text 253 and closes the link.
    if (!x.openChecked() || !x.sendAll({lines.value, lines.limit})) {
        return 0;
    }
    if (!x.CheckError(false, str(253) + u'\n')) {
        x.close();
        return 0;
    }
    const MonitorSettings& monitor = config.monitor;
    // The sample needs both pointers, so SetStep, which passes null, never measures; a failed
    // sample returns 0 before the output line.
    if (current && voltage && monitor.File == 1 && monitor.MonStart == 1 &&
        !x.readReadings({{rincmd::kMeasureCurrent, monitor.Curr == 1, current},
                         {rincmd::kMeasureVoltage, monitor.Volt == 1, voltage}},
                        false, true, 2)) {
        return 0;
    }
    // The output is switched last, and the link stays open.
    return x.send(lines.output) ? 1 : 0;
}

int CRin::Run(QString& current, QString& voltage, const StepSource& steps, int row, const ConfigSettings& config)
{
    return start(&current, &voltage, steps, row, config);
}

int CRin::SetStep(const StepSource& steps, int row, const ConfigSettings& config)
{
    return start(nullptr, nullptr, steps, row, config);
}

int CRin::Measure(QString& current, QString& voltage, const MonitorSettings& monitor)
{
    return m_exchange.readReadings({{rincmd::kMeasureCurrent, monitor.Curr == 1, &current},
                                    {rincmd::kMeasureVoltage, monitor.Volt == 1, &voltage}},
                                   false, false, 2)
               ? 1
               : 0;
}

int CRin::MeasureDirect(QString& current, QString& voltage, int voltFlag, int currFlag)
{
    return m_exchange.readReadings(
               {{rincmd::kMeasureCurrent, currFlag == 1, &current}, {rincmd::kMeasureVoltage, voltFlag == 1, &voltage}},
               true, false, 2)
               ? 1
               : 0;
}

int CRin::OutputOff()
{
    if (!m_exchange.send(QString::fromLatin1(rincmd::kOutputOff))) {
        return 0;
    }
    outputOn() = 0;
    return 1;
}

int CRin::status(int* mode, bool locked)
{
    double q = 0;
    if (!m_exchange.pollNumber(QString::fromLatin1(rincmd::kQuestionable), q, locked)) {
        return rincmd::StatusFailed;
    }
    const int code = rincmd::alarmCode(int(q));
    if (mode) {
        double operation = 0;
        // Although the alarm code is already decoded, a failed operation poll still gives
        // StatusFailed.
        if (!m_exchange.pollNumber(QString::fromLatin1(rincmd::kOperation), operation, locked)) {
            return rincmd::StatusFailed;
        }
        // outputMode writes mode only for the bits 0x100 or 0x400; otherwise mode keeps the
        // caller's value.
        rincmd::outputMode(int(operation), *mode);
    }
    return code;
}

int CRin::errorRule(int code)
{
    // A failed status skips the error query and passes through unchanged.
    if (code == rincmd::StatusFailed) {
        return code;
    }
    QString error;
    // A failed or blank error reply turns even a good alarm code into StatusFailed.
    if (!m_exchange.transact(m_exchange.errorQuery(), &error, false) || error.trimmed().isEmpty()) {
        return rincmd::StatusFailed;
    }
    if (!m_exchange.isNoError(error)) {
        // The result is 6 only when the output did switch off, and 0 otherwise.
        return OutputOff() ? int(rincmd::InstrumentError) : int(rincmd::StatusFailed);
    }
    return code;
}

int CRin::ReadStatus(int& outputMode)
{
    return status(&outputMode, true);
}

int CRin::PollStatusMode(int& outputMode)
{
    return errorRule(status(&outputMode, false));
}

int CRin::PollStatus()
{
    return errorRule(status(nullptr, false));
}

int CRin::UpdateOutputState(const RunSettings& run)
{
    if (run.OutOff == 1) {
        return OutputOff();
    }
    double on = 0;
    if (!m_exchange.pollNumber(QString::fromLatin1(rincmd::kOutputQuery), on, false)) {
        return 0;
    }
    // The reply is truncated first, so 0.5 reads as off.
    outputOn() = int(on) != 0 ? 1 : 0;
    return 1;
}

int CRin::ReadProtection(double& ovp, double& ocp)
{
    ScpiExchange& x = m_exchange;
    // The values go into locals, so ovp and ocp change only when both queries succeed; && stops
    // after a failed OVP read.
    double values[2] = {};
    const int ok = x.settingsTransfer(
        [&] {
            return x.queryWith(QString::fromLatin1(rincmd::kOvpQuery), [&](const QString& r) {
                return DriverExchange::readNumber(r, values[0]);
            }) && x.queryWith(QString::fromLatin1(rincmd::kOcpQuery), [&](const QString& r) {
                return DriverExchange::readNumber(r, values[1]);
            });
        },
        str(252) + u'\n');
    if (ok) {
        ovp = values[0];
        ocp = values[1];
    }
    return ok;
}

int CRin::WriteProtection(double ovp, double ocp)
{
    // Values that are not finite are refused with text 634 before the link is opened.
    if (!std::isfinite(ovp) || !std::isfinite(ocp)) {
        Notifier::instance().warning(str(634));
        return 0;
    }
    ScpiExchange& x = m_exchange;
    return x.settingsTransfer([&] { return x.sendAll(rincmd::protectionCommands(ovp, ocp)); }, str(251) + u'\n');
}

} // namespace ivra
