/*
 * Sends one command through the series' command role, with the link held by monitoring or opened
 * and closed for this command alone, and turns a link failure into the NG reply.
 */
#include "direct/DirectSession.h"

#include "direct/DirectTexts.h"
#include "instrument/roles/CommandRole.h"

namespace ivra {

DirectSession::Outcome DirectSession::send(const QString& command)
{
    if (command.isEmpty()) {
        return {CommandRole::LinkFailure, directtext::notSent()};
    }
    // Marks the session busy for the call, so a timer tick arriving meanwhile skips its turn.
    Exchange exchange(*this);
    Outcome outcome;
    outcome.result = m_commands.SendCommand(command, outcome.reply, m_holdsLink ? 1 : 0, 0);
    if (outcome.result == CommandRole::LinkFailure) {
        outcome.reply = directtext::notSent();
    }
    return outcome;
}

} // namespace ivra
