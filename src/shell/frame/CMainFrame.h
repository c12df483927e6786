#pragma once
// The main window and the hub of the program: it owns every persisted setting
// (read when it is created, written when it goes), the machine kind, the product
// list, the waveform tables, the pointer to the open sequence document, the
// menus, toolbar and status bar. Its command router (shell/core) sends every
// command to its handler; the frame gives it the active view and its state.
// Other parts reach it through CMainFrame::instance().

#include "config/CommandTarget.h"
#include "config/ConfigSettings.h"
#include "config/ProductList.h"
#include "config/SeriesChoice.h"
#include "controls/WindowPlacement.h"
#include "document/StepWaveTables.h"
#include "document/WaveMismatchList.h"
#include "instrument/duv4w/CDuv4w.h"
#include "instrument/hov/CHov.h"
#include "instrument/legacy/CDuv.h"
#include "instrument/legacy/CKev.h"
#include "instrument/legacy/CLom.h"
#include "instrument/legacy/CSov.h"
#include "instrument/legacy/CTiv.h"
#include "instrument/link/CInterface.h"
#include "instrument/link/InterfaceDriverLink.h"
#include "instrument/mox/CMox.h"
#include "instrument/narla/CNar.h"
#include "instrument/narla/CNarla.h"
#include "instrument/narm/CNarm.h"
#include "instrument/rin/CRin.h"
#include "instrument/zok/CZok.h"
#include "settings/PreparedRun.h"
#include "shell/core/CommandRouter.h"

#include <QMainWindow>
#include <QPointer>
#include <QStringList>

#include <array>
#include <functional>
#include <map>

class QAction;
class QLabel;
class QMdiArea;
class QMenu;
class QTimer;
class QToolBar;

namespace ivra {

class CMainDoc;
class Profile;

namespace views {
class CGraphView;
class CGridView;
class CWaveEdit;
class CWaveEditVw;
class WaveViewLink;
} // namespace views

class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // The popups of the menu bar while a sequence is open.
    enum class Popup { File, View, Graph, Sheet, Sequence, Settings, Tools, Window, Help };

    explicit CMainFrame(Profile& profile, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // The application's main window, or null before it exists.
    static CMainFrame* instance();

    // Creation: bars, menus, MachineKind, the settings, folders, product list.
    // Always builds the whole frame; a profile that cannot be read is reported
    // and its keys are left alone at shut-down.
    void OnCreate();
    // Shut-down: writes the placement, the bars and every "Config" key. Runs once.
    void OnDestroy();
    // The main window's place in the profile: "PosIvra" and the bare
    // rectangle keys of the unnamed section.
    static WindowPlacement placement();

    // ---- State that other parts read and write -------------------------------
    int MachineKind = 0;
    // The series in use: MachineKind with, for the NAR-L kind, the AC source
    // whose direct-control and protection dialogs apply.
    Series SeriesInUse = Series::Mox;
    ConfigSettings Config;
    CInterface Link;
    InterfaceDriverLink DriverLinkAdapter{Link}; // the link as the drivers use it
    // One driver per series, built in this order: the legacy command set's
    // (MachineKind 0, 1, 2, 4, 6), the other series' (reading Config), then
    // the Mox's.
    CSov Sov{DriverLinkAdapter};
    CTiv Tiv{DriverLinkAdapter};
    CDuv Duv{DriverLinkAdapter};
    CKev Kev{DriverLinkAdapter};
    CLom Lom{DriverLinkAdapter};
    CDuv4w Duv4w{DriverLinkAdapter};
    CZok Zok{DriverLinkAdapter};
    CRin Rin{DriverLinkAdapter};
    CNarla Narla{DriverLinkAdapter}; // the AC sources: no machine kind selects them for now
    CNar Nar{DriverLinkAdapter};
    CNarm Narm{DriverLinkAdapter};
    CHov Hov{DriverLinkAdapter};
    CMox Mox{DriverLinkAdapter}; // the driver of the Mox series
    // The program the last transfer left in the instrument, for the run dialog.
    PreparedRun Prepared;
    ProductList Products;
    int OutputOnFlag = 0; // the output state last seen, 1 on (set by the drivers)
    QStringList WaveNameList;
    QString DataFolder;     // the per-series data folder, ends with "/"
    QString UserWaveFolder; // the per-user folder of the user waveforms
    std::array<QString, 16> UserWaveTitles;
    std::array<QString, 16> UserWaveNames;
    WaveMismatchList WaveMismatches;
    // The step waveforms of the older transfer (series other than Mox).
    StepWaveTables StepWaves;
    QString SpareSerial; // not persisted; exchanged with the interface dialog
    // Placement members read at start-up ("bPos", "bFile", "PosIvra", "PosGrid", "PosGraph").
    int bPos = 0;
    int bFile = 0;
    int PosIvra = 0;
    int PosGrid = 0;
    int PosGraph = 0;
    // The waveform view: open now, and open at the next start ("bWaveView").
    int WaveViewShown = 0;
    const std::array<QString, 6> RunSoundFiles{QStringLiteral("Pin1.wav"),     QStringLiteral("piko.wav"),
                                               QStringLiteral("Clk3Sec1.wav"), QStringLiteral("bubu.wav"),
                                               QStringLiteral("PIPO1.WAV"),    QStringLiteral("dadada.wav")};

    Profile& profile() { return m_profile; }
    // False when the profile could not be read at creation: shut-down then
    // writes none of its keys.
    bool profileReadable() const { return m_profileReadable; }

    // The driver of the series in use as the command console, the connection
    // test and other single commands reach it.
    CommandRole& SeriesDriver();

    // ---- Services -------------------------------------------------------------
    CMainDoc* GetActiveSeqDoc() const { return m_activeDoc; }
    void SetActiveSeqDoc(CMainDoc* doc);

    // Handles the events waiting now, user input excepted, so that windows keep
    // painting during a long exchange. Never waits; a call made while it runs
    // returns at once; a quit or close request is kept, not lost. While the
    // link waits for a reply (DuringWait) timers wait too: a timer's work
    // could reach for the link, or for a driver lock that is held.
    enum class Pump { BetweenSteps, DuringWait };
    void DispatchPendingMessage(Pump pump = Pump::BetweenSteps);
    // True while DispatchPendingMessage runs: timers must not start an exchange then.
    bool isPumping() const { return m_pumping; }

    // Hands the interface settings to the link (kind, address, texts, MachineKind).
    void ApplyInterfaceSettings();

    // Makes another series the one in use, at once: the settings are written
    // under the old machine kind and read again under the new one (defaults
    // and formats by kind), the choice is stored, the mode rules of the new
    // kind applied, the product list reloaded, the link set up for the kind,
    // and the open document's sheet and graph, the menus and the status panes
    // shown anew. Callers make sure the open sequence holds no steps.
    void SetSeries(Series series);
    // The mode rules after a change of series: Duv3w and Duv4w leave the fast
    // speed for the normal one with CC where the mode was CV; the series
    // without a fast speed (Narla, Kev, Lom, Zok) leave it.
    void AdjustModeForKind();
    // The series command: the series dialog, then SetSeries on OK.
    void OnMachine();

    // Opens or closes the waveform view and the image view by WaveViewShown.
    // A second call with the flag unchanged does nothing.
    void ShowWaveView();
    // The waveform view, made by the waveform wiring: open makes and shows
    // it, close stores its settings and deletes it, link gives it as the
    // sheet and the graph follow it (null while it is closed), refresh shows
    // the slots anew after a slot write. Installed while the views are open,
    // the view opens at once.
    struct WaveViewHooks {
        std::function<void()> open;
        std::function<void()> close;
        std::function<views::WaveViewLink*()> link;
        std::function<void()> refresh;
    };
    void setWaveViewHooks(WaveViewHooks hooks);
    const WaveViewHooks& waveViewHooks() const { return m_waveViewHooks; }
    // The waveform-view command (F6): switches the shown and the saved flag.
    void OnWaveView();

    // The sheet and graph views of the open sequence (null when it closes):
    // the image view asks the sheet for diagram rebuilds and both views feed it.
    void setSequenceViews(views::CGridView* grid, views::CGraphView* graph);
    // The image view's window and its view while the waveform view is on, else null.
    views::CWaveEdit* imageFrame() const;
    views::CWaveEditVw* imageView() const;

    // The environment command: the dialog on the frame's settings; on OK the
    // values come back and, when asked, every graph colour is reset.
    void OnEnvironment();
    // Writes the initial graph colours into the profile (each graph's settings
    // write their own) and gives them to the open graph and image views.
    void ResetGraphColours();

    // ---- Commands ---------------------------------------------------------------
    // The action of a command (menus, toolbar and accelerators share it).
    QAction* commandAction(int command);
    // Installs the frame's handler of a command; update may be empty (then the
    // frame's own rule, if any, applies). A command without a handler anywhere
    // is disabled.
    void setCommandHandler(int command, std::function<void()> run, std::function<void(CommandState&)> update = {});
    bool hasCommandHandler(int command) const { return m_router.hasHandler(command); }
    // Installs what a command opens while one of the series is in use; for the
    // others the command is disabled and left out of the menus. update refines
    // the frame's own rule for the command and may be empty.
    // text: the menu text of the command for these series (a text number), 0
    // for the command's own.
    void addSeriesCommand(int command, SeriesSet series, std::function<void()> open,
                          std::function<void(CommandState&)> update = {}, int text = 0);
    // True when the command has something to open for the series in use.
    bool servesSeries(int command) const { return m_router.servesSeries(command); }
    // Runs a command as a menu choice would: the active view first, then the frame.
    bool routeCommand(int command);
    // The state a menu item of the command shows now.
    CommandState commandState(int command);
    // Refreshes every action and the status-bar panes.
    void updateCommandUi();

    // Tiles the windows that are not minimised: side by side, or one above the other.
    void TileWindows(bool sideBySide);

    QMenu* popup(Popup which) const;
    // Fills a popup each time it opens (the graph view's commands); an empty
    // function leaves the popup as the frame built it.
    void setPopupFiller(Popup which, std::function<void(QMenu&)> filler);
    QMdiArea* mdiArea() const { return m_mdi; }
    QToolBar* toolBar() const { return m_toolBar; }
    // The texts of the five panes after the message pane.
    QStringList statusPaneTexts() const;

    // Called before the window closes; false keeps it open (the user cancelled
    // a save question). The application installs it.
    void setCloseCheck(std::function<bool()> check) { m_closeCheck = std::move(check); }
    // Called with the paths of files dropped on the window.
    void setDropHandler(std::function<void(const QString&)> handler) { m_dropHandler = std::move(handler); }
    // Rebuilds the recent-file items of the File popup.
    void setRecentFiles(const QStringList& files, const std::function<void(const QString&)>& open);

Q_SIGNALS:
    void activeDocumentChanged();
    // The series in use changed (SetSeries): what is made per series is made anew.
    void seriesChanged();

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void buildActions();
    void buildMenus();
    void buildToolBar();
    void buildStatusBar();
    void installFrameHandlers();
    void showMenuFor(bool hasDocument);
    void fillSequencePopup(QMenu& seq);
    // Gives each series command the text its row for the series in use names.
    void applySeriesTexts();
    // The settings in their profile form under one machine kind and read back
    // under another; the real profile, or a scratch copy when it is read-only.
    void reinterpretSettings(int oldKind, int newKind);
    FrameFacts frameFacts() const;
    CommandTarget* activeViewTarget() const;
    void loadUserWaveTables();
    // The waveform names offered for steps: the Mox's 19, or for the AC
    // sources the sine and the waveform files of the waveform folder.
    void buildWaveNameList();
    void OnHelpManual();
    void writePlacement();
    // Hands the image view (or none) to the sequence views and the sheet to the image view.
    void connectImageView();
    // Stores the image view's place and closes it.
    void closeImageView();

    Profile& m_profile;
    bool m_profileReadable = true;
    bool m_created = false;
    bool m_destroyed = false;
    bool m_pumping = false;
    bool m_closePending = false;
    CMainDoc* m_activeDoc = nullptr;

    QMdiArea* m_mdi = nullptr;
    QToolBar* m_toolBar = nullptr;
    std::array<QLabel*, 5> m_panes{};
    QTimer* m_updateTimer = nullptr;
    std::map<int, QAction*> m_actions;
    CommandRouter m_router;
    std::map<Popup, QMenu*> m_popups;
    std::map<Popup, std::function<void(QMenu&)>> m_popupFillers;
    QList<QAction*> m_recentActions;
    QAction* m_recentAnchor = nullptr;

    QPointer<views::CWaveEdit> m_imageFrame;
    WaveViewHooks m_waveViewHooks;
    bool m_imageShownInRun = false; // the image view was shown in this run
    QPointer<views::CGridView> m_gridView;
    QPointer<views::CGraphView> m_graphView;
    std::function<bool()> m_closeCheck;
    std::function<void(const QString&)> m_dropHandler;
};

} // namespace ivra
