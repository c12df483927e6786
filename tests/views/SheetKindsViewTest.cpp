// Sequence files of the other machine kinds opened into the sheet and the
// graph: the kind's columns, captions, rows and cell texts, its graph, and a
// step typed into its entry row.
#include "config/CommandIds.h"
#include "config/ConfigSettings.h"
#include "document/CMainDoc.h"
#include "document/WaveMismatchList.h"
#include "support/RecordingNotifier.h"
#include "views/CGraphView.h"
#include "views/CGridView.h"
#include "views/GraphEditor.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace ivra::test {
namespace {

// The configure hook edits the settings after the kind's defaults are loaded and before the
// document is built, so a test sets it before calling open.
class KindSheet : public ::testing::Test {
protected:
    // Opens the file (text in CP932 or UTF-8) as a sequence of the kind and
    // shows it in a sheet and a graph.
    void open(int kind, const QString& path)
    {
        // The document keeps pointers to settings and mismatches, so the old views and document
        // must be gone before a second open replaces those settings.
        close();
        settings = ConfigSettings::defaults(kind, dir.path() + QStringLiteral("/"));
        configure(settings);
        DocumentContext ctx;
        ctx.machineKind = kind;
        ctx.settings = &settings;
        ctx.mismatches = &mismatches;
        ctx.userWaveFolder = dir.path();
        ctx.waveNames = {QStringLiteral("正弦波"), QStringLiteral("三角波"), QStringLiteral("方形波")};
        doc = std::make_unique<CMainDoc>(ctx);
        // When opening fails, the messages the document raised are printed, joined by '|'.
        ASSERT_TRUE(doc->OnOpenDocument(path)) << notifier.texts().join(u'|').toStdString();
        grid = std::make_unique<views::CGridView>(*doc, nullptr, false);
        grid->resize(900, 400);
        grid->show();
        graph = std::make_unique<views::CGraphView>(*doc, nullptr);
        graph->resize(600, 400);
        graph->show();
        // Lets the shown widgets lay out before tests read hidden rows and columns.
        QApplication::processEvents();
    }
    // The views go before their document.
    void close()
    {
        graph.reset();
        grid.reset();
        doc.reset();
    }
    void TearDown() override { close(); }
    QString write(const char* name, const char* text)
    {
        // The bytes are written exactly as given and the path is returned even when opening fails;
        // the EXPECT then records that failure.
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return path;
    }
    static QString sample(const char* name)
    {
        return QStringLiteral(IVRA_SOURCE_DIR "/Setup/samples/") + QString::fromLatin1(name);
    }
    // The headers of sheet columns 1..10 as shown, "-" for a hidden one.
    QStringList headers() const
    {
        QStringList h;
        for (int c = 1; c <= 10; ++c)
            h << (grid->grid()->isColumnHidden(c - 1) ? QStringLiteral("-") : grid->model().header(c));
        return h;
    }
    QStringList rowTexts(int row, int last) const
    {
        QStringList t;
        for (int c = 1; c <= last; ++c)
            t << grid->model().text(row, c);
        return t;
    }
    views::GraphEditor& graphEditor() { return graph->editor(); }

    std::function<void(ConfigSettings&)> configure = [](ConfigSettings&) {};
    QTemporaryDir dir;
    ConfigSettings settings;
    WaveMismatchList mismatches;
    RecordingNotifier notifier;
    std::unique_ptr<CMainDoc> doc;
    std::unique_ptr<views::CGridView> grid;
    std::unique_ptr<views::CGraphView> graph;
};

TEST_F(KindSheet, SovWithCurrentLimitsShowsTheSecondValueAndItsTransition)
{
    configure = [](ConfigSettings& c) {
        c.initial.bInitVolt = 1;
        c.initial.InitVolt = 2.0;
    };
    // With the initial voltage at 2, the first step starts at 2.0 and the second at the first
    // step's value, 5.0; row 2's time is 1 + 2 = 3.0000.
    open(MachineKind::Sov, write("sov.ivx", "CVCC\tN\ts\r\n"
                                            "5.000\t1.0000\t0\t1\t1\t1.2500\t0\r\n"
                                            "8.000\t2.0000\t1\t0\t1\t1.5000\t1\r\n"));
    EXPECT_EQ(headers(),
              (QStringList{"時間[s]", "電圧[V]", "間隔[s]", "遷移", "トリガ", "出力", "電流[A]", "遷移(A)", "-", "-"}));
    for (int c = 11; c <= 18; ++c)
        EXPECT_TRUE(grid->grid()->isColumnHidden(c - 1)) << c;
    EXPECT_EQ(rowTexts(1, 8), (QStringList{"1.0000", "5.000", "1.0000", "ステップ", "on", "on", "1.2500", "ステップ"}));
    EXPECT_EQ(rowTexts(2, 8), (QStringList{"3.0000", "8.000", "2.0000", "ランプ", "off", "on", "1.5000", "ランプ"}));
    EXPECT_FALSE(grid->grid()->isRowHidden(255));
    EXPECT_TRUE(grid->grid()->isRowHidden(256)); // 256 steps at normal speed
    EXPECT_EQ(grid->windowTitle(), QStringLiteral("シート - データ数:2"));

    // The first step starts at the initial voltage, which the caption names.
    views::GraphEditor& g = graphEditor();
    EXPECT_EQ(g.layer().texts.extra, QStringLiteral("初期電圧:2.000[V]"));
    ASSERT_EQ(g.layer().GetStepCount(), 2);
    EXPECT_DOUBLE_EQ(g.layer().StepAt(0)->startValue, 2.0);
    EXPECT_DOUBLE_EQ(g.layer().StepAt(1)->startValue, 5.0);
}

TEST_F(KindSheet, SovEntryRowGetsTheKindsDefaults)
{
    configure = [](ConfigSettings& c) {
        c.series.CvVal = 3.0;
        c.series.OffCurr = 0.25;
        c.series.State = 1;
    };
    open(MachineKind::Sov, write("sov.ivx", "CV\tN\ts\r\n5.000\t1.0000\t0\t1\t1\r\n"));
    // The first key goes to the grid, where it opens the editor; the rest go to the edit box, and
    // Return commits.
    const auto typeInto = [this](int column, const QString& text) {
        grid->editor().setSavedCell(2, column);
        grid->editor().RestoreCurrentCell();
        QTest::keyClick(grid->grid(), text.at(0).toLatin1());
        for (QChar ch : text.mid(1))
            QTest::keyClick(grid->editBox(), ch.toLatin1());
        QTest::keyClick(grid->editBox(), Qt::Key_Return);
    };
    typeInto(2, QStringLiteral("7"));
    typeInto(3, QStringLiteral("1.5"));
    grid->editor().setSavedCell(2, 4);
    grid->editor().RestoreCurrentCell();
    grid->editor().OpenCellEditor();
    // Choosing the transition completes the value, time and transition of the entry row, so the
    // second step exists only after this call.
    grid->editor().CommitCombo(QStringLiteral("ランプ"));
    ASSERT_EQ(doc->stepCount(), 2);
    const StepTable& t = doc->cells();
    EXPECT_EQ(t.cell(1, 1), QStringLiteral("7.000"));
    EXPECT_EQ(t.cell(1, 2), QStringLiteral("1.5000"));
    EXPECT_EQ(t.cell(1, 3), QStringLiteral("1"));
    // The file is CV, so the new step gets CvVal; State goes to column 5 and OffCurr to column 8
    // with three decimals.
    EXPECT_EQ(t.cell(1, 4), QStringLiteral("3.000")); // the CV limit a new step gets
    EXPECT_EQ(t.cell(1, 5), QStringLiteral("1"));
    EXPECT_EQ(t.cell(1, 8), QStringLiteral("0.250"));
    EXPECT_EQ(graphEditor().layer().GetStepCount(), 2);
}

TEST_F(KindSheet, LomShowsItsOutputColumnAndEveryRow)
{
    configure = [](ConfigSettings& c) { c.protection.LimitCurr = 1.5; };
    open(MachineKind::Lom, write("lom.ivx", "CV\tN\ts\r\n5.000\t1.0\t0\t1\r\n8.000\t2.5\t1\t0\r\n"));
    EXPECT_EQ(headers(), (QStringList{"時間[s]", "電圧[V]", "間隔[s]", "遷移", "出力", "-", "-", "-", "-", "-"}));
    // Row 2's time is 1.0 + 2.5 = 3.5, shown with one decimal.
    EXPECT_EQ(rowTexts(2, 5), (QStringList{"3.5", "8.000", "2.5", "ランプ", "off"}));
    EXPECT_FALSE(grid->grid()->isRowHidden(1023));
    EXPECT_EQ(graphEditor().layer().texts.extra, QStringLiteral("制限電流値:1.500[A]"));
    // A typed step time becomes whole half seconds.
    grid->editor().setSavedCell(1, 3);
    grid->editor().RestoreCurrentCell();
    QTest::keyClick(grid->grid(), '1');
    QTest::keyClick(grid->editBox(), '.');
    QTest::keyClick(grid->editBox(), '3');
    QTest::keyClick(grid->editBox(), Qt::Key_Return);
    EXPECT_EQ(doc->cells().cell(0, 2), QStringLiteral("1.5"));
    // After 1.3 becomes 1.5, row 2's time is 1.5 + 2.5 = 4.0.
    EXPECT_EQ(grid->model().text(2, 1), QStringLiteral("4.0"));
}

TEST_F(KindSheet, Duv3wAndNarlaSamplesShowTheirOwnColumns)
{
    open(MachineKind::Duv3w, sample("TestData.ivx"));
    EXPECT_EQ(headers(),
              (QStringList{"時間[s]", "電圧[V]", "間隔[s]", "遷移", "トリガ", "ロード", "-", "-", "-", "-"}));
    EXPECT_EQ(graphEditor().layer().texts.extra, QStringLiteral("制限電流値:1.000[A]"));
    EXPECT_TRUE(grid->grid()->isRowHidden(256));

    // A second open in the same test goes through close first.
    open(MachineKind::Narla, sample("NarTestData.ivx"));
    EXPECT_EQ(headers(),
              (QStringList{"時間[s]", "AC[V]", "間隔[s]", "遷移", "トリガ", "出力", "周波数", "遷移(f)", "-", "波形"}));
    EXPECT_EQ(rowTexts(4, 10),
              (QStringList{"8.0000", "50.000", "2.0000", "ステップ", "on", "on", "60.000", "ステップ", "", "三角波"}));
    EXPECT_FALSE(grid->grid()->isRowHidden(99));
    EXPECT_TRUE(grid->grid()->isRowHidden(100)); // a Narla sequence holds 100 steps
    EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.texts().join(u'|').toStdString();
}

} // namespace
} // namespace ivra::test
