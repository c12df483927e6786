// The open sequence in the frame's windows: the sheet, the graph and the image
// view, through the program's own open, save and waveform-view commands.

#include "document/CMainDoc.h"
#include "document/StepTable.h"
#include "platform/NumberText.h"
#include "platform/Profile.h"
#include "platform/gui/ViewPrinting.h"
#include "shell/ShellFixture.h"
#include "shell/frame/CChildFrame.h"
#include "support/FileDialogProbe.h"
#include "support/PdfPrintDialogs.h"
#include "views/CDiagramCtl.h"
#include "views/CGraphView.h"
#include "views/CGridView.h"
#include "views/CWaveEdit.h"
#include "views/CWaveEditVw.h"
#include "views/GraphTexts.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QKeySequence>
#include <QMdiArea>
#include <QMenu>
#include <QSettings>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

using namespace ivra;

namespace {

// Fixture for the window tests: before each test a separate application writes a 20-step sequence
// file into the test folder and is shut down, so every test starts its own application on a file
// with the program's own byte layout.
class SequenceWindows : public test::ShellFrameTest {
protected:
    void SetUp() override
    {
        ShellFrameTest::SetUp();
        m_file = m_dir.filePath(QStringLiteral("ac20.ivx"));
        // The save tests compare bytes read after a save with the bytes written here, so this file
        // is the reference for an unchanged save.
        writeAcSequence(m_file);
    }

    // A 20-step AC sequence written by the program: steps and ramps, four
    // waveforms, amplitude and frequency sweeps; the options shown.
    void writeAcSequence(const QString& path)
    {
        // This instance is not the one a test uses; it lives only long enough to write the file
        // and is shut down at the end of this helper.
        CIvraApp app(setup());
        ASSERT_TRUE(app.InitInstance());
        CMainFrame& f = *app.frame();
        MoxModeSettings& m = f.Config.mode;
        // The mode flags are all set to 1 together, before any cell is filled, so the saved file
        // carries the options the later checks read.
        m.Unit = 1;
        m.bAc = m.bRamp = m.bAmp = m.bFreq = m.bTrig = m.bOut = 1;
        CMainDoc& doc = *app.document();
        StepTable& t = doc.cells();
        // Worked values: column 1 cycles with r % 5 through -2.000, 0.500, 3.000, 5.500, 8.000;
        // column 3 is "1" on steps 1, 4, 7 and so on; column 10 cycles 0 to 3; column 13 is "0" on
        // every fourth step.
        for (int r = 0; r < kSteps; ++r) {
            t.setCell(r, 1, num::sprintf("%.3f", (r % 5) * 2.5 - 2.0));
            t.setCell(r, 2, num::sprintf("%.4f", 0.5 + (r % 3) * 0.25));
            t.setCell(r, 3, r % 3 == 1 ? QStringLiteral("1") : QStringLiteral("0"));
            t.setCell(r, 4, num::sprintf("%.2f", 50.0 + r * 5));
            t.setCell(r, 5, QStringLiteral("0"));
            t.setCell(r, 6, r == 0 ? QStringLiteral("1") : QStringLiteral("0"));
            t.setCell(r, 7, QStringLiteral("1"));
            // Column 8 repeats the previous step's column-1 value, with 0.000 for the first step;
            // for r = 1 it is (0 % 5) * 2.5 - 2.0 = -2.000, the value step 0 has.
            t.setCell(r, 8, num::sprintf("%.3f", r == 0 ? 0.0 : ((r - 1) % 5) * 2.5 - 2.0));
            // Column 0 is never written here; expectShownInBothWindows compares it with the
            // document's own cell instead of a fixed text.
            t.setCell(r, 10, num::sprintf("%d", r % 4));
            t.setCell(r, 12, QStringLiteral("0"));
            t.setCell(r, 13, r % 4 == 3 ? QStringLiteral("0") : QStringLiteral("1"));
            t.setCell(r, 14, num::sprintf("%.2f", 10.0 + r));
            t.setCell(r, 15, num::sprintf("%.2f", 20.0 + r));
            t.setCell(r, 16, QStringLiteral("0"));
            t.setCell(r, 17, QStringLiteral("50.0"));
            t.setCell(r, 18, QStringLiteral("1"));
            t.setCell(r, 19, num::sprintf("%.2f", 60.0 + r));
        }
        // Filled cells alone are not counted; this count of 20 is what stepCount() and the sheet
        // title report later.
        doc.setStepCount(kSteps);
        doc.UpdateCumulativeTimes(0);
        ASSERT_TRUE(doc.OnSaveDocument(path));
        shutDown(app);
    }

    // An unreadable file gives an empty array, so callers check that the reference read is not
    // empty before comparing.
    static QByteArray bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Null when the frame is absent or holds another widget type; callers assert non-null before
    // using the view.
    static views::CGridView* sheet(CIvraApp& app)
    {
        return app.SheetFrame ? dynamic_cast<views::CGridView*>(app.SheetFrame->widget()) : nullptr;
    }
    static views::CGraphView* graph(CIvraApp& app)
    {
        return app.GraphFrame ? dynamic_cast<views::CGraphView*>(app.GraphFrame->widget()) : nullptr;
    }

    // The sequence shows in both windows: every step a sheet row, the step
    // count in the sheet's title, one graph line per step.
    void expectShownInBothWindows(CIvraApp& app)
    {
        ASSERT_NE(app.document(), nullptr);
        EXPECT_EQ(app.document()->stepCount(), kSteps);
        views::CGridView* grid = sheet(app);
        views::CGraphView* chart = graph(app);
        ASSERT_NE(grid, nullptr);
        ASSERT_NE(chart, nullptr);
        // The title ends with the step count, so it must agree with kSteps.
        EXPECT_EQ(app.SheetFrame->windowTitle(), QStringLiteral("シート - データ数:20"));
        // Sheet rows and columns are one more than the document's cell indices: sheet row 1,
        // column 2 is cell(0, 1), which step 0 wrote as (0 % 5) * 2.5 - 2.0 = -2.000.
        EXPECT_EQ(grid->model().text(1, 2), QStringLiteral("-2.000"));
        // Step 1 has "1" in cell column 3, and the sheet shows that value as text instead of the
        // digit.
        EXPECT_EQ(grid->model().text(2, 4), QStringLiteral("ランプ"));
        // Step 19 gives 19 % 5 = 4, so 4 * 2.5 - 2.0 = 8.000.
        EXPECT_EQ(grid->model().text(20, 2), QStringLiteral("8.000"));
        EXPECT_EQ(grid->model().text(20, 1), app.document()->cells().cell(19, 0));
        // Row 21 lies past the 20 steps, so it holds no value.
        EXPECT_TRUE(grid->model().text(21, 2).isEmpty()); // the entry row
        // The graph counts steps on its own layer, so this checks that the open file reached the
        // graph as well as the sheet.
        EXPECT_EQ(chart->editor().layer().GetStepCount(), kSteps);
        EXPECT_TRUE(app.GraphFrame->isVisible());
        EXPECT_TRUE(app.SheetFrame->isVisible());
    }

    // The texts of the context menu a widget opens for a right click.
    static QStringList contextMenuTexts(QWidget* target)
    {
        // The menu runs its own event loop; the probe reads it from there and
        // closes it. The probe ends with this call, so that it never fires into
        // a later test when no menu ran.
        QStringList texts;
        QTimer probe;
        probe.setSingleShot(true);
        QObject::connect(&probe, &QTimer::timeout, [&texts] {
            // If no popup is active when the timer fires, nothing is read and the returned list
            // stays empty.
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                for (QAction* a : menu->actions()) {
                    // A submenu contributes its title rather than its actions, so callers' counts
                    // include submenus as single items.
                    texts << (a->menu() ? a->menu()->title() : a->text());
                }
                menu->close();
            }
        });
        probe.start(0);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
        // sendEvent delivers the event before returning; the menu's own loop ends when the probe
        // closes it.
        QApplication::sendEvent(target, &event);
        // Separators carry empty text, so removing them leaves indexes that count only real items.
        texts.removeAll(QString()); // separators
        return texts;
    }

    // The sheet title checks spell out 20, so they must change together with this value.
    static constexpr int kSteps = 20;
    QString m_file;
};

TEST_F(SequenceWindows, CommandLineFileShowsInBothWindowsAndSavesBackUnchanged)
{
    // Taken before the application opens the file, so the comparison after the save is against the
    // bytes the fixture wrote.
    const QByteArray written = bytes(m_file);
    ASSERT_FALSE(written.isEmpty());
    CIvraApp app(setup({m_file}));
    ASSERT_TRUE(app.InitInstance());
    expectShownInBothWindows(app);
    // Opening from the command line must leave the document unmodified; the save then has to
    // reproduce the file exactly.
    EXPECT_FALSE(app.document()->isModified());
    ASSERT_TRUE(app.frame()->routeCommand(cmd::FileSave));
    EXPECT_EQ(bytes(m_file), written);
    // Any message the program showed during open or save fails the test and is printed with it.
    EXPECT_TRUE(m_notes.texts().isEmpty()) << m_notes.texts().join(u'|').toStdString();
    shutDown(app);
}

TEST_F(SequenceWindows, FileOpenShowsTheFileInBothWindowsAndSaveWritesItBack)
{
    const QByteArray written = bytes(m_file);
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    // No file is given at start, so the document begins with no steps.
    ASSERT_EQ(app.document()->stepCount(), 0);
    // The user picks the file in the open dialog.
    bool picked = false;
    // The timer runs inside the open dialog's modal loop; picked stays false if no file dialog was
    // active, and the assertion after the command fails.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            dialog->selectFile(m_file);
            QMetaObject::invokeMethod(dialog, "accept");
            picked = true;
        }
    });
    ASSERT_TRUE(app.frame()->routeCommand(cmd::FileOpen));
    ASSERT_TRUE(picked);
    EXPECT_EQ(app.document()->pathName(), m_file);
    expectShownInBothWindows(app);
    ASSERT_TRUE(app.frame()->routeCommand(cmd::FileSave));
    EXPECT_EQ(bytes(m_file), written);
    EXPECT_TRUE(m_notes.texts().isEmpty()) << m_notes.texts().join(u'|').toStdString();
    shutDown(app);
}

// File Open lists the sequence files under each of its filters and all files
// under the last; File Save As the sequence files.
TEST_F(SequenceWindows, FileDialogsListTheFilesOfTheirFilters)
{
    const QString folder = m_dir.filePath(QStringLiteral("files"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // c.seq and e match no sequence filter, so they appear only in the all-files list; b.txt has a
    // filter of its own under Open.
    const QStringList all{"a.ivx", "b.txt", "c.seq", "e"};
    test::FileDialogProbe::makeFiles(folder, all);
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    struct Case {
        const char* name;
        int command;
        QList<QStringList> listed; // per filter
    };
    const Case cases[] = {
        {"open", cmd::FileOpen, {{"a.ivx"}, {"b.txt"}, all}},
        {"save as", cmd::FileSaveAs, {{"a.ivx"}, all}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh probe for each command, created before the dialog opens, so the filters it
        // reports belong to that command.
        const test::FileDialogProbe probe(folder);
        app.frame()->routeCommand(c.command);
        ASSERT_TRUE(probe.seen());
        // The filter count is asserted first so the per-filter loop never indexes past the probe's
        // list.
        ASSERT_EQ(probe.filters().size(), c.listed.size()) << probe.filters().join(u'|').toStdString();
        for (int f = 0; f < c.listed.size(); ++f) {
            EXPECT_EQ(probe.listed(f), c.listed[f]) << probe.filters()[f].toStdString();
        }
    }
    shutDown(app);
}

TEST_F(SequenceWindows, WaveViewCommandOpensTheImageViewOnTheOpenSequenceAndClosesIt)
{
    {
        CIvraApp app(setup({m_file}));
        ASSERT_TRUE(app.InitInstance());
        CMainFrame& f = *app.frame();
        // The image view is not open at the first start, and its command starts unchecked.
        EXPECT_EQ(f.imageFrame(), nullptr);
        EXPECT_TRUE(f.commandState(cmd::WaveView).enabled);
        EXPECT_FALSE(f.commandState(cmd::WaveView).checked);

        ASSERT_TRUE(f.routeCommand(cmd::WaveView));
        views::CWaveEdit* frame = f.imageFrame();
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->isVisible());
        EXPECT_TRUE(frame->isWindow());
        EXPECT_TRUE(f.commandState(cmd::WaveView).checked);
        views::CWaveEditVw* view = f.imageView();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->diagram().stepCount(), kSteps); // one column per step

        // A zoom change asks the sheet for the rebuild.
        view->diagram().Clear();
        view->zoom().apply(views::ImageZoom::Command::Zoom50);
        view->ApplyZoom();
        EXPECT_EQ(view->diagram().stepCount(), kSteps);

        // The user cannot close it from its title bar.
        frame->close();
        EXPECT_TRUE(frame->isVisible());

        // A new sequence empties it; the open file fills it again.
        app.OnFileNew();
        // A new document keeps the same view object and only empties it.
        EXPECT_EQ(f.imageView(), view);
        EXPECT_EQ(view->diagram().stepCount(), 0);
        ASSERT_TRUE(app.OpenDocumentFile(m_file));
        EXPECT_EQ(view->diagram().stepCount(), kSteps);

        // The geometry is set before the second WaveView command closes the view, so the stored
        // left edge is 40.
        frame->setGeometry(40, 60, 400, 200);
        ASSERT_TRUE(f.routeCommand(cmd::WaveView));
        EXPECT_EQ(f.imageFrame(), nullptr);
        EXPECT_FALSE(f.commandState(cmd::WaveView).checked);
        Profile& p = f.profile();
        EXPECT_EQ(p.getInt(QString(), QStringLiteral("bWaveVw2"), 0), 1);
        EXPECT_EQ(p.getInt(QString(), QStringLiteral("LeftWaveVw2"), 0), 40);

        // Open at shut-down: it stores its place and zoom and opens at the next start.
        ASSERT_TRUE(f.routeCommand(cmd::WaveView));
        ASSERT_NE(f.imageFrame(), nullptr);
        shutDown(app);
    }
    // Read after the first application is gone, so these are the values written at its shut-down.
    QSettings ini(iniPath(), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("Config/bWaveView")).toInt(), 1);
    EXPECT_EQ(ini.value(QStringLiteral("Config5/m_nZoom")).toInt(), 3);
    EXPECT_EQ(ini.value(QStringLiteral("PosWaveVw2")).toInt(), 0);
    {
        CIvraApp app(setup({m_file}));
        ASSERT_TRUE(app.InitInstance());
        // Nothing opens the view in this second start; it is open because it was open at the last
        // shut-down.
        ASSERT_NE(app.frame()->imageView(), nullptr);
        EXPECT_EQ(app.frame()->imageView()->diagram().stepCount(), kSteps);
        EXPECT_TRUE(app.frame()->commandState(cmd::WaveView).checked);
        shutDown(app);
    }
}

// The views' texts come from the string table: Japanese built in, English with IvraOpt.
TEST_F(SequenceWindows, ViewTextsFollowTheLanguage)
{
    struct Case {
        QLocale locale;
        QStringList sheetHeaders; // sheet columns 1, 2, 4, 8, 10, 15
        QString sheetTitle;
        QString graphTitle;
        QStringList graphMenu;
        QString sheetMenuFirst;
        QString imageTitle;
        QString imageMenuLast;
        QString intervalTip;
        QString deleteQuestion;
    };
    const Case cases[] = {
        {QLocale(QLocale::Japanese),
         {"時間[s]", "電圧[V]", "遷移", "開始[V](ランプ)", "波形", "f-スイープ"},
         "シート - データ数:20",
         "グラフ - シーケンス1",
         {"ランプ(&R)", "ステップ(&S)", "削除(&D)", "縦軸(&V)", "X軸目盛線(&X)", "Y軸目盛線(&Y)", "スケール(&S)...",
          "色", "時間間隔の分解能", "設定値の分解能", "常にステップで描く", "コピー(&C)\tCtrl+C",
          "オートスケール更新(&A)\tF5"},
         "すべてを選択(&A)\tA",
         "イメージビュー",
         "ライン色(&L)...",
         "間隔:0.5000[s]",
         "1行目を削除しますか？"},
        {QLocale(QLocale::English, QLocale::UnitedStates),
         {"Time[s]", "Voltage[V]", "Transition", "Start[V](Ramp)", "Waveform", "f-Sweep"},
         "Sheet - Data Count:20",
         "Graph - Sequence1",
         {"&Ramp", "&Step", "&Delete", "&Vertical Axis", "&X Axis Grid Lines", "&Y Axis Grid Lines", "&Scale...",
          "Color", "Interval Resolution", "Value Resolution", "Always Draw Steps", "&Copy\tCtrl+C", "&Auto Scale\tF5"},
         "Select &All\tA",
         "Image View",
         "&Line Color...",
         "Interval:0.5000[s]",
         "Delete line 1?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale.name().toStdString());
        // Each case starts a new application with the case's locale and the same file, so every
        // text below comes from that language.
        CIvraApp app(setup({m_file}, c.locale));
        ASSERT_TRUE(app.InitInstance());
        views::CGridView* grid = sheet(app);
        views::CGraphView* chart = graph(app);
        ASSERT_NE(grid, nullptr);
        ASSERT_NE(chart, nullptr);
        QStringList headers;
        for (int column : {1, 2, 4, 8, 10, 15}) {
            headers << grid->model().header(column);
        }
        EXPECT_EQ(headers, c.sheetHeaders);
        EXPECT_EQ(app.SheetFrame->windowTitle(), c.sheetTitle);
        EXPECT_EQ(app.GraphFrame->windowTitle(), c.graphTitle);

        QMenu graphMenu;
        // The graph menu is filled into a local menu, so its texts are read without opening a
        // popup.
        chart->fillMenu(graphMenu);
        QStringList graphTexts;
        for (QAction* a : graphMenu.actions()) {
            if (!a->isSeparator()) {
                graphTexts << (a->menu() ? a->menu()->title() : a->text());
            }
        }
        EXPECT_EQ(graphTexts, c.graphMenu);
        EXPECT_EQ(contextMenuTexts(grid->grid()->viewport()).value(0), c.sheetMenuFirst);
        // The main window's sheet popup holds the same commands.
        QMenu* sheetPopup = app.frame()->popup(CMainFrame::Popup::Sheet);
        ASSERT_NE(sheetPopup, nullptr);
        EXPECT_EQ(sheetPopup->actions().value(0)->text(), c.sheetMenuFirst);
        // The main window's sheet popup holds eight actions, the first matching the sheet's own
        // context menu.
        EXPECT_EQ(sheetPopup->actions().size(), 8);

        app.frame()->mdiArea()->setActiveSubWindow(app.SheetFrame);
        // The scripted No keeps the sequence intact, so only the question text is checked and the
        // count stays 20.
        m_notes.script({MessageAnswer::No});
        ASSERT_TRUE(app.frame()->routeCommand(cmd::SheetDelete)); // delete the current row
        EXPECT_EQ(m_notes.last(), c.deleteQuestion);
        EXPECT_EQ(app.document()->stepCount(), kSteps);

        views::ViewSettings settings;
        settings.unit = 1;
        // With unit 1 the interval 0.5 is shown with four decimals in both languages.
        EXPECT_EQ(views::graph::timeTip(0.5, settings, true), c.intervalTip);

        // In the first case the view is opened here and is still open at that case's shut-down, so
        // the second case finds it opened at start.
        if (app.frame()->imageFrame() == nullptr) { // it opens at start when it was open at the last end
            ASSERT_TRUE(app.frame()->routeCommand(cmd::WaveView));
        }
        ASSERT_NE(app.frame()->imageFrame(), nullptr);
        EXPECT_EQ(app.frame()->imageFrame()->windowTitle(), c.imageTitle);
        const QStringList imageMenu = contextMenuTexts(app.frame()->imageView()->viewport());
        // Six items once separators are removed, the line-colour item last.
        EXPECT_EQ(imageMenu.size(), 6);
        EXPECT_EQ(imageMenu.value(5), c.imageMenuLast);
        shutDown(app);
    }
}

} // namespace

// Printing follows the active window: the graph prints its chart (Ctrl+P, and
// the direct print and preview commands it receives), the sheet prints
// nothing, and print setup works with or without a sequence.
TEST_F(SequenceWindows, PrintCommandsFollowTheActiveView)
{
    const QString pdf = m_dir.filePath(QStringLiteral("chart.pdf"));
    // The dialogs object handles the print dialogs and sends printed output to this PDF path
    // instead of a printer.
    test::PdfPrintDialogs dialogs(pdf);
    CIvraApp app(setup({m_file}));
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& f = *app.frame();
    ASSERT_NE(graph(app), nullptr);
    // Ctrl+P stays bound to print even though the File popup below carries no print items.
    EXPECT_EQ(f.commandAction(cmd::FilePrint)->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
    // The File popup carries no print items.
    for (QAction* a : f.popup(CMainFrame::Popup::File)->actions()) {
        EXPECT_NE(a->data().toInt(), cmd::FilePrint);
        EXPECT_NE(a->data().toInt(), cmd::FilePrintSetup);
    }

    // With the sheet active, print, direct print and preview are disabled and routing them returns
    // false.
    f.mdiArea()->setActiveSubWindow(app.SheetFrame);
    for (int c : {cmd::FilePrint, cmd::FilePrintDirect, cmd::FilePrintPreview}) {
        SCOPED_TRACE(c);
        EXPECT_FALSE(f.commandState(c).enabled);
        EXPECT_FALSE(f.routeCommand(c));
    }
    EXPECT_TRUE(f.commandState(cmd::FilePrintSetup).enabled);
    ASSERT_TRUE(f.routeCommand(cmd::FilePrintSetup));
    // Print setup runs without any view to print and writes no file.
    EXPECT_EQ(dialogs.setupDialogs, 1);
    EXPECT_FALSE(QFile::exists(pdf));

    f.mdiArea()->setActiveSubWindow(app.GraphFrame);
    // The enabled state of the action is refreshed only here, after the graph becomes active; the
    // action is then triggered the way its shortcut would trigger it.
    f.updateCommandUi();
    EXPECT_TRUE(f.commandAction(cmd::FilePrint)->isEnabled());
    f.commandAction(cmd::FilePrint)->trigger();
    EXPECT_EQ(dialogs.printDialogs, 1);
    // The printed file starts with the PDF header, so the graph really printed.
    EXPECT_TRUE(bytes(pdf).startsWith("%PDF"));
    // The page set up before is the page printed: landscape paper.
    const QImage page = ViewPrinting::pageImage(ViewPrinting::instance().printer(), *graph(app), 96);
    // Wider than tall: the landscape page chosen in the earlier setup dialog is the one used for
    // printing.
    EXPECT_GT(page.width(), page.height());
    ASSERT_TRUE(f.routeCommand(cmd::FilePrintPreview));
    EXPECT_EQ(dialogs.previews, 1);
    ASSERT_TRUE(f.routeCommand(cmd::FilePrintDirect));
    // Direct print produces output without another print dialog, so the dialog count stays at 1.
    EXPECT_EQ(dialogs.printDialogs, 1);
    EXPECT_TRUE(m_notes.texts().isEmpty()) << m_notes.texts().join(u'|').toStdString();

    ASSERT_TRUE(f.routeCommand(cmd::FileClose));
    // With the document closed, print is disabled again while print setup stays enabled.
    ASSERT_EQ(app.document(), nullptr);
    EXPECT_FALSE(f.commandState(cmd::FilePrint).enabled);
    EXPECT_TRUE(f.commandState(cmd::FilePrintSetup).enabled);
    shutDown(app);
}
