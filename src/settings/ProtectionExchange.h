#pragma once
// A run of protection commands through a series' command role, as the
// protection dialogs of every series read and write the instrument's
// settings: each step one command (and for a query its reply taken into the
// dialog's values). The first failure ends the run: a link failure (the
// driver showed it), an instrument error (its reply is the message) or a
// reply that is no value of the query (never read as 0 or as a state). A
// command whose value cannot go out (Refused) stops the run before anything
// is sent.

#include <QList>
#include <QString>

#include <functional>

namespace ivra {

class CommandRole;

struct ProtectionStep {
    QString command;
    // For a query: takes the reply into the values; false when the reply is
    // not an answer of the query. Null for a command.
    std::function<bool(const QString& reply)> take;
};

struct ProtectionOutcome {
    // LinkFailure: any failure the driver has shown itself.
    enum Result { Done, LinkFailure, InstrumentError, BadReply, Refused };
    Result result = Done;
    QString message; // what to show: the instrument's reply, the refused reply or value
    bool ok() const { return result == Done; }
};

// An empty command among the steps (a value that did not pass its check)
// refuses the whole run before the first is sent.
ProtectionOutcome RunProtectionSteps(CommandRole& driver, const QList<ProtectionStep>& steps);

// Shows the message of a failed outcome; a link failure has been shown by
// the driver already.
void ShowProtectionFailure(const ProtectionOutcome& outcome);

// Reply readers for ProtectionStep::take.
// A number (the whole reply, blanks allowed).
bool TakeNumber(const QString& reply, double& value);
// An integer 0 or 1, or the words ON and OFF.
bool TakeSwitch(const QString& reply, int& value);
// The state of a protection: one that trips ("TRIP": 1) or one that limits
// ("LIM": 0).
bool TakeTripState(const QString& reply, int& value);

} // namespace ivra
