#pragma once
// Print dialogs for tests: every "dialog" turns the program's printer into a
// PDF writer on a file the test names and records what it was asked. Installs
// itself while alive.

#include "platform/gui/ViewPrinting.h"

#include <QPrinter>
#include <QString>

#include <functional>

namespace ivra::test {

class PdfPrintDialogs final : public PrintDialogs {
public:
    explicit PdfPrintDialogs(QString pdfPath) : m_path(std::move(pdfPath))
    {
        ViewPrinting::instance().setDialogs(this);
    }
    ~PdfPrintDialogs() override { ViewPrinting::instance().setDialogs(nullptr); }
    PdfPrintDialogs(const PdfPrintDialogs&) = delete;
    PdfPrintDialogs& operator=(const PdfPrintDialogs&) = delete;

    bool choosePrinter(QPrinter& printer, QWidget*) override
    {
        ++printDialogs;
        toPdf(printer);
        return accept;
    }
    bool setupPage(QPrinter& printer, QWidget*) override
    {
        ++setupDialogs;
        if (accept)
            printer.setPageOrientation(orientation);
        return accept;
    }
    void preview(QPrinter& printer, QWidget*, const std::function<void(QPrinter&)>& paintPages) override
    {
        ++previews;
        toPdf(printer);
        paintPages(printer);
    }

    // Makes the program's printer write the PDF file (as a test's set-up would
    // before a print that shows no dialog).
    void toPdf(QPrinter& printer) const
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(m_path);
    }

    bool accept = true;
    QPageLayout::Orientation orientation = QPageLayout::Landscape;
    int printDialogs = 0;
    int setupDialogs = 0;
    int previews = 0;

private:
    QString m_path;
};

} // namespace ivra::test
