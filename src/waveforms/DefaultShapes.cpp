/*
 * Builds the sample banks of the sixteen default shapes and the record list of the files that
 * carry them, then writes or installs those files. shape() evaluates a closed-form function at t =
 * k/1024 through sampled() or normalised(), and both reach the sample range through toSample().
 * files() wraps each bank in a record with its title and appends three preview records. writeAll()
 * and installMissing() both walk that same list, so a file added to files() is both written and
 * installed.
 */
#include "waveforms/DefaultShapes.h"

#include "document/WaveNames.h"
#include "platform/Folders.h"
#include "platform/NumberText.h"
#include "waveforms/ArbWaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace ivra {

namespace {

using wave::PointCount;
using wave::WavePoints;

// A value of -1..1 as a sample, rounded half away from zero.
int toSample(double x)
{
    // Positive and negative halves are scaled by their own limits, so 1 gives exactly SampleMax
    // and -1 exactly SampleMin; values outside -1..1 are clipped first.
    const double v = std::clamp(x, -1.0, 1.0);
    return static_cast<int>(std::lround(v * (v >= 0.0 ? wave::SampleMax : -wave::SampleMin)));
}

// Samples of f(tau) for tau = k / 1024, divided by the largest magnitude of f.
WavePoints normalised(const std::function<double(double)>& f)
{
    // The peak is taken over the whole bank before any sample is made, so the largest magnitude
    // lands on full scale: a response whose biggest swing is 0.4 is scaled by 2.5.
    std::array<double, PointCount> y{};
    double peak = 0.0;
    for (int k = 0; k < PointCount; ++k) {
        y[k] = f(static_cast<double>(k) / PointCount);
        peak = std::max(peak, std::fabs(y[k]));
    }
    WavePoints p{};
    for (int k = 0; k < PointCount; ++k) {
        p[k] = toSample(y[k] / peak);
    }
    return p;
}

// Unlike normalised(), f must already lie within -1..1; anything beyond is clipped by toSample().
WavePoints sampled(const std::function<double(double)>& f)
{
    WavePoints p{};
    for (int k = 0; k < PointCount; ++k) {
        p[k] = toSample(f(static_cast<double>(k) / PointCount));
    }
    return p;
}

constexpr double Pi = std::numbers::pi;
// Five time constants of the exponentials, five natural periods of the
// second-order responses over the waveform's period.
constexpr double ExpRate = 5.0 * PointCount / (PointCount - 1);
constexpr double NaturalFrequency = 2.0 * Pi * 5.0;

// Underdamped second-order step response, 0 at t = 0 and settling at 1; zeta must stay below 1 for
// the square root, which all three dampings used here do.
double stepResponse(double zeta, double t)
{
    const double root = std::sqrt(1.0 - zeta * zeta);
    const double wd = NaturalFrequency * root;
    return 1.0 - std::exp(-zeta * NaturalFrequency * t) * (std::cos(wd * t) + zeta / root * std::sin(wd * t));
}

// Impulse response without its amplitude factor; normalised() supplies the scale, so only the
// shape matters.
double impulseResponse(double zeta, double t)
{
    const double wd = NaturalFrequency * std::sqrt(1.0 - zeta * zeta);
    return std::exp(-zeta * NaturalFrequency * t) * std::sin(wd * t);
}

// Both duties take the parameter; crest is replaced only for a peak clip, and other kinds keep the
// record's own value.
ArbWaveRecord preview(int kind, double parameter, const char* name)
{
    ArbWaveRecord r;
    r.kind = kind;
    r.squareDuty = r.triangleDuty = parameter;
    r.crest = kind == ArbWaveKind::PeakClip ? parameter : r.crest;
    r.name = QString::fromLatin1(name);
    return r;
}

} // namespace

std::optional<wave::WavePoints> DefaultShapes::shape(int n)
{
    // exp(-5) is where the exponentials end: ExpRate makes ExpRate·t reach exactly 5 at the last
    // point, t = 1023/1024.
    const double full = 1.0 - std::exp(-5.0);
    const auto sine = [](double t) { return std::sin(2.0 * Pi * t); };
    const double dampings[] = {0.1, 0.2, 0.7};
    switch (n) {
    case 1:
    case 2: {
        WavePoints p{};
        for (int k = 0; k < PointCount; ++k) {
            // Integer steps over 1023 intervals: k = 0 gives SampleMin and k = 1023 gives
            // SampleMax; the falling ramp mirrors each value about the centre of the range.
            const int rising = wave::SampleMin + k * (wave::SampleMax - wave::SampleMin) / (PointCount - 1);
            p[k] = n == 1 ? rising : wave::SampleMax + wave::SampleMin - rising;
        }
        return p;
    }
    case 3:
        // Rises from 0 at t = 0 to (1 - e^-5)/full = 1 at the last point.
        return sampled([full](double t) { return (1.0 - std::exp(-ExpRate * t)) / full; });
    case 4:
        // Falls from 1 at t = 0 to 0 at the last point, because exp(-5) is subtracted before
        // dividing by full.
        return sampled([full](double t) { return (std::exp(-ExpRate * t) - std::exp(-5.0)) / full; });
    case 5:
        return sampled([sine](double t) { return std::max(sine(t), 0.0); });
    case 6:
        return sampled([sine](double t) { return std::min(sine(t), 0.0); });
    case 7:
        return sampled([sine](double t) { return std::fabs(sine(t)); });
    case 8:
        return sampled([sine](double t) { return -std::fabs(sine(t)); });
    case 9:
        // Half a sine period is stretched over the whole bank, so these two shapes never change
        // sign.
        return sampled([](double t) { return std::sin(Pi * t); });
    case 10:
        return sampled([](double t) { return -std::sin(Pi * t); });
    case 11:
    case 12:
    case 13: {
        // n = 11, 12 and 13 pick damping 0.1, 0.2 and 0.7; the impulse responses below use the
        // same table from n = 14.
        const double zeta = dampings[n - 11];
        return normalised([zeta](double t) { return stepResponse(zeta, t); });
    }
    case 14:
    case 15:
    case 16: {
        const double zeta = dampings[n - 14];
        return normalised([zeta](double t) { return impulseResponse(zeta, t); });
    }
    default:
        return std::nullopt;
    }
}

QString DefaultShapes::fileName(int n)
{
    return num::sprintf("Arb%d.mox", n);
}

QList<DefaultShapes::ShapeFile> DefaultShapes::files()
{
    QList<ShapeFile> list;
    const QStringList& titles = WaveNames::DefaultWaveTitles();
    for (int n = 1; n <= Count; ++n) {
        const std::optional<WavePoints> samples = shape(n);
        // Stops at the first n without a shape; a missing title gives an empty name.
        if (!samples) {
            break;
        }
        ArbWaveRecord r;
        r.kind = ArbWaveKind::DefaultShape;
        r.name = titles.value(n - 1);
        r.samples = *samples;
        list.append({fileName(n), r});
    }
    // The previews carry no samples: a peak clip at crest 1.41, and triangle and square at 50 %
    // duty.
    list.append({QStringLiteral("ArbSin.mox"), preview(ArbWaveKind::PeakClip, 1.41, "SIN")});
    list.append({QStringLiteral("ArbTri.mox"), preview(ArbWaveKind::Triangle, 50.0, "TRI")});
    list.append({QStringLiteral("ArbSqu.mox"), preview(ArbWaveKind::Square, 50.0, "SQU")});
    return list;
}

bool DefaultShapes::writeAll(const QString& folder, QString* error)
{
    if (!QDir().mkpath(folder)) {
        if (error) {
            *error = QStringLiteral("cannot create ") + folder;
        }
        return false;
    }
    // The first failure stops the loop; files written before it stay in the folder.
    for (const ShapeFile& f : files()) {
        const QString path = Folders::join(folder, f.fileName);
        const ArbWaveFile::WriteResult w =
            ArbWaveFile::write(path, f.record, QChar(u'\t'), ArbWaveFile::ShapeKind::AsDefaultShape);
        if (!w.ok) {
            if (error) {
                *error = path + QStringLiteral(": ") + w.message;
            }
            return false;
        }
    }
    return true;
}

QStringList DefaultShapes::installMissing(const QString& sourceFolder, const QString& targetFolder)
{
    QStringList copied;
    if (sourceFolder.isEmpty() || targetFolder.isEmpty() || !QDir().mkpath(targetFolder)) {
        return copied;
    }
    for (const ShapeFile& f : files()) {
        const QString target = Folders::join(targetFolder, f.fileName);
        const QString source = Folders::join(sourceFolder, f.fileName);
        // A file already in targetFolder is never overwritten, and a source that is absent or
        // fails to copy is skipped without error.
        if (!QFileInfo::exists(target) && QFileInfo::exists(source) && QFile::copy(source, target)) {
            // A copy of an installed file keeps the installed file's read-only mode.
            QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
            copied.append(f.fileName);
        }
    }
    return copied;
}

} // namespace ivra
