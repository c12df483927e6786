#pragma once
// The waveform name tables shared by the sequence file, the sheet, the graphs
// and the waveform tools. Index i of the 19-entry tables is waveform number i
// of step column 10: 0 sine, 1 triangle, 2 square, 3 to 18 user slots 1 to 16.
// The 16-entry tables are indexed by user slot - 1.

#include <QString>
#include <QStringList>

namespace ivra::WaveNames {

inline constexpr int MoxWaveCount = 19;
inline constexpr int UserSlotCount = 16;
inline constexpr int FirstUserWave = 3; // waveform number of user slot 1
inline constexpr int LastUserWave = 18; // waveform number of user slot 16

// Display names of the 19 Mox AC waveforms ("正弦波" ... "任意16", or English).
const QStringList& MoxWaveNames();
// Instrument keywords "SIN", "TRI", "SQU", "USER1" ... "USER16" (same in every language).
const QStringList& MoxWaveKeywords();
// Titles the instrument reports for a slot holding its factory waveform (same in every language).
const QStringList& DefaultWaveTitles();
// Display names of the 16 factory user waveforms.
const QStringList& DefaultWaveNames();
// The 19 names while every user slot holds its factory waveform: entries 0-2 of
// MoxWaveNames, then DefaultWaveNames.
QStringList FactoryMoxWaveNames();

// The waveform names an AC source's step may use: the sine (sineName), then
// the title of every "*.arb" file in folder by name, a file titled like the
// sine left out.
QStringList acSourceWaveNames(const QString& folder, const QString& sineName);

// Switches the display names to English (true) or back to the built-in
// Japanese ones. Called once at start-up before any window exists.
void setEnglish(bool english);

// Waveform number n (3..18) to user slot (1..16); 0 when n names no user slot.
inline int userSlotOf(int waveNumber)
{
    return waveNumber >= FirstUserWave && waveNumber <= LastUserWave ? waveNumber - FirstUserWave + 1 : 0;
}

} // namespace ivra::WaveNames
