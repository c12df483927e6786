#pragma once
// The roles every series driver plays, as the frame and the dialogs reach
// them: a dialog is given the role it needs, never a concrete family class.
// This one: single commands and the identity check, used by the command
// console, the interface dialog's connection test, the direct-control and
// protection dialogs.
//
// Results follow one convention in every role: 1 success, 0 link failure
// (already shown, link closed), -1 instrument error (the reply holds text 245
// followed by the instrument's error; callers treat it as a failure and show
// the reply).

#include <QString>

namespace ivra {

class CommandRole {
public:
    enum SendCommandResult { Success = 1, LinkFailure = 0, InstrumentError = -1 };

    virtual ~CommandRole() = default;

    // One command, and for a query its reply line (else the reply is "OK");
    // then the instrument's error queue unless skipErrorCheck. keepOpen 0:
    // the driver opens the link, checks the identity and closes it again;
    // keepOpen 1: the caller opened the link and keeps it. An instrument
    // error closes the link (whatever keepOpen, unless the series keeps it).
    // While a transfer of the same driver runs it fails with a message.
    virtual int SendCommand(const QString& command, QString& reply, int keepOpen, int skipErrorCheck) = 0;
    // With the link open: asks for the identity (once per link settings for
    // series that remember it) and clears the status. 1 accepted, 0 link
    // failure or another instrument (a series may give 9 for the latter);
    // the message is shown, the link stays open.
    virtual int CheckIdentity() = 0;
    // Asks for the identity again at the next check.
    virtual void ResetIdentity() = 0;
};

} // namespace ivra
