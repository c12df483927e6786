#pragma once
// The texts of the other series' transfer, chain, option, initial-value and
// node dialogs and of their logic: the program's messages by number and each
// dialog's own texts (caption, control labels) by its dialog number.

#include "platform/StringTable.h"

#include <QString>

namespace ivra::seriestext {

// Dialog numbers of the texts' keys.
inline constexpr int TransferDialog = 142;    // CSeqTransmitDlg
inline constexpr int Duv4wTransfer = 153;     // CSeqTransmitDlg2
inline constexpr int OptionDialog = 149;      // CSeqOptionDlg
inline constexpr int PlacesDialog = 154;      // CSeqOptionDlg2
inline constexpr int NodeDialog = 158;        // CNodeDlg
inline constexpr int ChainDialog = 159;       // CSeqChainDlg
inline constexpr int InitialDialog = 160;     // CInitDlg
inline constexpr int InitialOrgDialog = 175;  // CInitOrgDlg
inline constexpr int WaveTypeDialog = 187;    // CSeqOptionDlg3
inline constexpr int GroupRepeatDialog = 215; // CGroupRepeatDlg

// Message numbers.
enum Message {
    Waiting = 205,
    Aborted = 207,
    Failed = 209,
    Finished = 210,
    RepeatTip = 232, // "1～9999"
    EndVoltage = 233,
    EndCurrent = 234,
    EndPower = 235,
    EndResistance = 236,
    Writing = 255,
    Sequence = 256,
    Wave = 264,
    ChangeWithoutData = 335,
    ChainNoData = 336,
    ChainFastTooMany = 337,
    ChainNormalTooMany = 338,
    ChainWrittenOne = 339,
    ChainWrittenMany = 340, // "%d"
    NoData = 342,
    TwoStepsNeeded = 343,
    FastThreeSteps = 346,
    HundredSteps = 347,
    ArbitraryWave = 408,
    TooManyWaves = 600,
    AddOneWave = 607,
    WriteOneWave = 608,
    AddWaves = 609,
    WriteWaves = 610,
    // This series has no such transfer: nothing is sent.
    NotForSeries = 2800,
    // The Duv4w's current range and slew rate.
    RangeNotSet = 2801,
    SlewNotRead = 2802,
    SlewNotSet = 2803,
    // "%s": a waveform name that would reach another folder.
    BadWaveName = 2804,
};

inline QString text(int message)
{
    return str(message);
}
inline QString dialogText(int dialog, int control)
{
    return str(StringTable::dialogKey(dialog, control));
}

} // namespace ivra::seriestext
