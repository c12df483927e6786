// Run control, status and measurement of the Mox driver.
#include "instrument/exchange/ExchangeTexts.h"
#include "instrument/mox/CMox.h"
#include "instrument/mox/MoxCommands.h"
#include "platform/Clock.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"

namespace ivra {

// Maps a questionable-status word to an alarm code by testing bits in a fixed priority order, so
// the first bit that matches decides the code. For example, 0x11 has both 0x10 and 0x01 set and
// yields 4, not 1. A word whose set bits are all among 0x100, 0x200 and 0x1000, such as 0x300,
// yields 0, the same as an empty word. Any other nonzero word, such as 0x40, yields 9.
int CMox::AlarmCode(int q)
{
    if (q == 0) {
        return 0;
    }
    if (q & 0x10) {
        return 4;
    }
    if (q & 0x01) {
        return 1;
    }
    if (q & 0x02) {
        return 2;
    }
    if (q & 0x20) {
        return 3;
    }
    if (q & (0x100 | 0x200 | 0x1000)) {
        return 0;
    }
    return 9;
}

// Stores the queried state in outputOn() as 0 or 1, so any nonzero reply counts as on. A failed
// query returns false and leaves the stored state as it was.
bool CMox::readOutputState()
{
    double on = 0;
    if (!m_exchange.queryNumber(moxcmd::kOutputQuery, on)) {
        return false;
    }
    outputOn() = on != 0 ? 1 : 0;
    return true;
}

// The output is recorded as off only after the send succeeds, so a failed send leaves outputOn()
// unchanged.
int CMox::OutputOff()
{
    if (!m_exchange.send(moxcmd::kOutputOff)) {
        return 0;
    }
    outputOn() = 0;
    return 1;
}

// Each step depends on the one before it: clear protection, stop any program and set responses,
// read the output state, set up sensing, take an optional start measurement, set the trigger, arm
// a timed measurement, then select and run. A failure returns 0 at once. Only a failed start
// measurement or a failed final error check closes the link here.
int CMox::Run(QString& current, QString& voltage, int group, int polarity, int voltResponse, int currResponse, int mode,
              const ConfigSettings& config)
{
    ScpiExchange& x = m_exchange;
    const MonitorSettings& monitor = config.monitor;
    // A busy link is refused with a warning before anything is opened or sent.
    if (x.busy()) {
        Notifier::instance().warning(exchangetext::linkBusy());
        return 0;
    }
    if (!x.openChecked()) {
        return 0;
    }
    if (!x.send(moxcmd::kClearProtection)) {
        return 0;
    }
    Clock::instance().sleepMs(100);
    QStringList head = {moxcmd::kProgramStop};
    head << moxcmd::responseCommands(voltResponse, currResponse);
    // The output state must be read after the stop, because the setup below sends polarity and
    // mode only when the output is off.
    if (!x.sendAll(head) || !readOutputState()) {
        return 0;
    }
    QStringList setup;
    if (outputOn() == 0) {
        // Polarity and mode change only while the output is off.
        setup << moxcmd::outputSetup(polarity, mode);
    }
    setup << moxcmd::senseFunction(monitor.nMeasMode) << moxcmd::kAbortAperture;
    if (monitor.bMeasTime == 1) {
        setup << moxcmd::kStartMeasurement;
    }
    if (!x.sendAll(setup)) {
        return 0;
    }
    // When timed measurement is on, the start-measurement line in the setup is given 500 ms before
    // the first reading below.
    if (monitor.bMeasTime == 1) {
        Clock::instance().sleepMs(500);
    }
    // The start measurement is taken only when both File and MonStart are 1. It passes noRearm as
    // 1 because the timed measurement is re-armed further down with the aperture.
    if (monitor.File == 1 && monitor.MonStart == 1 && !Measure(current, voltage, monitor.nMeasMode, 1, monitor)) {
        x.link().ReportError();
        x.close();
        return 0;
    }
    if (!x.send(moxcmd::kTriggerFall)) {
        return 0;
    }
    if (monitor.bMeasTime == 1) {
        if (!x.send(moxcmd::aperture(monitor.dMeasTime)) || !x.send(moxcmd::kStartMeasurement)) {
            return 0;
        }
        Clock::instance().sleepMs(50);
    }
    // A nonzero group runs the script named for config.mode.Mode (0 gives "CV", anything else
    // "CC"). Otherwise it selects the program named by RunProgNo; for example, 3 gives PROG:NAME
    // "3".
    const QString start = group ? moxcmd::scriptName(config.mode.Mode) : moxcmd::selectProgram(config.run.RunProgNo);
    if (!x.send(start) || !x.send(moxcmd::kProgramRun)) {
        return 0;
    }
    if (!x.CheckError()) {
        x.close();
        return 0;
    }
    return 1;
}

// The state field decides the result: RUN means running, and PAUS or WAIT means paused. Any other
// state reads the questionable status, then turns the output off when OutOff is 1 or rereads the
// output state, and returns idle only if that last step succeeds.
int CMox::PollStatus(QString& field1, QString& field2, QString& title, int& questionable, const RunSettings& run)
{
    QString reply;
    if (!m_exchange.transact(moxcmd::kProgramState, &reply, false)) {
        return RunStateFailed;
    }
    // State, (unused), loop, step, title: the title takes the rest, commas
    // included; a field the reply does not reach is empty.
    QStringList fields;
    qsizetype from = 0;
    // Worked example: the reply RUN,0,2,5,"A,B" splits into RUN, 0, 2, 5 and "A,B", and the title
    // becomes A,B. The reply STOP gives STOP followed by four empty fields, because from stays at
    // the reply's end.
    for (int i = 0; i < 5; ++i) {
        const qsizetype comma = i < 4 ? reply.indexOf(u',', from) : -1;
        const qsizetype end = comma < 0 ? reply.size() : comma;
        fields << reply.mid(from, end - from);
        from = comma < 0 ? reply.size() : comma + 1;
    }
    const QString& state = fields[0];
    field1 = fields[2];
    field2 = fields[3];
    title = fields[4];
    // Each quote is stripped on its own, so a title with a single leading quote loses only that
    // quote.
    if (title.startsWith(u'"')) {
        title.remove(0, 1);
    }
    if (title.endsWith(u'"')) {
        title.chop(1);
    }
    if (state == QStringLiteral("RUN")) {
        return RunStateRunning;
    }
    if (state == QStringLiteral("PAUS") || state == QStringLiteral("WAIT")) {
        return RunStatePaused;
    }
    // "STOP", an empty field or any other word: the program no longer runs.
    double value = 0;
    if (!m_exchange.pollNumber(moxcmd::kQuestionable, value, false)) {
        return RunStateFailed;
    }
    questionable = int(value);
    if (run.OutOff == 1) {
        return OutputOff() ? RunStateIdle : RunStateFailed;
    }
    return readOutputState() ? RunStateIdle : RunStateFailed;
}

// Sends straight through the link's SendLine rather than through the exchange's send.
int CMox::Continue()
{
    return m_exchange.link().SendLine(moxcmd::kProgramContinue) ? 1 : 0;
}

// Checks the identity before stopping and closes the link if that check fails. After the stop it
// reads the questionable status, then either waits 100 ms and turns the output off, or rereads the
// output state.
int CMox::Stop(int& questionable, const RunSettings& run)
{
    ScpiExchange& x = m_exchange;
    if (!x.CheckIdentity()) {
        x.close();
        return 0;
    }
    if (!x.send(moxcmd::kProgramStop)) {
        return 0;
    }
    double value = 0;
    if (!x.pollNumber(moxcmd::kQuestionable, value, false)) {
        return 0;
    }
    questionable = int(value);
    if (run.OutOff == 1) {
        Clock::instance().sleepMs(100);
        return OutputOff();
    }
    return readOutputState() ? 1 : 0;
}

// The function must be 0 to 4 because it indexes the query kinds in measureQuery. In timed mode,
// while the operation word has kMeasuring set, it returns true without touching current or
// voltage, so callers keep their earlier text. Readings are formatted with three decimals; for
// example, 1.23456 becomes "1.235".
bool CMox::measure(QString& current, QString& voltage, bool curr, bool volt, int function, bool timed, bool rearm)
{
    if (function < 0 || function > 4) {
        return false;
    }
    ScpiExchange& x = m_exchange;
    double value = 0;
    if (timed) {
        if (!x.pollNumber(moxcmd::kOperation, value, true)) {
            return false;
        }
        if (int(value) & moxcmd::kMeasuring) {
            return true; // no new value yet
        }
    }
    if (curr) {
        if (!x.pollNumber(moxcmd::measureQuery(timed, true, function), value, true)) {
            return false;
        }
        current = num::fixed(value, 3);
    }
    if (volt) {
        if (!x.pollNumber(moxcmd::measureQuery(timed, false, function), value, true)) {
            return false;
        }
        voltage = num::fixed(value, 3);
    }
    if (timed && rearm) {
        return x.transact(moxcmd::kStartMeasurement, nullptr, true);
    }
    return true;
}

// noRearm is inverted for measure: only 0 restarts a timed measurement after reading.
int CMox::Measure(QString& current, QString& voltage, int function, int noRearm, const MonitorSettings& monitor)
{
    return measure(current, voltage, monitor.Curr == 1, monitor.Volt == 1, function, monitor.bMeasTime == 1,
                   noRearm == 0)
               ? 1
               : 0;
}

int CMox::MeasureDirect(QString& current, QString& voltage, int voltFlag, int currFlag, int function, int timed)
{
    // The flags arrive voltage first but are passed current first, to match measure's parameters.
    // This path always re-arms a timed measurement.
    return measure(current, voltage, currFlag == 1, voltFlag == 1, function, timed == 1, true) ? 1 : 0;
}

// A failed poll returns -1, which AlarmCode never produces: its codes are 0 to 4 and 9.
int CMox::ReadStatus()
{
    double value = 0;
    if (!m_exchange.pollNumber(moxcmd::kQuestionable, value, true)) {
        return -1;
    }
    return AlarmCode(int(value));
}

} // namespace ivra
