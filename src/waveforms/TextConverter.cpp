/*
 * Turns a column of numbers from a text file into a 1024-point waveform. parse() collects values
 * from one column, and rangeProblem() checks the x span and y limits against the value count.
 * resample() interpolates the start..end span onto 1024 points, scale() maps the y limits onto the
 * sample range, and toSamples() rounds to integers; workLines() formats points for the work file.
 * stepYMax() and stepYMin() give the next text of the y-limit fields for a step up or down, capped
 * at the data's peak.
 */
#include "waveforms/TextConverter.h"

#include "platform/Folders.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "platform/TextFile.h"
#include "waveforms/WaveTexts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ivra {

namespace {

using Load = TextConverter::Load;

Load failed(Load load, const QString& message, MessageIcon icon = MessageIcon::Warning)
{
    // The values gathered so far stay in the returned load.
    load.ok = false;
    load.message = message;
    load.icon = icon;
    return load;
}

// Column 1: the line without blanks, commas and double quotes at its ends.
QStringView trimmedValue(QStringView line)
{
    // Only the ends are trimmed: "12.5", becomes 12.5.
    const auto strip = [](QChar c) { return c == u' ' || c == u',' || c == u'"'; };
    qsizetype first = 0;
    qsizetype last = line.size();
    while (first < last && strip(line[first])) {
        ++first;
    }
    while (last > first && strip(line[last - 1])) {
        --last;
    }
    return line.mid(first, last - first);
}

bool finite(double v)
{
    return std::isfinite(v);
}

int truncatedInt(double v)
{
    return static_cast<int>(TextConverter::truncated(v));
}

} // namespace

TextConverter::Load TextConverter::parse(QStringView text, int startLine, int column)
{
    Load load;
    const QList<QStringView> lines = text::lineViews(text);
    // startLine is 1-based; 0 or less starts at the first line.
    for (qsizetype i = std::max(startLine, 1) - 1; i < lines.size(); ++i) {
        // Reaching MaxValues is not a failure: the notice is set and the values read so far are
        // used.
        if (load.values.size() >= MaxValues) {
            load.notice = str(wavetext::TooManyValues);
            break;
        }
        const QStringView line = lines.at(i);
        double value = 0.0;
        if (column <= 1) {
            value = num::toDouble(trimmedValue(line));
        } else {
            const QStringList fields = num::tokens(line, u",");
            if (fields.isEmpty()) {
                return failed(load, str(wavetext::NoSecondColumn));
            }
            if (fields.size() < column) {
                const QString missing = str(wavetext::NoColumn);
                // Reports the first column the line lacks: with two fields and column 4, the
                // message gets 3.
                return failed(load, num::sprintf(missing.toUtf8().constData(), static_cast<int>(fields.size()) + 1));
            }
            value = num::toDouble(fields.at(column - 1));
        }
        load.values.append(value);
    }
    // Checked after reading, so a short file fails with an error icon and no values, while too
    // many values only give a notice.
    if (load.values.size() < MinValues) {
        load.values.clear();
        return failed(load, str(wavetext::TooFewValues), MessageIcon::Error);
    }
    load.ok = true;
    return load;
}

TextConverter::Load TextConverter::load(const QString& path, int startLine, int column)
{
    const text::TextResult file = text::readText(path);
    if (!file.ok) {
        return failed(Load(), str(wavetext::CannotOpen));
    }
    return parse(file.text, startLine, column);
}

double TextConverter::truncated(double v)
{
    if (std::isnan(v)) {
        return 0.0;
    }
    // Clamped to ±INT_MAX so the callers' int cast is defined, and NaN gives 0. Example: -3.7
    // gives -3, 1e12 gives INT_MAX.
    return std::clamp(std::trunc(v), double(-std::numeric_limits<int>::max()), double(std::numeric_limits<int>::max()));
}

double TextConverter::peakOf(double max, double min)
{
    // Gives max when its magnitude wins and -min otherwise: max 4, min -5 gives 5; max 3, min -2
    // gives 3.
    return std::fabs(max) >= std::fabs(min) ? max : -min;
}

QString TextConverter::rangeProblem(const Ranges& r, int count)
{
    int message = 0;
    if (!(finite(r.xMin) && finite(r.xMax) && r.xMin < r.xMax)) {
        message = wavetext::XMinNotBelowMax;
    } else if (count - 1 < std::trunc(r.xMax)) {
        message = wavetext::XMaxBeyondData;
    } else if (!(finite(r.yMin) && finite(r.yMax) && r.yMin < r.yMax)) {
        message = wavetext::YMinNotBelowMax;
    } else if (!(r.yMin < 0)) {
        message = wavetext::YMinNotNegative;
    } else if (!(r.yMax > 0)) {
        message = wavetext::YMaxNotPositive;
    } else if (r.start < 0) {
        message = wavetext::StartBelowZero;
    } else if (r.start >= r.end) {
        message = wavetext::StartNotBeforeEnd;
    } else if (count - 1 < r.end) {
        message = wavetext::EndBeyondData;
    }
    return message == 0 ? QString() : str(message);
}

TextConverter::Points TextConverter::resample(const QList<double>& y, int start, int end)
{
    Points out{};
    // Spreads 1023 steps over start..end, so point 0 sits at start and point 1023 exactly at end.
    const double step = (end - start) / 1023.0;
    for (int i = 0; i < wave::PointCount; ++i) {
        const double d = i * step;
        // Capped at end so rounding cannot step past it; at k == end the value is y[end] itself.
        const int k = std::min(static_cast<int>(start + d), end);
        double v = y.at(k);
        if (k < end) {
            const double slope = y.at(k + 1) - y.at(k);
            // Linear interpolation between y[k] and y[k+1], written as intercept plus slope·x.
            // Example with start 0, end 511: point 1 lies at x ≈ 0.4995, so v = y0 + 0.4995·(y1 -
            // y0).
            v = (y.at(k) - k * slope) + (start + d) * slope;
        }
        out[static_cast<std::size_t>(i)] = v;
    }
    return out;
}

QStringList TextConverter::workLines(const Points& points)
{
    QStringList lines;
    lines.reserve(wave::PointCount);
    for (double v : points) {
        lines.append(num::fixed(v, 3));
    }
    return lines;
}

QString TextConverter::workFilePath()
{
    return Folders::join(Folders::converterWorkFolder(), QStringLiteral("Conv.tmp"));
}

QList<double> TextConverter::scale(const QList<double>& values, double yMin, double yMax)
{
    double centre = 0.0;
    double half = yMax;
    // Equal magnitudes mean a span symmetric about 0. Otherwise, with yMin below 0 and yMax above,
    // half is half the span and centre its midpoint: yMin -1, yMax 3 gives half 2 and centre 1, so
    // 3 maps to SampleMax and -1 to SampleMin.
    if (std::fabs(yMax) != std::fabs(yMin)) {
        half = (std::fabs(yMin) + std::fabs(yMax)) * 0.5;
        centre = yMax - half;
    }
    QList<double> scaled;
    scaled.reserve(wave::PointCount);
    for (int i = 0; i < wave::PointCount && i < values.size(); ++i) {
        const double d = values.at(i) - centre;
        const double f = d / half;
        // Each side uses its own limit, and values beyond yMin..yMax are clipped.
        scaled.append(d >= 0 ? std::min(f * wave::SampleMax, double(wave::SampleMax))
                             : std::max(f * -double(wave::SampleMin), double(wave::SampleMin)));
    }
    return scaled;
}

wave::WavePoints TextConverter::toSamples(const QList<double>& values)
{
    wave::WavePoints points{};
    for (int i = 0; i < wave::PointCount && i < values.size(); ++i) {
        // Rounded through the 0-decimal text; points past the end of a short list stay 0.
        points[static_cast<std::size_t>(i)] =
            std::clamp(num::toInt(num::fixed(values.at(i), 0)), wave::SampleMin, wave::SampleMax);
    }
    return points;
}

QString TextConverter::stepYMax(const QString& edit, int delta, double peak)
{
    // In long long: a step from the largest int stays a number.
    const double x = num::toDouble(edit);
    const long long k = num::toInt(edit);
    // Up adds 1 to the integer part; down subtracts 1 from a whole number and otherwise drops the
    // fraction, so 3.7 steps down to 3.
    const long long next = delta > 0 ? k + 1 : (x == static_cast<double>(k) ? k - 1 : truncatedInt(x));
    // Above the peak's integer part the peak itself is shown: with peak 12.5, stepping up from 12
    // gives 12.500. A step below 0 gives an empty text.
    if (next > truncatedInt(peak)) {
        return num::fixed(peak, 3);
    }
    return next >= 0 ? num::sprintf("%lld", next) : QString();
}

QString TextConverter::stepYMin(const QString& edit, int delta, double peak)
{
    const double x = num::toDouble(edit);
    const long long k = num::toInt(edit);
    // Mirror of stepYMax(): up from -3.7 gives -3, down from -12 with peak 12.5 gives -12.500, and
    // a step above 0 gives an empty text.
    const long long next = delta < 0 ? k - 1 : (x == static_cast<double>(k) ? k + 1 : truncatedInt(x));
    if (next < -static_cast<long long>(truncatedInt(peak))) {
        return num::fixed(-peak, 3);
    }
    return next <= 0 ? num::sprintf("%lld", next) : QString();
}

} // namespace ivra
