#include "instrument/legacy/CLom.h"

#include "config/MachineKind.h"
#include "instrument/exchange/ExchangeTexts.h"
#include "instrument/legacy/LegacyCommands.h"
#include "instrument/legacy/LomCommands.h"
#include "instrument/link/InterfaceDriverLink.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"

namespace ivra {

// nodeCheck is moved into afterIdentity, so the exchange owns the callable; both constructors pass
// a lambda that calls nodeIsLom on this object.
LegacyDialect CLom::Dialect(std::function<bool(LegacyExchange&)> nodeCheck)
{
    LegacyDialect d;
    d.identityRule = LegacyDialect::IdentityRule::FieldPrefix;
    d.seriesWord = QStringLiteral("FEJ63");
    d.seriesPosition = 1;
    d.seriesText = 118;
    d.clearLines = {QStringLiteral("*CLS")};
    d.afterIdentity = std::move(nodeCheck);
    d.errorForm = LegacyDialect::ErrorForm::Number;
    d.lock = DriverLockId::Lom;
    d.machineKind = MachineKind::Lom;
    return d;
}

// The lambda runs only when the exchange checks an identity, which happens after construction, so
// it sees m_node initialised; copying is deleted, so the captured this cannot end up pointing at
// another object.
CLom::CLom(DriverLink& link) : m_exchange(link, Dialect([this](LegacyExchange& x) { return nodeIsLom(x); }))
{
}

// m_ownLink is declared before m_exchange, so it is built first and the exchange can bind to
// *m_ownLink.
CLom::CLom(CInterface& link)
    : m_ownLink(std::make_unique<InterfaceDriverLink>(link)),
      m_exchange(*m_ownLink, Dialect([this](LegacyExchange& x) { return nodeIsLom(x); }))
{
}

CLom::~CLom() = default;

// Sends the node check for m_node and compares the trimmed reply with kNodeCheckReply. A failed
// exchange reports the link error, and another reply warns with text 250; either false stops the
// identity check.
bool CLom::nodeIsLom(LegacyExchange& x)
{
    QString reply;
    if (!x.transact(lomcmd::nodeCheck(m_node), &reply, false)) {
        x.link().ReportError();
        return false;
    }
    if (reply.trimmed() != QLatin1String(lomcmd::kNodeCheckReply)) {
        Notifier::instance().warning(str(250));
        return false;
    }
    return true;
}

int CLom::SendCommand(const QString& command, QString& reply, int keepOpen, int skipErrorCheck)
{
    return m_exchange.SendCommand(command, reply, keepOpen, skipErrorCheck);
}

// Three outcomes of the error query: a no-error reply gives true, a reply that is no error reply
// goes to badReply, and an error reply goes to refuse with the caller's message. A failed exchange
// returns false at once.
bool CLom::checkError(const QString& message)
{
    LegacyExchange& x = m_exchange;
    QString reply;
    if (!x.exchange(x.errorQuery(), &reply, false)) {
        return false;
    }
    if (x.isNoError(reply)) {
        return true;
    }
    if (!x.isErrorReply(reply)) {
        x.badReply(x.errorQuery(), reply);
        return false;
    }
    x.refuse(message);
    return false;
}

// The order matters. The first step is checked before the link opens, so a bad cell costs no
// exchange. Then come the node line, the limit and its error check, the value and its check, and
// the optional first sample, and only then the output line, so the output switches after the limit
// and value are in place.
int CLom::Run(QString& current, QString& voltage, int /*group*/, int /*polarity*/, int /*voltResponse*/,
              int /*currResponse*/, int /*mode*/, const ConfigSettings& config)
{
    LegacyExchange& x = m_exchange;
    lomcmd::FirstStep first;
    QString error;
    if (!lomcmd::firstStep(m_steps, config, first, error)) {
        Notifier::instance().warning(error);
        return 0;
    }
    // Mode 0 selects the first text of each pair for the limit and the value checks; any other
    // mode takes the second.
    const int mode = config.mode.Mode;
    // The node is stored before opening, so any node check made while the link opens asks this
    // node.
    m_node = config.iface.Node;
    if (!x.openChecked() || !x.send(lomcmd::nodeLine(m_node))) {
        return 0;
    }
    if (!x.send(lomcmd::limitLine(mode, config.protection.LimitCurr, config.protection.LimitVolt)) ||
        !checkError(str(mode == 0 ? 278 : 279))) {
        return 0;
    }
    if (!x.send(first.valueLine) || !checkError(str(mode == 0 ? 276 : 277))) {
        return 0;
    }
    const MonitorSettings& monitor = config.monitor;
    // The first sample needs both the monitor file and MonStart. A failure is reported and the
    // link is closed here, because measure shows nothing of its own.
    if (monitor.File == 1 && monitor.MonStart == 1 &&
        !measure(current, voltage, monitor.Curr == 1, monitor.Volt == 1, false)) {
        x.link().ReportError();
        x.close();
        return 0;
    }
    if (!x.send(first.outputLine)) {
        return 0;
    }
    // The output flag follows the first step's output cell, not a status read.
    outputOn() = first.outputOn ? 1 : 0;
    return 1;
}

// Two reads per poll. The low byte of "STS?" is decoded with lomcmd::kStatusWord, with
// questionable taking the lamp, and then "ERR?" is read. A reply to either that cannot be parsed
// gives RunStateFailed with m_pollAlarm left at 0.
int CLom::PollStatus(QString& /*field1*/, QString& /*field2*/, QString& /*title*/, int& questionable,
                     const RunSettings& /*run*/)
{
    LegacyExchange& x = m_exchange;
    QString reply;
    long long word = 0;
    // It is cleared first, so a failed poll leaves no stale alarm for PollAlarm.
    m_pollAlarm = 0;
    if (!x.transact(QString::fromLatin1(legacycmd::kStatus), &reply, false) || !legacycmd::wholeNumber(reply, word)) {
        return RunStateFailed;
    }
    // Only the low eight bits are decoded: a word of 0x112 is read as 0x12.
    const int result = legacycmd::statusResult(lomcmd::kStatusWord, int(word & 0xFF), questionable);
    if (!x.transact(x.errorQuery(), &reply, false) || !x.isErrorReply(reply)) {
        return RunStateFailed;
    }
    // An instrument error outranks the status alarm: the output is switched off, and 6 is stored
    // and returned even when the status word showed an alarm.
    if (!x.isNoError(reply)) {
        OutputOff();
        m_pollAlarm = 6;
        return m_pollAlarm;
    }
    // A running result stores 0, so PollAlarm holds only the status alarms here.
    m_pollAlarm = result == RunStateRunning ? 0 : result;
    return result;
}

// With OutOff the result is OutputOff's. Otherwise the output is left as it is, and only the flag
// is refreshed from kOutputBit of the status word.
int CLom::Stop(int& /*questionable*/, const RunSettings& run)
{
    if (run.OutOff == 1) {
        return OutputOff();
    }
    QString reply;
    long long word = 0;
    if (!m_exchange.transact(QString::fromLatin1(legacycmd::kStatus), &reply, false) ||
        !legacycmd::wholeNumber(reply, word)) {
        return 0;
    }
    outputOn() = (word & lomcmd::kOutputBit) ? 1 : 0;
    return 1;
}

// The flag changes only after the send succeeds, so a failed send leaves it showing the previous
// state.
int CLom::OutputOff()
{
    if (!m_exchange.send(QStringLiteral("OUT 0"))) {
        return 0;
    }
    outputOn() = 0;
    return 1;
}

// Current is read before voltage, and the && stops at the first failure, so a failed current read
// leaves voltage untouched. A quantity whose flag is off keeps its string as it was. locked is
// passed on to each transact: the direct path gives true and the run path false.
bool CLom::measure(QString& current, QString& voltage, bool curr, bool volt, bool locked)
{
    const auto one = [&](const char* query, QString& text) {
        QString reply;
        double value = 0;
        if (!m_exchange.transact(QString::fromLatin1(query), &reply, locked) ||
            reply.startsWith(QLatin1String("ERR")) || !DriverExchange::readNumber(reply, value)) {
            return false;
        }
        text = num::fixed(value, 3);
        return true;
    };
    return (!curr || one("IOUT?", current)) && (!volt || one("VOUT?", voltage));
}

int CLom::Measure(QString& current, QString& voltage, int /*function*/, int /*noRearm*/, const MonitorSettings& monitor)
{
    return measure(current, voltage, monitor.Curr == 1, monitor.Volt == 1, false) ? 1 : 0;
}

int CLom::MeasureDirect(QString& current, QString& voltage, int voltFlag, int currFlag, int /*function*/, int /*timed*/)
{
    // MeasureDirect takes voltFlag first, but measure takes the current flag first, so the two
    // flags change places in this call.
    return measure(current, voltage, currFlag == 1, voltFlag == 1, true) ? 1 : 0;
}

// -1 means a failed read, which keeps it apart from the 0 that directAlarm gives for no alarm. The
// lamp goes to m_ccCv for CcCvState; a status result of 3 becomes 2 and 5 becomes 1.
int CLom::ReadStatus()
{
    QString reply;
    long long word = 0;
    if (!m_exchange.transact(QString::fromLatin1(legacycmd::kStatus), &reply, true) ||
        !legacycmd::wholeNumber(reply, word)) {
        return -1;
    }
    return legacycmd::directAlarm(legacycmd::statusResult(lomcmd::kStatusWord, int(word & 0xFF), m_ccCv));
}

// The outputs are written only after both queries and the error check succeed, so a failure leaves
// the caller's values unchanged. On success the result still depends on close().
int CLom::ReadProtection(double& overVoltage, double& overCurrent)
{
    LegacyExchange& x = m_exchange;
    return x.guarded([&] {
        double ovp = 0;
        double ocp = 0;
        if (!x.openChecked() || !x.send(lomcmd::nodeLine(m_node)) || !x.queryNumber(QStringLiteral("OVSET?"), ovp) ||
            !x.queryNumber(QStringLiteral("OCSET?"), ocp) || !checkError(str(252))) {
            return 0;
        }
        overVoltage = ovp;
        overCurrent = ocp;
        return x.close() ? 1 : 0;
    });
}

// OVSET is sent before OCSET, with a single error query after both, so the error message cannot
// tell which of the two the node refused.
int CLom::WriteProtection(double overVoltage, double overCurrent)
{
    LegacyExchange& x = m_exchange;
    return x.guarded([&] {
        if (!x.openChecked() || !x.send(lomcmd::nodeLine(m_node)) ||
            !x.send(lomcmd::protectionLine("OVSET", overVoltage)) ||
            !x.send(lomcmd::protectionLine("OCSET", overCurrent)) || !checkError(str(251))) {
            return 0;
        }
        return x.close() ? 1 : 0;
    });
}

} // namespace ivra
