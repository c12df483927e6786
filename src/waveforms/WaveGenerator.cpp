/*
 * Turns a waveform record into its 1024 points. generate checks the record's parameters against
 * fixed limits and calls the wave:: shape makers; first-generation rules take a path of their own.
 * Both paths write rounded values back into the record (duties, the trapezoid's remainder d3, the
 * crest), so the caller keeps what was used. A Result with ok false carries the message to show;
 * ok with hasPoints carries the points; ok alone stands for a kind that gives no points.
 */
#include "waveforms/WaveGenerator.h"

#include "controls/ControlTexts.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "waveforms/WaveTexts.h"

#include <cfloat>

namespace ivra {

namespace {

using Result = WaveGenerator::Result;

Result refused(const QString& message)
{
    // ok and hasPoints keep their false defaults, so only the message is set.
    Result r;
    r.message = message;
    return r;
}

Result made(const wave::WavePoints& points)
{
    Result r;
    r.ok = true;
    r.hasPoints = true;
    r.points = points;
    return r;
}

} // namespace

QString WaveGenerator::rangeProblem(double value, double minimum, double maximum)
{
    // Both ends are inclusive. NaN fails both comparisons and so gets the message.
    if (value >= minimum && value <= maximum) {
        return QString();
    }
    // The bounds are printed with DBL_DIG significant digits, so a limit such as 0.1 shows as 0.1.
    return ControlTexts::numberBetween(num::format("%.*g", {DBL_DIG, minimum}),
                                       num::format("%.*g", {DBL_DIG, maximum}));
}

namespace {

// A count rounded as the first-generation editor rounds it: printed with
// "%.0f" (half to even) and read back.
int roundedCount(double v)
{
    return num::toInt(num::fixed(v, 0));
}

Result firstGeneration(ArbWaveRecord& r)
{
    // duty1 is a reference to the field the kind uses, so the rounding below changes the record
    // itself. For other kinds it points at squareDuty and is not used.
    const auto inRange = [](double v, double lo, double hi) { return WaveGenerator::rangeProblem(v, lo, hi); };
    double& duty1 = r.kind == ArbWaveKind::Triangle    ? r.triangleDuty
                    : r.kind == ArbWaveKind::Trapezoid ? r.d1
                                                       : r.squareDuty;
    switch (r.kind) {
    case ArbWaveKind::Square:
    case ArbWaveKind::Triangle:
    case ArbWaveKind::Trapezoid: {
        if (QString why = inRange(duty1, WaveGenerator::DutyMin, WaveGenerator::DutyMax); !why.isEmpty()) {
            return refused(why);
        }
        // Rounded before the 0.1 and 99.9 checks, so 0.04 becomes 0.0 and is refused as too small.
        duty1 = num::roundThrough(duty1, "%.1f");
        if (r.kind == ArbWaveKind::Square) {
            if (duty1 < 0.1) {
                return refused(str(wavetext::DutyTooSmall));
            }
            if (duty1 > 99.9) {
                return refused(str(wavetext::DutyTooLarge));
            }
            // For example, 50 % gives 50 * 1023 / 100 = 511.5, which prints as 512 under
            // half-to-even rounding.
            return made(wave::MakeSquare(roundedCount(duty1 * 1023 / 100)));
        }
        if (r.kind == ArbWaveKind::Triangle) {
            // The triangle scales to 512 points, so 25 % gives 128.
            return made(wave::MakeTriangle(roundedCount(duty1 * 512 / 100)));
        }
        if (QString why = inRange(r.d2, WaveGenerator::DutyMin, WaveGenerator::DutyMax); !why.isEmpty()) {
            return refused(why);
        }
        r.d2 = num::roundThrough(r.d2, "%.1f");
        // d1 was already rounded through duty1, so 60.04 and 40.04 become 60.0 and 40.0, sum to
        // 100 and pass.
        if (r.d1 + r.d2 > 100) {
            return refused(str(wavetext::DutySumOver100));
        }
        r.d3 = num::roundThrough(100 - r.d1 - r.d2, "%.1f");
        return made(wave::MakeTrapezoid(roundedCount(r.d1 * 512 / 100), roundedCount(r.d2 * 512 / 100)));
    }
    case ArbWaveKind::PeakClip: {
        if (QString why = inRange(r.crest, WaveGenerator::CrestMin, WaveGenerator::CrestMax); !why.isEmpty()) {
            return refused(why);
        }
        // Rounding comes before the shape is made. Unlike the second-generation call, these rules
        // pass SampleMax explicitly.
        r.crest = num::roundThrough(r.crest, "%.2f");
        const std::optional<wave::WavePoints> p = wave::MakePeakClip(r.crest, wave::SampleMax);
        return p ? made(*p) : refused(str(wavetext::DataInvalid));
    }
    case ArbWaveKind::Edited:
        return made(r.samples);
    default: {
        // Any other kind under these rules, Harmonics and DefaultShape included, comes back ok
        // with no points.
        Result nothing;
        nothing.ok = true;
        return nothing;
    }
    }
}

} // namespace

WaveGenerator::Result WaveGenerator::generate(ArbWaveRecord& record, Rules rules)
{
    if (rules == Rules::FirstGeneration) {
        return firstGeneration(record);
    }
    switch (record.kind) {
    case ArbWaveKind::Square: {
        if (QString why = rangeProblem(record.squareDuty, DutyMin, DutyMax); !why.isEmpty()) {
            return refused(why);
        }
        // A square also has its own tighter limits inside the general duty range.
        if (record.squareDuty < SquareDutyMin) {
            return refused(str(wavetext::DutyTooSmall));
        }
        if (record.squareDuty > SquareDutyMax) {
            return refused(str(wavetext::DutyTooLarge));
        }
        return made(wave::MakeSquare(wave::squareCount(record.squareDuty)));
    }
    case ArbWaveKind::Triangle:
        if (QString why = rangeProblem(record.triangleDuty, DutyMin, DutyMax); !why.isEmpty()) {
            return refused(why);
        }
        return made(wave::MakeTriangle(wave::halfPeriodCount(record.triangleDuty)));
    case ArbWaveKind::Trapezoid: {
        for (double share : {record.d1, record.d2}) {
            if (QString why = rangeProblem(share, DutyMin, DutyMax); !why.isEmpty()) {
                return refused(why);
            }
        }
        if (record.d1 + record.d2 > 100) {
            return refused(str(wavetext::DutySumOver100));
        }
        // Unlike the first-generation rules, d1 and d2 stay unrounded and only d3 is rounded, to
        // two decimals; for example, 30 and 20 give d3 = 50.
        record.d3 = num::roundThrough(100 - record.d1 - record.d2, "%.2f");
        // The fall takes what the rise and the top leave of the 512 points.
        return made(wave::MakeTrapezoid(wave::halfPeriodCount(record.d1), wave::halfPeriodCount(record.d2)));
    }
    case ArbWaveKind::PeakClip: {
        if (QString why = rangeProblem(record.crest, CrestMin, CrestMax); !why.isEmpty()) {
            return refused(why);
        }
        record.crest = num::roundThrough(record.crest, "%.2f");
        const std::optional<wave::WavePoints> p = wave::MakePeakClip(record.crest);
        return p ? made(*p) : refused(str(wavetext::DataInvalid));
    }
    case ArbWaveKind::Harmonics: {
        // There is no range check here: an empty result from MakeHarmonics becomes the
        // invalid-data message.
        const std::optional<wave::WavePoints> p = wave::MakeHarmonics(record.harmonics);
        return p ? made(*p) : refused(str(wavetext::DataInvalid));
    }
    case ArbWaveKind::Edited:
    case ArbWaveKind::DefaultShape:
        // Edited and default-shape records pass their stored samples through unchanged.
        return made(record.samples);
    default: {
        Result r;
        r.ok = true;
        return r;
    }
    }
}

} // namespace ivra
