#include "instrument/mox/CMox.h"

#include "instrument/mox/MoxCommands.h"
#include "instrument/mox/MoxTexts.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <mutex>

namespace ivra {
namespace {

// One lock for every exchange of the Mox driver in the process.
std::mutex& moxLock()
{
    static std::mutex lock;
    return lock;
}

}  // namespace

CMox::CMox(MoxLink& link) : m_link(link) {}

bool CMox::IsQuery(const QString& command)
{
    bool quoted = false;
    for (const QChar c : command) {
        if (c == u'"') {
            quoted = !quoted;
        } else if (c == u'?' && !quoted) {
            return true;
        }
    }
    return false;
}

bool CMox::exchange(const QString& command, QString* reply, bool locked)
{
    std::unique_lock<std::mutex> guard(moxLock(), std::defer_lock);
    if (locked) {
        guard.lock();
    }
    bool ok = m_link.SendLine(command);
    if (ok && reply) {
        reply->clear();
        ok = m_link.ReadLine(*reply);
    }
    if (guard.owns_lock()) {
        guard.unlock();
    }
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
        QString error;
        if (!exchange(QStringLiteral("SYST:ERR?"), &error, true)) {
            return LinkFailure;
        }
        if (!error.startsWith(u'0')) {
            reply = moxtext::errorOccurred() + error;
            m_link.Close();
            return InstrumentError;
        }
    }
    if (!keepOpen) {
        m_link.Close();
    }
    return Success;
}

int CMox::CheckIdentity()
{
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
    if (m_identityPending && !openChecked()) {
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
    if (!num::isNumber(reply)) {
        Notifier::instance().warning(num::format(moxtext::badReply(), {command}) + QStringLiteral("\n") + reply);
        m_link.Close();
        return false;
    }
    value = num::toDouble(reply);
    return true;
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
    Notifier::instance().warning(num::format(moxtext::maxWritableSteps(), {freeCount}));
    m_link.Close();
    return false;
}

bool CMox::enter()
{
    // A message pumped during a transfer must not start another exchange.
    if (m_busy) {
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

}  // namespace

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
        const QStringList program = {
            moxcmd::polarityCommand(settings), moxcmd::modeCommand(settings),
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
                     const QList<MoxProgramSplit>& split, MoxProgress* progress)
{
    QList<QStringList> lines;
    if (!prepareLines(steps, settings, transfer, lines)) {
        return 0;
    }
    int rows = 0;
    bool splitOk = !split.isEmpty() && split.size() <= 16;
    for (const MoxProgramSplit& program : split) {
        splitOk = splitOk && program.program >= 1 && program.program <= 16 && program.stepCount >= 0;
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
            if (transfer.AllDel == 1 ||
                std::any_of(split.begin(), split.end(), [n](const MoxProgramSplit& p) { return p.program == n; })) {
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
        for (const MoxProgramSplit& program : split) {
            head << moxcmd::selectProgram(program.program) << QStringLiteral("PROG:EDIT:DEL");
        }
        if (!sendAll(head) || !queryNumber(QStringLiteral("PROG:EDIT:COUN:FREE?"), free) ||
            !checkFree(int(lines.size()), int(free))) {
            return 0;
        }
        int first = 0;
        for (int k = 0; k < split.size(); ++k) {
            const QStringList program = {moxcmd::selectProgram(split[k].program), moxcmd::polarityCommand(settings),
                                         moxcmd::modeCommand(settings),
                                         num::format("PROG:EDIT:TITL \"Ivra-Grp%d\"", {k + 1}),
                                         QStringLiteral("PROG:EDIT:LOOP 1")};
            if (!sendAll(program) || !writeSteps(lines, first, split[k].stepCount, progress)) {
                return 0;
            }
            first += split[k].stepCount;
        }
        const QStringList script = {settings.Mode == 0 ? QStringLiteral("SCR:NAME \"CV\"") : QStringLiteral("SCR:NAME \"CC\""),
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

}  // namespace ivra
