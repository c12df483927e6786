// The sample files the installation carries: each sequence sample loads
// without a message in the machine kinds it serves and saves back to the same
// bytes; the noise waveform is a column of numbers the converter takes.

#include "config/MachineKind.h"
#include "document/DocumentFixture.h"
#include "document/StepColumn.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using ivra::test::DocumentFixture;
namespace MachineKind = ivra::MachineKind;
namespace C = ivra::StepColumn;

QString sample(const char* name)
{
    return QStringLiteral(IVRA_SOURCE_DIR "/Setup/samples/") + QLatin1String(name);
}

TEST(Samples, SequenceSamplesLoadAndSaveBackUnchanged)
{
    struct Case {
        const char* file;
        int kind;
        int steps;
    };
    for (const Case& c : {Case{"MoxTestData.ivx", MachineKind::Mox, 12}, Case{"SovTestData.ivx", MachineKind::Sov, 6},
                          Case{"NarTestData.ivx", MachineKind::Narla, 6}, Case{"TestData.ivx", MachineKind::Tiv, 6},
                          Case{"TestData.ivx", MachineKind::Duv3w, 6}, Case{"TestData.ivx", MachineKind::Duv4w, 6}}) {
        SCOPED_TRACE(std::string(c.file) + " kind " + std::to_string(c.kind));
        DocumentFixture f(c.kind);
        ASSERT_TRUE(f.doc->OnOpenDocument(sample(c.file)));
        EXPECT_EQ(f.doc->stepCount(), c.steps);
        EXPECT_TRUE(f.notifier.texts().isEmpty()) << f.notifier.last().toStdString();
        EXPECT_TRUE(f.mismatches.isEmpty());
        ASSERT_TRUE(f.doc->OnSaveDocument(f.path(QStringLiteral("saved.ivx"))));
        EXPECT_EQ(f.bytes(f.path(QStringLiteral("saved.ivx"))), f.bytes(sample(c.file)));
    }
}

// What the Mox sample is there to show: ramps, AC steps with each built-in
// waveform and user waveforms, amplitude and frequency sweeps, both polarities.
TEST(Samples, MoxSampleShowsRampsAcStepsAndUserWaveforms)
{
    DocumentFixture f(MachineKind::Mox);
    ASSERT_TRUE(f.doc->OnOpenDocument(sample("MoxTestData.ivx")));
    const ivra::StepTable& t = f.doc->cells();
    QSet<int> waves;
    bool ramp = false, ampSweep = false, logSweep = false, negative = false;
    for (int r = 0; r < t.stepCount(); ++r) {
        ramp = ramp || t.cell(r, C::Transition) == QLatin1String("1");
        negative = negative || t.number(r, C::Value) < 0;
        if (t.cell(r, C::AcOn) == QLatin1String("1")) {
            waves << ivra::num::toInt(t.cell(r, C::Wave));
            ampSweep = ampSweep || t.cell(r, C::AmplitudeStart) != t.cell(r, C::AmplitudeEnd);
            logSweep = logSweep || t.cell(r, C::Sweep) == QLatin1String("1");
        }
    }
    EXPECT_TRUE(ramp && ampSweep && logSweep && negative);
    EXPECT_TRUE(waves.contains(0) && waves.contains(1) && waves.contains(2));
    EXPECT_GE(std::count_if(waves.begin(), waves.end(), [](int w) { return w >= 3 && w <= 18; }), 2);
    EXPECT_EQ(f.settings.mode.bAc, 1);
    EXPECT_EQ(f.settings.mode.bRamp, 1);
}

TEST(Samples, NoiseWaveformIsOneColumnOfNumbers)
{
    const ivra::text::TextResult file = ivra::text::readText(sample("data/NoiseWaveform.csv"));
    ASSERT_TRUE(file.ok);
    QStringList lines = file.text.split(QStringLiteral("\r\n")); // CR LF, as the other text files
    ASSERT_EQ(lines.takeLast(), QString());                      // after the last value
    EXPECT_GE(lines.size(), 1024);                               // at least one value per point of a waveform
    EXPECT_LE(lines.size(), 10000);                              // the converter reads up to 10000 values
    double low = 0, high = 0;
    for (const QString& line : lines) {
        ASSERT_TRUE(ivra::num::isNumber(line)) << line.toStdString();
        low = std::min(low, ivra::num::toDouble(line));
        high = std::max(high, ivra::num::toDouble(line));
    }
    EXPECT_LT(low, 0.0);
    EXPECT_GT(high, 0.0);
}

} // namespace
