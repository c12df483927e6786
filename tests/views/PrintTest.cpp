// Printing the graph view: the page carries the chart the window shows, scaled
// to the paper, written here to a PDF file instead of a printer.
#include "ViewsFixture.h"
#include "config/CommandIds.h"
#include "support/PdfPrintDialogs.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>
#include <set>

using namespace ivra;
using namespace ivra::test;

namespace {

constexpr QRgb kStepColour = qRgb(255, 0, 0);

struct RedLines {
    QRect box;
    int rowsWithLines = 0; // rows holding a horizontal run of the step colour
};

// Where the step lines are: their bounding box and the rows with long runs.
RedLines findStepLines(const QImage& image)
{
    RedLines found;
    for (int y = 0; y < image.height(); ++y) {
        int inRow = 0;
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixel(x, y) & 0xffffff) == (kStepColour & 0xffffff)) {
                ++inRow;
                found.box |= QRect(x, y, 1, 1);
            }
        }
        if (inRow > 40)
            ++found.rowsWithLines;
    }
    return found;
}

class GraphPrint : public ViewsFixture {
protected:
    void SetUp() override
    {
        ViewsFixture::SetUp();
        makeSteps(3); // values 1, 2, 3 for one second each
        QApplication::processEvents();
    }

    QByteArray pdfBytes() const
    {
        QFile f(pdfPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    const QString pdfPath = dir.filePath("chart.pdf");
};

TEST_F(GraphPrint, PrintWritesOnePageWithTheChartScaledToThePaper)
{
    PdfPrintDialogs dialogs(pdfPath);
    ASSERT_TRUE(graph->onCommand(cmd::FilePrint));
    EXPECT_EQ(dialogs.printDialogs, 1);
    const QByteArray pdf = pdfBytes();
    ASSERT_GT(pdf.size(), 500);
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 1);
    EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.last().toStdString();

    // The same page drawn into an image: the window's step lines, in the same
    // place relative to the chart, made larger by the page's scale.
    const QImage screen = graph->grab().toImage();
    const QImage page = ViewPrinting::pageImage(ViewPrinting::instance().printer(), *graph, 96);
    const RedLines onScreen = findStepLines(screen);
    const RedLines onPage = findStepLines(page);
    ASSERT_FALSE(onScreen.box.isEmpty());
    ASSERT_FALSE(onPage.box.isEmpty());
    EXPECT_GE(onPage.rowsWithLines, 3); // three step levels
    const double scale = std::min(page.width() / double(graph->width()), page.height() / double(graph->height()));
    ASSERT_GT(scale, 1.0);
    EXPECT_NEAR(onPage.box.left(), onScreen.box.left() * scale, 2 * scale);
    EXPECT_NEAR(onPage.box.right(), onScreen.box.right() * scale, 2 * scale);
    EXPECT_NEAR(onPage.box.top(), onScreen.box.top() * scale, 2 * scale);
    EXPECT_NEAR(onPage.box.bottom(), onScreen.box.bottom() * scale, 2 * scale);
    // The chart fills the paper's width.
    EXPECT_GT(onPage.box.width(), page.width() / 2);
}

TEST_F(GraphPrint, DialogCommandsDirectPrintAndPreview)
{
    struct Case {
        int command;
        bool accept;
        int printDialogs;
        int previews;
        bool written;
    };
    const Case cases[] = {
        {cmd::FilePrint, false, 1, 0, false},      // the print dialog cancelled
        {cmd::FilePrintDirect, true, 0, 0, true},  // prints without a dialog
        {cmd::FilePrintPreview, true, 0, 1, true}, // the preview draws the page
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        QFile::remove(pdfPath);
        PdfPrintDialogs dialogs(pdfPath);
        dialogs.accept = c.accept;
        dialogs.toPdf(ViewPrinting::instance().printer());
        CommandState state;
        ASSERT_TRUE(graph->updateCommand(c.command, state));
        EXPECT_TRUE(state.enabled);
        ASSERT_TRUE(graph->onCommand(c.command));
        EXPECT_EQ(dialogs.printDialogs, c.printDialogs);
        EXPECT_EQ(dialogs.previews, c.previews);
        EXPECT_EQ(pdfBytes().startsWith("%PDF"), c.written);
    }
    EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.last().toStdString();
}

TEST_F(GraphPrint, PrinterThatCannotStartIsReported)
{
    PdfPrintDialogs dialogs(dir.filePath("missing/chart.pdf"));
    EXPECT_FALSE(ViewPrinting::instance().OnFilePrint(*graph, graph.get(), true));
    ASSERT_EQ(notifier.texts().size(), 1);
    EXPECT_EQ(notifier.last(), QStringLiteral("印刷を開始できませんでした。"));
    EXPECT_EQ(notifier.icons().value(0), MessageIcon::Error);
}

TEST_F(GraphPrint, ValueTipStaysOffThePaper)
{
    // Hovering over a step shows the value tip (pale yellow) in the window only.
    const CLine& step = *graph->editor().layer().StepAt(1);
    graph->editor().mouseMove((step.Start().x() + step.End().x()) / 2, step.End().y());
    ASSERT_TRUE(graph->editor().tipShown());
    const auto tipPixels = [](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += (image.pixel(x, y) & 0xffffff) == 0xffffdc;
        return n;
    };
    EXPECT_GT(tipPixels(graph->grab().toImage()), 50);
    EXPECT_EQ(tipPixels(ViewPrinting::pageImage(ViewPrinting::instance().printer(), *graph, 96)), 0);
}

} // namespace
