/*
 * Keeps the console's history and last command in the profile's "Config" section and passes sends
 * to a caller's sender. load must run before entries and lastCommand mean anything, and only a
 * result of 1 adds to the history.
 */
#include "instrument/dialogs/CommandConsole.h"

#include "config/MachineKind.h"
#include "platform/Profile.h"

namespace ivra {

namespace {
const QString kSection = QStringLiteral("Config");
}

CommandConsole::CommandConsole(int machineKind) : m_machineKind(machineKind), m_history(HistoryList::commandRules())
{
}

void CommandConsole::load(const Profile& profile)
{
    m_history.readSlots(profile, kSection, QStringLiteral("Cmd"), kSlots);
    // With no "SetCmd" stored, Narla, Duv4w and Mox start with "*IDN?" and other kinds with
    // "IDN?".
    const bool star =
        m_machineKind == MachineKind::Narla || m_machineKind == MachineKind::Duv4w || m_machineKind == MachineKind::Mox;
    m_lastCommand =
        profile.getString(kSection, QStringLiteral("SetCmd"), star ? QStringLiteral("*IDN?") : QStringLiteral("IDN?"));
}

void CommandConsole::saveHistory(Profile& profile) const
{
    m_history.writeSlots(profile, kSection, QStringLiteral("Cmd"), kSlots);
}

void CommandConsole::saveLastCommand(Profile& profile, const QString& command)
{
    profile.writeString(kSection, QStringLiteral("SetCmd"), command);
}

bool CommandConsole::showsNodeNote() const
{
    return m_machineKind == MachineKind::Duv3w || m_machineKind == MachineKind::Kev ||
           m_machineKind == MachineKind::Lom || m_machineKind == MachineKind::Zok;
}

CommandConsole::Outcome CommandConsole::send(const QString& command, const Sender& sender)
{
    Outcome outcome;
    QString reply;
    // A missing sender counts as a link failure, so the result box shows "NG".
    outcome.result = sender ? sender(command, reply) : 0;
    // An instrument error (-1) shows the reply text, not "NG".
    outcome.shown = outcome.result == 0 ? QStringLiteral("NG") : reply;
    if (outcome.result == 1) {
        m_history.push(command);
    }
    return outcome;
}

} // namespace ivra
