/*
 * Serves as the program's main window. It builds one shared action per command and reuses it in
 * the accelerators, the tool bar and the menus, and rebuilds the menu bar whenever a document
 * opens or closes or the series changes. Every trigger goes through m_router, which asks the frame
 * for the active view and a FrameFacts snapshot. Call the constructor first, then OnCreate, which
 * reads the profile into Config, sets the chart environment and starts a 250 ms timer that
 * refreshes enabled and checked states and the status panes. closeEvent runs OnDestroy, which
 * writes the settings back when the profile was readable. While DispatchPendingMessage pumps
 * events, commands and closing are postponed.
 */
#include "shell/frame/CMainFrame.h"

#include "charts/ChartEnvironment.h"
#include "charts/MonitorGraphSettings.h"
#include "charts/SeqGraphSettings.h"
#include "config/CommandIds.h"
#include "config/MachineKind.h"
#include "controls/WindowPlacement.h"
#include "document/CMainDoc.h"
#include "document/UserWaveCatalog.h"
#include "document/ViewHooks.h"
#include "document/WaveNames.h"
#include "platform/Folders.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/WaitPump.h"
#include "settings/gui/CMachineDlg.h"
#include "shell/core/InterfaceApply.h"
#include "shell/core/StatusPanes.h"
#include "shell/dialogs/CEnvDlg.h"
#include "shell/frame/CChildFrame.h"
#include "shell/frame/CIvraApp.h"
#include "views/CGraphView.h"
#include "views/CGridView.h"
#include "views/CWaveEdit.h"
#include "views/CWaveEditVw.h"
#include "views/GraphViewSettings.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QIcon>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

// The program's images are built into this library; this refers to them, so
// that they are linked in with it.
static void initProgramResources()
{
    // Q_INIT_RESOURCE must be used outside any namespace, so this helper sits above namespace
    // ivra; it registers the resource collection the ":/ivra/icons/" paths in commandIcon read
    // from.
    Q_INIT_RESOURCE(resources);
}

namespace ivra {

namespace {

// The one frame instance() returns: set in the constructor, cleared in the destructor only while
// it still points at that frame.
CMainFrame* g_frame = nullptr;

// The accelerators of the main window.
struct Accelerator {
    // Command id whose QAction receives the keys.
    int command;
    // Up to two key sequences; an empty second slot is skipped by buildActions.
    QKeySequence keys[2];
};

// Read once by buildActions, which also creates each listed command's QAction at that point,
// disabled until the next updateCommandUi.
const Accelerator kAccelerators[] = {
    {cmd::HelpF1, {QKeySequence(Qt::Key_F1), {}}},
    {cmd::ContextHelp, {QKeySequence(Qt::SHIFT | Qt::Key_F1), {}}},
    {cmd::GraphAutoScale, {QKeySequence(Qt::Key_F5), {}}},
    {cmd::WaveView, {QKeySequence(Qt::Key_F6), {}}},
    {cmd::Mode, {QKeySequence(Qt::Key_F7), {}}},
    {cmd::Transfer, {QKeySequence(Qt::Key_F8), {}}},
    {cmd::Run, {QKeySequence(Qt::Key_F9), {}}},
    {cmd::ArbitraryWave, {QKeySequence(Qt::Key_F10), {}}},
    {cmd::DirectControl, {QKeySequence(Qt::Key_F11), {}}},
    {cmd::FileNew, {QKeySequence(Qt::CTRL | Qt::Key_N), {}}},
    {cmd::FileOpen, {QKeySequence(Qt::CTRL | Qt::Key_O), {}}},
    {cmd::FileSave, {QKeySequence(Qt::CTRL | Qt::Key_S), {}}},
    {cmd::FilePrint, {QKeySequence(Qt::CTRL | Qt::Key_P), {}}},
    {cmd::EditCopy, {QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert)}},
    {cmd::EditCut, {QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete)}},
    {cmd::EditPaste, {QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert)}},
    {cmd::EditUndo, {QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace)}},
};

// Toolbar 129; 0 is a separator.
const int kToolbar[] = {cmd::FileNew,
                        cmd::FileOpen,
                        cmd::FileSave,
                        0,
                        cmd::GraphScale,
                        cmd::GraphLineY,
                        0,
                        cmd::SheetDelete,
                        cmd::SheetCopy,
                        cmd::SheetInsert,
                        cmd::SheetUndo,
                        0,
                        cmd::Transfer,
                        0,
                        cmd::Run,
                        0,
                        cmd::Mode,
                        cmd::MonitorSettings,
                        0,
                        cmd::AppAbout};

// A menu text without its mnemonic, its accelerator and its dots: a tool tip.
QString tipText(QString text)
{
    // Keeps what lies before the tab, dropping the shortcut text; e.g. "Open(&O)...\tCtrl+O"
    // becomes "Open(&O)...".
    text = text.section(u'\t', 0, 0);
    // A mnemonic written in parentheses, as in "(&O)", is removed whole rather than leaving "()"
    // behind.
    const qsizetype paren = text.indexOf(QLatin1String("(&"));
    if (paren >= 0) {
        // Four characters: the parenthesis, the ampersand, one letter and the closing parenthesis;
        // "Open(&O)..." becomes "Open...".
        text.remove(paren, 4);
    }
    // An inline mnemonic such as "&Open" loses its ampersand.
    text.remove(u'&');
    // A loop, so an ellipsis of three dots goes as well: "Open..." ends as "Open".
    while (text.endsWith(u'.')) {
        text.chop(1);
    }
    return text;
}

// The tool-bar buttons' images: the desktop theme's where it has one for the
// command, else the program's own (SVG, sharp at any scale).
struct ToolIcon {
    // Command id the image belongs to.
    int command;
    // Icon theme name to look up first; nullptr means the program's own file is used directly.
    const char* theme;
    // File name under ":/ivra/icons/" in the program's resources.
    const char* file;
};

// Commands missing from this table get no image in menus or on the tool bar.
const ToolIcon kToolIcons[] = {
    {cmd::FileNew, "document-new", "document-new.svg"},
    {cmd::FileOpen, "document-open", "document-open.svg"},
    {cmd::FileSave, "document-save", "document-save.svg"},
    {cmd::GraphScale, nullptr, "graph-scale.svg"},
    {cmd::GraphLineY, nullptr, "graph-vertical-lines.svg"},
    {cmd::SheetDelete, nullptr, "sheet-delete.svg"},
    {cmd::SheetCopy, nullptr, "sheet-copy.svg"},
    {cmd::SheetInsert, nullptr, "sheet-insert.svg"},
    {cmd::SheetUndo, nullptr, "sheet-undo.svg"},
    {cmd::Transfer, nullptr, "transfer.svg"},
    {cmd::Run, nullptr, "run.svg"},
    {cmd::Mode, nullptr, "mode.svg"},
    {cmd::MonitorSettings, nullptr, "monitor-settings.svg"},
    {cmd::AppAbout, nullptr, "about.svg"},
};

QIcon commandIcon(int command)
{
    // Linear search; the first entry for the command wins.
    for (const ToolIcon& t : kToolIcons) {
        if (t.command == command) {
            // Built even when a theme name exists, because it is the fallback fromTheme returns
            // when the theme lacks the icon.
            const QIcon own(QStringLiteral(":/ivra/icons/") + QLatin1String(t.file));
            // QIcon::fromTheme gives the fallback icon when the current theme has no icon of that
            // name.
            return t.theme != nullptr ? QIcon::fromTheme(QLatin1String(t.theme), own) : own;
        }
    }
    // A null icon, so the action shows text only.
    return QIcon();
}

int popupIndex(CMainFrame::Popup p)
{
    // The enumerator's numeric value is the position passed to StringTable::popupKey for the menu
    // title.
    return static_cast<int>(p);
}

} // namespace

// Wires the drivers to the frame's own members and hooks the router and the wait pump to the
// frame; the settings themselves are read later in OnCreate.
CMainFrame::CMainFrame(Profile& profile, QWidget* parent) : QMainWindow(parent), m_profile(profile)
{
    // Set before anything else so code called during construction already finds the frame through
    // instance().
    g_frame = this;
    // Registers the images before any commandIcon call can ask for them.
    initProgramResources();
    setWindowTitle(str(128));
    setAcceptDrops(true);
    // The MDI area is parented to the frame and hosts the sheet and graph child windows;
    // activeViewTarget and the Window commands work on it.
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("mdiArea"));
    setCentralWidget(m_mdi);
    // Defaults for whatever MachineKind holds now; OnCreate reloads Config from the profile after
    // reading the series.
    Config = ConfigSettings::defaults(MachineKind, QString());
    // The drivers keep pointers to Config, StepWaves and OutputOnFlag, so these members are shared
    // state that later assignments (such as StepWaves in OnCreate) reach through the same
    // addresses; Narla and Narm share one OutputOnFlag.
    Duv4w.setFrameSettings(&Config);
    Zok.setFrameSettings(&Config);
    Narla.setFrameSettings(&Config);
    Narla.setStepWaves(&StepWaves);
    Narla.setOutputOnFlag(&OutputOnFlag);
    Narm.setFrameSettings(&Config);
    Narm.setOutputOnFlag(&OutputOnFlag);
    Hov.setFrameSettings(&Config);
    // Enabled states follow a change of active window at once instead of waiting for the next
    // timer tick.
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this] { updateCommandUi(); });
    // The router asks for the active view at each routing, so it always sees the window active at
    // that moment.
    m_router.setActiveView([this] { return activeViewTarget(); });
    m_router.setFacts([this] { return frameFacts(); });
    // No command runs in the middle of an exchange: it runs once the pump is over.
    m_router.setDeferral(
        [this] { return m_pumping; },
        [this](int command) { QTimer::singleShot(50, this, [this, command] { routeCommand(command); }); });
    // Blocking waits elsewhere call back into DispatchPendingMessage in its DuringWait form,
    // keeping the window painted while user input stays excluded.
    WaitPump::install([this] { DispatchPendingMessage(Pump::DuringWait); });
}

CMainFrame::~CMainFrame()
{
    // The pump's callback captures this frame, so it is removed before the frame goes.
    WaitPump::install({});
    // The area's windows go with the base class, which is no frame by then:
    // their activation must not reach the frame's command state.
    disconnect(m_mdi, nullptr, this, nullptr);
    // Clears the global only when it still names this frame, so a later frame is not cleared by an
    // earlier one's destruction.
    if (g_frame == this) {
        g_frame = nullptr;
    }
    // Only a frame that ran OnCreate installed its own chart environment, with pointers into its
    // Config and profile; those are replaced by defaults here.
    if (m_created) {
        // Graph controls built after the frame is gone fall back to the defaults.
        ChartEnvironment::setCurrent(ChartEnvironment{});
    }
}

CMainFrame* CMainFrame::instance()
{
    // Null before the first frame is constructed and after it is destroyed.
    return g_frame;
}

// Must run once after construction and before use; it sets m_created last, which OnDestroy, the
// destructor and addSeriesCommand test.
void CMainFrame::OnCreate()
{
    // Actions come first, so the tool bar and the menus reuse the QActions that already carry
    // their shortcuts.
    buildActions();
    buildToolBar();
    // "Status": 1 the kit's status bar, other values the plain one; both are the same bar here.
    (void)m_profile.getInt(QString(), QStringLiteral("Status"), 1);
    buildStatusBar();
    // Handlers are registered before the first updateCommandUi so the first refresh finds their
    // states.
    installFrameHandlers();

    // The series chosen last time (the Mox when none was).
    SeriesInUse = series::read(m_profile);
    MachineKind = machineKindOf(SeriesInUse);

    // An unreadable profile is reported once; the frame is built on the defaults
    // and shut-down leaves the file as it is.
    m_profileReadable = !m_profile.hasError();
    if (!m_profileReadable) {
        // From here on, OnDestroy returns before writing, SetSeries does not write,
        // reinterpretSettings works through a scratch copy and the wave image view gets no
        // profile.
        m_profile.setReadOnly(true);
        // str(5000) serves as a printf-style format filled with the profile's path.
        Notifier::instance().error(num::sprintf(str(5000).toUtf8().constData(), m_profile.path()));
    }
    // A first start finds the folders its settings name.
    Folders::createDefaultFolders();
    // Read after the folders are created, so the path handed to Config.load exists.
    DataFolder = Folders::dataFolder();
    // Needs both MachineKind and DataFolder, which is why it follows the two lines above.
    Config.load(m_profile, MachineKind, DataFolder);

    // The graph controls read the machine kind, the settings and the graph
    // sections of the profile from here whenever they lay out or save.
    ChartEnvironment charts;
    charts.machineKind = MachineKind;
    charts.settings = &Config;
    charts.profile = &m_profile;
    // The settings and profile pointers refer to members of this frame; the destructor resets the
    // environment so nothing keeps them afterwards.
    ChartEnvironment::setCurrent(charts);

    // The product list: a failure is reported, and the frame is still built whole.
    if (!Products.load(MachineKind, ProductList::profilePath(MachineKind))) {
        // The text is fixed in the code, not taken from the string table.
        Notifier::instance().error(QStringLiteral("Error! [RegCreateKey]"));
    }

    // Link gets the profile before ApplyInterfaceSettings reads and rewrites Link's settings.
    Link.setProfile(&m_profile);
    ApplyInterfaceSettings();

    // Rebuilt after Config is loaded; the drivers see the new tables through the pointer set in
    // the constructor.
    StepWaves = StepWaveTables();

    // WaveViewShown and Config.display.bWaveView are kept equal; OnWaveView toggles both together.
    WaveViewShown = Config.display.bWaveView;
    // Any non-zero value shows the bar.
    m_toolBar->setVisible(Config.display.ToolBar != 0);
    statusBar()->setVisible(Config.display.StatusBar != 0);

    UserWaveFolder = Folders::userWaveFolder();
    // After Config.load, because the Narla list is built from Config.environment.WaveFolder.
    buildWaveNameList();
    loadUserWaveTables();

    // Start-up has no document yet, so the short menu is shown.
    showMenuFor(false);
    m_updateTimer = new QTimer(this);
    // Command states depend on things that send no signal (the profile flags, the series, the
    // document), so they are polled every 250 ms.
    m_updateTimer->setInterval(250);
    connect(m_updateTimer, &QTimer::timeout, this, &CMainFrame::updateCommandUi);
    m_updateTimer->start();
    updateCommandUi();
    // Set last: addSeriesCommand rebuilds menus only after this, and OnDestroy does nothing before
    // it.
    m_created = true;
}

void CMainFrame::buildWaveNameList()
{
    // Rebuilt from scratch; also called by SetSeries on a kind change and by OnEnvironment for
    // Narla.
    WaveNameList.clear();
    if (MachineKind == ivra::MachineKind::Narla) {
        // The AC sources name the waveform files of their folder.
        WaveNameList = WaveNames::acSourceWaveNames(Config.environment.WaveFolder, str(400));
        return;
    }
    // The waveform names offered for steps: sine, triangle, square, user 1 to 16.
    WaveNameList << str(418);
    // Index 0 of the Mox list is skipped and str(418) takes its place, so entry i of WaveNameList
    // matches entry i of moxNames for every i from 1 on.
    const QStringList& moxNames = WaveNames::MoxWaveNames();
    for (qsizetype i = 1; i < moxNames.size(); ++i) {
        WaveNameList << moxNames.at(i);
    }
}

void CMainFrame::loadUserWaveTables()
{
    // A slot the program wrote shows its title and name; every other slot (also
    // when the catalogue is missing) "Arb" + number and its factory shape's name.
    UserWaveCatalog catalog;
    // Reading comes first; fillTables writes both UserWaveTitles and UserWaveNames from what was
    // read.
    catalog.read(UserWaveFolder);
    catalog.fillTables(UserWaveTitles, UserWaveNames);
}

void CMainFrame::ApplyInterfaceSettings()
{
    // Link's settings are copied, adjusted from Config.iface, the product list, the kind and
    // SpareSerial, then handed back as a whole.
    CInterface::Settings s = Link.settings();
    applyInterfaceSettings(s, Config.iface, Products, MachineKind, SpareSerial);
    Link.setSettings(s);
}

void CMainFrame::OnDestroy()
{
    // Idempotent, and a frame whose OnCreate never ran has nothing to store.
    if (m_destroyed || !m_created) {
        return;
    }
    m_destroyed = true;
    // Stopped first so no refresh runs on a frame being torn down.
    if (m_updateTimer) {
        m_updateTimer->stop();
    }
    // The image view stores its place and zoom before the profile is written.
    closeImageView();
    WaveNameList.clear();
    // With an unreadable profile the image view is still closed and the timer stopped, but nothing
    // is written.
    if (!m_profileReadable) {
        return;
    }
    // isVisibleTo(this) reports whether the bar would show with the frame, so a minimised or
    // hidden frame still stores the user's choice.
    Config.display.ToolBar = m_toolBar->isVisibleTo(this) ? 1 : 0;
    Config.display.StatusBar = statusBar()->isVisibleTo(this) ? 1 : 0;
    // The placement and the flags below are written before sync flushes the profile.
    writePlacement();
    m_profile.writeInt(QString(), QStringLiteral("bPos"), bPos);
    m_profile.writeInt(QString(), QStringLiteral("bFile"), bFile);
    series::write(m_profile, SeriesInUse);
    Config.save(m_profile, MachineKind);
    // A failed flush is reported with the profile's path; the settings in memory are lost at exit.
    if (!m_profile.sync()) {
        Notifier::instance().error(QStringLiteral("Error! [Profile] ") + m_profile.path());
    }
}

void CMainFrame::writePlacement()
{
    // 1 maximised, 2 minimised, 0 normal.
    PosIvra = isMaximized() ? 1 : isMinimized() ? 2 : 0;
    const QRect g = geometry();
    // Converts size to right and bottom edges: a geometry at (10, 20) of 800 by 600 is stored as
    // 10, 20, 810, 620.
    placement().write(m_profile, PosIvra, AnchorRect{g.left(), g.top(), g.left() + g.width(), g.top() + g.height()});
}

WindowPlacement CMainFrame::placement()
{
    // The placement is kept under the key "PosIvra" in the profile's default section.
    return WindowPlacement(QString(), QStringLiteral("PosIvra"), QString(), QString());
}

void CMainFrame::reinterpretSettings(int oldKind, int newKind)
{
    // Config is written as the old kind keeps it and read back as the new kind reads it, so what
    // the new kind reads from where the old kind wrote carries over.
    if (m_profileReadable) {
        Config.save(m_profile, oldKind);
        Config.load(m_profile, newKind, DataFolder);
        return;
    }
    // A profile that could not be read is left as it is: the same through a scratch copy.
    QTemporaryDir scratch;
    Profile copy(scratch.filePath(QStringLiteral("series.ini")));
    Config.save(copy, oldKind);
    Config.load(copy, newKind, DataFolder);
}

CommandRole& CMainFrame::SeriesDriver()
{
    // Narm and Narw share one driver; Mox and any value not listed fall through to the Mox driver.
    switch (SeriesInUse) {
    case Series::Sov:
        return Sov;
    case Series::Tiv:
        return Tiv;
    case Series::Duv3w:
        return Duv;
    case Series::Narla:
        return Narla;
    case Series::Kev:
        return Kev;
    case Series::Duv4w:
        return Duv4w;
    case Series::Lom:
        return Lom;
    case Series::Zok:
        return Zok;
    case Series::Narm:
    case Series::Narw:
        return Narm;
    case Series::Mox:
        break;
    }
    return Mox;
}

void CMainFrame::AdjustModeForKind()
{
    // Changes s in place: on Duv3w and Duv4w a SeqMode of 1 with Mode 0 becomes Mode 1 with
    // SeqMode 0, while SeqMode 1 with Mode 2 is left as it is; Narla, Kev, Lom and Zok drop
    // SeqMode 1 to 0; other kinds are untouched.
    SeriesSettings& s = Config.series;
    switch (MachineKind) {
    case ivra::MachineKind::Duv3w:
    case ivra::MachineKind::Duv4w:
        if (s.SeqMode == 1 && Config.mode.Mode == 0) {
            Config.mode.Mode = 1;
            s.SeqMode = 0;
        }
        break;
    case ivra::MachineKind::Narla:
    case ivra::MachineKind::Kev:
    case ivra::MachineKind::Lom:
    case ivra::MachineKind::Zok:
        if (s.SeqMode == 1) {
            s.SeqMode = 0;
        }
        break;
    default:
        break;
    }
}

void CMainFrame::SetSeries(Series series)
{
    // Runs in full even when the same series is chosen again.
    const int oldKind = MachineKind;
    const int newKind = machineKindOf(series);
    // Must run before MachineKind changes, since it reads and writes Config under the old kind
    // first.
    reinterpretSettings(oldKind, newKind);
    SeriesInUse = series;
    MachineKind = newKind;
    // The mode rules look at the mode and speed the user had; only then does
    // a mode still at the old kind's default take the new kind's.
    AdjustModeForKind();
    Config.followKindDefaults(oldKind, newKind);
    if (m_profileReadable) {
        // The profile holds the choice and the settings as the new kind keeps them.
        series::write(m_profile, SeriesInUse);
        Config.save(m_profile, MachineKind);
        if (!m_profile.sync()) {
            Notifier::instance().error(QStringLiteral("Error! [Profile] ") + m_profile.path());
        }
    }
    // The product list and the interface settings follow the new kind.
    if (!Products.load(MachineKind, ProductList::profilePath(MachineKind))) {
        Notifier::instance().error(QStringLiteral("Error! [RegCreateKey]"));
    }
    ApplyInterfaceSettings();
    // The current environment is taken as it is, keeping its settings and profile pointers; only
    // the kind changes.
    ChartEnvironment charts = ChartEnvironment::current();
    charts.machineKind = MachineKind;
    ChartEnvironment::setCurrent(charts);
    // Two series of the same kind keep their wave names and step tables.
    if (oldKind != newKind) {
        buildWaveNameList();
        StepWaves = StepWaveTables();
    }
    if (m_activeDoc != nullptr) {
        // Its sheet takes the new kind's columns and headers, its graph the new axes.
        m_activeDoc->setMachineKind(MachineKind);
        m_activeDoc->RefreshViews();
        if (GraphViewHooks* graph = m_activeDoc->GetGraphView()) {
            graph->UpdateAxisTexts(m_activeDoc->sequenceIndex());
        }
    }
    // The Sequence menu and the series texts depend on SeriesInUse, so the menus are rebuilt.
    showMenuFor(m_activeDoc != nullptr);
    // Emitted once the frame and the document are consistent with the new series.
    Q_EMIT seriesChanged();
    updateCommandUi();
}

void CMainFrame::OnMachine()
{
    // The dialog is given a way to ask for the step count, which is zero without a document.
    CMachineDlg dlg(
        SeriesInUse, [this] { return m_activeDoc ? m_activeDoc->stepCount() : 0; }, this);
    // Cancelling leaves the series and the settings as they are.
    if (dlg.exec() != QDialog::Accepted) {
        return;
    }
    SetSeries(dlg.series());
}

void CMainFrame::SetActiveSeqDoc(CMainDoc* doc)
{
    // Null means no document; the menu bar switches between the two menu sets accordingly.
    m_activeDoc = doc;
    showMenuFor(doc != nullptr);
    updateCommandUi();
    Q_EMIT activeDocumentChanged();
}

void CMainFrame::DispatchPendingMessage(Pump pump)
{
    // A nested call returns at once without processing, so a handler run by the pump cannot start
    // a second pump.
    if (m_pumping) {
        return;
    }
    // While this is true the router postpones commands and closeEvent postpones closing.
    m_pumping = true;
    QEventLoop::ProcessEventsFlags flags = QEventLoop::ExcludeUserInputEvents;
    // During a wait, timers and socket notifiers are held back as well as user input, so only
    // other pending events such as painting are handled.
    if (pump == Pump::DuringWait) {
        flags |= QEventLoop::X11ExcludeTimers | QEventLoop::ExcludeSocketNotifiers;
    }
    QCoreApplication::processEvents(flags);
    m_pumping = false;
}

void CMainFrame::ShowWaveView()
{
    const bool show = WaveViewShown != 0;
    // The window is created only once; if it is already open nothing happens.
    if (show && !m_imageFrame) {
        // A profile that could not be read is left alone: the view then keeps nothing.
        if (m_waveViewHooks.open) {
            // The open hook runs before the window exists.
            m_waveViewHooks.open();
        }
        m_imageFrame =
            new views::CWaveEdit(m_profileReadable ? &m_profile : nullptr, bPos == 1, &m_imageShownInRun, this);
        // The sheet and graph views get a getter for the new view right away.
        connectImageView();
        if (m_activeDoc != nullptr) {
            if (GraphViewHooks* graph = m_activeDoc->GetGraphView()) {
                graph->RebuildChart(0, true);
            }
        }
        // Brings the main frame back to the front after the new window opens.
        activateWindow();
    } else if (!show && m_imageFrame) {
        closeImageView();
    }
}

void CMainFrame::setWaveViewHooks(WaveViewHooks hooks)
{
    m_waveViewHooks = std::move(hooks);
    // If the window opened at start-up, before any hooks existed, the open hook is run now to
    // catch up.
    if (m_imageFrame && m_waveViewHooks.open) {
        m_waveViewHooks.open(); // the views opened at start-up, before the hooks existed
    }
    // Reconnects so the views receive the new link hook.
    connectImageView();
}

void CMainFrame::OnWaveView()
{
    // Any non-zero value counts as shown and becomes 0; zero becomes 1.
    WaveViewShown = WaveViewShown != 0 ? 0 : 1;
    Config.display.bWaveView = WaveViewShown;
    ShowWaveView();
}

views::CWaveEdit* CMainFrame::imageFrame() const
{
    return m_imageFrame.data();
}

views::CWaveEditVw* CMainFrame::imageView() const
{
    // Null when the image window is not open.
    return m_imageFrame ? m_imageFrame->view() : nullptr;
}

void CMainFrame::setSequenceViews(views::CGridView* grid, views::CGraphView* graph)
{
    // Either view may be null; each one present gets the getter and the link again.
    m_gridView = grid;
    m_graphView = graph;
    connectImageView();
}

void CMainFrame::connectImageView()
{
    // The views hold a guarded getter: a closed image view reads as none.
    const QPointer<views::CWaveEditVw> view(imageView());
    // The getter holds a guarded pointer by value and returns null once the view is deleted.
    const auto source = [view] { return view.data(); };
    if (m_gridView) {
        m_gridView->setImageView(source);
        m_gridView->setWaveView(m_waveViewHooks.link);
    }
    if (m_graphView) {
        m_graphView->setImageView(source);
        m_graphView->setWaveView(m_waveViewHooks.link);
    }
    if (view) {
        // Without a sheet a zoom change is only stored.
        std::function<void(int)> rebuild;
        if (m_gridView) {
            const QPointer<views::CGridView> grid(m_gridView);
            // The grid is guarded too: a deleted sheet makes the request do nothing; topOffset is
            // passed through as it came.
            rebuild = [grid](int topOffset) {
                if (grid) {
                    grid->RebuildDiagram(topOffset);
                }
            };
        }
        view->setRebuildRequest(std::move(rebuild));
    }
}

void CMainFrame::closeImageView()
{
    if (!m_imageFrame) {
        return;
    }
    // The close hook runs while the window still exists.
    if (m_waveViewHooks.close) {
        m_waveViewHooks.close();
    }
    views::CWaveEdit* frame = m_imageFrame.data();
    // The member is cleared before closing, so code reached from closeFromOwner already sees no
    // image window through imageView.
    m_imageFrame.clear();
    frame->closeFromOwner(); // stores its place
    // Deleted at once, not later, so a following ShowWaveView can open a fresh window.
    delete frame;
}

// ---- Commands ---------------------------------------------------------------------

QAction* CMainFrame::commandAction(int command)
{
    // Each command has exactly one QAction, shared by shortcuts, tool bar and menus, so a state or
    // text change shows everywhere.
    auto it = m_actions.find(command);
    if (it != m_actions.end()) {
        return it->second;
    }
    auto* a = new QAction(this);
    // The text comes from the string table by command; tool tip and status tip are the same text
    // stripped by tipText.
    const QString text = str(StringTable::commandKey(command));
    a->setText(text);
    a->setToolTip(tipText(text));
    a->setStatusTip(tipText(text));
    a->setIcon(commandIcon(command));
    // The command id is stored on the action; it is created disabled until updateCommandUi asks
    // the router.
    a->setData(command);
    a->setEnabled(false);
    // Triggers go through routeCommand, so the router's postponing during a pump applies to menus,
    // buttons and keys alike.
    connect(a, &QAction::triggered, this, [this, command] { routeCommand(command); });
    m_actions.emplace(command, a);
    return a;
}

void CMainFrame::buildActions()
{
    for (const Accelerator& acc : kAccelerators) {
        QAction* a = commandAction(acc.command);
        // Empty sequences are left out: QAction's shortcut list is built only from real keys.
        QList<QKeySequence> keys;
        for (const QKeySequence& k : acc.keys) {
            if (!k.isEmpty()) {
                keys << k;
            }
        }
        a->setShortcuts(keys);
        // Keys work anywhere in the main window, child windows included.
        a->setShortcutContext(Qt::WindowShortcut);
        addAction(a); // accelerators work also for commands without a menu item
    }
    for (int c : {cmd::SavePosition, cmd::LastFile, cmd::WaveView, cmd::ViewToolBar, cmd::ViewStatusBar}) {
        // Checkable up front, so updateCommandUi sets their checked state even when the router's
        // state does not say checkable.
        commandAction(c)->setCheckable(true);
    }
}

void CMainFrame::buildToolBar()
{
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("toolBar"));
    // 16 by 16 pixels; the SVG images scale to it.
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->setMovable(true);
    m_toolBar->setAllowedAreas(Qt::AllToolBarAreas);
    // Zero entries become separators; the others reuse the commands' actions.
    for (int c : kToolbar) {
        if (c == 0) {
            m_toolBar->addSeparator();
        } else {
            m_toolBar->addAction(commandAction(c));
        }
    }
    addToolBar(Qt::TopToolBarArea, m_toolBar);
}

void CMainFrame::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("statusBar"));
    // m_panes and kStatusPanes are walked by the same index, so pane i shows indicator i.
    for (size_t i = 0; i < m_panes.size(); ++i) {
        auto* pane = new QLabel(bar);
        const int id = static_cast<int>(kStatusPanes[i]);
        pane->setObjectName(num::sprintf("pane%d", id));
        pane->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        pane->setAlignment(Qt::AlignCenter);
        // The indicator's text sizes the pane.
        pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(str(id)) + 12);
        bar->addPermanentWidget(pane);
        m_panes[i] = pane;
    }
}

void CMainFrame::showMenuFor(bool hasDocument)
{
    QMenuBar* bar = menuBar();
    // The menu bar is rebuilt from nothing each time; actions survive since they belong to the
    // frame.
    bar->clear();
    for (auto& entry : m_popups) {
        // Deleted later, so a menu whose own action led here is not destroyed while it is still
        // handling that action.
        entry.second->deleteLater();
    }
    m_popups.clear();
    // The old anchor belonged to a menu now going away.
    m_recentAnchor = nullptr;
    // Selects the text set for titles and help items: one for the document menus and one for the
    // short menus.
    const int menuId = hasDocument ? 135 : 128;
    const auto addPopup = [&](Popup p) {
        QMenu* m = bar->addMenu(str(StringTable::popupKey(menuId, popupIndex(p))));
        // Each time it opens, a registered filler empties the menu and fills it anew, replacing
        // the static items; the states are refreshed either way.
        connect(m, &QMenu::aboutToShow, this, [this, p, m] {
            auto filler = m_popupFillers.find(p);
            if (filler != m_popupFillers.end() && filler->second) {
                m->clear();
                filler->second(*m);
            }
            updateCommandUi();
        });
        m_popups[p] = m;
        return m;
    };
    const auto add = [&](QMenu* m, int command) { m->addAction(commandAction(command)); };

    QMenu* file = addPopup(Popup::File);
    add(file, cmd::FileNew);
    add(file, cmd::FileOpen);
    if (hasDocument) {
        add(file, cmd::FileSave);
        add(file, cmd::FileSaveAs);
        add(file, cmd::FileClose);
    }
    file->addSeparator();
    // The recent files are inserted before this second separator, so they sit between the two
    // separators with Exit below.
    m_recentAnchor = file->addSeparator();
    add(file, cmd::AppExit);

    QMenu* view = addPopup(Popup::View);
    add(view, cmd::ViewToolBar);
    add(view, cmd::ViewStatusBar);
    if (hasDocument) {
        add(view, cmd::SavePosition);
        add(view, cmd::LastFile);
        add(view, cmd::WaveView);

        // No fixed items: it gets content only through a filler registered with setPopupFiller.
        addPopup(Popup::Graph);
        // The sheet's commands (they reach the sheet while it is the active view).
        QMenu* sheet = addPopup(Popup::Sheet);
        add(sheet, cmd::SheetSelectAll);
        add(sheet, cmd::SheetUndo);
        sheet->addSeparator();
        for (int c : {cmd::SheetDelete, cmd::SheetCopy, cmd::SheetInsert}) {
            add(sheet, c);
        }
        sheet->addSeparator();
        add(sheet, cmd::WaveMismatch);
        // Run on every rebuild, because the series, and with it the texts, may have changed.
        applySeriesTexts();
        fillSequencePopup(*addPopup(Popup::Sequence));
        QMenu* settings = addPopup(Popup::Settings);
        add(settings, cmd::Interface);
        add(settings, cmd::Environment);
        add(settings, cmd::Machine);
        QMenu* tools = addPopup(Popup::Tools);
        add(tools, cmd::DirectControl);
        add(tools, cmd::CommandControl);
        QMenu* window = addPopup(Popup::Window);
        for (int c : {cmd::WindowCascade, cmd::WindowTileHorz, cmd::WindowTileVert, cmd::WindowArrange}) {
            add(window, c);
        }
    }
    QMenu* help = addPopup(Popup::Help);
    for (int c : {cmd::HelpIndex, cmd::AppAbout}) {
        QAction* a = commandAction(c);
        // The help items take the text of the menu set in use; since the action is shared, the
        // text changes everywhere it shows.
        a->setText(str(StringTable::menuItemKey(menuId, c)));
        help->addAction(a);
    }
    // The recent-file actions outlive the old menus and go back into the new File menu.
    if (!m_recentActions.isEmpty()) {
        file->insertActions(m_recentAnchor, m_recentActions);
    }
}

void CMainFrame::fillSequencePopup(QMenu& seq)
{
    const auto add = [&](int command) { seq.addAction(commandAction(command)); };
    if (SeriesInUse == Series::Mox) {
        // As the first graph view leaves it: transfer and run, the settings
        // (32890 is the protection here), the waveforms.
        add(cmd::Transfer);
        add(cmd::Run);
        seq.addSeparator();
        add(cmd::Mode);
        add(cmd::MonitorSettings);
        // For Mox this shared action takes str(148); for other series applySeriesTexts sets its
        // text.
        commandAction(cmd::SeqsEditOrProtect)->setText(str(148));
        add(cmd::SeqsEditOrProtect);
        seq.addSeparator();
        add(cmd::ArbitraryWave);
        return;
    }
    // The other series: their own settings and the continuous sequences, each
    // where the series has something to open for it.
    const auto addServed = [&](std::initializer_list<int> commands) {
        // Adds only the commands the series serves and tells whether any was added.
        bool any = false;
        for (int command : commands) {
            if (servesSeries(command)) {
                add(command);
                any = true;
            }
        }
        return any;
    };
    add(cmd::Transfer);
    add(cmd::Run);
    addServed({cmd::ChainTransfer});
    seq.addSeparator();
    add(cmd::Mode);
    add(cmd::MonitorSettings);
    addServed({cmd::Options, cmd::WaveOptions, cmd::InitialValues, cmd::ProtectLegacy, cmd::Protection, cmd::Node});
    QAction* separator = seq.addSeparator();
    if (!addServed({cmd::SeqsEditOrProtect, cmd::SeqsRun})) {
        // With neither command served, the separator just added would stand next to the next one,
        // so it is removed.
        seq.removeAction(separator);
    }
    seq.addSeparator();
    add(cmd::ArbitraryWave);
}

void CMainFrame::applySeriesTexts()
{
    for (auto& [command, action] : m_actions) {
        // Only commands with series rows change text.
        if (!m_router.hasSeriesRows(command)) {
            continue;
        }
        const SeriesCommandTable::Row* row = m_router.seriesRow(command);
        // A row whose text is 0, or no row for the current series, gives the command's ordinary
        // text.
        const QString text = str(row != nullptr && row->text != 0 ? row->text : StringTable::commandKey(command));
        action->setText(text);
        action->setToolTip(tipText(text));
        action->setStatusTip(tipText(text));
    }
}

void CMainFrame::setRecentFiles(const QStringList& files, const std::function<void(const QString&)>& open)
{
    // The old actions are deleted later, since one of them may be running this call.
    for (QAction* a : m_recentActions) {
        a->deleteLater();
    }
    m_recentActions.clear();
    int n = 0;
    for (const QString& path : files) {
        // Empty paths are skipped without using a number, so the list "a", "", "b" becomes "&1 a"
        // and "&2 b".
        if (path.isEmpty()) {
            continue;
        }
        ++n;
        auto* a = new QAction(num::sprintf("&%d ", n) + QDir::toNativeSeparators(path), this);
        // The first entry carries RecentFile1, the second RecentFile1 + 1, and so on.
        a->setData(cmd::RecentFile1 + n - 1);
        // Each action keeps its own copies of the callback and the path.
        connect(a, &QAction::triggered, this, [open, path] { open(path); });
        m_recentActions << a;
    }
    // Without a File menu the actions wait in m_recentActions and showMenuFor inserts them when it
    // builds the menu.
    if (QMenu* file = popup(Popup::File); file && m_recentAnchor) {
        file->insertActions(m_recentAnchor, m_recentActions);
    }
}

QMenu* CMainFrame::popup(Popup which) const
{
    auto it = m_popups.find(which);
    // Null for a menu the current set lacks, such as Sequence without a document.
    return it == m_popups.end() ? nullptr : it->second;
}

void CMainFrame::setPopupFiller(Popup which, std::function<void(QMenu&)> filler)
{
    // Takes effect the next time the menu opens.
    m_popupFillers[which] = std::move(filler);
}

void CMainFrame::setCommandHandler(int command, std::function<void()> run, std::function<void(CommandState&)> update)
{
    // Creating the action here puts the command in m_actions, so updateCommandUi keeps its state
    // current.
    commandAction(command);
    m_router.setHandler(command, std::move(run), std::move(update));
}

void CMainFrame::addSeriesCommand(int command, SeriesSet series, std::function<void()> open,
                                  std::function<void(CommandState&)> update, int text)
{
    commandAction(command);
    m_router.addSeriesCommand(command, series, std::move(open), std::move(update), text);
    // A row added while the menus stand (a series item) shows at once.
    if (m_created && popup(Popup::Sequence) != nullptr) {
        showMenuFor(m_activeDoc != nullptr);
    }
}

CommandTarget* CMainFrame::activeViewTarget() const
{
    QMdiSubWindow* sub = m_mdi->activeSubWindow();
    if (!sub) {
        return nullptr;
    }
    // Null when no child window is active or when its widget takes no commands.
    return dynamic_cast<CommandTarget*>(sub->widget());
}

bool CMainFrame::routeCommand(int command)
{
    return m_router.route(command);
}

FrameFacts CMainFrame::frameFacts() const
{
    // A snapshot the router reads when it decides states and routes.
    FrameFacts facts;
    facts.hasDocument = m_activeDoc != nullptr;
    facts.machineKind = MachineKind;
    facts.series = SeriesInUse;
    facts.savePosition = bPos == 1;
    facts.lastFile = bFile == 1;
    facts.waveView = WaveViewShown != 0;
    // The tool bar is tested for null, so the facts can be asked for before buildToolBar.
    facts.toolBarShown = m_toolBar && m_toolBar->isVisibleTo(this);
    facts.statusBarShown = statusBar()->isVisibleTo(this);
    return facts;
}

CommandState CMainFrame::commandState(int command)
{
    return m_router.state(command);
}

void CMainFrame::updateCommandUi()
{
    for (auto& [command, action] : m_actions) {
        const CommandState s = commandState(command);
        action->setEnabled(s.enabled);
        // An action once checkable stays checkable; its checked state always follows the router's.
        if (s.checkable || action->isCheckable()) {
            action->setCheckable(true);
            action->setChecked(s.checked);
        }
    }
    const QStringList texts = statusPaneTexts();
    for (size_t i = 0; i < m_panes.size(); ++i) {
        if (m_panes[i]) {
            // value returns an empty string for a missing entry, so a short list clears the
            // remaining panes.
            m_panes[i]->setText(texts.value(static_cast<qsizetype>(i)));
        }
    }
}

QStringList CMainFrame::statusPaneTexts() const
{
    QStringList texts;
    // Texts follow the order of kStatusPanes, which is the order of m_panes.
    for (StatusPane p : kStatusPanes) {
        texts << statusPaneText(p, Config, SeriesInUse, m_activeDoc != nullptr);
    }
    return texts;
}

void CMainFrame::installFrameHandlers()
{
    // Any value other than 1 becomes 1; 1 becomes 0. The same holds for bFile.
    setCommandHandler(cmd::SavePosition, [this] { bPos = bPos == 1 ? 0 : 1; });
    setCommandHandler(cmd::LastFile, [this] { bFile = bFile == 1 ? 0 : 1; });
    setCommandHandler(cmd::ViewToolBar, [this] {
        m_toolBar->setVisible(!m_toolBar->isVisibleTo(this));
        // Config follows at once; OnDestroy reads the bars again before saving.
        Config.display.ToolBar = m_toolBar->isVisibleTo(this) ? 1 : 0;
    });
    setCommandHandler(cmd::ViewStatusBar, [this] {
        statusBar()->setVisible(!statusBar()->isVisibleTo(this));
        Config.display.StatusBar = statusBar()->isVisibleTo(this) ? 1 : 0;
    });
    // Four commands open the same manual.
    for (int c : {cmd::HelpIndex, cmd::ContextHelp, cmd::HelpF1, cmd::Help}) {
        setCommandHandler(c, [this] { OnHelpManual(); });
    }
    setCommandHandler(cmd::WaveView, [this] { OnWaveView(); });
    // Goes through closeEvent, with its pump and close checks.
    setCommandHandler(cmd::AppExit, [this] { close(); });
    setCommandHandler(cmd::Environment, [this] { OnEnvironment(); });
    setCommandHandler(cmd::Machine, [this] { OnMachine(); });
    setCommandHandler(cmd::WindowCascade, [this] { m_mdi->cascadeSubWindows(); });
    setCommandHandler(cmd::WindowTileHorz, [this] { TileWindows(false); });
    setCommandHandler(cmd::WindowTileVert, [this] { TileWindows(true); });
    setCommandHandler(cmd::WindowArrange, [this] {
        // Minimised windows in a row along the bottom of the area.
        int x = 0;
        for (QMdiSubWindow* w : m_mdi->subWindowList()) {
            if (w->isMinimized()) {
                w->move(x, m_mdi->viewport()->height() - w->height());
                // Windows 160 pixels wide land at x 0, 160 and 320, each resting on the bottom
                // edge of the viewport.
                x += w->width();
            }
        }
    });
}

void CMainFrame::TileWindows(bool sideBySide)
{
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* w : m_mdi->subWindowList()) {
        // Hidden and minimised windows keep their places.
        if (w->isVisible() && !w->isMinimized()) {
            windows << w;
        }
    }
    if (windows.isEmpty()) {
        return;
    }
    const QSize area = m_mdi->viewport()->size();
    const int n = static_cast<int>(windows.size());
    for (int i = 0; i < n; ++i) {
        QMdiSubWindow* w = windows.at(i);
        // Restored first so a maximised window can take the given geometry.
        w->showNormal();
        if (sideBySide) {
            // Integer edges leave no gap: a width of 1000 for three windows gives 0 to 333, 333 to
            // 666 and 666 to 1000, widths 333, 333 and 334.
            const int x0 = area.width() * i / n;
            const int x1 = area.width() * (i + 1) / n;
            w->setGeometry(x0, 0, x1 - x0, area.height());
        } else {
            const int y0 = area.height() * i / n;
            const int y1 = area.height() * (i + 1) / n;
            w->setGeometry(0, y0, area.width(), y1 - y0);
        }
    }
}

void CMainFrame::OnEnvironment()
{
    CIvraApp* app = CIvraApp::instance();
    EnvDialogValues v;
    v.sequenceSeparator = Config.environment.Ivx;
    v.monitorSeparator = Config.monitor.Txt;
    v.monitorExtension = Config.monitor.Ext;
    // The dialog shows classic menus whenever Style is anything but 1.
    v.classicMenu = (app && app->Style != 1) ? 1 : 0;
    v.waveFolder = Config.environment.WaveFolder;
    v.runSounds = Config.monitor.bSound;
    v.confirmSequenceWrite = Config.environment.bSeqMsg;
    v.confirmWaveformWrite = Config.environment.bArbMsg;
    v.resetGraphColours = 0;
    // Minus one tells the dialog that no document is open.
    const int steps = m_activeDoc ? m_activeDoc->stepCount() : -1;
    std::unique_ptr<CEnvDlg> dlg = CEnvDlg::create(MachineKind, v, steps, this);
    if (dlg->exec() != QDialog::Accepted) {
        return;
    }
    const EnvDialogValues& r = dlg->values();
    // These three values are taken for every kind; the rest only for Mox, and the folder alone for
    // Narla.
    Config.environment.Ivx = r.sequenceSeparator;
    Config.monitor.Txt = r.monitorSeparator;
    Config.monitor.Ext = r.monitorExtension;
    if (app) {
        app->Style = r.classicMenu ? 0 : 1; // takes effect at the next start
    }
    if (MachineKind == ivra::MachineKind::Mox) {
        Config.environment.WaveFolder = r.waveFolder;
        Config.monitor.bSound = r.runSounds;
        Config.environment.bSeqMsg = r.confirmSequenceWrite;
        Config.environment.bArbMsg = r.confirmWaveformWrite;
        if (r.resetGraphColours == 1) {
            ResetGraphColours();
        }
    } else if (MachineKind == ivra::MachineKind::Narla) {
        // The steps name the waveform files of the folder now chosen.
        Config.environment.WaveFolder = r.waveFolder;
        buildWaveNameList();
        // mid(0, 1) keeps only the first entry of each list, or none when it is empty.
        StepWaves.StepWaveNames = StepWaves.StepWaveNames.mid(0, 1);
        StepWaves.StepWaveTypes = StepWaves.StepWaveTypes.mid(0, 1);
        StepWaves.WrittenStepWaves = StepWaves.WrittenStepWaves.mid(0, 1);
        if (m_waveViewHooks.refresh) {
            m_waveViewHooks.refresh();
        }
    }
}

void CMainFrame::ResetGraphColours()
{
    // All four colour sets are reset in the profile first; the open views then read them back.
    views::GraphViewSettings::resetColours(m_profile);
    SeqGraphSettings::resetColours(m_profile);
    MonitorGraphSettings::resetColours(m_profile);
    views::CWaveEditVw::resetColours(m_profile);
    // An open image view takes the reset colours at once.
    if (views::CWaveEditVw* image = imageView()) {
        image->takeInitialColours();
    }
    // The open graph view takes the colours it now reads from the profile.
    for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
        if (auto* graphView = dynamic_cast<views::CGraphView*>(sub->widget())) {
            graphView->editor().display().load(m_profile);
            graphView->update();
        }
    }
}

void CMainFrame::OnHelpManual()
{
    // The manual's file name depends on the program's language.
    const QString pattern =
        StringTable::isEnglish() ? QStringLiteral("QX517_MOX_USERS_E*.pdf") : QStringLiteral("QX517_MOX_USERS_J*.pdf");
    const QDir dir(Folders::programFolder());
    // Matching files sorted by name; the first one is opened.
    const QStringList found = dir.entryList({pattern}, QDir::Files, QDir::Name);
    if (found.isEmpty()) {
        // With no manual in the program folder a message is shown and nothing opens.
        Notifier::instance().information(str(619));
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(dir.filePath(found.first())));
}

// ---- Window events --------------------------------------------------------------------

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (m_pumping) {
        // A close asked for in the middle of an exchange waits for its end.
        event->ignore();
        // Only one retry is pending at a time; while the pump keeps running, each retry postpones
        // itself again by 100 ms.
        if (!m_closePending) {
            m_closePending = true;
            QTimer::singleShot(100, this, [this] {
                m_closePending = false;
                close();
            });
        }
        return;
    }
    // A registered check can refuse closing, for instance by the user cancelling a save.
    if (m_closeCheck && !m_closeCheck()) {
        event->ignore();
        return;
    }
    // Settings are stored before the window is allowed to close.
    OnDestroy();
    event->accept();
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls()) {
        // Any URL is accepted at this stage; only the drop sorts out local files.
        event->acceptProposedAction();
    }
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    // With no drop handler a drop does nothing.
    if (!m_dropHandler) {
        return;
    }
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            // One document at a time: the first file dropped is opened.
            m_dropHandler(url.toLocalFile());
            event->acceptProposedAction();
            return;
        }
    }
}

} // namespace ivra
