#include "charts/ChartEnvironment.h"
#include "config/CommandIds.h"
#include "config/ConfigSettings.h"
#include "document/CMainDoc.h"
#include "document/StepColumn.h"
#include "document/StepTable.h"
#include "platform/Folders.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "shell/ShellFixture.h"
#include "shell/dialogs/EnvDialogValues.h"
#include "shell/frame/CChildFrame.h"
#include "shell/frame/CIvraApp.h"
#include "shell/frame/CMainFrame.h"
#include "views/CGraphView.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace ivra;
using ivra::test::ShellFrameTest;

namespace {

// Gives the open document one step, so that a save writes a file.
void addStep(CIvraApp& app)
{
    app.document()->cells().setCell(0, StepColumn::Value, QStringLiteral("1.000"));
    app.document()->setStepCount(1);
}

TEST_F(ShellFrameTest, FirstStartOpensAnEmptySequenceAndShutDownWritesEveryKey)
{
    {
        CIvraApp app(setup());
        ASSERT_TRUE(app.InitInstance());
        CMainFrame& f = *app.frame();
        EXPECT_EQ(f.MachineKind, 8);
        ASSERT_NE(f.GetActiveSeqDoc(), nullptr);
        EXPECT_EQ(f.mdiArea()->subWindowList().size(), 2);
        EXPECT_EQ(app.SheetFrame->windowTitle(), QStringLiteral("シート - データ数:0"));
        EXPECT_TRUE(app.GraphFrame->windowTitle().startsWith(QStringLiteral("グラフ")));
        // The child windows cannot be closed on their own: Close is greyed, the close box ignored.
        bool sawClose = false;
        for (QAction* a : app.SheetFrame->systemMenu()->actions()) {
            if (a->shortcuts() == QKeySequence::keyBindings(QKeySequence::Close)) {
                sawClose = true;
                EXPECT_FALSE(a->isEnabled());
            }
        }
        EXPECT_TRUE(sawClose);
        EXPECT_FALSE(app.SheetFrame->windowFlags() & Qt::WindowCloseButtonHint);
        app.SheetFrame->close();
        EXPECT_TRUE(app.SheetFrame->isVisible());
        EXPECT_EQ(f.WaveNameList.size(), 19);
        EXPECT_EQ(f.WaveNameList.first(), QStringLiteral("正弦波"));
        EXPECT_EQ(f.UserWaveTitles[15], QStringLiteral("Arb16")); // no catalogue: the factory slots
        EXPECT_EQ(f.Link.settings().linkKind, 6);                 // USB by default
        EXPECT_TRUE(m_notes.texts().isEmpty()) << m_notes.texts().join(u'|').toStdString();
        shutDown(app);
    }
    QSettings ini(iniPath(), QSettings::IniFormat);
    ini.beginGroup(QStringLiteral("Config"));
    // Every key of the frame's settings (the views keep a few keys of their own there too).
    const QStringList written = ini.childKeys();
    for (const ConfigKey& k : configKeys()) {
        EXPECT_TRUE(written.contains(k.name)) << k.name.toStdString();
    }
    EXPECT_EQ(ini.value(QStringLiteral("Slew")).toString(), QStringLiteral("0.0000000"));
    EXPECT_EQ(ini.value(QStringLiteral("OvpSoft")).toString(), QStringLiteral("10.00"));
    ini.endGroup();
    for (const char* key : {"bPos", "bFile", "PosIvra", "PosGrid", "PosGraph", "Style", "Top", "Left"}) {
        EXPECT_TRUE(ini.contains(QLatin1String(key))) << key;
    }
    EXPECT_EQ(ini.value(QStringLiteral("Style")).toInt(), 1);
}

TEST_F(ShellFrameTest, GraphControlsReadTheFramesSettingsAndProfile)
{
    {
        CIvraApp app(setup());
        ASSERT_TRUE(app.InitInstance());
        CMainFrame& f = *app.frame();
        const ChartEnvironment& env = ChartEnvironment::current();
        EXPECT_EQ(env.machineKind, f.MachineKind);
        EXPECT_EQ(env.settings, &f.Config);
        EXPECT_EQ(env.profile, &f.profile());
        // A setting the frame changes is what the next chart operation sees.
        f.Config.mode.Unit = 1;
        EXPECT_EQ(ChartEnvironment::current().unit(), 1);
        shutDown(app);
    }
    // Once the frame is gone the graphs fall back to the defaults.
    EXPECT_EQ(ChartEnvironment::current().settings, nullptr);
    EXPECT_EQ(ChartEnvironment::current().profile, nullptr);
}

TEST_F(ShellFrameTest, ProfileValuesAreReadAndClampedAtStart)
{
    {
        Profile p(iniPath());
        p.writeString(QStringLiteral("Config"), QStringLiteral("OvpSoft"), QStringLiteral("abc"));
        p.writeInt(QStringLiteral("Config"), QStringLiteral("Interface"), 0);
        p.writeInt(QStringLiteral("Config"), QStringLiteral("Port"), 77);
        p.writeInt(QStringLiteral("Config"), QStringLiteral("ToolBar"), 0);
        ASSERT_TRUE(p.sync());
    }
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& f = *app.frame();
    EXPECT_EQ(f.Config.protection.OvpSoft, 0.0);
    EXPECT_EQ(f.Config.iface.Port, 9);
    EXPECT_EQ(f.Link.settings().linkKind, 0); // the link took the settings at creation
    EXPECT_EQ(f.Link.settings().address, 9);
    EXPECT_FALSE(f.toolBar()->isVisibleTo(&f));
    EXPECT_EQ(f.statusPaneTexts().last(), QStringLiteral("RS232C"));

    // Showing the toolbar from the View menu stores 1 at shut-down.
    f.routeCommand(cmd::ViewToolBar);
    shutDown(app);
    QSettings ini(iniPath(), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("Config/ToolBar")).toInt(), 1);
    EXPECT_EQ(ini.value(QStringLiteral("Config/OvpSoft")).toString(), QStringLiteral("0.00"));
}

TEST_F(ShellFrameTest, SingleInstanceAndProfileRoots)
{
    CIvraApp first(setup());
    ASSERT_TRUE(first.InitInstance());

    CIvraApp second(setup());
    EXPECT_FALSE(second.InitInstance()); // ends at once, silently
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(second.frame(), nullptr);
    EXPECT_TRUE(m_notes.texts().isEmpty());

    CIvraApp beside(setup({QStringLiteral("/2")}));
    ASSERT_TRUE(beside.InitInstance());
    EXPECT_EQ(beside.profile()->path(), iniPath("Mox2"));

    CIvraApp mox1(setup({QStringLiteral("/2"), QStringLiteral("/1")}));
    ASSERT_TRUE(mox1.InitInstance());
    EXPECT_EQ(mox1.profile()->path(), iniPath("Mox1"));

    shutDown(mox1);
    shutDown(beside);
    shutDown(first);
    // The lock is free again.
    CIvraApp again(setup());
    EXPECT_TRUE(again.InitInstance());
    shutDown(again);
}

TEST_F(ShellFrameTest, LanguageChoosesTheTexts)
{
    {
        CIvraApp app(setup());
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(app.EnglishUi, 0);
        EXPECT_EQ(app.frame()->menuBar()->actions().first()->text(), QStringLiteral("ファイル(&F)"));
        EXPECT_EQ(app.frame()->statusPaneTexts().first(), QStringLiteral("トルベーン電子工業MOXシリーズ"));
        shutDown(app);
    }
    {
        CIvraApp app(setup({}, QLocale(QLocale::English, QLocale::UnitedStates)));
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(app.EnglishUi, 1);
        EXPECT_EQ(app.frame()->menuBar()->actions().first()->text(), QStringLiteral("&File"));
        EXPECT_EQ(app.frame()->statusPaneTexts().first(), QStringLiteral("Torvane MOX Series"));
        EXPECT_EQ(app.frame()->WaveNameList.at(1), QStringLiteral("Triangle"));
        EXPECT_EQ(app.frame()->commandAction(cmd::AppExit)->text(), QStringLiteral("E&xit"));
        shutDown(app);
    }
    {
        QTemporaryDir empty;
        CIvraApp app(setup({}, QLocale(QLocale::German, QLocale::Germany), empty.path()));
        EXPECT_FALSE(app.InitInstance());
        EXPECT_NE(app.exitCode(), 0);
        EXPECT_EQ(m_notes.texts(), QStringList{QStringLiteral("Module Error")});
        EXPECT_EQ(m_notes.icons().value(0), MessageIcon::Error);
        EXPECT_EQ(app.frame(), nullptr);
        app.ExitInstance();
    }
}

// A first start makes the folders the default settings name: the waveform
// folder the environment dialog checks and the data folder File Open starts in.
TEST_F(ShellFrameTest, FirstStartCreatesTheDefaultFolders)
{
    ASSERT_FALSE(Folders::exists(Folders::dataFolder()));
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    const ConfigSettings& c = app.frame()->Config;
    for (const QString& folder : {Folders::dataFolder(), Folders::defaultWaveFolder(), Folders::userWaveFolder(),
                                  c.environment.WaveFolder, c.environment.OpenFolder}) {
        EXPECT_TRUE(Folders::exists(folder)) << folder.toStdString();
    }
    EnvDialogValues values;
    values.waveFolder = c.environment.WaveFolder;
    EXPECT_EQ(EnvDialogCheck::run(EnvDialogKind::Mox, values, values.waveFolder, true, 0, m_notes),
              EnvDialogCheck::Outcome::Close);
    EXPECT_TRUE(m_notes.texts().isEmpty()) << m_notes.texts().join(u'|').toStdString();
    shutDown(app);
}

// Monitor data a killed run left in the holding folder goes to the monitor
// folder at the next start, and the user is told where.
TEST_F(ShellFrameTest, StartMovesMonitorDataLeftInTheHoldingFolder)
{
    const QString monitor = m_dir.filePath(QStringLiteral("monitor"));
    ASSERT_TRUE(QDir().mkpath(monitor));
    {
        Profile p(iniPath());
        p.writeString(QStringLiteral("Config"), QStringLiteral("Folder"), monitor);
        ASSERT_TRUE(p.sync());
    }
    const QString held = Folders::join(Folders::monitorHoldingFolder(), QStringLiteral("CV_B_left.txt"));
    ASSERT_TRUE(QDir().mkpath(Folders::monitorHoldingFolder()));
    {
        QFile f(held);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("t,v,i\r\n0.000,1.000,2.000\r\n");
    }
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    const QString moved = QDir(monitor).filePath(QStringLiteral("CV_B_left.txt"));
    EXPECT_FALSE(QFile::exists(held));
    QFile f(moved);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "t,v,i\r\n0.000,1.000,2.000\r\n");
    EXPECT_EQ(m_notes.texts(), QStringList{str(646).replace(QStringLiteral("%s"), QDir::toNativeSeparators(moved))});
    shutDown(app);
}

// The main window's title names the program and the file once: no
// application display name that the window system would add again.
TEST_F(ShellFrameTest, TitleNamesTheFileOnce)
{
    const QString file = m_dir.filePath(QStringLiteral("d4.ivx"));
    {
        CIvraApp app(setup());
        ASSERT_TRUE(app.InitInstance());
        addStep(app);
        ASSERT_TRUE(app.document()->OnSaveDocument(file));
        shutDown(app);
    }
    CIvraApp app(setup({file}));
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(app.frame()->windowTitle(), QStringLiteral("Ivra - d4.ivx"));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    shutDown(app);
}

// The sequence popup groups transfer and run, the settings, the waveforms.
TEST_F(ShellFrameTest, SequencePopupHasItsSeparators)
{
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    QList<int> ids;
    for (QAction* a : app.frame()->popup(CMainFrame::Popup::Sequence)->actions()) {
        ids << (a->isSeparator() ? 0 : a->data().toInt());
    }
    EXPECT_EQ(ids, QList<int>({cmd::Transfer, cmd::Run, 0, cmd::Mode, cmd::MonitorSettings, cmd::SeqsEditOrProtect, 0,
                               cmd::ArbitraryWave}));
    EXPECT_EQ(app.frame()->commandAction(cmd::SeqsEditOrProtect)->text(), QStringLiteral("保護設定(&P)..."));
    shutDown(app);
}

// Every tool-bar button shows a drawn image, square and sharp at the
// screen's scale and at twice that; the SVG images load.
TEST_F(ShellFrameTest, ToolBarButtonsHaveDrawnIcons)
{
    QImageReader svg(QStringLiteral(":/ivra/icons/run.svg"));
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    EXPECT_TRUE(svg.canRead()) << "the Qt SVG image plugin is missing";
    const QToolBar* bar = app.frame()->toolBar();
    EXPECT_EQ(bar->iconSize(), QSize(16, 16));
    int buttons = 0;
    for (QAction* a : bar->actions()) {
        if (a->isSeparator()) {
            continue;
        }
        ++buttons;
        SCOPED_TRACE(a->toolTip().toStdString());
        for (const qreal scale : {1.0, 2.0}) {
            const QPixmap pm = a->icon().pixmap(QSize(16, 16), scale);
            ASSERT_FALSE(pm.isNull());
            EXPECT_EQ(pm.size(), QSize(16, 16) * scale);
        }
    }
    EXPECT_EQ(buttons, 14);
    shutDown(app);
}

TEST_F(ShellFrameTest, CommandsAreEnabledByTheirRules)
{
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& f = *app.frame();
    const auto enabled = [&](int c) { return f.commandState(c).enabled; };

    // Commands whose dialogs are not part of the program yet have no handler and are disabled.
    EXPECT_FALSE(enabled(cmd::Mode));
    EXPECT_FALSE(f.routeCommand(cmd::Mode));
    EXPECT_TRUE(enabled(cmd::FileNew));
    EXPECT_TRUE(enabled(cmd::FileSave));
    EXPECT_TRUE(enabled(cmd::SavePosition));

    // A handler follows the frame's rule: the mode needs a document, the transfer does not.
    int modeRuns = 0;
    int transferRuns = 0;
    f.setCommandHandler(cmd::Mode, [&] { ++modeRuns; });
    f.setCommandHandler(cmd::Transfer, [&] { ++transferRuns; });
    EXPECT_TRUE(enabled(cmd::Mode));
    app.OnFileClose();
    ASSERT_EQ(f.GetActiveSeqDoc(), nullptr);
    EXPECT_FALSE(enabled(cmd::Mode));
    EXPECT_FALSE(enabled(cmd::FileSave));
    EXPECT_FALSE(f.routeCommand(cmd::Mode)); // F7 does nothing without a document
    EXPECT_TRUE(f.routeCommand(cmd::Transfer));
    EXPECT_EQ(modeRuns, 0);
    EXPECT_EQ(transferRuns, 1);
    // Without a document the short menu is shown, and the status panes show series and link only.
    EXPECT_EQ(f.menuBar()->actions().size(), 3);
    EXPECT_TRUE(f.statusPaneTexts().at(1).isEmpty());

    // Check marks follow the settings they toggle.
    EXPECT_FALSE(f.commandState(cmd::SavePosition).checked);
    f.routeCommand(cmd::SavePosition);
    EXPECT_TRUE(f.commandState(cmd::SavePosition).checked);
    EXPECT_EQ(f.bPos, 1);
    f.routeCommand(cmd::LastFile);
    EXPECT_EQ(f.bFile, 1);

    // Help without a manual next to the program.
    EXPECT_TRUE(f.routeCommand(cmd::HelpF1));
    EXPECT_EQ(m_notes.last(), QStringLiteral("ヘルプファイルが見つかりません。"));

    app.OnFileNew();
    ASSERT_NE(f.GetActiveSeqDoc(), nullptr);
    EXPECT_EQ(f.menuBar()->actions().size(), 9);
    EXPECT_TRUE(f.routeCommand(cmd::Mode));
    EXPECT_EQ(modeRuns, 1);
    shutDown(app);
    QSettings ini(iniPath(), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("bPos")).toInt(), 1);
    EXPECT_EQ(ini.value(QStringLiteral("bFile")).toInt(), 1);
}

TEST_F(ShellFrameTest, ChildPlacementIsSavedAndRestored)
{
    {
        Profile p(iniPath());
        p.writeInt(QString(), QStringLiteral("bPos"), 1);
        ASSERT_TRUE(p.sync());
    }
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& f = *app.frame();
    ASSERT_EQ(f.bPos, 1);
    // No stored rectangle: both windows at 0,0-500,500.
    EXPECT_EQ(app.GraphFrame->geometry(), QRect(0, 0, 500, 500));

    app.GraphFrame->setGeometry(30, 40, 320, 210);
    app.SheetFrame->showMaximized();
    app.OnFileNew(); // closes the document: both windows store their places
    EXPECT_EQ(f.PosGrid, 1);
    EXPECT_EQ(f.PosGraph, 0);
    EXPECT_EQ(app.GraphFrame->geometry(), QRect(30, 40, 320, 210));
    EXPECT_TRUE(app.SheetFrame->isMaximized());

    QSettings ini(iniPath(), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("PosGrid")).toInt(), 1);
    EXPECT_FALSE(ini.contains(QStringLiteral("Grid/Top"))); // maximised: the rectangle is kept as it was
    EXPECT_EQ(ini.value(QStringLiteral("Graph/Left")).toInt(), 30);
    EXPECT_EQ(ini.value(QStringLiteral("Graph/Bottom")).toInt(), 250);

    // Minimised graph: state 2 and no new rectangle.
    app.SheetFrame->showNormal();
    app.GraphFrame->showMinimized();
    app.OnFileClose();
    QSettings after(iniPath(), QSettings::IniFormat);
    EXPECT_EQ(after.value(QStringLiteral("PosGraph")).toInt(), 2);
    EXPECT_EQ(after.value(QStringLiteral("Graph/Left")).toInt(), 30);

    // The main window shut down maximised keeps its last normal rectangle.
    f.setGeometry(10, 20, 700, 500);
    f.showNormal();
    f.showMaximized();
    shutDown(app);
    QSettings end(iniPath(), QSettings::IniFormat);
    EXPECT_EQ(end.value(QStringLiteral("PosIvra")).toInt(), 1);
    EXPECT_FALSE(end.contains(QStringLiteral("Right")));
}

TEST_F(ShellFrameTest, FileOnTheCommandLineWinsOverTheLastFile)
{
    const QString last = m_dir.filePath(QStringLiteral("last.ivx"));
    const QString named = m_dir.filePath(QStringLiteral("named.ivx"));
    {
        CIvraApp app(setup());
        ASSERT_TRUE(app.InitInstance());
        addStep(app);
        ASSERT_TRUE(app.document()->OnSaveDocument(last));
        ASSERT_TRUE(app.document()->OnSaveDocument(named));
        app.frame()->bFile = 1;
        shutDown(app);
    }
    {
        Profile p(iniPath());
        p.writeString(QStringLiteral("Recent File List"), QStringLiteral("File1"), last);
        ASSERT_TRUE(p.sync());
    }
    {
        CIvraApp app(setup({named}));
        ASSERT_TRUE(app.InitInstance());
        ASSERT_NE(app.document(), nullptr);
        EXPECT_EQ(app.document()->pathName(), named);
        EXPECT_EQ(app.recentFiles().first(), named);
        shutDown(app);
    }
    {
        CIvraApp app(setup());
        ASSERT_TRUE(app.InitInstance());
        EXPECT_EQ(app.document()->pathName(), named); // the last file opened before
        shutDown(app);
    }
    {
        // A file that cannot be opened leaves an empty sequence.
        CIvraApp app(setup({m_dir.filePath(QStringLiteral("missing.ivx"))}));
        ASSERT_TRUE(app.InitInstance());
        ASSERT_NE(app.document(), nullptr);
        EXPECT_TRUE(app.document()->pathName().isEmpty());
        shutDown(app);
    }
}

TEST_F(ShellFrameTest, LastFileWithAnEmptyListWarnsAndStartsEmpty)
{
    {
        Profile p(iniPath());
        p.writeInt(QString(), QStringLiteral("bFile"), 1);
        ASSERT_TRUE(p.sync());
    }
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    EXPECT_EQ(m_notes.texts(), QStringList{QStringLiteral("ファイルが存在しないため、開けませんでした。")});
    EXPECT_NE(app.document(), nullptr);
    shutDown(app);
}

TEST_F(ShellFrameTest, PumpRunsOnceNeverReentersAndKeepsAQuit)
{
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& f = *app.frame();

    int outer = 0;
    int inner = 0;
    QTimer::singleShot(0, &f, [&] {
        ++outer;
        QTimer::singleShot(0, &f, [&] { ++inner; });
        f.DispatchPendingMessage(); // called again from inside: returns at once
    });
    f.DispatchPendingMessage();
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 0);
    EXPECT_FALSE(f.isPumping());
    f.DispatchPendingMessage();
    EXPECT_EQ(inner, 1);

    // A command sent during the pump runs after it, not inside the exchange.
    int runs = 0;
    f.setCommandHandler(cmd::Transfer, [&] { ++runs; });
    QTimer::singleShot(0, &f, [&] { f.routeCommand(cmd::Transfer); });
    f.DispatchPendingMessage();
    EXPECT_EQ(runs, 0);
    QElapsedTimer wait;
    wait.start();
    while (runs == 0 && wait.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    EXPECT_EQ(runs, 1);

    // A close asked for during the pump waits, then goes through: nothing is lost.
    bool closedDuringPump = false;
    QTimer::singleShot(0, &f, [&] {
        f.close();
        closedDuringPump = !f.isVisible();
    });
    f.DispatchPendingMessage();
    EXPECT_FALSE(closedDuringPump);
    EXPECT_TRUE(f.isVisible());
    // The quit after the close reaches the event loop. The guard lives no
    // longer than this test: a quit left pending would end every event loop
    // of the tests after it (their menus would close at once).
    QElapsedTimer waited;
    waited.start();
    QTimer guard;
    QObject::connect(&guard, &QTimer::timeout, qApp, [&] {
        if (!f.isVisible()) {
            QCoreApplication::exit(0);
        } else if (waited.elapsed() > 5000) {
            QCoreApplication::exit(99);
        }
    });
    guard.start(20);
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(f.isVisible());
    app.ExitInstance();
    QSettings ini(iniPath(), QSettings::IniFormat);
    EXPECT_EQ(ini.childGroups().contains(QStringLiteral("Config")), true);
}

} // namespace

namespace {

TEST_F(ShellFrameTest, ColourResetWritesTheInitialColoursAndTheGraphTakesThem)
{
    {
        Profile p(iniPath());
        p.writeColorRef(QStringLiteral("Graph"), QStringLiteral("colorArea"), rgbRef(1, 2, 3));
        ASSERT_TRUE(p.sync());
    }
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    auto* graph = dynamic_cast<views::CGraphView*>(app.GraphFrame->widget());
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->editor().display().colorArea, QColor(1, 2, 3));
    EXPECT_TRUE(app.frame()->commandState(cmd::Environment).enabled);

    app.frame()->ResetGraphColours();
    EXPECT_EQ(graph->editor().display().colorArea, QColor(235, 255, 220));
    app.frame()->profile().sync();
    QSettings ini(iniPath(), QSettings::IniFormat);
    EXPECT_EQ(ini.value(QStringLiteral("Graph/colorArea")).toString(), QStringLiteral("14483435"));
    EXPECT_EQ(ini.value(QStringLiteral("Graph/colorLine3")).toString(), QStringLiteral("16711808"));
    EXPECT_EQ(ini.value(QStringLiteral("Graph1/colorGrid2")).toString(), QStringLiteral("2631720"));
    EXPECT_EQ(ini.value(QStringLiteral("Graph2/colorLineRun")).toString(), QStringLiteral("8388736"));
    EXPECT_EQ(ini.value(QStringLiteral("Graph3/colorLineRun")).toString(), QStringLiteral("65280"));
    shutDown(app);
}

} // namespace

namespace {

TEST_F(ShellFrameTest, ViewCommandsFollowTheActiveWindow)
{
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& f = *app.frame();
    f.mdiArea()->setActiveSubWindow(app.SheetFrame);
    EXPECT_TRUE(f.commandState(cmd::SheetCopy).enabled);  // sheet copy
    EXPECT_FALSE(f.commandState(cmd::SheetUndo).enabled); // nothing to undo yet
    EXPECT_FALSE(f.commandState(cmd::GraphAutoScale).enabled);
    EXPECT_FALSE(f.routeCommand(cmd::SheetUndo)); // Ctrl+Z with nothing to undo does not run
    f.mdiArea()->setActiveSubWindow(app.GraphFrame);
    EXPECT_FALSE(f.commandState(cmd::SheetCopy).enabled);
    EXPECT_TRUE(f.commandState(cmd::GraphAutoScale).enabled);

    auto* graph = dynamic_cast<views::CGraphView*>(app.GraphFrame->widget());
    ASSERT_NE(graph, nullptr);
    const int lineY = graph->editor().display().bLineY;
    EXPECT_TRUE(f.routeCommand(cmd::GraphLineY));
    EXPECT_EQ(graph->editor().display().bLineY, lineY ? 0 : 1);
    shutDown(app);
}

} // namespace

namespace {

TEST_F(ShellFrameTest, UnreadableProfileIsReportedAndLeftAsItWas)
{
    const QByteArray broken("[Config\nUnit=2\nOvpSoft=7.5\n[General]]\nbPos=1\n");
    QDir().mkpath(QFileInfo(iniPath()).absolutePath());
    {
        QFile f(iniPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(broken);
    }
    {
        CIvraApp app(setup());
        ASSERT_TRUE(app.InitInstance());
        CMainFrame& f = *app.frame();
        // The frame is whole: document, windows, menus, bars.
        EXPECT_NE(f.GetActiveSeqDoc(), nullptr);
        EXPECT_EQ(f.mdiArea()->subWindowList().size(), 2);
        EXPECT_EQ(f.menuBar()->actions().size(), 9);
        EXPECT_EQ(f.statusPaneTexts().first(), QStringLiteral("トルベーン電子工業MOXシリーズ"));
        ASSERT_EQ(m_notes.texts().size(), 1);
        EXPECT_TRUE(m_notes.last().contains(iniPath()));
        f.routeCommand(cmd::SavePosition);
        app.OnFileNew();
        shutDown(app);
    }
    QFile f(iniPath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), broken);
}

} // namespace

namespace {

TEST_F(ShellFrameTest, NewAndOpenAskBeforeDroppingChanges)
{
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    CMainDoc* first = app.document();
    first->setModified();

    m_notes.script({MessageAnswer::Cancel});
    app.OnFileNew();
    EXPECT_EQ(app.document(), first); // cancelled: the sequence stays
    EXPECT_EQ(m_notes.texts().size(), 1);
    m_notes.script({MessageAnswer::Cancel});
    EXPECT_FALSE(app.OpenDocumentFile(m_dir.filePath(QStringLiteral("x.ivx"))));
    EXPECT_EQ(app.document(), first);
    EXPECT_EQ(m_notes.texts().size(), 2);

    m_notes.script({MessageAnswer::No});
    app.OnFileNew();
    EXPECT_NE(app.document(), nullptr);
    EXPECT_FALSE(app.document()->isModified());
    // The new windows stand side by side.
    EXPECT_EQ(app.SheetFrame->geometry().top(), app.GraphFrame->geometry().top());
    EXPECT_LT(app.SheetFrame->geometry().left(), app.GraphFrame->geometry().left());
    shutDown(app);
}

} // namespace

namespace {

TEST_F(ShellFrameTest, RecentFileThatNoLongerExistsLeavesTheList)
{
    const QString gone = m_dir.filePath(QStringLiteral("gone.ivx"));
    {
        Profile p(iniPath());
        p.writeString(QStringLiteral("Recent File List"), QStringLiteral("File1"), gone);
        ASSERT_TRUE(p.sync());
    }
    CIvraApp app(setup());
    ASSERT_TRUE(app.InitInstance());
    ASSERT_EQ(app.recentFiles(), QStringList{gone});
    QAction* recent = nullptr;
    for (QAction* a : app.frame()->popup(CMainFrame::Popup::File)->actions()) {
        if (a->data().toInt() == cmd::RecentFile1) {
            recent = a;
        }
    }
    ASSERT_NE(recent, nullptr);
    recent->trigger();
    EXPECT_TRUE(app.recentFiles().isEmpty());
    // The open sequence was closed first; no document is left, and the short menu is shown.
    EXPECT_EQ(app.document(), nullptr);
    EXPECT_EQ(app.frame()->menuBar()->actions().size(), 3);
    shutDown(app);
}

} // namespace
