#pragma once
// The text-data converter's logic: one column of numbers from a text or CSV
// file (at most 10000 values), the checks of the ranges and positions the
// user chose, the resampling of the chosen range to 1024 points by linear
// interpolation, the work file the points go through, and the scaling of the
// result into the sample range. The dialog CConvertDlg shows and drives it.
//
// Lines may be of any length. Numbers are read with atof: a line without a
// number (a blank line included) is the value 0.

#include "platform/Notifier.h"
#include "waveforms/WaveShapes.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

namespace ivra {

class TextConverter {
public:
    static constexpr int MaxValues = 10000;
    static constexpr int MinValues = 10;

    using Points = std::array<double, wave::PointCount>;

    struct Load {
        bool ok = false;
        QList<double> values; // what was read, also when the load failed
        QString notice;       // shown once when the load still succeeds (more than 10000 values)
        QString message;      // why it failed
        MessageIcon icon = MessageIcon::Warning;
    };

    // The values of the text from line startLine (counted from 1, blank
    // lines included) on. Column 1 is the whole line without the blanks,
    // commas and double quotes at its ends; column n >= 2 is the n-th field
    // between commas (runs of commas count as one).
    static Load parse(QStringView text, int startLine, int column);
    static Load load(const QString& path, int startLine, int column);

    // v truncated toward zero and held to the int range (0 for NaN).
    static double truncated(double v);

    // The largest magnitude of the data, signed as the larger end: max when
    // |max| >= |min|, else -min.
    static double peakOf(double max, double min);

    struct Ranges {
        double xMin = 0.0;
        double xMax = 0.0;
        double yMin = 0.0;
        double yMax = 0.0;
        long long start = 0;
        long long end = 0;
    };
    // Why the ranges and positions cannot be used with count values (the
    // first failing check's message), or an empty text. A value that is not
    // a finite number fails its check.
    static QString rangeProblem(const Ranges& ranges, int count);

    // Points start..end of y resampled to 1024 points by linear
    // interpolation; the first point is y[start], the last y[end]. The
    // positions must have passed rangeProblem.
    static Points resample(const QList<double>& y, int start, int end);

    // The work file's lines: one "%.3f" per point.
    static QStringList workLines(const Points& points);
    // The per-user work file "Conv.tmp".
    static QString workFilePath();

    // The first 1024 values mapped so that the Y range yMin..yMax becomes
    // -32768..32767; values outside are clipped.
    static QList<double> scale(const QList<double>& values, double yMin, double yMax);
    // The first 1024 values as samples, each rounded with "%.0f" (missing
    // values are 0).
    static wave::WavePoints toSamples(const QList<double>& values);

    // The Y range spins: the edit's text after a step (delta +1 up, -1
    // down), or an empty text when the edit stays as it is.
    static QString stepYMax(const QString& edit, int delta, double peak);
    static QString stepYMin(const QString& edit, int delta, double peak);
};

} // namespace ivra
