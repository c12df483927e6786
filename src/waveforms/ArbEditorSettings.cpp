/*
 * Carries the waveform editor's settings to and from the profile section "Config". load reads
 * every key with the member initialisers of a fresh ArbEditorSettings as fallbacks and holds each
 * value to its range. save writes the same keys back, reals with fixed decimals. load reads only
 * as many harmonic rows as the stored count, so rows left over from a longer table are never read
 * back.
 */
#include "waveforms/ArbEditorSettings.h"

#include "platform/NumberText.h"
#include "platform/Profile.h"
#include "waveforms/ArbWaveRecord.h"
#include "waveforms/WaveGenerator.h"

#include <algorithm>
#include <cmath>

namespace ivra {

namespace {

const QString kSection = QStringLiteral("Config");

QString key(const char* name)
{
    return QString::fromLatin1(name);
}

// The key of harmonic row `row`, counted from 0: rowKey("m_dAmpli", 2) gives "m_dAmpli2".
QString rowKey(const char* name, int row)
{
    return num::sprintf("%s%d", name, row);
}

// A real held to min..max; not-a-number gives the fallback.
double held(double v, double minimum, double maximum, double fallback)
{
    // std::clamp passes a NaN through unchanged, because every comparison with it is false, so NaN
    // is tested first.
    return std::isnan(v) ? fallback : std::clamp(v, minimum, maximum);
}

} // namespace

QList<wave::HarmonicRow> ArbEditorSettings::defaultHarmonics()
{
    return {{1, 100.0, 0.0}, {100, 4.95, 0.0}};
}

void ArbEditorSettings::load(const Profile& p)
{
    // The fallbacks are the member initialisers, not the values the object holds now.
    const ArbEditorSettings defaults;
    constexpr double lo = WaveGenerator::DutyMin;
    constexpr double hi = WaveGenerator::DutyMax;
    crest = held(p.getReal(kSection, key("m_dClip"), defaults.crest), WaveGenerator::CrestMin, WaveGenerator::CrestMax,
                 defaults.crest);
    d1 = held(p.getReal(kSection, key("m_dD1"), defaults.d1), lo, hi, defaults.d1);
    // The upper bound uses the d1 already held, so d1 must be read first. A d1 of 70 leaves hi -
    // 70 for d2, which keeps d1 + d2 within hi.
    d2 = held(p.getReal(kSection, key("m_dD2"), defaults.d2), lo, hi - d1, defaults.d2);
    triangleDuty = held(p.getReal(kSection, key("m_dTri"), defaults.triangleDuty), lo, hi, defaults.triangleDuty);
    squareDuty = held(p.getReal(kSection, key("m_dSqu"), defaults.squareDuty), lo, hi, defaults.squareDuty);
    arbNo = p.getInt(kSection, key("m_nArbNo"), 0, 0, 15);

    // The fallback of 2 matches the two rows of defaultHarmonics.
    const int count = p.getInt(kSection, key("m_nHarmoStep"), 2, 1, ArbWaveRecord::MaxHarmonicRows);
    harmonics.clear();
    for (int i = 0; i < count; ++i) {
        // Rows 0 and 1 fall back to the default table, and later rows to degree 1 at 0 %. An
        // amplitude or phase that is not a number falls back to 0.0, not to the row's fallback.
        const wave::HarmonicRow fallback = i == 0   ? wave::HarmonicRow{1, 100.0, 0.0}
                                           : i == 1 ? wave::HarmonicRow{100, 4.95, 0.0}
                                                    : wave::HarmonicRow{1, 0.0, 0.0};
        wave::HarmonicRow row;
        row.degree = p.getInt(kSection, rowKey("m_nDegree", i), fallback.degree, 1, 999);
        row.amplitude = held(p.getReal(kSection, rowKey("m_dAmpli", i), fallback.amplitude), 0.0, 100.0, 0.0);
        row.phase = held(p.getReal(kSection, rowKey("m_dPha", i), fallback.phase), 0.0, 359.99, 0.0);
        harmonics.append(row);
    }

    startPosition = std::max(1, p.getInt(kSection, key("m_nStartPosition"), 1));
    // Any stored value other than 1 clears the flag.
    bStartPosition = p.getInt(kSection, key("m_bStartPosition"), 0) == 1 ? 1 : 0;
    startPosition2 = std::max(1, p.getInt(kSection, key("m_nStartPosition2"), 1));
    bStartPosition2 = p.getInt(kSection, key("m_bStartPosition2"), 0) == 1 ? 1 : 0;
}

void ArbEditorSettings::save(Profile& p) const
{
    p.writeReal(kSection, key("m_dClip"), crest, "%.2f");
    p.writeReal(kSection, key("m_dD1"), d1, "%.2f");
    p.writeReal(kSection, key("m_dD2"), d2, "%.2f");
    p.writeReal(kSection, key("m_dTri"), triangleDuty, "%.2f");
    p.writeReal(kSection, key("m_dSqu"), squareDuty, "%.2f");
    p.writeInt(kSection, key("m_nArbNo"), arbNo);
    // The count is written first, so load reads back exactly the rows written below.
    p.writeInt(kSection, key("m_nHarmoStep"), static_cast<int>(harmonics.size()));
    for (int i = 0; i < harmonics.size(); ++i) {
        p.writeInt(kSection, rowKey("m_nDegree", i), harmonics[i].degree);
        p.writeReal(kSection, rowKey("m_dAmpli", i), harmonics[i].amplitude, "%.4f");
        p.writeReal(kSection, rowKey("m_dPha", i), harmonics[i].phase, "%.4f");
    }
    p.writeInt(kSection, key("m_nStartPosition"), startPosition);
    p.writeInt(kSection, key("m_bStartPosition"), bStartPosition);
    p.writeInt(kSection, key("m_nStartPosition2"), startPosition2);
    p.writeInt(kSection, key("m_bStartPosition2"), bStartPosition2);
}

} // namespace ivra
