// Every window of the program in both languages: the main window with its
// menus, tool bar and status panes, the sheet with its editors, the graph with
// its tips, the image view, the context menus, every dialog and Qt's own
// dialogs and buttons. The English UI shows no Japanese, the Japanese UI no
// English words beyond the program's own (units, model and product names);
// in both, every input control of the program's dialogs has a name and every
// text is given the room it needs, and the English mnemonics of a dialog lead
// to one control each.
//
// A new dialog joins the walk with one row: a dialog the main window opens
// by a command goes into kCommandDialogs (name, command, whether the graph
// must be the active window); any other into dialogFactories() (name and a
// function that builds it from the frame, in DialogFactories.h). A new command's handler is
// installed in walkEverything() as main() installs it.

#include "charts/gui/CPicCtl.h"
#include "charts/gui/CPicCtl2.h"
#include "charts/gui/CPicMonCtl.h"
#include "charts/gui/ChartMenu.h"
#include "document/CMainDoc.h"
#include "document/StepTable.h"
#include "platform/NumberText.h"
#include "shell/DialogFactories.h"
#include "shell/ShellFixture.h"
#include "shell/frame/CChildFrame.h"
#include "shell/frame/FrameCommands.h"
#include "support/UiTexts.h"
#include "views/CGraphView.h"
#include "views/CGridView.h"
#include "views/CWaveEdit.h"
#include "views/CWaveEditVw.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMessageBox>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace ivra;
using namespace ivra::test;

namespace {

// Dialogs that the main window opens by a command (with a sequence open).
struct CommandDialog {
    const char* name;
    int command;
    bool fromGraph; // the graph view must be the active window
};

const CommandDialog kCommandDialogs[] = {
    {"interface", cmd::Interface, false},
    {"command console", cmd::CommandControl, false},
    {"sequence mode", cmd::Mode, false},
    {"transfer", cmd::Transfer, false},
    {"protection", cmd::SeqsEditOrProtect, false},
    {"environment", cmd::Environment, false},
    {"about", cmd::AppAbout, false},
    {"file open", cmd::FileOpen, false},
    {"graph scale", cmd::GraphScale, true},
    {"graph colour", cmd::ColorArea, true},
    {"run", cmd::Run, false},
    {"monitor settings", cmd::MonitorSettings, false},
    {"direct control", cmd::DirectControl, false},
    {"waveform editor", cmd::ArbitraryWave, false},
};

struct Language {
    const char* name;
    QLocale locale;
    bool english;
};

class WindowTexts : public ShellFrameTest {
protected:
    void SetUp() override
    {
        ShellFrameTest::SetUp();
        // The file dialog's places show the home folder's name.
        qputenv("HOME", m_dir.filePath(QStringLiteral("HOME")).toUtf8());
        m_file = m_dir.filePath(QStringLiteral("AC.ivx"));
        writeSequence();
    }

    // Four AC steps with every option column shown: steps and ramps, log and
    // linear sweeps, a square wave with its duty.
    void writeSequence()
    {
        CIvraApp app(setup());
        ASSERT_TRUE(app.InitInstance());
        MoxModeSettings& m = app.frame()->Config.mode;
        m.bAc = m.bRamp = m.bAmp = m.bFreq = m.bTrig = m.bOut = m.bPause = m.bPhase = m.bDuty = m.bGroup = 1;
        StepTable& t = app.document()->cells();
        for (int r = 0; r < 4; ++r) {
            const int column[] = {1, 2, 3, 4, 5, 6, 7, 8, 10, 12, 13, 14, 15, 16, 17, 18, 19};
            const char* const value[] = {"2.000",
                                         "1.0000",
                                         r % 2 ? "1" : "0",
                                         "50.00",
                                         r % 2 ? "1" : "0",
                                         "1",
                                         "1",
                                         "0.000",
                                         r == 1 ? "2" : "1",
                                         "0",
                                         r == 3 ? "0" : "1",
                                         "10.00",
                                         "20.00",
                                         "0",
                                         "50.0",
                                         "1",
                                         "60.00"};
            for (size_t i = 0; i < std::size(column); ++i)
                t.setCell(r, column[i], QString::fromLatin1(value[i]));
        }
        app.document()->setStepCount(4);
        app.document()->UpdateCumulativeTimes(0);
        ASSERT_TRUE(app.document()->OnSaveDocument(m_file));
        shutDown(app);
    }

    // Runs the command and walks the modal dialog it opens, then closes it.
    bool walkCommandDialog(CMainFrame& f, const CommandDialog& d, UiTexts& texts)
    {
        bool seen = false;
        QTimer probe;
        probe.setInterval(0);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            QWidget* dialog = QApplication::activeModalWidget();
            if (dialog == nullptr)
                return;
            probe.stop();
            seen = true;
            texts.addWidget(*dialog, QString::fromLatin1(d.name));
            checkNames(*dialog, QString::fromLatin1(d.name));
            QMetaObject::invokeMethod(dialog, "reject");
        });
        probe.start();
        f.routeCommand(d.command);
        probe.stop();
        return seen;
    }

    // The program's own dialogs (not Qt's) name every input control, and
    // their mnemonics lead to one control each.
    void checkNames(const QWidget& dialog, const QString& name)
    {
        if (qobject_cast<const QFileDialog*>(&dialog) || qobject_cast<const QColorDialog*>(&dialog) ||
            qobject_cast<const QMessageBox*>(&dialog))
            return;
        for (const QString& control : unnamedControls(dialog))
            m_unnamed.append(name + QStringLiteral(": ") + control);
        for (const QString& clash : mnemonicClashes(dialog))
            m_clashes.append(name + QStringLiteral(": ") + clash);
        for (const QString& cut : squeezedControls(dialog))
            m_squeezed.append(name + QStringLiteral(": ") + cut);
    }

    // The texts of the context menu a widget opens for a right click.
    static void walkContextMenu(QWidget* target, const QString& where, UiTexts& texts)
    {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                texts.addMenu(*menu, where);
                seen = true;
                menu->close();
            }
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), target->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(target, &event);
        EXPECT_TRUE(seen) << where.toStdString();
    }

    // The tips of the graph: a step line, a Y line, both axes.
    static void walkGraphTips(views::CGraphView& graph, UiTexts& texts)
    {
        views::GraphEditor& e = graph.editor();
        CLineCtl& layer = e.layer();
        ASSERT_GT(layer.GetStepCount(), 1);
        const CLine* step = layer.StepAt(1);
        const QPoint a = step->points.first();
        const QPoint b = step->points.last();
        const WinRect plot = layer.plotRect;
        const QPoint points[] = {(a + b) / 2,
                                 {b.x(), (plot.top + plot.bottom) / 2},
                                 {plot.left, plot.top + 20},
                                 {plot.left + 20, plot.bottom}};
        for (const QPoint& p : points) {
            e.mouseMove(p.x(), p.y());
            EXPECT_TRUE(e.tipShown()) << p.x() << "," << p.y();
            if (e.tipShown())
                texts.add(QStringLiteral("graph tip"), e.tipText());
        }
    }

    // The main window with the sequence open: menus (the graph popup filled as
    // it fills when it opens), tool bar, status panes, the sheet with its
    // combo editor open, the graph, the image view and the context menus.
    void walkMainWindow(CIvraApp& app, UiTexts& texts)
    {
        CMainFrame& f = *app.frame();
        Q_EMIT f.popup(CMainFrame::Popup::Graph)->aboutToShow();
        auto* grid = dynamic_cast<views::CGridView*>(app.SheetFrame->widget());
        auto* graph = dynamic_cast<views::CGraphView*>(app.GraphFrame->widget());
        ASSERT_NE(grid, nullptr);
        ASSERT_NE(graph, nullptr);
        // The transition cell's choices in the combo editor.
        f.mdiArea()->setActiveSubWindow(app.SheetFrame);
        grid->grid()->setCurrentIndex(grid->model().index(0, 3));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(grid->grid(), &enter);
        EXPECT_TRUE(grid->comboBox()->isVisible());
        texts.addWidget(f, QStringLiteral("main window"));
        texts.add(QStringLiteral("sheet's edit box"), grid->editBox()->accessibleName());
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(grid->comboBox(), &escape);

        walkContextMenu(grid->grid()->viewport(), QStringLiteral("sheet menu"), texts);
        QMenu graphMenu;
        graph->fillMenu(graphMenu);
        texts.addMenu(graphMenu, QStringLiteral("graph menu"));
        walkGraphTips(*graph, texts);

        if (f.imageFrame() == nullptr) {
            ASSERT_TRUE(f.routeCommand(cmd::WaveView));
        }
        ASSERT_NE(f.imageFrame(), nullptr);
        texts.addWidget(*f.imageFrame(), QStringLiteral("image view"));
        walkContextMenu(f.imageView()->viewport(), QStringLiteral("image view menu"), texts);
    }

    static void walkChartMenus(UiTexts& texts)
    {
        CPicCtl sequence;
        texts.addMenu(sequence.BuildContextMenu()->menu(), QStringLiteral("sequence graph menu"));
        CPicCtl points;
        points.pointReadout = 1;
        texts.addMenu(points.BuildContextMenu()->menu(), QStringLiteral("waveform graph menu"));
        CPicCtl2 converter;
        texts.addMenu(converter.BuildContextMenu()->menu(), QStringLiteral("converter graph menu"));
        converter.pointReadout = 1;
        texts.addMenu(converter.BuildContextMenu()->menu(), QStringLiteral("converter markers menu"));
        CPicMonCtl monitor;
        texts.addMenu(monitor.BuildContextMenu()->menu(), QStringLiteral("monitor graph menu"));
    }

    UiTexts walkEverything(const Language& language)
    {
        UiTexts texts;
        CIvraApp app(setup({m_file}, language.locale));
        EXPECT_TRUE(app.InitInstance());
        if (app.frame() == nullptr)
            return texts;
        CMainFrame& f = *app.frame();
        InterfaceDlgMemory memory;
        installFrameCommands(app, f, memory);
        walkMainWindow(app, texts);
        for (const CommandDialog& d : kCommandDialogs) {
            f.mdiArea()->setActiveSubWindow(d.fromGraph ? app.GraphFrame : app.SheetFrame);
            EXPECT_TRUE(walkCommandDialog(f, d, texts)) << d.name << " did not open";
        }
        for (const auto& [name, make] : dialogFactories()) {
            const std::unique_ptr<QWidget> dialog = make(f);
            // Shown, as the user meets it (a table hides its corner button then).
            dialog->show();
            QApplication::processEvents();
            texts.addWidget(*dialog, QString::fromLatin1(name));
            checkNames(*dialog, QString::fromLatin1(name));
        }
        walkChartMenus(texts);
        // The menus without a sequence.
        EXPECT_TRUE(f.routeCommand(cmd::FileClose));
        texts.addWidget(*f.menuBar(), QStringLiteral("main window without a sequence"));
        shutDown(app);
        return texts;
    }

    QString m_file;
    QStringList m_unnamed;  // input controls a screen reader cannot name
    QStringList m_clashes;  // mnemonics of one dialog shared, or shown as "&"
    QStringList m_squeezed; // controls given less room than their texts need
};

// The English words the Japanese program shows as its own: units, the sheet's
// on/off, file extensions; and its English whole texts (product names, the
// version box, the drivers' English messages).
const QSet<QString> kOwnWords{QStringLiteral("Ivra"), QStringLiteral("ms"), QStringLiteral("min"),
                              QStringLiteral("deg"), QStringLiteral("Hz"), QStringLiteral("Vpp"), QStringLiteral("App"),
                              QStringLiteral("on"), QStringLiteral("off"), QStringLiteral("txt"), QStringLiteral("csv"),
                              QStringLiteral("log"), QStringLiteral("ivx"), QStringLiteral("Arb"),
                              // The Duv4w's ranges, as the load names them.
                              QStringLiteral("Low"), QStringLiteral("Mid"), QStringLiteral("High")};
const QSet<QString> kOwnTexts{QStringLiteral("QX517-MOX Sequence Creation Software Ivra"),
                              QStringLiteral("Version 6.0.1.0"), QStringLiteral("Ratoc REX-USB220")};

TEST_F(WindowTexts, EachLanguageShowsItsOwnTextsWholeWithNamedControls)
{
    const Language languages[] = {{"Japanese", QLocale(QLocale::Japanese), false},
                                  {"English", QLocale(QLocale::English, QLocale::UnitedStates), true}};
    for (const Language& language : languages) {
        SCOPED_TRACE(language.name);
        const UiTexts texts = walkEverything(language);
        EXPECT_GT(texts.items().size(), 500);
        const QStringList wrong = language.english ? texts.japanese() : texts.english(kOwnWords, kOwnTexts);
        EXPECT_TRUE(wrong.isEmpty()) << wrong.join(u'\n').toStdString();
        EXPECT_TRUE(m_unnamed.isEmpty()) << m_unnamed.join(u'\n').toStdString();
        // The Japanese texts are the ones given, with the mnemonics given.
        if (language.english) {
            EXPECT_TRUE(m_clashes.isEmpty()) << m_clashes.join(u'\n').toStdString();
        }
        EXPECT_TRUE(m_squeezed.isEmpty()) << m_squeezed.join(u'\n').toStdString();
        m_unnamed.clear();
        m_clashes.clear();
        m_squeezed.clear();
    }
}

} // namespace
