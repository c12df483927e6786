#include "instrument/mox/CMox.h"

#include "document/WaveNames.h"
#include "instrument/link/DriverLocks.h"
#include "instrument/mox/InterfaceMoxLink.h"
#include "instrument/mox/MoxCommands.h"
#include "instrument/mox/MoxTexts.h"
#include "instrument/mox/MoxUserWave.h"
#include "platform/Clock.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"

#include <QMutexLocker>

#include <algorithm>

namespace ivra {
namespace {

// One lock for every exchange of the Mox driver in the process.
QMutex& moxLock()
{
    return driverLock(DriverLockId::Mox);
}

// An entry of the error queue: a signed code, then a comma or the end.
bool isErrorReply(const QString& reply)
{
    const int comma = int(reply.indexOf(u','));
    const QString code = (comma < 0 ? reply : reply.left(comma)).trimmed();
    if (code.isEmpty()) {
        return false;
    }
    const int start = (code[0] == u'-' || code[0] == u'+') ? 1 : 0;
    return code.size() > start && std::all_of(code.begin() + start, code.end(), [](QChar c) { return c.isDigit(); });
}

// True when the reply is a number the instrument can mean (counts, registers,
// measurements: well inside the int range); value gets it.
bool readNumber(const QString& text, double& value)
{
    const double v = num::toDouble(text);
    if (!num::isNumber(text) || !(v >= -1e9 && v <= 1e9)) {
        return false;
    }
    value = v;
    return true;
}

} // namespace

CMox::CMox(MoxLink& link) : m_link(link), m_linkGeneration(link.settingsGeneration())
{
}

CMox::CMox(CInterface& link)
    : m_ownLink(std::make_unique<InterfaceMoxLink>(link)), m_link(*m_ownLink),
      m_linkGeneration(m_link.settingsGeneration())
{
}

CMox::~CMox() = default;

bool CMox::IsQuery(const QString& command)
{
    bool quoted = false;
    for (qsizetype i = 0; i < command.size(); ++i) {
        const QChar c = command[i];
        if (quoted && c == u'\\' && i + 1 < command.size() && command[i + 1] == u'"') {
            ++i; // an escaped quote is a character of the quoted text
        } else if (c == u'"') {
            quoted = !quoted;
        } else if (c == u'?' && !quoted) {
            return true;
        }
    }
    return false;
}

bool CMox::transact(const QString& command, QString* reply, bool locked)
{
    QMutexLocker guard(locked ? &moxLock() : nullptr);
    bool ok = m_link.SendLine(command);
    if (ok && reply) {
        reply->clear();
        ok = m_link.ReadLine(*reply);
    }
    return ok;
}

bool CMox::exchange(const QString& command, QString* reply, bool locked)
{
    const bool ok = transact(command, reply, locked);
    if (!ok) {
        m_link.ReportError();
        m_link.Close();
    }
    return ok;
}

bool CMox::openChecked()
{
    if (m_link.Open() && CheckIdentity() == 1) {
        return true;
    }
    m_link.Close();
    return false;
}

int CMox::SendCommand(const QString& command, QString& reply, int keepOpen, int skipErrorCheck)
{
    if (m_busy) {
        Notifier::instance().warning(moxtext::linkBusy());
        return LinkFailure;
    }
    return sendCommand(command, reply, keepOpen, skipErrorCheck);
}

int CMox::sendCommand(const QString& command, QString& reply, int keepOpen, int skipErrorCheck)
{
    if (!keepOpen && !openChecked()) {
        return LinkFailure;
    }
    if (IsQuery(command)) {
        if (!exchange(command, &reply, true)) {
            return LinkFailure;
        }
    } else {
        if (!exchange(command, nullptr, true)) {
            return LinkFailure;
        }
        reply = QStringLiteral("OK");
    }
    if (!skipErrorCheck) {
        const int checked = queryError(reply);
        if (checked != Success) {
            return checked;
        }
    }
    if (!keepOpen) {
        m_link.Close();
    }
    return Success;
}

int CMox::queryError(QString& reply)
{
    QString error;
    if (!exchange(QStringLiteral("SYST:ERR?"), &error, true)) {
        return LinkFailure;
    }
    if (error.startsWith(u'0')) {
        return Success;
    }
    if (!isErrorReply(error)) {
        badReply(QStringLiteral("SYST:ERR?"), error);
        return LinkFailure;
    }
    reply = moxtext::errorOccurred() + error;
    m_link.Close();
    return InstrumentError;
}

int CMox::CheckIdentity()
{
    if (m_link.settingsGeneration() != m_linkGeneration) {
        m_linkGeneration = m_link.settingsGeneration();
        m_identityPending = 1;
    }
    if (m_identityPending) {
        QString reply;
        if (!m_link.SendLine(QStringLiteral("*IDN?")) || !m_link.ReadLine(reply)) {
            m_link.ReportError();
            return 0;
        }
        int firmware = 0;
        // A reply that names the series but is not a Mox identity is not a
        // link failure: it gets the same message as another instrument.
        if (!reply.contains(QStringLiteral("MOX")) || !ParseIdentity(reply, firmware)) {
            Notifier::instance().warning(moxtext::notMoxSeries());
            return 0;
        }
        m_firmwareFlag = firmware;
        m_identityPending = 0;
    }
    if (!m_link.SendLine(QStringLiteral("*CLS"))) {
        m_link.ReportError();
        return 0;
    }
    return 1;
}

int CMox::ParseIdentity(const QString& reply, int& firmwareFlag)
{
    firmwareFlag = 0;
    const QStringList fields = num::tokens(reply, u",");
    if (fields.size() < 4 || fields[0] != QStringLiteral("TORVANE")) {
        return 0;
    }
    firmwareFlag = num::toDouble(fields[3]) >= 2.2 ? 1 : 0;
    return 1;
}

int CMox::CheckError()
{
    QString reply;
    if (!m_link.SendLine(QStringLiteral("SYST:ERR?")) || !m_link.ReadLine(reply)) {
        m_link.ReportError();
        return 0;
    }
    if (reply.startsWith(u'0')) {
        return 1;
    }
    if (!isErrorReply(reply)) {
        // Not an error the instrument reports: the link is not to be trusted.
        badReply(QStringLiteral("SYST:ERR?"), reply);
        return 0;
    }
    Notifier::instance().warning(moxtext::errorOccurred() + reply);
    return 0;
}

QString CMox::GetReplyField(int& position, int fieldIndex, int lastField, const QString& reply)
{
    const int start = qBound(0, position, int(reply.size()));
    QString field;
    if (fieldIndex == lastField) {
        field = reply.mid(start);
    } else {
        const int comma = reply.indexOf(u',', start);
        field = comma < 0 ? QString() : reply.mid(start, comma - start);
    }
    if (!field.isEmpty()) {
        position = start + int(field.size());
    }
    return field;
}

int CMox::IsNewFirmware(int& firmwareFlag)
{
    if ((m_identityPending || m_link.settingsGeneration() != m_linkGeneration) && !openChecked()) {
        return 0;
    }
    firmwareFlag = m_firmwareFlag;
    return 1;
}

bool CMox::queryNumber(const QString& command, double& value)
{
    QString reply;
    if (!exchange(command, &reply, false)) {
        return false;
    }
    if (!readNumber(reply, value)) {
        badReply(command, reply);
        return false;
    }
    return true;
}

bool CMox::queryChoice(const QString& command, const QString& first, const QString& second, const QString& refusal,
                       int& choice)
{
    QString reply;
    if (!exchange(command, &reply, false)) {
        return false;
    }
    if (reply.contains(first)) {
        choice = 0;
    } else if (reply.contains(second)) {
        choice = 1;
    } else {
        Notifier::instance().warning(refusal);
        m_link.Close();
        return false;
    }
    return true;
}

void CMox::badReply(const QString& command, const QString& reply)
{
    Notifier::instance().warning(num::format(moxtext::badReply(), {command}) + QStringLiteral("\n") + reply.left(200));
    m_link.Close();
}

bool CMox::queryTokens(const QString& command, QStringList& tokens, int fields, unsigned numeric)
{
    QString reply;
    if (!exchange(command, &reply, false)) {
        return false;
    }
    tokens = num::tokens(reply, u",");
    bool ok = tokens.size() >= fields;
    for (int i = 0; ok && i < tokens.size() && i < 8; ++i) {
        if ((numeric & (1u << i)) && !num::isNumber(tokens[i])) {
            ok = false;
        }
    }
    if (!ok) {
        badReply(command, reply);
    }
    return ok;
}

bool CMox::readStep(const QString& q, int step, QStringList& c, QString& time)
{
    const QString prefix = QStringLiteral("PROG:EDIT:STEP:");
    QStringList t;
    if (!send(num::format("PROG:EDIT:STEP:SEL %d", {step})) || !queryTokens(prefix + q + u'?', t, 1, 1)) {
        return false;
    }
    c[1] = num::fixed(num::toDouble(t[0]), 3);
    c[3] = t.size() > 1 && t[1].contains(QStringLiteral("RAMP")) ? QStringLiteral("1") : QStringLiteral("0");
    if (!queryTokens(prefix + q + QStringLiteral(":RAMP?"), t, 1, 1)) {
        return false;
    }
    c[8] = num::fixed(num::toDouble(t[0]), 3);
    if (!queryTokens(prefix + QStringLiteral("TIME?"), t, 1, 1)) {
        return false;
    }
    time = num::fixed(num::toDouble(t[0]), 4);
    // The output, trigger, pause and AC cells are flags: anything but 0 or 1
    // is no step of a program.
    const auto flags = [&](const QString& query, std::initializer_list<int> columns) {
        if (!queryTokens(query, t, int(columns.size()), (1u << columns.size()) - 1)) {
            return false;
        }
        int i = 0;
        for (const int column : columns) {
            const double v = num::toDouble(t[i++]);
            if (v != 0.0 && v != 1.0) {
                badReply(query, t.join(u','));
                return false;
            }
            c[column] = num::format("%d", {int(v)});
        }
        return true;
    };
    if (!flags(prefix + QStringLiteral("STAT?"), {7, 6, 12}) || !flags(prefix + QStringLiteral("AC:STAT?"), {13})) {
        return false;
    }
    if (!queryTokens(prefix + QStringLiteral("FUNC?"), t, 1, 0)) {
        return false;
    }
    int wave = 19;
    int longest = 0;
    const QString function = t.join(u',');
    const QStringList& keywords = WaveNames::MoxWaveKeywords();
    for (int i = 0; i < int(keywords.size()); ++i) {
        const QString& keyword = keywords[i];
        if (keyword.size() > longest && function.contains(keyword)) {
            wave = i;
            longest = int(keyword.size());
        }
    }
    c[10] = num::format("%d", {wave});
    if (!queryTokens(prefix + q + QStringLiteral(":AC?"), t, 1, 1)) {
        return false;
    }
    c[15] = num::fixed(num::toDouble(t[0]), 2);
    c[14] = c[15];
    if (t.size() > 1 && t[1].contains(QStringLiteral("SWE"))) {
        if (!queryTokens(prefix + q + QStringLiteral(":AC:SWE?"), t, 1, 1)) {
            return false;
        }
        c[14] = num::fixed(num::toDouble(t[0]), 2);
    }
    if (!queryTokens(prefix + QStringLiteral("FREQ?"), t, 1, 1)) {
        return false;
    }
    c[19] = num::fixed(num::toDouble(t[0]), 2);
    c[4] = c[19];
    c[5] = QStringLiteral("0");
    if (t.size() > 1 && t[1].contains(QStringLiteral("SWE"))) {
        if (!queryTokens(prefix + QStringLiteral("FREQ:SWE?"), t, 2, 2)) {
            return false;
        }
        c[5] = t[0].contains(QStringLiteral("LOG")) ? QStringLiteral("1") : QStringLiteral("0");
        c[4] = num::fixed(num::toDouble(t[1]), 2);
    }
    if (!queryTokens(prefix + QStringLiteral("PHAS?"), t, 1, 1)) {
        return false;
    }
    c[16] = num::format("%d", {num::toInt(t[0])});
    if (t.size() > 1 && (t[1].contains(u'0') || t[1].contains(QStringLiteral("OFF")))) {
        c[16] = QStringLiteral("0");
    }
    if (!queryTokens(prefix + QStringLiteral("SQU:DCYC?"), t, 1, 1)) {
        return false;
    }
    c[17] = num::fixed(num::toDouble(t[0]), 1);
    return true;
}

int CMox::ReadProgram(int program, const MoxModeSettings& current, MoxReadBack& result)
{
    if (program < 1 || program > 16) {
        Notifier::instance().warning(moxtext::badSettings());
        return 0;
    }
    if (!enter()) {
        return 0;
    }
    MoxReadBack read;
    read.mode = current;
    const int ok = [&] {
        if (!openChecked() || !send(moxcmd::selectProgram(program))) {
            return 0;
        }
        if (!queryChoice(QStringLiteral("PROG:EDIT:FUNC:POL?"), QStringLiteral("BIP"), QStringLiteral("UNIP"),
                         moxtext::polarityError(), read.mode.SeqMode2) ||
            !queryChoice(QStringLiteral("PROG:EDIT:FUNC:MODE?"), QStringLiteral("CV"), QStringLiteral("CC"),
                         moxtext::modeError(), read.mode.Mode)) {
            return 0;
        }
        double loop = 0;
        double count = 0;
        if (!queryNumber(QStringLiteral("PROG:EDIT:LOOP?"), loop) ||
            !queryNumber(QStringLiteral("PROG:EDIT:COUN?"), count)) {
            return 0;
        }
        if (loop < 1 || loop > 10001 || loop != int(loop)) {
            badReply(QStringLiteral("PROG:EDIT:LOOP?"), num::format("%g", {loop}));
            return 0;
        }
        const int loops = int(loop);
        read.mode.bInf = loops == 10001 ? 1 : 0;
        read.mode.Repeat = loops == 10001 ? 1 : loops;
        if (count < 0 || count > 1024 || count != int(count)) {
            Notifier::instance().warning(num::format(moxtext::badStepCount(), {int(qBound(-1e9, count, 1e9))}));
            m_link.Close();
            return 0;
        }
        read.stepCount = int(count);
        const QString q = read.mode.Mode == 0 ? QStringLiteral("VOLT") : QStringLiteral("CURR");
        for (int s = 1; s <= read.stepCount; ++s) {
            QStringList cells(20);
            QString time;
            if (!readStep(q, s, cells, time)) {
                return 0;
            }
            read.rows << cells;
            read.times << time;
        }
        read.ConvertReadTimes();
        read.mode.bRamp = read.mode.bOut = read.mode.bTrig = read.mode.bPause = read.mode.bAc = 1;
        read.mode.bAmp = read.mode.bFreq = read.mode.bPhase = read.mode.bDuty = 1;
        read.mode.bGroup = 0;
        return m_link.Close() ? 1 : 0;
    }();
    leave();
    if (ok) {
        result = read;
    }
    return ok;
}

bool CMox::sendAll(const QStringList& commands)
{
    for (const QString& command : commands) {
        if (!send(command)) {
            return false;
        }
    }
    return true;
}

bool CMox::writeSteps(const QList<QStringList>& lines, int first, int count, MoxProgress* progress)
{
    for (int i = 0; i < count; ++i) {
        if (progress) {
            progress->setPosition(first + i + 1);
            progress->pump();
        }
        // The step number inside the program is the second line's argument.
        QStringList step = lines[first + i];
        step[1] = num::format("PROG:EDIT:STEP:SEL %d", {i + 1});
        if (!sendAll(step)) {
            return false;
        }
        if (!CheckError()) {
            m_link.Close();
            return false;
        }
    }
    return true;
}

bool CMox::checkFree(int stepCount, int freeCount)
{
    if (stepCount <= freeCount) {
        return true;
    }
    Notifier::instance().warning(num::format(moxtext::maxWritableSteps().toUtf8().constData(), {freeCount}));
    m_link.Close();
    return false;
}

bool CMox::enter()
{
    // A message pumped during a transfer must not start another exchange.
    if (m_busy) {
        Notifier::instance().warning(moxtext::linkBusy());
        return false;
    }
    m_busy = true;
    return true;
}

namespace {

// Every step's lines, made before anything is sent.
bool prepareLines(const MoxStepSource& source, const MoxModeSettings& settings, const TransferSettings& transfer,
                  QList<QStringList>& lines)
{
    QString error;
    QList<moxcmd::MoxStep> steps;
    if (!moxcmd::checkSettings(settings, transfer, error) || !moxcmd::parseSteps(source, settings, steps, error)) {
        Notifier::instance().warning(error);
        return false;
    }
    lines.clear();
    lines.reserve(steps.size());
    for (int row = 0; row < steps.size(); ++row) {
        lines << moxcmd::stepCommands(steps[row], row + 1, settings);
    }
    return true;
}

} // namespace

int CMox::WriteProgram(const MoxStepSource& steps, const MoxModeSettings& settings, const TransferSettings& transfer,
                       MoxProgress* progress)
{
    QList<QStringList> lines;
    if (!prepareLines(steps, settings, transfer, lines) || !enter()) {
        return 0;
    }
    const int result = [&] {
        if (!openChecked()) {
            return 0;
        }
        QStringList head = moxcmd::responseCommands(settings.m_nVoltResponce, settings.m_nCurrResponce);
        if (transfer.AllDel == 1) {
            head << moxcmd::deleteAllCommands();
        }
        head << moxcmd::selectProgram(transfer.WriteProgNo) << QStringLiteral("PROG:EDIT:DEL");
        double free = 0;
        if (!sendAll(head) || !queryNumber(QStringLiteral("PROG:EDIT:COUN:FREE?"), free) ||
            !checkFree(int(lines.size()), int(free))) {
            return 0;
        }
        const QStringList program = {moxcmd::polarityCommand(settings), moxcmd::modeCommand(settings),
                                     num::format("PROG:EDIT:TITL \"Ivra-Seq%d\"", {transfer.WriteProgNo}),
                                     settings.bInf == 1 ? QStringLiteral("PROG:EDIT:LOOP 10001")
                                                        : num::format("PROG:EDIT:LOOP %d", {settings.Repeat})};
        if (!sendAll(program) || !writeSteps(lines, 0, int(lines.size()), progress)) {
            return 0;
        }
        return m_link.Close() ? 1 : 0;
    }();
    leave();
    return result;
}

int CMox::WriteGroup(const MoxStepSource& steps, const MoxModeSettings& settings, const TransferSettings& transfer,
                     const ProgramSplitTable& table, MoxProgress* progress)
{
    QList<ProgramSplitTable::Entry> split;
    for (int i = 0; i < table.count && i < ProgramSplitTable::MaxPrograms; ++i) {
        split << table.entries[size_t(i)];
    }
    QList<QStringList> lines;
    if (!prepareLines(steps, settings, transfer, lines)) {
        return 0;
    }
    int rows = 0;
    bool splitOk = table.count >= 1 && table.count <= ProgramSplitTable::MaxPrograms;
    for (const ProgramSplitTable::Entry& program : split) {
        splitOk = splitOk && program.programNumber >= 1 && program.programNumber <= 16 && program.stepCount >= 0;
        rows += program.stepCount;
    }
    if (!splitOk || rows > lines.size()) {
        Notifier::instance().warning(moxtext::badSettings());
        return 0;
    }
    if (!enter()) {
        return 0;
    }
    const int result = [&] {
        if (!openChecked()) {
            return 0;
        }
        // The programs the write empties, and what the free count will be
        // once they are: a write that cannot fit deletes nothing.
        QList<int> emptied;
        for (int n = 1; n <= 16; ++n) {
            if (transfer.AllDel == 1 || std::any_of(split.begin(), split.end(), [n](const ProgramSplitTable::Entry& p) {
                    return p.programNumber == n;
                })) {
                emptied << n;
            }
        }
        double free = 0;
        if (!queryNumber(QStringLiteral("PROG:EDIT:COUN:FREE?"), free)) {
            return 0;
        }
        long long freeAfter = (long long)free;
        for (int n : emptied) {
            double count = 0;
            if (!send(moxcmd::selectProgram(n)) || !queryNumber(QStringLiteral("PROG:EDIT:COUN?"), count)) {
                return 0;
            }
            freeAfter += (long long)count;
        }
        if (!checkFree(int(lines.size()), int(qMin(freeAfter, 1LL << 30)))) {
            return 0;
        }

        QStringList head;
        if (transfer.AllDel == 1) {
            head << moxcmd::deleteAllCommands();
        }
        for (const ProgramSplitTable::Entry& program : split) {
            head << moxcmd::selectProgram(program.programNumber) << QStringLiteral("PROG:EDIT:DEL");
        }
        if (!sendAll(head) || !queryNumber(QStringLiteral("PROG:EDIT:COUN:FREE?"), free) ||
            !checkFree(int(lines.size()), int(free))) {
            return 0;
        }
        int first = 0;
        for (int k = 0; k < split.size(); ++k) {
            const QStringList program = {moxcmd::selectProgram(split[k].programNumber),
                                         moxcmd::polarityCommand(settings), moxcmd::modeCommand(settings),
                                         num::format("PROG:EDIT:TITL \"Ivra-Grp%d\"", {k + 1}),
                                         QStringLiteral("PROG:EDIT:LOOP 1")};
            if (!sendAll(program) || !writeSteps(lines, first, split[k].stepCount, progress)) {
                return 0;
            }
            first += split[k].stepCount;
        }
        const QStringList script = {settings.Mode == 0 ? QStringLiteral("SCR:NAME \"CV\"")
                                                       : QStringLiteral("SCR:NAME \"CC\""),
                                    QStringLiteral("SCR:EDIT:TITL \"Ivra-Group\""), QStringLiteral("SCR:EDIT \"\""),
                                    moxcmd::scriptLine(settings)};
        if (!sendAll(script)) {
            return 0;
        }
        return m_link.Close() ? 1 : 0;
    }();
    leave();
    return result;
}

namespace {

const char* const kMeasureKind[] = {"DC?", "AC?", "AC?", "MAX?", "MIN?"};

} // namespace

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

bool CMox::readOutputState()
{
    QString reply;
    if (!exchange(QStringLiteral("OUTP?"), &reply, false)) {
        return false;
    }
    double on = 0;
    if (!readNumber(reply, on)) {
        badReply(QStringLiteral("OUTP?"), reply);
        return false;
    }
    *m_outputOn = on != 0 ? 1 : 0;
    return true;
}

int CMox::OutputOff()
{
    if (!send(QStringLiteral("OUTP 0"))) {
        return 0;
    }
    *m_outputOn = 0;
    return 1;
}

int CMox::Run(QString& current, QString& voltage, int group, int polarity, int voltResponse, int currResponse, int mode,
              const ConfigSettings& config)
{
    const MonitorSettings& monitor = config.monitor;
    if (m_busy) {
        Notifier::instance().warning(moxtext::linkBusy());
        return 0;
    }
    if (!openChecked()) {
        return 0;
    }
    if (!send(QStringLiteral("OUTP:PROT:CLE"))) {
        return 0;
    }
    Clock::instance().sleepMs(100);
    QStringList head = {QStringLiteral("PROG:EXEC:STAT STOP")};
    head << moxcmd::responseCommands(voltResponse, currResponse);
    if (!sendAll(head) || !readOutputState()) {
        return 0;
    }
    QStringList setup;
    if (*m_outputOn == 0) {
        // Polarity and mode change only while the output is off.
        if (polarity == 0 || polarity == 1) {
            setup << (polarity == 0 ? QStringLiteral("FUNC:POL BIP") : QStringLiteral("FUNC:POL UNIP"));
        }
        if (mode == 0 || mode == 1) {
            setup << (mode == 0 ? QStringLiteral("FUNC:MODE CV") : QStringLiteral("FUNC:MODE CC"));
        }
    }
    static const char* const functions[] = {"SENS:FUNC DC", "SENS:FUNC AC", "SENS:FUNC DCAC"};
    setup << QString::fromLatin1(monitor.nMeasMode >= 0 && monitor.nMeasMode <= 2 ? functions[monitor.nMeasMode]
                                                                                  : "SENS:FUNC PEAK");
    setup << QStringLiteral("ABOR;:SENS:APER 0.1");
    if (monitor.bMeasTime == 1) {
        setup << QStringLiteral("INIT:SEQ3");
    }
    if (!sendAll(setup)) {
        return 0;
    }
    if (monitor.bMeasTime == 1) {
        Clock::instance().sleepMs(500);
    }
    if (monitor.File == 1 && monitor.MonStart == 1 && !Measure(current, voltage, monitor.nMeasMode, 1, monitor)) {
        m_link.ReportError();
        m_link.Close();
        return 0;
    }
    if (!send(QStringLiteral("TRIG:OUTP:SST:FALL 0.0"))) {
        return 0;
    }
    if (monitor.bMeasTime == 1) {
        if (!send(num::format("SENS:APER %.4f", {monitor.dMeasTime})) || !send(QStringLiteral("INIT:SEQ3"))) {
            return 0;
        }
        Clock::instance().sleepMs(50);
    }
    QString start;
    if (group) {
        start = config.mode.Mode == 0 ? QStringLiteral("SCR:NAME \"CV\"") : QStringLiteral("SCR:NAME \"CC\"");
    } else {
        start = moxcmd::selectProgram(config.run.RunProgNo);
    }
    if (!send(start) || !send(QStringLiteral("PROG:EXEC:STAT RUN"))) {
        return 0;
    }
    if (!CheckError()) {
        m_link.Close();
        return 0;
    }
    return 1;
}

int CMox::PollStatus(QString& field1, QString& field2, QString& title, int& questionable, const RunSettings& run)
{
    QString reply;
    if (!transact(QStringLiteral("PROG:EXEC?"), &reply, false)) {
        return RunStateFailed;
    }
    // State, (unused), loop, step, title: the title takes the rest, commas
    // included. Anything else is no program state.
    if (reply.count(u',') < 4) {
        return RunStateFailed;
    }
    int pos = 0;
    QStringList fields;
    for (int i = 0; i < 5; ++i) {
        fields << GetReplyField(pos, i, 4, reply);
        if (pos < reply.size() && reply[pos] == u',') {
            ++pos;
        }
    }
    const QString& state = fields[0];
    if (state.isEmpty() || std::any_of(state.begin(), state.end(), [](QChar c) { return c < u'A' || c > u'Z'; })) {
        return RunStateFailed;
    }
    field1 = fields[2];
    field2 = fields[3];
    title = fields[4];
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
    double value = 0;
    if (!transact(QStringLiteral("STAT:QUES:COND?"), &reply, false) || !readNumber(reply, value)) {
        return RunStateFailed;
    }
    questionable = int(value);
    if (run.OutOff == 1) {
        return OutputOff() ? RunStateIdle : RunStateFailed;
    }
    return readOutputState() ? RunStateIdle : RunStateFailed;
}

int CMox::Continue()
{
    return m_link.SendLine(QStringLiteral("PROG:EXEC:STAT CONT")) ? 1 : 0;
}

int CMox::Stop(int& questionable, const RunSettings& run)
{
    if (!CheckIdentity()) {
        m_link.Close();
        return 0;
    }
    if (!send(QStringLiteral("PROG:EXEC:STAT STOP"))) {
        return 0;
    }
    QString reply;
    double value = 0;
    if (!transact(QStringLiteral("STAT:QUES:COND?"), &reply, false) || !readNumber(reply, value)) {
        return 0;
    }
    questionable = int(value);
    if (run.OutOff == 1) {
        Clock::instance().sleepMs(100);
        return OutputOff();
    }
    return readOutputState() ? 1 : 0;
}

bool CMox::measure(QString& current, QString& voltage, bool curr, bool volt, int function, bool timed, bool rearm)
{
    if (function < 0 || function > 4) {
        return false;
    }
    QString reply;
    double value = 0;
    if (timed) {
        if (!transact(QStringLiteral("STAT:OPER:COND?"), &reply, true) || !readNumber(reply, value)) {
            return false;
        }
        if (int(value) & 0x10) {
            return true; // no new value yet
        }
    }
    const QString prefix = timed ? QStringLiteral("FETC:") : QStringLiteral("READ:");
    const QString kind = QString::fromLatin1(kMeasureKind[function]);
    if (curr) {
        if (!transact(prefix + QStringLiteral("CURR:") + kind, &reply, true) || !readNumber(reply, value)) {
            return false;
        }
        current = num::fixed(value, 3);
    }
    if (volt) {
        if (!transact(prefix + QStringLiteral("VOLT:") + kind, &reply, true) || !readNumber(reply, value)) {
            return false;
        }
        voltage = num::fixed(value, 3);
    }
    if (timed && rearm) {
        return transact(QStringLiteral("INIT:SEQ3"), nullptr, true);
    }
    return true;
}

int CMox::Measure(QString& current, QString& voltage, int function, int noRearm, const MonitorSettings& monitor)
{
    return measure(current, voltage, monitor.Curr == 1, monitor.Volt == 1, function, monitor.bMeasTime == 1,
                   noRearm == 0)
               ? 1
               : 0;
}

int CMox::MeasureDirect(QString& current, QString& voltage, int voltFlag, int currFlag, int function, int timed)
{
    return measure(current, voltage, currFlag == 1, voltFlag == 1, function, timed == 1, true) ? 1 : 0;
}

int CMox::ReadStatus()
{
    QString reply;
    double value = 0;
    if (!transact(QStringLiteral("STAT:QUES:COND?"), &reply, true) || !readNumber(reply, value)) {
        return -1;
    }
    return AlarmCode(int(value));
}

int CMox::QueryBinary(const QString& query, QByteArray& buffer, int length, int keepOpen)
{
    if (!enter()) {
        return 0;
    }
    const int result = queryBinary(query, buffer, length, keepOpen);
    leave();
    return result;
}

int CMox::queryBinary(const QString& query, QByteArray& buffer, int length, int keepOpen)
{
    if (!keepOpen && !m_link.Open()) {
        m_link.Close();
        return 0;
    }
    bool ok = false;
    {
        QMutexLocker guard(&moxLock());
        ok = m_link.SendLine(query) && m_link.ReadBytes(buffer, length);
    }
    if (!ok) {
        m_link.ReportError();
        m_link.Close();
        return 0;
    }
    if (!keepOpen) {
        m_link.Close();
    }
    return 1;
}

int CMox::writeBinary(const QByteArray& data, int keepOpen, bool paced)
{
    if (!keepOpen && !m_link.Open()) {
        m_link.Close();
        return 0;
    }
    bool ok = false;
    {
        QMutexLocker guard(&moxLock());
        ok = paced ? m_link.WriteBytesPaced(data) : m_link.WriteBytes(data);
    }
    if (!ok) {
        m_link.ReportError();
        m_link.Close();
        return 0;
    }
    Clock::instance().sleepMs(100);
    if (!keepOpen) {
        m_link.Close();
    }
    return 1;
}

int CMox::WriteBinary(const QByteArray& data, int keepOpen)
{
    if (!enter()) {
        return 0;
    }
    const int result = writeBinary(data, keepOpen, false);
    leave();
    return result;
}

int CMox::WriteBinaryPaced(const QByteArray& data, int keepOpen)
{
    if (!enter()) {
        return 0;
    }
    const int result = writeBinary(data, keepOpen, true);
    leave();
    return result;
}

int CMox::command(const QString& line, QString& reply, int keepOpen, int skipErrorCheck)
{
    const int result = sendCommand(line, reply, keepOpen, skipErrorCheck);
    if (result == InstrumentError) {
        Notifier::instance().warning(reply);
    }
    return result;
}

int CMox::WriteUserWave(int slot, const QList<std::int16_t>& samples, const QString& title, bool blockForm,
                        MoxProgress* progress)
{
    if (slot < 1 || slot > 16 || samples.size() != moxwave::kSampleCount) {
        Notifier::instance().warning(moxtext::badSettings());
        return 0;
    }
    if (!moxwave::isValidTitle(title)) {
        Notifier::instance().warning(moxtext::badTitle());
        return 0;
    }
    // The per-value form pumps messages between values: nothing else may
    // use the link until the transfer ends.
    if (!enter()) {
        return 0;
    }
    const int result = [&] {
        QString reply;
        if (blockForm) {
            const int set = command(num::format("USER%d:DATA:FORM:BORD SWAP", {slot}), reply, 0, 0);
            if (set != Success) {
                return set;
            }
            if (!writeBinary(moxwave::writeBlock(slot, samples), 0, false)) {
                return int(LinkFailure);
            }
        } else {
            if (!m_link.Open()) {
                m_link.Close();
                return int(LinkFailure);
            }
            for (int i = 0; i < samples.size(); ++i) {
                if (progress) {
                    progress->setPosition(i + 1);
                    progress->pump();
                }
                if (sendCommand(num::format("USER%d:DATA:VAL %d,%d", {slot, i, int(samples[i])}), reply, 1, 1) !=
                    Success) {
                    return int(LinkFailure);
                }
            }
            // One error query for the whole series of values: an instrument
            // error is shown and gives -1, a failed exchange 0.
            const int checked = queryError(reply);
            if (checked == InstrumentError) {
                Notifier::instance().warning(reply);
            }
            if (checked != Success) {
                return checked;
            }
            m_link.Close();
        }
        Clock::instance().sleepMs(500);
        return command(num::format("USER%d:TITL \"", {slot}) + title + u'"', reply, 0, 0);
    }();
    leave();
    return result;
}

int CMox::ReadUserWave(int slot, QList<std::int16_t>& samples, QString& title, bool blockForm, MoxProgress* progress)
{
    if (slot < 1 || slot > 16) {
        Notifier::instance().warning(moxtext::badSettings());
        return 0;
    }
    if (!enter()) {
        return 0;
    }
    const int result = [&] {
        QString reply;
        const int set = command(num::format("USER%d:DATA:FORM:BORD SWAP", {slot}), reply, 0, 0);
        if (set != Success) {
            return set;
        }
        QList<std::int16_t> read;
        const QString query = num::format("USER%d:DATA?", {slot});
        if (blockForm) {
            QByteArray buffer;
            if (!queryBinary(query, buffer, moxwave::kReadLength, 0)) {
                return int(LinkFailure);
            }
            if (!moxwave::readBlock(buffer, read)) {
                Notifier::instance().warning(num::format(moxtext::badReply(), {query}));
                return int(LinkFailure);
            }
        } else {
            if (!m_link.Open()) {
                m_link.Close();
                return int(LinkFailure);
            }
            for (int i = 0; i < moxwave::kSampleCount; ++i) {
                if (progress) {
                    progress->setPosition(i + 1);
                    progress->pump();
                }
                const QString valueQuery = num::format("USER%d:DATA:VAL? %d", {slot, i});
                if (sendCommand(valueQuery, reply, 1, 1) != Success) {
                    return int(LinkFailure);
                }
                const QString text = reply.trimmed();
                const int value = num::toInt(text);
                if (!num::isNumber(text) || num::toDouble(text) != value || value < -32768 || value > 32767) {
                    badReply(valueQuery, reply);
                    return int(LinkFailure);
                }
                read << static_cast<std::int16_t>(value);
            }
            m_link.Close();
        }
        const int titled = command(num::format("USER%d:TITL?", {slot}), reply, 0, 0);
        if (titled != Success) {
            return titled;
        }
        samples = read;
        title = moxwave::titleOf(reply);
        return int(Success);
    }();
    leave();
    return result;
}

int CMox::ReadUserWaveTitles(QStringList& titles)
{
    if (!enter()) {
        return 0;
    }
    QStringList read;
    int result = Success;
    for (int n = 1; n <= 16 && result == Success; ++n) {
        QString reply;
        result = command(num::format("USER%d:TITL?", {n}), reply, 0, 0);
        if (result == Success) {
            read << moxwave::titleOf(reply);
        }
    }
    leave();
    titles = read;
    return result;
}

} // namespace ivra
