#pragma once
// The Mox command lines of direct control: set points, modes, responses,
// waveform options, measurement, output switching with soft start and stop.
// Pure functions of the values the dialog holds; a value no line stands for
// gives an empty line, which the caller reports as not sent.

#include <QString>

namespace ivra::moxcmd {

inline constexpr char kOutputOn[] = "OUTP ON";
inline constexpr char kOutputOffLine[] = "OUTP OFF";
inline constexpr char kDefaultAperture[] = "SENS:APER 0.1";

// range 0 CV, 1 CC.
QString dcLevel(int range, double value);     // "VOLT %.4f" / "CURR %.4f"
QString acAmplitude(int range, double value); // "VOLT:AC %.4f" / "CURR:AC %.4f"
QString frequencyLevel(double hertz);         // "FREQ %.2f"
QString polarityLine(int unipolar);           // 0 "FUNC:POL BIP", 1 "FUNC:POL UNIP"
QString operationModeLine(int range);         // 0 "FUNC:MODE CV", 1 "FUNC:MODE CC"
QString acStateLine(int mode);                // 2 (DC) "AC:STAT OFF", 3 (AC+DC) "AC:STAT ON"
QString waveShapeLine(int wave);              // "FUNC " + the keyword of waveform 0..18
QString startPhaseLine(int on, int degrees);  // "PHAS %d,ON" or "PHAS 0,OFF"
QString squareDutyLine(int on, double duty);  // "SQU:DCYC %.1f" or "SQU:DCYC 50.0"
// Off: "SWE:STAT OFF"; on: time, start and stop frequency, spacing (1 log)
// and the state in one line.
QString sweepLine(int on, double seconds, double start, double stop, int logarithmic);
// "TRIG:OUTP:SST:RISE" / "...:FALL" with the time ("%.4f") when on, else 0.0.
QString softStartLine(int on, double seconds);
QString softStopLine(int on, double seconds);
// The direct-control aperture: the time ("%.4f") when timed, else 0.1 s.
QString directAperture(int timed, double seconds);

} // namespace ivra::moxcmd
