#pragma once
// Printing of a view's picture: the print command (with or without the print
// dialog), print preview and print setup, on one printer set-up that the
// whole program shares. A view draws its page with the code that paints its
// window; the page scales that picture to the printable area, keeping its
// proportions. The dialogs sit behind PrintDialogs so that tests can print to
// a PDF file without showing one.

#include <QRect>
#include <QSize>

#include <functional>
#include <memory>

class QImage;
class QPainter;
class QPrinter;
class QWidget;

namespace ivra {

// A view that can be printed.
class PrintableView {
public:
    virtual ~PrintableView() = default;
    // The size of the picture in the view's pixels (its client rectangle).
    virtual QSize printSize() const = 0;
    // Draws the picture into a printSize() area at the painter's origin, with the
    // code that paints the window; printing leaves out marks that only follow
    // the mouse.
    virtual void OnDraw(QPainter& painter, bool printing) = 0;
};

// The dialogs of the print commands.
class PrintDialogs {
public:
    virtual ~PrintDialogs() = default;
    // The print dialog on the printer; false when the user cancels.
    virtual bool choosePrinter(QPrinter& printer, QWidget* parent) = 0;
    // The page set-up (paper, orientation, margins); false when the user cancels.
    virtual bool setupPage(QPrinter& printer, QWidget* parent) = 0;
    // The print preview: shows the pages drawn by paintPages and may print them.
    virtual void preview(QPrinter& printer, QWidget* parent, const std::function<void(QPrinter&)>& paintPages) = 0;
};

class ViewPrinting {
public:
    ViewPrinting();
    ~ViewPrinting();
    ViewPrinting(const ViewPrinting&) = delete;
    ViewPrinting& operator=(const ViewPrinting&) = delete;

    // The program's printing; its printer set-up lives as long as the program.
    static ViewPrinting& instance();

    // Replaces the dialogs (null: Qt's print, page set-up and preview dialogs).
    // The caller keeps ownership.
    void setDialogs(PrintDialogs* dialogs);
    PrintDialogs& dialogs();
    // The shared printer set-up, made at first use.
    QPrinter& printer();

    // Print setup: the page set-up dialog on the shared printer.
    void OnFilePrintSetup(QWidget* parent);
    // Print: the print dialog first when withDialog, then one page with the
    // view's picture. False when cancelled or when the printer cannot start
    // (reported to the user).
    bool OnFilePrint(PrintableView& view, QWidget* parent, bool withDialog);
    // Print preview of the view's page.
    void OnFilePrintPreview(PrintableView& view, QWidget* parent);

    // Prints the view's page on printer; false (reported) when it cannot start.
    static bool printView(QPrinter& printer, PrintableView& view);
    // Draws the view's picture into page, scaled to fit with its proportions
    // kept, at the page's top left.
    static void paintPage(QPainter& painter, const QRect& page, PrintableView& view);
    // The page printer would print, drawn into an image at dpi dots per inch.
    static QImage pageImage(const QPrinter& printer, PrintableView& view, int dpi);

private:
    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<PrintDialogs> m_qtDialogs;
    PrintDialogs* m_dialogs = nullptr;
};

} // namespace ivra
