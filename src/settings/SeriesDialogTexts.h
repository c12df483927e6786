#pragma once
// The texts of the mode and protection dialogs of the series other than the
// Mox: their dialog numbers (the keys of their captions and labels) and the
// program's messages they show.

#include "platform/StringTable.h"

#include <QString>

namespace ivra::seriesdlg {

// Dialog numbers of the texts' keys.
enum Dialog {
    ModeDialog = 140,     // CSeqModeDlg and its layouts 200, 201, 186
    LoadModeDialog = 188, // CSeqModeDlg5
    AcModeDialog = 203,   // CSeqModeDlg7
    LomModeDialog = 156,  // CSeqModeDlg2
    ZokModeDialog = 164,  // CSeqModeDlg3
    ProtectDialog = 155,  // CProtectDlg
    TivProtectDialog = 202,
    Duv4wProtectDialog = 197,
    ZokInitialDialog = 165,
    NarmProtectDialog = 205,
    NarwProtectDialog = 206,
};

// Message numbers.
enum Message {
    ZokProtectionWritten = 126,
    ZokProtectionRead = 127,
    FoldbackWritten = 131,
    FoldbackRead = 132,
    DelayRange = 133,
    ProtectionWritten = 223,
    ProtectionRead = 224,
    Duv4wIntervalTip = 225,
    IntervalTip = 226,
    FrequencyTip = 227,
    AcVoltage = 228,
    DcVoltage = 229,
    Duv4wIntervals = 230,
    ChangeAllIntervals = 231,
    RepeatTip = 232,
    AcDcVoltage = 238,
    LoadPowerTip = 259,
    LoadCurrentTip = 267,
    ChangeWithoutData = 335,
    BadSetting = 634,
    IntervalStep = 2900, // "%s": the step in ms
    LimitTip = 2901,     // the range of a current or voltage limit
    PowerLimitTip = 2902,
    CutoffHours = 2903,   // rest time hours out of range
    CutoffMinutes = 2904, // rest time minutes out of range
    PercentTip = 2905,    // the OVP percentage's range
};

inline QString text(int message)
{
    return str(message);
}
inline QString dialogText(int dialog, int control)
{
    return str(StringTable::dialogKey(dialog, control));
}

} // namespace ivra::seriesdlg
