/*
 * Makes and checks the sample banks of waveform kinds 0 to 4. Samples are kept as texts, so
 * entries already turned into "#H" codes by FormatHex pass the range check. Load reads a file into
 * a copy and checks it with parameterProblem before it replaces *this. Generate fills the samples
 * of square, triangle and trapezoid from their percentages.
 */
#include "waveforms/CArbitray.h"

#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "platform/TextFile.h"
#include "waveforms/WaveBankTexts.h"

#include <algorithm>
#include <cmath>

namespace ivra {

namespace {

constexpr double kFull = 100.0;
// The driver takes a crest factor below this (it is sent as "%.2f").
constexpr double kCrestLimit = 100.0;

bool isPercent(double v)
{
    // isfinite refuses NaN and infinities, which a plain range test would let through.
    return std::isfinite(v) && v >= 0.0 && v <= kFull;
}

QString sampleMessage(int number)
{
    return num::sprintf("%d", number) + str(seqstext::kBadSample);
}

} // namespace

CArbitray::CArbitray() = default;

int CArbitray::nearest(double x)
{
    // Rounds by printing with "%.0f" and reading the text back: 2.6 gives "3", then 3.
    return num::toInt(num::sprintf("%.0f", x));
}

QString CArbitray::hexCode(int sample)
{
    // The clamped sample is offset so that kSampleMin becomes "#H000", then written as three hex
    // digits.
    return num::sprintf("#H%03X", std::clamp(sample, kSampleMin, kSampleMax) - kSampleMin);
}

CArbitray::Bank CArbitray::square(int high)
{
    Bank s{};
    for (int k = 0; k < kSamples; ++k) {
        // The first `high` samples are at full positive scale, the rest at full negative scale. A
        // high of 0 gives all samples at kSampleMin.
        s[size_t(k)] = k < high ? kSampleMax : kSampleMin;
    }
    return s;
}

CArbitray::Bank CArbitray::triangle(int rise)
{
    const int v = rise;
    const int b = kHalf - v;
    Bank s{};
    for (int k = 0; k < v; ++k) {
        // Rises over v samples from 0 toward kSampleMax. Integer division truncates each step.
        s[size_t(k)] = k * kSampleMax / v;
    }
    for (int k = v; k <= kHalf; ++k) {
        // Falls back to 0 at kHalf. A fall of zero length keeps the peak.
        s[size_t(k)] = b == 0 ? kSampleMax : (kHalf - k) * kSampleMax / b;
    }
    for (int k = kHalf; k < kHalf + b; ++k) {
        // The negative half mirrors the positive one: it falls over b samples to kSampleMin, then
        // rises over v samples toward 0.
        s[size_t(k)] = -(k - kHalf) * -kSampleMin / b;
    }
    // Starts at 1024 - v: when b is 0 it takes sample 512 over.
    for (int k = kHalf + b; k < kSamples; ++k) {
        s[size_t(k)] = (k - kSamples) * -kSampleMin / v;
    }
    return s;
}

CArbitray::Bank CArbitray::trapezoid(int rise, int top)
{
    const int r = rise;
    const int t = top;
    // b is what the rise and the top leave of the half period.
    const int b = kHalf - r - t;
    Bank s{};
    for (int k = 0; k < r; ++k) {
        s[size_t(k)] = k * kSampleMax / r;
    }
    for (int k = r; k < r + t; ++k) {
        s[size_t(k)] = kSampleMax;
    }
    for (int k = r + t; k <= kHalf; ++k) {
        s[size_t(k)] = b == 0 ? kSampleMax : (kHalf - k) * kSampleMax / b;
    }
    for (int k = kHalf; k < kHalf + b; ++k) {
        s[size_t(k)] = -(k - kHalf) * -kSampleMin / b;
    }
    // The negative top, as long as the positive one.
    for (int k = kHalf + b; k < kHalf + b + t; ++k) {
        s[size_t(k)] = kSampleMin;
    }
    for (int k = kHalf + b + t; k < kSamples; ++k) {
        s[size_t(k)] = (k - kSamples) * -kSampleMin / r;
    }
    return s;
}

QString CArbitray::parameterProblem() const
{
    switch (kind) {
    case kSquare:
    case kTriangle:
        // Square and triangle keep their percentage in d1 only.
        return isPercent(d1) ? QString() : str(seqstext::kBadDuty);
    case kTrapezoid:
        // Rounded, two parts that keep within 100 % may still reach 513
        // samples: the counts themselves are held to the half period.
        if (!isPercent(d1) || !isPercent(d2) || d1 + d2 > kFull ||
            nearest(d1 * kHalf / kFull) + nearest(d2 * kHalf / kFull) > kHalf) {
            return str(seqstext::kBadTrapezoid);
        }
        return {};
    case kPeakClip:
        // The crest must be positive and below kCrestLimit.
        return std::isfinite(crest) && crest > 0.0 && crest < kCrestLimit ? QString() : str(seqstext::kBadCrest);
    case kEdited:
        if (samples.size() != kSamples) {
            // Reports the first missing entry: 1000 entries give sample number 1001, and too many
            // entries give kSamples + 1.
            return sampleMessage(int(std::min(samples.size(), qsizetype(kSamples))) + 1);
        }
        for (int i = 0; i < kSamples; ++i) {
            const QString& text = samples[i];
            const int v = num::toInt(text);
            // Entries starting with '#' are hex codes and are not range-checked.
            if (!text.startsWith(u'#') && (v < kSampleMin || v > kSampleMax)) {
                return sampleMessage(i + 1);
            }
        }
        return {};
    default:
        return str(seqstext::kBadBankKind);
    }
}

bool CArbitray::Load(QString* message)
{
    auto refuse = [message](const QString& text) {
        // Without a message pointer the problem is shown at once as a warning.
        if (message) {
            *message = text;
        } else {
            Notifier::instance().warning(text);
        }
        return false;
    };
    const text::TextResult file = text::readText(path);
    if (!file.ok) {
        return refuse(str(seqstext::kFileMissing));
    }
    const QList<QStringView> lines = text::lineViews(file.text);
    if (lines.isEmpty()) {
        // Nothing to write: the bank would get the samples of the one before.
        return refuse(str(seqstext::kNoData));
    }
    const QStringView first = lines.first();
    const QStringView separator = first.contains(u'\t') ? QStringView(u"\t") : QStringView(u",");
    const QStringList f = num::tokens(first, separator);
    // The string ids for fields follow kBadFirstField one after another, so field 1 is the second
    // field's text.
    auto missingField = [&](int field) { return refuse(QStringLiteral("1") + str(seqstext::kBadFirstField + field)); };
    if (f.isEmpty()) {
        return missingField(0);
    }
    // Reading into a copy means a failed load leaves this object untouched. Fields the file does
    // not name keep their current values.
    CArbitray read = *this;
    read.kind = num::toInt(f[0]);
    // Square and triangle also set d2 to the rest of 100.
    if (read.kind <= kTriangle) {
        if (f.size() < 2) {
            return missingField(1);
        }
        read.d1 = num::toDouble(f[1]);
        read.d2 = kFull - read.d1;
    } else if (read.kind == kTrapezoid) {
        if (f.size() < 3) {
            return missingField(f.size() < 2 ? 1 : 2);
        }
        read.d1 = num::toDouble(f[1]);
        read.d2 = num::toDouble(f[2]);
        read.d3 = kFull - read.d1 - read.d2;
    } else if (read.kind == kPeakClip) {
        if (f.size() < 2) {
            return missingField(1);
        }
        read.crest = num::toDouble(f[1]);
    } else if (read.kind == kEdited) {
        QStringList values;
        values.reserve(kSamples);
        for (int n = 1; n <= kSamples; ++n) {
            if (n >= lines.size()) {
                return refuse(sampleMessage(n));
            }
            const int v = num::toInt(lines[n]);
            if (v < kSampleMin || v > kSampleMax) {
                return refuse(sampleMessage(n));
            }
            values << num::sprintf("%d", v);
        }
        // Samples are stored as decimal text.
        read.samples = values;
    }
    // Kinds outside 0..4 fail here with kBadBankKind.
    if (const QString problem = read.parameterProblem(); !problem.isEmpty()) {
        return refuse(problem);
    }
    *this = read;
    return true;
}

int CArbitray::Generate()
{
    if (!parameterProblem().isEmpty()) {
        // -1 marks parameters that parameterProblem refuses.
        return -1;
    }
    Bank s{};
    switch (kind) {
    case kSquare:
        // Square divides the whole bank minus one, while the other shapes divide the half period.
        // A d1 of 100 leaves the last sample at kSampleMin.
        s = square(nearest(d1 * (kSamples - 1) / kFull));
        break;
    case kTriangle:
        s = triangle(nearest(d1 * kHalf / kFull));
        break;
    case kTrapezoid:
        s = trapezoid(nearest(d1 * kHalf / kFull), nearest(d2 * kHalf / kFull));
        break;
    default:
        // Peak clip and edited waveforms keep their samples.
        return kind;
    }
    samples.clear();
    samples.reserve(kSamples);
    for (const int v : s) {
        samples << num::sprintf("%d", v);
    }
    return kind;
}

void CArbitray::FormatHex()
{
    // Peak clip gets no hex codes. For other kinds, entries already coded are left alone, so
    // calling this twice changes nothing more.
    if (kind == kPeakClip) {
        return;
    }
    for (QString& sample : samples) {
        if (!sample.startsWith(u'#')) {
            sample = hexCode(num::toInt(sample));
        }
    }
}

} // namespace ivra
