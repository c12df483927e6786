// Renders a 20-step AC sequence in the sheet, the graph and the image view and
// checks that each shows its content. With IVRA_SCREENSHOT_DIR set it also
// saves the three pictures there (run under Xvfb for screenshots).
#include "ViewsFixture.h"
#include "platform/TextFile.h"
#include "views/CWaveEdit.h"
#include "views/CWaveEditVw.h"

#include <QDir>
#include <QImage>
#include <QPointer>

using namespace ivra;
using namespace ivra::test;

namespace {

// Counts the pixels whose red, green and blue match the given colour, masking off alpha on both
// sides so a grab with any alpha still counts; it reads every pixel, so the cost grows with width
// times height.
int countColor(const QImage& image, QRgb color)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xffffff) == (color & 0xffffff))
                ++n;
    return n;
}

class Render : public ViewsFixture {};

} // namespace

TEST_F(Render, TwentyStepAcSequenceInAllThreeViews)
{
    // All four mode flags are set so the AC columns the rows fill below are shown and drawn, not
    // hidden.
    settings.mode.bAc = settings.mode.bAmp = settings.mode.bFreq = settings.mode.bRamp = 1;
    QStringList wave{"0\tNoise"};
    // Each sample is (k*7919 % 65536) - 32768, so it lies in -32768..32767; k = 1 gives 7919 -
    // 32768 = -24849, and the largest product, 1023*7919, still fits in an int.
    for (int k = 0; k < 1024; ++k)
        wave << num::sprintf("%d", ((k * 7919) % 65536) - 32768);
    ASSERT_TRUE(text::writeLines(dir.filePath("Noise.mox"), wave).ok);

    bool shown = false;
    views::CWaveEdit frame(nullptr, false, &shown);
    frame.resize(900, 360);
    views::CWaveEditVw* view = frame.view();
    // The lambda returns the same name for every wave number, so each user wave resolves to the
    // file written above in the temporary folder.
    view->diagram().setUserWaveSource(dir.path(), [](int) { return QString("Noise"); });
    // The hosts hand the views a guarded pointer: it reads null once the window is gone.
    const QPointer<views::CWaveEditVw> guarded(view);
    grid->setImageView([guarded] { return guarded.data(); });
    graph->setImageView([guarded] { return guarded.data(); });
    // The image view's rebuild requests go to the sheet's RebuildDiagram with the offset it
    // passes.
    view->setRebuildRequest([this](int offset) { grid->RebuildDiagram(offset); });

    // Column 8 gets the previous row's value, the start of a ramp, and row 0 starts at 0; rows
    // with r % 3 == 1 (1, 4, 7, ...) are ramps.
    const double values[20] = {2, 4, 4, 6, 3, 3, 5, 1, 1, 4, 6, 6, 2, 5, 5, 3, 7, 4, 4, 2};
    for (int r = 0; r < 20; ++r) {
        const bool ramp = r % 3 == 1;
        doc->cells().setCell(r, 1, num::sprintf("%.3f", values[r]));
        doc->cells().setCell(r, 2, "0.5000");
        doc->cells().setCell(r, 3, ramp ? "1" : "0");
        doc->cells().setCell(r, 8, num::sprintf("%.3f", r == 0 ? 0.0 : values[r - 1]));
        setRow(r, {{6, "0"}, {7, "1"}, {12, "0"}, {18, "1"}, {13, "1"}, {16, "0"}, {17, "50.0"}});
        // The wave number is 3 when r % 4 == 3, otherwise r % 3; row 3 therefore gets 3, which the
        // sheet shows in its row 4.
        doc->cells().setCell(r, 10, num::sprintf("%d", r % 4 == 3 ? 3 : r % 3));
        doc->cells().setCell(r, 14, r % 5 == 0 ? "1.00" : "2.00");
        doc->cells().setCell(r, 15, "2.00");
        doc->cells().setCell(r, 4, "50.00");
        doc->cells().setCell(r, 19, r % 6 == 0 ? "100.00" : "50.00");
        doc->cells().setCell(r, 5, "0");
    }
    // Cumulative times are computed before the sheet is filled, so its time column already holds
    // the totals; processEvents then lets pending paints finish before the grabs.
    doc->setStepCount(20);
    doc->UpdateCumulativeTimes(0);
    grid->editor().FillSheet(0);
    graph->editor().RefreshSequence(0);
    grid->editor().FillRow(0, true);
    QApplication::processEvents();

    const QImage sheet = grid->grab().toImage();
    const QImage chart = graph->grab().toImage();
    const QImage image = frame.grab().toImage();
    // Twenty steps of 0.5 s each add up to 10.0000 in row 20's time column.
    EXPECT_EQ(grid->model().text(20, 1), "10.0000");
    EXPECT_EQ(grid->model().text(4, 10), "任意1");
    EXPECT_GT(countColor(chart, qRgb(255, 0, 0)), 300);      // step lines
    EXPECT_GT(countColor(chart, qRgb(235, 255, 220)), 1000); // plot area
    EXPECT_GT(countColor(image, qRgb(0, 255, 0)), 300);      // diagram lines
    EXPECT_EQ(view->diagram().stepCount(), 20);
    EXPECT_TRUE(notifier.texts().isEmpty());

    const QString out = qEnvironmentVariable("IVRA_SCREENSHOT_DIR");
    // Pictures are saved only when the variable is set and not empty; mkpath creates the folder if
    // it is missing.
    if (!out.isEmpty()) {
        QDir().mkpath(out);
        EXPECT_TRUE(sheet.save(QDir(out).filePath("sheet.png")));
        EXPECT_TRUE(chart.save(QDir(out).filePath("graph.png")));
        EXPECT_TRUE(image.save(QDir(out).filePath("image.png")));
    }
}
