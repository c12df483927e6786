/*
 * Sends a list of protection commands through a CommandRole, stopping at the first failure, and
 * provides the reply readers that query steps use to take values.
 */
#include "settings/ProtectionExchange.h"

#include "instrument/roles/CommandRole.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "settings/SettingsTexts.h"

#include <cmath>

namespace ivra {

ProtectionOutcome RunProtectionSteps(CommandRole& driver, const QList<ProtectionStep>& steps)
{
    ProtectionOutcome outcome;
    // Every command is checked before the first one is sent, so a refusal never leaves the
    // instrument partly set.
    for (const ProtectionStep& step : steps) {
        if (step.command.isEmpty()) {
            outcome.result = ProtectionOutcome::Refused;
            outcome.message = str(634);
            return outcome;
        }
    }
    for (const ProtectionStep& step : steps) {
        QString reply;
        const int result = driver.SendCommand(step.command, reply, 0, 0);
        if (result == CommandRole::LinkFailure) {
            outcome.result = ProtectionOutcome::LinkFailure;
            return outcome;
        }
        if (result != CommandRole::Success) {
            outcome.result = ProtectionOutcome::InstrumentError;
            outcome.message = reply;
            return outcome;
        }
        // A step's take runs only after its command succeeded; a bad reply's message names both,
        // as in "command -> reply".
        if (step.take && !step.take(reply)) {
            outcome.result = ProtectionOutcome::BadReply;
            outcome.message =
                num::format(settingstext::protectionText(settingstext::BadProtectionReply).toUtf8().constData(),
                            {QString(step.command + QStringLiteral(" -> ") + reply)});
            return outcome;
        }
    }
    return outcome;
}

void ShowProtectionFailure(const ProtectionOutcome& outcome)
{
    if (outcome.result != ProtectionOutcome::Done && outcome.result != ProtectionOutcome::LinkFailure) {
        Notifier::instance().warning(outcome.message);
    }
}

bool TakeNumber(const QString& reply, double& value)
{
    // The reply must read as a number and the value must be finite; otherwise value is left
    // unchanged.
    if (!num::isNumber(reply)) {
        return false;
    }
    const double v = num::toDouble(reply);
    if (!std::isfinite(v)) {
        return false;
    }
    value = v;
    return true;
}

bool TakeSwitch(const QString& reply, int& value)
{
    // Case and surrounding blanks do not matter for the words, so " on " gives 1. A number must be
    // exactly 0 or 1, so "1.0" gives 1 and "2" is refused.
    const QString word = reply.trimmed().toUpper();
    if (word == QLatin1String("ON") || word == QLatin1String("OFF")) {
        value = word == QLatin1String("ON") ? 1 : 0;
        return true;
    }
    double v = 0;
    if (!TakeNumber(reply, v) || (v != 0.0 && v != 1.0)) {
        return false;
    }
    value = static_cast<int>(v);
    return true;
}

bool TakeTripState(const QString& reply, int& value)
{
    const QString word = reply.trimmed().toUpper();
    // TRIP anywhere in the reply is tested first, so it wins over a reply that starts with LIM;
    // "LIMIT" gives 0.
    if (word.contains(QLatin1String("TRIP"))) {
        value = 1;
        return true;
    }
    if (word.startsWith(QLatin1String("LIM"))) {
        value = 0;
        return true;
    }
    return false;
}

} // namespace ivra
