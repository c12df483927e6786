/*
 * Prints one page holding a view's picture through a single high-resolution QPrinter, which the
 * instance() singleton makes at first use and keeps. The print, print-setup and preview commands
 * take that printer and the dialogs: the set given to setDialogs, or a QtPrintDialogs made at
 * first use. They hand the page to printView, which opens a painter on the printer and calls
 * paintPage. paintPage records the view's OnDraw into a QPicture and replays it scaled to the
 * printable area. pageImage runs the same path into a white image, so one drawing routine serves
 * paper, preview and images.
 */
#include "platform/gui/ViewPrinting.h"

#include "platform/Notifier.h"
#include "platform/StringTable.h"

#include <QCoreApplication>
#include <QImage>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPicture>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>

#include <algorithm>
#include <cmath>

namespace ivra {

namespace {

class QtPrintDialogs final : public PrintDialogs {
public:
    bool choosePrinter(QPrinter& printer, QWidget* parent) override
    {
        // The dialog edits the shared printer in place, so the choices accepted here stay with the
        // printer for later prints.
        QPrintDialog dialog(&printer, parent);
        // One page: no page range, no selection.
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
        return dialog.exec() == QDialog::Accepted;
    }

    bool setupPage(QPrinter& printer, QWidget* parent) override
    {
        QPageSetupDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    }

    void preview(QPrinter& printer, QWidget* parent, const std::function<void(QPrinter&)>& paintPages) override
    {
        QPrintPreviewDialog dialog(&printer, parent);
        // The preview asks for its pages whenever it redraws, so paintPages may run several times.
        // The lambda holds paintPages by reference, and paintPages lives until exec returns.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [&paintPages](QPrinter* p) { paintPages(*p); });
        dialog.exec();
    }
};

// One text for both failures: a printer that will not start and a painter that cannot end.
QString cannotPrintText()
{
    return str(708);
}

} // namespace

ViewPrinting::ViewPrinting() = default;
ViewPrinting::~ViewPrinting() = default;

ViewPrinting& ViewPrinting::instance()
{
    static ViewPrinting printing;
    return printing;
}

void ViewPrinting::setDialogs(PrintDialogs* dialogs)
{
    m_dialogs = dialogs;
}

PrintDialogs& ViewPrinting::dialogs()
{
    // A set given to setDialogs takes precedence. It is not owned here, so it must outlive its use
    // or be reset to null.
    if (m_dialogs != nullptr)
        return *m_dialogs;
    if (!m_qtDialogs)
        m_qtDialogs = std::make_unique<QtPrintDialogs>();
    return *m_qtDialogs;
}

QPrinter& ViewPrinting::printer()
{
    if (!m_printer) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        // The printer's engine may come from a plugin: it goes with the
        // application object, before the plugins are unloaded.
        qAddPostRoutine([] { instance().m_printer.reset(); });
    }
    return *m_printer;
}

void ViewPrinting::OnFilePrintSetup(QWidget* parent)
{
    dialogs().setupPage(printer(), parent);
}

bool ViewPrinting::OnFilePrint(PrintableView& view, QWidget* parent, bool withDialog)
{
    QPrinter& p = printer();
    // Without the dialog the page goes out on the printer's current set-up, e.g. what the last
    // print dialog or page set-up left.
    if (withDialog && !dialogs().choosePrinter(p, parent))
        return false;
    return printView(p, view);
}

void ViewPrinting::OnFilePrintPreview(PrintableView& view, QWidget* parent)
{
    // The view is captured by reference. The preview's exec blocks until the dialog closes, so the
    // view outlives every page painted.
    dialogs().preview(printer(), parent, [&view](QPrinter& p) { printView(p, view); });
}

bool ViewPrinting::printView(QPrinter& printer, PrintableView& view)
{
    QPainter painter;
    if (!painter.begin(&printer)) {
        Notifier::instance().error(cannotPrintText());
        return false;
    }
    // The painter's origin is the top left of the printable area.
    const QRect page(QPoint(0, 0), printer.pageLayout().paintRectPixels(printer.resolution()).size());
    // The page is the printable area's size in device pixels at the printer's resolution, placed
    // at (0, 0) because the painter already starts at that area's top left.
    paintPage(painter, page, view);
    // end() finishes the job. Its failure is reported on its own, with the same text as a failed
    // begin.
    const bool ok = painter.end();
    if (!ok)
        Notifier::instance().error(cannotPrintText());
    return ok;
}

void ViewPrinting::paintPage(QPainter& painter, const QRect& page, PrintableView& view)
{
    const QSize size = view.printSize();
    // A view with no size would divide by zero in the scale below, and an empty page has nothing
    // to draw on.
    if (size.isEmpty() || page.isEmpty())
        return;
    // The view draws in its own pixels and fonts; recorded as a picture, it
    // scales to the page as a whole (lines, texts and their places alike).
    QPicture picture;
    {
        QPainter recorder(&picture);
        // Clipping the recording keeps whatever the view draws outside its printSize rectangle out
        // of the picture.
        recorder.setClipRect(QRect(QPoint(0, 0), size));
        view.OnDraw(recorder, true);
    }
    // The smaller ratio fits the whole picture. E.g. an 800x600 view on a 4800x6600 page gives
    // min(6, 11) = 6: a 4800x3600 picture at the top, with the rest of the page left blank.
    const double scale =
        std::min(static_cast<double>(page.width()) / size.width(), static_cast<double>(page.height()) / size.height());
    // save and restore leave the caller's painter state as it was after the page is drawn.
    painter.save();
    painter.translate(page.topLeft());
    painter.scale(scale, scale);
    // The clip is set in scaled coordinates, so it covers the view's size times the scale.
    painter.setClipRect(QRect(QPoint(0, 0), size));
    painter.drawPicture(0, 0, picture);
    painter.restore();
}

QImage ViewPrinting::pageImage(const QPrinter& printer, PrintableView& view, int dpi)
{
    const QSize size = printer.pageLayout().paintRectPixels(dpi).size();
    // The fill stands for the paper, because a new QImage's pixels are not initialized.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    // The image carries its resolution, e.g. 300 dpi is 300 / 0.0254 = 11811.02 dots per metre,
    // rounded to 11811.
    const int dotsPerMetre = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    QPainter painter(&image);
    paintPage(painter, image.rect(), view);
    return image;
}

} // namespace ivra
