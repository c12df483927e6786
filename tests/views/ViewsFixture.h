#pragma once
// A Mox document with its settings, shown by a sheet view and a graph view as
// the main frame hosts them, with a recording notifier.

#include "config/CommandIds.h"
#include "config/ConfigSettings.h"
#include "document/CMainDoc.h"
#include "document/WaveMismatchList.h"
#include "platform/NumberText.h"
#include "support/RecordingNotifier.h"
#include "views/CGraphView.h"
#include "views/CGridView.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace ivra::test {

class ViewsFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        settings = ConfigSettings::defaults(MachineKind::Mox, dir.path() + QStringLiteral("/"));
        settings.mode.Unit = 1;
        settings.mode.Mode = 0;
        settings.display.m_nResolutionTime = -1;
        settings.display.m_nResolutionValue = -1;
        DocumentContext ctx;
        ctx.machineKind = MachineKind::Mox;
        ctx.settings = &settings;
        ctx.mismatches = &mismatches;
        ctx.userWaveFolder = dir.path();
        doc = std::make_unique<CMainDoc>(ctx);
        grid = std::make_unique<views::CGridView>(*doc, nullptr, false);
        // Every signal the sheet's model sends is checked against its shape.
        modelTester = std::make_unique<QAbstractItemModelTester>(&grid->model(),
                                                                 QAbstractItemModelTester::FailureReportingMode::Fatal);
        grid->resize(900, 400);
        grid->show();
        graph = std::make_unique<views::CGraphView>(*doc, nullptr);
        graph->resize(600, 400);
        graph->show();
        QApplication::processEvents();
    }

    void TearDown() override
    {
        graph.reset();
        modelTester.reset();
        grid.reset();
        doc.reset();
    }

    // Sets a document row from texts of columns 0..19 and the step count.
    void setRow(int row, std::initializer_list<std::pair<int, const char*>> cells)
    {
        for (const auto& [column, text] : cells)
            doc->cells().setCell(row, column, QString::fromUtf8(text));
    }

    // A sequence of n steps: value r + 1, step time 1 s, steps.
    void makeSteps(int n)
    {
        for (int r = 0; r < n; ++r) {
            setRow(r, {{2, "1.0000"}, {3, "0"}, {6, "0"}, {7, "1"}, {12, "0"}, {13, "0"}, {18, "1"}});
            doc->cells().setCell(r, 1, num::sprintf("%.3f", r + 1.0));
            doc->cells().setCell(r, 8, num::sprintf("%.3f", static_cast<double>(r)));
        }
        doc->setStepCount(n);
        doc->UpdateCumulativeTimes(0);
        grid->editor().FillSheet(0);
        graph->editor().RefreshSequence(0);
    }

    // Clicks sheet cell (row, column) as a user would.
    void clickCell(int row, int column)
    {
        QTableView* t = grid->grid();
        const QModelIndex i = grid->model().index(row - 1, column - 1);
        t->scrollTo(i);
        QTest::mouseClick(t->viewport(), Qt::LeftButton, {}, t->visualRect(i).center());
    }

    void type(QWidget* w, const QString& text)
    {
        for (QChar c : text)
            QTest::keyClick(w, c.toLatin1());
    }

    // Types into the current cell: the first key opens the editor, the rest go
    // to the edit box, where the keyboard focus then is.
    void typeIntoCell(const QString& text)
    {
        QTest::keyClick(grid->grid(), text.at(0).toLatin1());
        type(grid->editBox(), text.mid(1));
    }

    QTemporaryDir dir;
    ConfigSettings settings;
    WaveMismatchList mismatches;
    RecordingNotifier notifier;
    std::unique_ptr<CMainDoc> doc;
    std::unique_ptr<views::CGridView> grid;
    std::unique_ptr<QAbstractItemModelTester> modelTester;
    std::unique_ptr<views::CGraphView> graph;
};

} // namespace ivra::test

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
