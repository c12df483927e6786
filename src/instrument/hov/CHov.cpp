/*
 * Drives the Hov series over a LegacyExchange, whose row (Dialect) is extended so that the
 * identity check also reads the error query once. Run validates the first step, opens and checks
 * the link, sets or confirms the mode, sends the limits, then sends the first step through
 * SetStep. SetStep sends a step's value, checks the error query and sends its load line.
 * PollStatus reads faults and errors silently, Stop and OutputOff turn the load off, and Measure
 * reads current and voltage and derives power.
 */
#include "instrument/hov/CHov.h"

#include "config/MachineKind.h"
#include "instrument/exchange/ExchangeTexts.h"
#include "instrument/link/InterfaceDriverLink.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"

namespace ivra {
namespace {

QString line(const char* text)
{
    return QString::fromLatin1(text);
}

// String-table numbers, shown through str() with the warnings below.
constexpr int kModeWhileLoaded = 107;
constexpr int kLimitsOutOfRange = 108;
constexpr int kBadStepValue = 253;

LegacyDialect withErrorRead(LegacyDialect d, std::function<bool()> read)
{
    // The exchange argument is ignored; the read works through the captured driver.
    d.afterIdentity = [read = std::move(read)](LegacyExchange&) { return read(); };
    return d;
}

} // namespace

LegacyDialect CHov::Dialect()
{
    LegacyDialect d;
    d.identityRule = LegacyDialect::IdentityRule::At;
    d.seriesWord = QStringLiteral("HOV");
    d.seriesPosition = 9;
    d.seriesText = 136;
    d.wrongInstrument = 0;
    d.errorForm = LegacyDialect::ErrorForm::Zeros;
    d.machineKind = MachineKind::Lom;
    return d;
}

// The lambda is stored, not run: it is called only from CheckIdentity, after the driver is built.
CHov::CHov(DriverLink& link) : m_exchange(link, withErrorRead(Dialect(), [this] { return readErrorOnce(); }))
{
}

CHov::CHov(CInterface& link)
    : m_ownLink(std::make_unique<InterfaceDriverLink>(link)),
      m_exchange(*m_ownLink, withErrorRead(Dialect(), [this] { return readErrorOnce(); }))
{
}

CHov::~CHov() = default;

bool CHov::readErrorOnce()
{
    // Empties the error queue of what came before this program.
    DriverLink& l = m_exchange.link();
    QString reply;
    // The reply is discarded; only a failed send or read fails the check.
    if (!l.SendLine(line(hovcmd::kErrorQuery)) || !l.ReadLine(reply)) {
        l.ReportError();
        return false;
    }
    return true;
}

int CHov::SendCommand(const QString& command, QString& reply, int keepOpen, int skipErrorCheck)
{
    return m_exchange.SendCommand(command, reply, keepOpen, skipErrorCheck);
}

bool CHov::checkError(const QString& message, bool closeOnError)
{
    QString reply;
    if (!m_exchange.exchange(line(hovcmd::kErrorQuery), &reply, false)) {
        return false;
    }
    // Here no error must be exactly "000", "00" or "0"; PollStatus uses the number form instead.
    if (LegacyExchange::IsNoError(LegacyDialect::ErrorForm::Zeros, reply)) {
        return true;
    }
    if (!LegacyExchange::IsErrorReply(reply)) {
        m_exchange.badReply(line(hovcmd::kErrorQuery), reply);
        return false;
    }
    Notifier::instance().warning(message);
    // With false, the error is shown but the link stays open.
    if (closeOnError) {
        m_exchange.close();
    }
    return false;
}

int CHov::Run(const StepSource& steps, const hovcmd::Limits& limits)
{
    const ConfigSettings& f = frame();
    const int mode = f.mode.Mode;
    hovcmd::StepLines first;
    QString error;
    // Row 0 is checked before the link is touched, so a bad step fails without opening it.
    if (!hovcmd::stepLines(steps, 0, mode, f.mode.Unit, first, error)) {
        Notifier::instance().warning(error);
        return 0;
    }
    LegacyExchange& x = m_exchange;
    if (x.busy()) {
        Notifier::instance().warning(exchangetext::linkBusy());
        return 0;
    }
    double load = 0;
    if (!x.openChecked() || !x.queryNumber(line(hovcmd::kLoadQuery), load)) {
        return 0;
    }
    if (load != 0) {
        // The mode cannot change under load: it must already be the one.
        double current = 0;
        if (!x.queryNumber(line(hovcmd::kModeQuery), current)) {
            return 0;
        }
        // The instrument's mode number is one above the frame's: for Mode 0 it must report 1.
        if (int(current) != mode + 1) {
            x.refuse(str(kModeWhileLoaded));
            return 0;
        }
    } else if (!x.send(hovcmd::modeCommand(mode))) {
        return 0;
    }
    if (!x.sendAll(hovcmd::limitCommands(mode, limits)) || !checkError(str(kLimitsOutOfRange), true)) {
        return 0;
    }
    return SetStep(steps, 0);
}

int CHov::SetStep(const StepSource& steps, int row)
{
    const ConfigSettings& f = frame();
    hovcmd::StepLines lines;
    QString error;
    if (!hovcmd::stepLines(steps, row, f.mode.Mode, f.mode.Unit, lines, error)) {
        Notifier::instance().warning(error);
        return 0;
    }
    // The load line is sent only after the value was accepted.
    if (!m_exchange.send(lines.value) || !checkError(str(kBadStepValue), false)) {
        return 0;
    }
    return m_exchange.send(lines.load) ? 1 : 0;
}

int CHov::PollStatus()
{
    double faults = 0;
    if (!m_exchange.pollNumber(line(hovcmd::kFaults), faults, false)) {
        return 0;
    }
    const int state = hovcmd::faultState(int(faults));
    QString error;
    // An empty error reply counts as a failed poll, not as no error.
    if (!m_exchange.transact(line(hovcmd::kErrorQuery), &error, false) || error.trimmed().isEmpty()) {
        return 0;
    }
    // Any nonzero error code turns the output off and gives 6, whatever the fault state was.
    if (!LegacyExchange::IsNoError(LegacyDialect::ErrorForm::Number, error)) {
        OutputOff();
        return 6;
    }
    return state;
}

int CHov::Stop()
{
    // With OutOff not 1, nothing is sent and the result is 1.
    return frame().run.OutOff == 1 ? OutputOff() : 1;
}

int CHov::OutputOff()
{
    return m_exchange.send(line(hovcmd::kLoadOff)) ? 1 : 0;
}

int CHov::Measure(QString& current, QString& voltage, QString& power)
{
    const MonitorSettings& m = frame().monitor;
    double i = 0;
    double v = 0;
    if (m.Curr == 1) {
        if (!m_exchange.queryNumber(line(hovcmd::kCurrent), i)) {
            return 0;
        }
        current = num::fixed(i, 3);
    }
    if (m.Volt == 1) {
        if (!m_exchange.queryNumber(line(hovcmd::kVoltage), v)) {
            return 0;
        }
        voltage = num::fixed(v, 3);
    }
    // Power is given only with all three flags, from the unrounded readings: 1.5 A and 2.0 V give
    // "3.000".
    if (m.Curr == 1 && m.Volt == 1 && m.Power == 1) {
        power = num::format("%0.3f", {i * v});
    }
    return 1;
}

} // namespace ivra
