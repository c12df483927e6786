// What a user sees of a chart layer: painted into an image offscreen.
#include "charts/CLineCtl.h"
#include "charts/CLineCtl3.h"
#include "charts/PictureCompare.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace ivra {
namespace {

const QColor kArea(235, 255, 220);
const QColor kSteps(255, 0, 0);
const QColor kYLines(0, 0, 255);

struct Canvas {
    CLineCtl layer;
    QImage image{600, 400, QImage::Format_RGB32};

    Canvas() { image.fill(Qt::white); }

    void addStep(double endTime, double value, LineKind kind)
    {
        auto line = std::make_unique<CLine>();
        const double previousEnd = layer.steps.empty() ? 0.0 : layer.steps.back()->endTime;
        const double previousValue = layer.steps.empty() ? 0.0 : layer.steps.back()->value;
        line->endTime = endTime;
        line->duration = endTime - previousEnd;
        line->value = value;
        line->kind = kind;
        line->startValue = previousValue;
        CLine* added = layer.AppendStep(std::move(line));
        added->SetPoints({}, {});
        layer.AddYLine(*added);
    }

    void paint()
    {
        QPainter painter(&image);
        layer.DrawArea(painter, kArea);
        layer.DrawYLines(painter, kYLines);
        layer.DrawZeroLine(painter, kYLines);
        layer.DrawAxes(painter, Qt::black);
        layer.DrawSteps(painter, kSteps);
    }

    int countInColumn(int x, const QColor& c, int top, int bottom) const
    {
        int n = 0;
        for (int y = top; y <= bottom; ++y) {
            n += image.pixelColor(x, y) == c ? 1 : 0;
        }
        return n;
    }
};

struct Render : ::testing::Test, Canvas {};

TEST_F(Render, StepLineWithJumpAndRamp)
{
    layer.range = {4.0, 0.0, 8.0, 0.0};
    addStep(1.0, 4.0, LineKind::Step);
    addStep(2.0, 6.0, LineKind::Step);
    addStep(4.0, 2.0, LineKind::Ramp);
    layer.SetPlotRect({0, 0, 600, 400});
    paint();
    // Step 1 level at 4 V (row 200) from the Y axis to x 167.
    EXPECT_EQ(image.pixelColor(100, 200), kSteps);
    EXPECT_EQ(image.pixelColor(100, 199), kArea);
    // The jump to 6 V (row 120) shows as a vertical connector at x 167.
    EXPECT_GT(countInColumn(167, kSteps, 121, 199), 70);
    EXPECT_EQ(image.pixelColor(250, 120), kSteps);
    // The ramp falls from (295,120) to (550,280): its middle at about (422,200).
    EXPECT_GE(countInColumn(422, kSteps, 198, 202), 1);
    EXPECT_EQ(countInColumn(422, kSteps, 41, 190), 0);
    // Axes in black along the left and bottom edges.
    EXPECT_EQ(image.pixelColor(40, 100), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(300, 360), QColor(Qt::black));
    // Nothing of the steps outside the plot.
    EXPECT_EQ(countInColumn(560, kSteps, 0, 399), 0);
}

TEST_F(Render, ZeroLineAndItsCaptionWithANegativeRange)
{
    layer.range = {4.0, 0.0, 8.0, -8.0};
    layer.texts.valueMin = QStringLiteral("-8.00");
    addStep(4.0, -4.0, LineKind::Step);
    layer.SetPlotRect({0, 0, 600, 400});
    paint();
    // Dotted blue zero line across the middle (row 200).
    int blue = 0;
    for (int x = 41; x < 550; ++x) {
        blue += image.pixelColor(x, 200) == kYLines ? 1 : 0;
    }
    EXPECT_GT(blue, 100);
    EXPECT_LT(blue, 500); // dotted, not solid
    // The step lies below it at -4 V (row 280).
    EXPECT_EQ(image.pixelColor(300, 280), kSteps);
    // A "0" caption left of the axis, its top 5 pixels above the zero line.
    bool dark = false;
    for (int y = 195; y < 195 + 12 && !dark; ++y) {
        for (int x = 20; x < 36; ++x) {
            const QColor c = image.pixelColor(x, y);
            dark = dark || (c.red() < 128 && c.green() < 128 && c.blue() < 128);
        }
    }
    EXPECT_TRUE(dark);

    // With a range from 0 neither the line nor its caption are drawn.
    Canvas positive;
    positive.layer.range = {4.0, 0.0, 8.0, 0.0};
    positive.layer.SetPlotRect({0, 0, 600, 400});
    positive.paint();
    EXPECT_EQ(positive.image.pixelColor(100, 200), kArea);
}

TEST_F(Render, YLinesLeftOfThePlotEdgeOnly)
{
    layer.range = {10.0, 0.0, 8.0, 0.0};
    addStep(5.0, 4.0, LineKind::Step);
    addStep(10.0, 4.0, LineKind::Step);
    layer.SetPlotRect({0, 0, 600, 400});
    layer.range.timeMax = 6.0; // lowered without a layout: the second Y line lies right of the plot
    layer.SetPlotRect({0, 0, 600, 400});
    paint();
    EXPECT_GT(countInColumn(465, kYLines, 41, 359), 50); // 5 s of 6 s
    EXPECT_EQ(countInColumn(890, kYLines, 0, 399), 0);
}

int darkPixels(const QImage& image, int left, int top, int right, int bottom)
{
    int n = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            n += image.pixelColor(x, y).lightness() < 128 ? 1 : 0;
        }
    }
    return n;
}

QImage captions(CLineCtl& layer, int dpi)
{
    QImage image(600, 400, QImage::Format_RGB32);
    image.setDotsPerMeterX(static_cast<int>(dpi / 0.0254 + 0.5));
    image.setDotsPerMeterY(static_cast<int>(96 / 0.0254 + 0.5));
    image.fill(Qt::white);
    QPainter painter(&image);
    layer.DrawSteps(painter, Qt::red);
    return image;
}

TEST(RenderCaptions, ValueMaximumBesideTheAxisOrJoinedWithItsUnit)
{
    CLineCtl layer;
    layer.SetPlotRect({0, 0, 600, 400}); // L 40, T 40
    layer.range.valueMax = 999.999;
    layer.texts.valueMax = QStringLiteral("999.999");
    QImage beside = captions(layer, 96);
    EXPECT_GT(darkPixels(beside, 0, 40, 40, 52), 10); // maximum left of the axis top
    EXPECT_GT(darkPixels(beside, 28, 23, 60, 35), 5); // "[V]" at (L - 12, T - 17)
    EXPECT_EQ(darkPixels(beside, 0, 23, 18, 35), 0);  // nothing joined further left

    layer.range.valueMax = 1000.0;
    layer.texts.valueMax = QStringLiteral("1000.000");
    for (int dpi : {96, 120}) {
        QImage joined = captions(layer, dpi);
        EXPECT_EQ(darkPixels(joined, 0, 40, 40, 52), 0) << dpi;
        EXPECT_GT(darkPixels(joined, 18, 23, 120, 35), 20) << dpi; // from (L - 22, T - 17)
        EXPECT_EQ(darkPixels(joined, 0, 23, 17, 35), 0) << dpi;
    }
    layer.range.valueMax = 8.0;
    EXPECT_EQ(darkPixels(captions(layer, 120), 0, 40, 40, 52), 0); // 120 dpi: always joined
}

TEST(RenderCaptions, WaveformLayerCountsPoints)
{
    CLineCtl3 layer;
    layer.SetPlotRect({0, 0, 600, 400}); // plot (40, 40)-(550, 360)
    layer.texts.timeMin = QStringLiteral("7");
    QImage image = captions(layer, 96);
    EXPECT_EQ(layer.texts.timeMin, "0");
    EXPECT_GT(darkPixels(image, 287, 368, 310, 382), 5); // "512" starts at x 287
    EXPECT_EQ(darkPixels(image, 270, 368, 287, 382), 0);
    EXPECT_GT(darkPixels(image, 28, 196, 40, 210), 3); // middle "0" ends at x 39, top 196
    EXPECT_EQ(darkPixels(image, 40, 190, 60, 214), 0);
    EXPECT_EQ(darkPixels(image, 28, 182, 40, 195), 0);
}

// A value caption wider than the room left of the axis starts at the chart's
// left edge: "-32768" keeps its sign.
TEST(RenderCaptions, AWideValueCaptionKeepsItsSign)
{
    CLineCtl3 layer;
    layer.SetPlotRect({-28, 0, 600, 400}); // plot (12, 40)-(550, 360)
    layer.texts.valueMin = QStringLiteral("-32768");
    const QImage image = captions(layer, 96);
    // Drawn at (L - 1, B - 5) right-aligned, it would end at x 11 and lose
    // everything left of 0; from the edge on, its digits reach past the axis.
    EXPECT_GT(darkPixels(image, 0, 355, 4, 372), 0);   // the minus
    EXPECT_GT(darkPixels(image, 13, 355, 60, 372), 5); // the digits beyond L
}

// A thousand steps on a narrow plot are drawn by pixel columns; the picture
// must be that of drawing every step and connector on its own.
TEST(RenderSteps, CrowdedStepsLookLikeSingleLines)
{
    CLineCtl layer;
    layer.range = {1024.0, 0.0, 10.0, 0.0};
    double value = 5.0;
    for (int i = 0; i < 1024; ++i) {
        auto line = std::make_unique<CLine>();
        line->endTime = i + 1.0;
        line->startValue = value;
        value = 5.0 + 4.0 * std::sin(i * 0.37) * ((i / 100) % 2 == 0 ? 1.0 : 0.2);
        line->value = value;
        line->kind = i % 3 == 0 ? LineKind::Ramp : LineKind::Step;
        CLine* added = layer.AppendStep(std::move(line));
        added->SetPoints({}, {});
        layer.AddYLine(*added);
    }
    layer.SetPlotRect({0, 0, 600, 400});
    QImage fast(600, 400, QImage::Format_RGB32);
    fast.fill(Qt::white);
    QImage plain = fast;
    {
        QPainter painter(&fast);
        painter.setClipRect(layer.plotRect.adjusted(0, 0, 1, 1).toQRect());
        layer.DrawSteps(painter, QColor(255, 0, 0));
    }
    {
        QPainter painter(&plain);
        painter.setClipRect(layer.plotRect.adjusted(0, 0, 1, 1).toQRect());
        QVector<QLine> lines;
        for (std::size_t k = 0; k < layer.steps.size(); ++k) {
            lines.append(QLine(layer.steps[k]->Start(), layer.steps[k]->End()));
            if (k + 1 < layer.steps.size() && layer.steps[k + 1]->kind != LineKind::Ramp) {
                lines.append(QLine(layer.steps[k]->End(), layer.steps[k + 1]->Start()));
            }
        }
        QPen pen(QColor(255, 0, 0), 1, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        pen.setCosmetic(true);
        painter.setPen(pen);
        painter.drawLines(lines);
    }
    // Captions are written outside the plot; compare the plot only.
    const QRect plot = layer.plotRect.adjusted(0, 0, 1, 1).toQRect();
    expectSamePicture(qRgb(255, 0, 0), fast.copy(plot), plain.copy(plot));
}

// Many Y lines side by side are drawn row by row; the picture must be that of
// drawing each line on its own.
TEST(RenderYLines, CrowdedLinesLookLikeSingleLines)
{
    for (Qt::PenStyle style : {Qt::DotLine, Qt::SolidLine}) {
        CLineCtl layer;
        layer.range = {300.0, 0.0, 8.0, 0.0};
        layer.SetPlotRect({0, 0, 600, 400});
        double t = 0.0;
        for (int i = 0; i < 400; ++i) {
            t += (i % 50 < 40) ? 0.3 : 3.1; // crowded stretches and single lines
            auto line = std::make_unique<CLine>();
            line->endTime = t;
            line->value = 4.0;
            line->kind = LineKind::Step;
            line->SetPoints(layer.ValueToPoint(t, 4.0), layer.ValueToPoint(t, 4.0));
            CLine* added = layer.AppendStep(std::move(line));
            layer.AddYLine(*added)->SetPen(LinePen{style, 1, QColor(0, 0, 255)});
        }
        QImage fast(600, 400, QImage::Format_RGB32);
        fast.fill(Qt::white);
        QImage plain = fast;
        {
            QPainter painter(&fast);
            layer.DrawYLines(painter, kYLines);
        }
        {
            QPainter painter(&plain);
            for (auto& l : layer.yLines) {
                const int x = l->Start().x();
                if (x >= layer.plotRect.left && x <= layer.plotRect.right) {
                    l->Draw(painter, kYLines);
                }
            }
        }
        EXPECT_EQ(fast, plain) << (style == Qt::DotLine ? "dotted" : "solid");
    }
}

} // namespace
} // namespace ivra
