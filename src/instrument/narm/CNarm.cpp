/*
 * Drives the Narm and Narw sources through ScpiExchange, and its dialect hooks a
 * continuous-measurement check onto the identity check. Each public routine turns narmcmd lines
 * and queries into a 1/0 result or an alarm code. All measurements go through one private reader,
 * which splits current from voltage and power by decimal count. The first-step start builds every
 * line with narmcmd::firstStep before it opens the link. It then sends the coupling, the settings
 * and the output in that order, with an error check between, and keeps the OutputFlag in step with
 * what it switched.
 */
#include "instrument/narm/CNarm.h"

#include "instrument/exchange/ExchangeTexts.h"
#include "instrument/narm/NarmCommands.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"

#include <utility>

namespace ivra {
namespace {

// The command constants are plain ASCII, so the Latin-1 conversion keeps them byte for byte.
QString line(const char* text)
{
    return QString::fromLatin1(text);
}

} // namespace

// The replies of both variants must hold "NAR" somewhere, and errorClosesKeptLink false is what
// leaves a caller's open link open after an instrument error, as the header's results describe.
ScpiDialect CNarm::Dialect()
{
    ScpiDialect d;
    d.identityRule = ScpiDialect::IdentityRule::SeriesAnywhere;
    d.seriesWord = QStringLiteral("NAR");
    d.seriesText = 145;
    d.wrongInstrument = 0;
    d.identityOnce = false;
    d.errorClosesKeptLink = false;
    d.lock = DriverLockId::Narm;
    return d;
}

// The hook only stores the driver pointer, so building it in the constructor's initializer reads
// nothing of the driver; its state is reached only when the hook is called.
ScpiDialect CNarm::withContinuousCheck(CNarm* driver)
{
    ScpiDialect d = Dialect();
    d.afterIdentity = [driver](ScpiExchange&) { return driver->checkContinuous(); };
    return d;
}

CNarm::CNarm(DriverLink& link) : ScpiDriver(link, withContinuousCheck(this))
{
}

CNarm::CNarm(CInterface& link) : ScpiDriver(link, withContinuousCheck(this))
{
}

// This talks to the link directly rather than through the exchange, so no error query follows. The
// trimmed reply must be exactly "0" or "1": "0" sends the ON line without reading a reply, "1"
// leaves things as they are, and anything else, such as "ON", is a bad reply and fails.
bool CNarm::checkContinuous()
{
    DriverLink& l = m_exchange.link();
    QString reply;
    if (!l.SendLine(line(narmcmd::kContinuousQuery)) || !l.ReadLine(reply)) {
        l.ReportError();
        return false;
    }
    const QString state = reply.trimmed();
    if (state != u"0" && state != u"1") {
        m_exchange.badReply(line(narmcmd::kContinuousQuery), reply);
        return false;
    }
    if (state == u"0" && !l.SendLine(line(narmcmd::kContinuousOn))) {
        l.ReportError();
        return false;
    }
    return true;
}

int CNarm::measure(QString& current, QString& voltage, QString& power, const bool wanted[3], bool dc, bool locked)
{
    // Current in two decimals, then voltage and power in one.
    const QByteArray queries[3] = {narmcmd::measureQuery(0, dc).toLatin1(), narmcmd::measureQuery(1, dc).toLatin1(),
                                   narmcmd::measureQuery(2, dc).toLatin1()};
    // The reads are chained with &&, so a failed current read skips voltage and power; the last
    // argument is the decimal count, which is why current gets a call of its own.
    return m_exchange.readReadings({{queries[0].constData(), wanted[0], &current}}, locked, false, 2) &&
                   m_exchange.readReadings(
                       {{queries[1].constData(), wanted[1], &voltage}, {queries[2].constData(), wanted[2], &power}},
                       locked, false, 1)
               ? 1
               : 0;
}

int CNarm::MeasureDirect(QString& current, QString& voltage, QString& power, QString& coupling, int voltFlag,
                         int currFlag, int powerFlag)
{
    QString reply;
    // A failed coupling query returns before any measurement, leaving all four outputs as they
    // were.
    if (!m_exchange.transact(line(narmcmd::kCouplingQuery), &reply, true)) {
        return 0;
    }
    coupling = reply;
    // wanted follows measure's order (current, voltage, power), not the parameter order.
    const bool wanted[3] = {currFlag == 1, voltFlag == 1, powerFlag == 1};
    return measure(current, voltage, power, wanted, narmcmd::isDcCoupling(reply), true);
}

int CNarm::Measure(QString& current, QString& voltage, QString& power)
{
    const MonitorSettings& m = frame().monitor;
    const bool wanted[3] = {m.Curr == 1, m.Volt == 1, m.Power == 1};
    // Only Mode 1 uses the :DC? forms; AC+DC (2) is measured with :AC?.
    return measure(current, voltage, power, wanted, frame().mode.Mode == 1, false);
}

int CNarm::AlarmCode(int q)
{
    // 0x39F covers the bits 0x01, 0x02, 0x04, 0x08, 0x10, 0x80, 0x100 and 0x200; a status with
    // none of them set means no alarm.
    if ((q & 0x39F) == 0) {
        return 0;
    }
    // The first of these bits that is set names the alarm.
    static constexpr std::pair<int, int> kAlarms[] = {{0x10, 4}, {0x01, 1}, {0x02, 2}, {0x200, 3}, {0x08, 5}};
    // The table order sets the priority: q = 0x11 gives 4, not 1, and q = 0x04 or 0x100 passes the
    // mask but matches no entry, so it gives 9.
    for (const auto& [bit, code] : kAlarms) {
        if (q & bit) {
            return code;
        }
    }
    return 9;
}

int CNarm::ReadStatus()
{
    double value = 0;
    if (!m_exchange.pollNumber(line(narmcmd::kQuestionable), value, true)) {
        return -1;
    }
    // The reply is truncated to int before decoding, and -1 keeps a failed poll apart from the
    // no-alarm 0.
    return AlarmCode(int(value));
}

int CNarm::ReadStatusNarw(int& modeWord, bool* modeRead)
{
    modeWord = 0;
    if (modeRead) {
        *modeRead = false;
    }
    QString reply;
    if (!m_exchange.transact(line(narmcmd::kModeQuery), &reply, true)) {
        // Reported; the poll goes on as one without an alarm, on the link
        // left open.
        m_exchange.link().ReportError();
        return 0;
    }
    double value = 0;
    // A mode reply that is no number gives -1 with modeWord 0 and modeRead still false.
    if (!DriverExchange::readNumber(reply, value)) {
        return -1;
    }
    modeWord = int(value);
    if (modeRead) {
        *modeRead = true;
    }
    if (!m_exchange.pollNumber(line(narmcmd::kStatusByte), value, true)) {
        return -1;
    }
    // Only the upper nibble counts: 0x20 gives 9, 0x0F gives 0.
    return (int(value) & 0xF0) != 0 ? 9 : 0;
}

int CNarm::OutputOff()
{
    if (!m_exchange.send(line(narmcmd::kOutputOff))) {
        return 0;
    }
    // The flag is cleared only after the line went out.
    outputOn() = 0;
    return 1;
}

int CNarm::Stop()
{
    // With OutOff 1 the output is switched off; otherwise the output stays as it is and only the
    // flag is brought in line with the "OUTP?" answer.
    if (frame().run.OutOff == 1) {
        return OutputOff();
    }
    double on = 0;
    if (!m_exchange.queryNumber(line(narmcmd::kOutputQuery), on)) {
        return 0;
    }
    outputOn() = on != 0 ? 1 : 0;
    return 1;
}

int CNarm::PollStatus()
{
    double value = 0;
    if (!m_exchange.pollNumber(line(narmcmd::kQuestionable), value, false)) {
        return 0;
    }
    const int q = int(value);
    int state = 2;
    // This uses the same mask as AlarmCode but other codes and another priority: q = 0x200 gives 7
    // here and 3 there, and 0x01 gives 5 here and 1 there.
    if ((q & 0x39F) != 0) {
        state = q & 0x10 ? 4 : q & 0x01 ? 5 : q & 0x02 ? 3 : q & 0x200 ? 7 : q & 0x08 ? 8 : 9;
    }
    QString error;
    // The error queue is read even when an alarm was found; a failed or empty reply discards that
    // alarm and gives 0.
    if (!m_exchange.transact(line(narmcmd::kErrorQuery), &error, false) || error.isEmpty()) {
        return 0;
    }
    // A reply beginning with '0' is taken as no error; any other reply switches the output off,
    // and 6 is returned whatever OutputOff gives.
    if (!error.startsWith(u'0')) {
        OutputOff();
        return 6;
    }
    return state;
}

int CNarm::Run(const StepSource& steps, QString& current, QString& voltage, QString& power)
{
    int modeWord = 0;
    // The SCPI path never writes modeWord, so a local absorbs it.
    return runFirstStep(steps, false, current, voltage, power, modeWord);
}

int CNarm::RunWithLegacyCommands(const StepSource& steps, QString& current, QString& voltage, QString& power,
                                 int& modeWord)
{
    return runFirstStep(steps, true, current, voltage, power, modeWord);
}

int CNarm::runFirstStep(const StepSource& steps, bool legacy, QString& current, QString& voltage, QString& power,
                        int& modeWord)
{
    const ConfigSettings& f = frame();
    narmcmd::FirstStep lines;
    QString error;
    // All lines are built and checked before the link is touched, so a bad cell only gives a
    // warning.
    if (!narmcmd::firstStep(steps, f.mode.Mode, f.mode.Unit, legacy, lines, error)) {
        Notifier::instance().warning(error);
        return 0;
    }
    ScpiExchange& x = m_exchange;
    // The error query of the command set in use: an error is shown and
    // closes the link.
    const auto checked = [&] {
        if (!legacy) {
            if (!x.CheckError()) {
                x.close();
                return false;
            }
            return true;
        }
        // The older set answers "ERR?" with a number; anything but 0, or a reply that is no
        // number, is refused with the reply appended.
        QString reply;
        if (!x.exchange(line(narmcmd::kLegacyErrorQuery), &reply, false)) {
            return false;
        }
        double code = 0;
        if (!DriverExchange::readNumber(reply, code) || code != 0) {
            x.refuse(exchangetext::errorOccurred() + reply);
            return false;
        }
        return true;
    };
    if (x.busy()) {
        Notifier::instance().warning(exchangetext::linkBusy());
        return 0;
    }
    // Each check follows its send, so a coupling the instrument rejects stops the start before any
    // value is set; || stops at the first failure.
    if (!x.openChecked() || !x.send(lines.coupling) || !checked() || !x.sendAll(lines.settings) || !checked()) {
        return 0;
    }
    if (legacy) {
        double word = 0;
        // Legacy only: the mode word is read after the settings and before the sample.
        if (!x.queryNumber(line(narmcmd::kModeQuery), word)) {
            return 0;
        }
        modeWord = int(word);
    }
    // The first sample comes before the output line and only when File and MonStart are both 1; a
    // failed sample reports, closes the link and never switches the output.
    if (f.monitor.File == 1 && f.monitor.MonStart == 1 && !Measure(current, voltage, power)) {
        x.link().ReportError();
        x.close();
        return 0;
    }
    // On success the link is left open.
    return x.send(lines.output) ? 1 : 0;
}

} // namespace ivra
