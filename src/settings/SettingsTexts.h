#pragma once
// The texts of the mode, transfer and protection dialogs and of their logic:
// the program's messages by number and each dialog's own texts (its caption,
// control 0, and its labels) in the language in use.

#include "platform/StringTable.h"

#include <QString>

namespace ivra::settingstext {

// Dialog numbers of the texts' keys.
inline constexpr int ModeDialog = 209;
inline constexpr int TransferDialog = 210;
inline constexpr int ProtectionDialog = 217;

// Message numbers.
enum Message {
    Program = 149,  // "プログラム": group table column 1
    Times = 150,    // group table column 2
    Waiting = 205,  // status: idle
    Failed = 209,   // status: error
    Finished = 210, // status: done
    ProtectionWritten = 223,
    ProtectionRead = 224,
    Writing = 255,      // status: writing
    TooManySteps = 311, // followed by the step count
    DeleteRow = 326,    // "%d"
    DeleteRows = 327,   // "%d", "%d"
    ChangeWithoutData = 335,
    NoData = 342,
    OverUnderVoltage = 363, // soft limits out of order
    OverUnderCurrent = 364,
    RepeatRange = 374,
    Microseconds = 388,
    NotContiguous = 390,
    GroupMismatch = 391,
    EraseAll = 392,
    EraseProgram = 393, // "%d"
    KeepOneEntry = 422,
};

inline QString text(int message)
{
    return str(message);
}
inline QString modeText(int control)
{
    return str(StringTable::dialogKey(ModeDialog, control));
}
inline QString transferText(int control)
{
    return str(StringTable::dialogKey(TransferDialog, control));
}
inline QString protectionText(int control)
{
    return str(StringTable::dialogKey(ProtectionDialog, control));
}

// The transfer logic's own texts (keys of the transfer dialog).
inline constexpr int LongRampWarning = 9101;    // a ramp longer than one step holds; write without splitting?
inline constexpr int StepCountSuffix = 9102;    // " ( %d steps )" after text 311
inline constexpr int EraseGroupPrograms = 9103; // "%s": the programs joined by ","
inline constexpr int EndlessLoops = 9104;       // the loop total of an endless program
// The protection logic's own text (key of the protection dialog).
inline constexpr int BadProtectionReply = 9101; // "%s": the query and its reply

} // namespace ivra::settingstext
