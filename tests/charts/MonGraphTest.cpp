// The monitor graph logic: settings, samples, captions, tips and painting.
#include "charts/MonGraph.h"

#include "charts/ChartEnvironment.h"
#include "platform/Profile.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace ivra {
namespace {

// Each test gets its own profile file in a temporary directory, so no test sees another's saved
// settings.
struct MonGraphFixture : ::testing::Test {
    QTemporaryDir dir;
    std::unique_ptr<Profile> profile;
    ConfigSettings config;
    std::unique_ptr<ScopedChartEnvironment> scope;

    void SetUp() override
    {
        profile = std::make_unique<Profile>(dir.filePath("p.ini"));
        ChartEnvironment env;
        env.settings = &config;
        env.profile = profile.get();
        scope = std::make_unique<ScopedChartEnvironment>(env);
    }
};

TEST_F(MonGraphFixture, FreshProfileDefaults)
{
    MonGraph g;
    g.SetSampledTraces(1, 1, 0);
    g.LoadSettings({0, 0, 600, 400}, 0);
    EXPECT_DOUBLE_EQ(g.layer.valueMax[TraceCurrent], 10.0);
    EXPECT_DOUBLE_EQ(g.layer.valueMax[TraceVoltage], 10.0);
    EXPECT_DOUBLE_EQ(g.layer.valueMin[TraceCurrent], 0.0);
    EXPECT_DOUBLE_EQ(g.layer.timeMin, 0.0);
    EXPECT_DOUBLE_EQ(g.layer.timeMax, 10.0);
    EXPECT_EQ(g.layer.maxSampleCount, 100000u);
    EXPECT_EQ(g.layer.gridLinesH.size(), 5u);
    EXPECT_EQ(g.layer.gridLinesV.size(), 5u);
    EXPECT_EQ(g.layer.gridLinesH[0]->pen.style, Qt::SolidLine);
    EXPECT_EQ(g.settings.bGridX3, 1);
    EXPECT_EQ(g.autoSet, 1);
    EXPECT_EQ(g.layer.valueMaxTexts[TraceCurrent], "10.000");
    // For a 600×400 area the plot keeps 40 pixels on the left, top and bottom and 50 on the right.
    EXPECT_EQ(g.layer.plotRect, (WinRect{40, 40, 550, 360}));
}

TEST_F(MonGraphFixture, SettingsRoundTrip)
{
    {
        MonGraph g;
        g.LoadSettings({0, 0, 600, 400}, 0);
        g.settings.MonMax[TracePower] = 123.4567;
        g.settings.MonTimeScale = 45.25;
        g.settings.RollMode = 1;
        g.settings.colorArea3 = QColor(1, 2, 3);
        g.SetMaxCount(20000);
        g.ApplyGridCount(4, 6, 1, 0);
        g.SaveSettings();
    }
    // Maxima are written with three decimals and the time scale with one, so 123.4567 becomes
    // "123.457" and 45.25 becomes "45.2".
    EXPECT_EQ(profile->getString("Graph", "MonPowerMax", ""), "123.457");
    EXPECT_EQ(profile->getString("Graph", "MonTimeScale", ""), "45.2");
    EXPECT_EQ(profile->getInt("Graph", "GridX3", 0), 4);
    EXPECT_EQ(profile->getInt("Graph", "bDotGridX3", 0), 1);
    // The colour and grid count are read on construction, while the roll mode and the maximum
    // count take effect only after LoadSettings.
    MonGraph again;
    EXPECT_EQ(again.settings.colorArea3, QColor(1, 2, 3));
    EXPECT_EQ(again.settings.GridY3, 6);
    again.LoadSettings({0, 0, 600, 400}, 0);
    EXPECT_EQ(again.settings.RollMode, 1);
    EXPECT_EQ(again.layer.maxSampleCount, 20000u);
    EXPECT_EQ(again.layer.gridLinesH[0]->pen.style, Qt::DotLine);
}

TEST_F(MonGraphFixture, YAxisFollowsTheFirstSampledTrace)
{
    MonGraph g;
    g.SetYAxisTrace(TracePower);
    g.LoadSettings({0, 0, 600, 400}, 0);
    // With no trace sampled the chosen Y trace is kept; with voltage and power sampled it moves to
    // the first of them, voltage.
    EXPECT_EQ(g.yAxisTrace, TracePower); // nothing sampled: unchanged
    g.SetSampledTraces(0, 1, 1);
    g.LoadSettings({0, 0, 600, 400}, 0);
    EXPECT_EQ(g.yAxisTrace, TraceVoltage);
    EXPECT_EQ(g.layer.yAxisTrace, TraceVoltage);
}

TEST_F(MonGraphFixture, TimeCaptions)
{
    MonGraph g;
    g.layer.secondsUnit = QStringLiteral("[s]");
    g.layer.SetTimeRange(0.0, 3725.0);
    g.SetAxisXunit(0);
    EXPECT_EQ(g.layer.timeMaxText, "1:02:05");
    EXPECT_EQ(g.layer.timeUnit, "[h:m:s]");
    EXPECT_EQ(g.layer.timeMinText, "0:00:00");
    g.SetAxisXunit(1);
    EXPECT_EQ(g.layer.timeMaxText, "3725.000");
    EXPECT_EQ(g.layer.timeUnit, "[s]");

    const struct {
        int unit;
        double t;
        const char* text;
    } cases[] = {
        {0, 3725500.0, "1:02:05"},
        {2, 62.5, "1:02:30"},
        {3, 1.5, "1:30:00"},
        {1, 86399.9, "23:59:59"},
        {7, 99.0, "0:00:00"},
        // A profile's axis end far beyond any run: held at 1e15 of the unit.
        {1, 2.78e65, "277777777777:46:40"},
        {3, 1e300, "1000000000000000:00:00"},
        {1, std::numeric_limits<double>::infinity(), "277777777777:46:40"},
        {1, std::numeric_limits<double>::quiet_NaN(), "0:00:00"},
    };
    for (const auto& c : cases) {
        g.timeUnit = c.unit;
        EXPECT_EQ(g.HmsText(c.t), QString::fromLatin1(c.text)) << c.unit << " " << c.t;
    }
    // Whatever rounding does, minutes and seconds stay below 60.
    for (int unit : {2, 3}) {
        g.timeUnit = unit;
        for (int k = 0; k < 6000; ++k) {
            const double t = unit == 2 ? k / 60.0 : k / 3600.0;
            const QStringList parts = g.HmsText(t).split(u':');
            ASSERT_EQ(parts.size(), 3);
            EXPECT_LT(parts[1].toInt(), 60);
            EXPECT_LT(parts[2].toInt(), 60);
            EXPECT_EQ(parts[0].toInt() * 3600 + parts[1].toInt() * 60 + parts[2].toInt(), k) << unit << " " << k;
        }
    }
}

TEST_F(MonGraphFixture, ValueCaptions)
{
    MonGraph g;
    g.SetSampledTraces(1, 1, 0);
    g.LoadSettings({0, 0, 600, 400}, 0);
    g.UpdateMaxCaption();
    g.UpdateMinCaption();
    // Maxima of the sampled traces are joined with "/"; with every minimum at 0 the minimum
    // caption stays empty.
    EXPECT_EQ(g.layer.maxCaption, "10.000[A]/10.000[V]");
    EXPECT_EQ(g.layer.minCaption, "");
    EXPECT_EQ(g.layer.MaximaCaptionText(), "10.000[A]/10.000[V]");
    g.settings.MonMin[TraceCurrent] = -1.0;
    // Once current's minimum is -1, ApplyRanges fills the minimum caption, and MaximaCaptionText
    // appends it in parentheses.
    g.ApplyRanges(0);
    EXPECT_EQ(g.layer.minCaption, "-1.000[A]/0.000[V]");
    EXPECT_EQ(g.layer.MaximaCaptionText(), "10.000[A]/10.000[V] (-1.000[A]/0.000[V])");
    EXPECT_DOUBLE_EQ(g.layer.valueMin[TraceCurrent], -1.0);
}

TEST_F(MonGraphFixture, SamplesAndTheirTip)
{
    MonGraph g;
    g.SetSampledTraces(1, 1, 0);
    g.LoadSettings({0, 0, 600, 400}, 0);
    g.layer.SetTimeRange(0.0, 20.0);
    g.layer.SetTraceRange(TraceCurrent, 0.0, 2.0);
    g.AddSample(0, {0.5, 3.0, 0.0}, 4.0, 4.0, 0);
    g.AddSample(1, {1.0, 3.0, 0.0}, 8.0, 8.0, 0);
    g.AddSample(2, {1.5, 3.0, 0.0}, 12.25, 12.25, 0);
    EXPECT_EQ(g.layer.traces[TraceCurrent].size(), 3);
    EXPECT_EQ(g.layer.traces[TracePower].size(), 0); // not sampled
    const QPoint end = g.layer.ValueToPoint(12.25, 1.5, TraceCurrent);
    const CLine first = g.layer.SampleLine(TraceCurrent, 0);
    EXPECT_EQ(first.Start(), g.layer.ValueToPoint(0, 0, TraceCurrent)); // from the origin

    QImage image(600, 400, QImage::Format_RGB32);
    {
        QPainter painter(&image);
        // Paint records paintRect, which the tip placement below depends on, so it must run before
        // the mouse moves.
        g.Paint(painter, {0, 0, 600, 400}, Qt::gray); // sets the paint rectangle
    }
    ASSERT_TRUE(g.OnMouseMove(end.x() + 1, end.y() - 2));
    // The third sample is read out as "No.3", so samples are numbered from 1; the tip's top is the
    // mouse y plus 20 minus 1.
    EXPECT_EQ(g.tipText, "[No.3] 電流1.500[A] 時間12.250[s]");
    EXPECT_EQ(g.tipRect.top, end.y() - 2 + 20 - 1);
    // A hidden trace is not hit.
    g.ToggleShown(TraceCurrent);
    g.OnMouseMove(end.x(), end.y());
    EXPECT_EQ(g.tipVisible, 0);
    g.ToggleShown(TraceCurrent);
    // The axes.
    g.OnMouseMove(295, 361);
    EXPECT_EQ(g.tipText, "[X軸] 時間10.000[s]");
    g.OnMouseMove(41, 200);
    EXPECT_EQ(g.tipText, "[Y軸] 電流1.000[A]");
    // Nothing: hidden, and one repaint to erase it.
    EXPECT_TRUE(g.OnMouseMove(300, 100));
    EXPECT_EQ(g.tipVisible, 0);
    EXPECT_FALSE(g.OnMouseMove(300, 101));
    // Near the right edge the tip moves left to end 1 pixel inside.
    g.OnMouseMove(548, 361);
    EXPECT_EQ(g.tipRect.right, g.paintRect.right - 1);
}

TEST_F(MonGraphFixture, ATraceThatMissedItsFirstSampleStartsAtTheOrigin)
{
    MonGraph g;
    g.SetSampledTraces(1, 0, 0);
    g.LoadSettings({0, 0, 600, 400}, 0);
    // The first-sample flag is 0 on an empty trace, so the line is drawn from the origin, the
    // plot's bottom-left corner at (40, 360).
    g.AddSample(5, {4.0, 0.0, 0.0}, 5.0, 5.0, 0); // continue flag set on an empty trace
    const CLine line = g.layer.SampleLine(TraceCurrent, 0);
    EXPECT_EQ(line.Start(), QPoint(40, 360));
    // The first sample of a run as a dot.
    g.ClearTraces();
    // With the first-sample flag set, the sample becomes a dot whose start and end coincide.
    g.AddSample(0, {4.0, 0.0, 0.0}, 5.0, 5.0, 1);
    const CLine dot = g.layer.SampleLine(TraceCurrent, 0);
    EXPECT_EQ(dot.Start(), dot.End());
}

TEST_F(MonGraphFixture, PaintsTracesAndCaptions)
{
    MonGraph g;
    g.SetSampledTraces(1, 1, 0);
    g.LoadSettings({0, 0, 600, 400}, 0);
    // Current stays at 5 while voltage rises 0 to 10 over times 0 to 10 s, on the default 0 to 10
    // ranges.
    for (int i = 0; i <= 10; ++i) {
        g.AddSample(i, {5.0, i * 1.0, 0.0}, i * 1.0, i * 1.0, 0);
    }
    g.UpdateMaxCaption();
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        g.Paint(painter, {0, 0, 600, 400}, QColor(28, 100, 0));
    }
    // Current level at 5 A (row 200) in red after the first second.
    EXPECT_EQ(image.pixelColor(300, 200), QColor(255, 0, 0));
    // Voltage rising from (40,360) to (550,40) in green: its middle.
    int green = 0;
    // The voltage line crosses x 295 near y 200; an 11-pixel band allows for where the drawn line
    // lands.
    for (int y = 195; y <= 205; ++y) {
        green += image.pixelColor(295, y) == QColor(0, 255, 0) ? 1 : 0;
    }
    EXPECT_GE(green, 1);
    EXPECT_EQ(image.pixelColor(100, 100), QColor(255, 230, 255)); // the area
    // Some dark caption pixels above the plot (the maxima caption).
    int dark = 0;
    // This band lies above the plot's top edge at 40, where the maxima caption is painted.
    for (int y = 23; y < 38; ++y) {
        for (int x = 10; x < 150; ++x) {
            dark += image.pixelColor(x, y).lightness() < 100 ? 1 : 0;
        }
    }
    EXPECT_GT(dark, 20);
}

} // namespace
} // namespace ivra
