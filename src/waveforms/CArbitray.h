#pragma once
// One waveform bank of the AC sources: the waveform file (".arb") read, the
// basic shapes made from their duties, and the samples turned into the codes
// the instrument takes. A bank holds 1024 samples of 12 bits (-2048..2047),
// sent as "#H" and three upper-case hexadecimal digits of sample + 2048:
// #H000 for -2048, #H800 for 0, #HFFF for 2047. A peak-clip bank is not sent
// as samples: the instrument makes it from the crest factor.
//
// The waveform file: line 1 holds the kind and its parameters, separated by
// TAB, or by "," when the line holds no TAB (empty fields skipped); kind 0
// (square) and 1 (triangle) the duty d1, 2 (trapezoid) the rise d1 and the
// top d2, 3 (peak clip) the crest factor, 4 (edited) nothing, followed by
// 1024 lines of one sample each. Further fields (the waveform's name) and
// further lines are not read.
//
// Nothing that would address a sample outside the bank or send a bank the
// file does not describe gets through: a kind outside 0..4, a duty outside
// 0..100 %, a trapezoid whose rise and top exceed 100 %, a crest factor that
// is no positive number below 100, and an empty file are refused.
//
//   CArbitray bank;
//   bank.path = folder + name + ".arb";
//   if (bank.Load() && bank.Generate() >= 0) {
//       bank.FormatHex();
//       kind == 3 ? narla.WriteWavePeakClip(p, bank.crest, n) : narla.WriteWaveBank(p, bank.samples, n);
//   }

#include <QString>
#include <QStringList>

#include <array>

namespace ivra {

class CArbitray {
public:
    static constexpr int kSamples = 1024;
    static constexpr int kHalf = 512;
    static constexpr int kSampleMax = 2047;
    static constexpr int kSampleMin = -2048;
    // The kinds a bank is written from.
    static constexpr int kSquare = 0;
    static constexpr int kTriangle = 1;
    static constexpr int kTrapezoid = 2;
    static constexpr int kPeakClip = 3;
    static constexpr int kEdited = 4;

    CArbitray();

    QString path;
    int kind = kSquare;
    double d1 = 50.0;    // square and triangle: duty in %; trapezoid: rise in % of a half period
    double d2 = 50.0;    // trapezoid: top in % of a half period (the others: 100 - d1)
    double d3 = 0.0;     // trapezoid: 100 - d1 - d2
    double crest = 1.41; // peak clip
    // Decimal sample texts before FormatHex, "#H" codes after it.
    QStringList samples;

    // Reads path. True when the file gave a bank that can be written; false
    // after the message, which is shown unless message is given (then it
    // goes there and nothing is shown). The fields keep their values on a
    // refusal, the samples too.
    bool Load(QString* message = nullptr);

    // Why the kind and parameters cannot make a bank (the message), or an
    // empty text when they can.
    QString parameterProblem() const;

    // Makes the samples of a square, triangle or trapezoid from d1 (and d2);
    // the other kinds keep theirs. Returns the kind, or -1 (samples
    // untouched) when parameterProblem() refuses the parameters.
    int Generate();

    // Turns every sample into its "#H" code, except for a peak clip, whose
    // samples are not sent.
    void FormatHex();

    // "#H%03X" of sample + 2048; the sample held to -2048..2047.
    static QString hexCode(int sample);
    // x printed with "%.0f" and read back: the rounding the shapes use.
    static int nearest(double x);

    // The shapes, sample by sample (pure; the counts must lie in range:
    // square 0..1024, triangle rise 0..512, trapezoid rise + top 0..512).
    using Bank = std::array<int, kSamples>;
    static Bank square(int high);
    static Bank triangle(int rise);
    static Bank trapezoid(int rise, int top);
};

} // namespace ivra
