/*
 * The application object starts and ends the program and owns the main frame, the profile and at
 * most one sequence document together with its sheet and graph child frames. InitInstance() runs
 * once: options, the single-copy lock, language, profile, frame, commands, the starting document
 * and window placement. Every new or open goes through closeDocument() first, which asks to save,
 * stores the child placements and destroys the frames and the document. The four-entry recent list
 * is kept in step with the profile and the frame's menu. ExitInstance() writes Style and releases
 * the lock.
 */
#include "shell/frame/CIvraApp.h"

#include "config/CommandIds.h"
#include "controls/FileDialogFit.h"
#include "controls/FileFilter.h"
#include "controls/WindowPlacement.h"
#include "document/CMainDoc.h"
#include "document/WaveNames.h"
#include "platform/Folders.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/gui/ViewPrinting.h"
#include "run/HeldMonitorFiles.h"
#include "shell/core/StartupOptions.h"
#include "shell/dialogs/CAboutDlg.h"
#include "shell/frame/CChildFrame.h"
#include "shell/frame/CMainFrame.h"
#include "shell/frame/QtTexts.h"
#include "views/CGraphView.h"
#include "views/CGridView.h"
#include "views/ViewSettings.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLockFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

namespace ivra {

namespace {

// Set by the constructor and cleared by the destructor only while it still points here, so
// instance() returns null before construction and after destruction.
CIvraApp* g_app = nullptr;
const QString kRecentSection = QStringLiteral("Recent File List");
// The profile keys run File1 to File4.
constexpr int kRecentCount = 4;

} // namespace

CIvraApp::CIvraApp(Setup setup) : m_setup(std::move(setup))
{
    g_app = this;
}

CIvraApp::~CIvraApp()
{
    // The frame is destroyed first, while the Qt texts are still installed and the locale is still
    // the one it ran with.
    m_frame.reset();
    if (m_qtTexts) {
        m_qtTexts.reset();
        // The locale is restored only when InitInstance got as far as installing the Qt texts,
        // which is the same point at which it was saved.
        QLocale::setDefault(m_previousLocale);
    }
    if (g_app == this) {
        g_app = nullptr;
    }
}

CIvraApp* CIvraApp::instance()
{
    return g_app;
}

bool CIvraApp::InitInstance()
{
    const StartupOptions options = StartupOptions::parse(m_setup.arguments);
    SwitchMode = options.SwitchMode;

    // One copy without a switch: a second one ends at once, without a message.
    if (options.singleInstance()) {
        QDir().mkpath(m_setup.lockFolder);
        m_lock = std::make_unique<QLockFile>(QDir(m_setup.lockFolder).filePath(QStringLiteral("IvraMutex.lock")));
        // A stale time of 0 means an existing lock is never taken over, and tryLock(0) does not
        // wait, so a second copy exits with code 0.
        m_lock->setStaleLockTime(0);
        if (!m_lock->tryLock(0)) {
            m_lock.reset();
            m_exitCode = 0;
            return false;
        }
    }

    // The language: English texts from IvraOpt unless the system is Japanese.
    EnglishUi = 0;
    // Japanese is set first; any other system language must load the English table from IvraOpt in
    // the program folder, and a failed load ends start-up with exit code 1.
    StringTable::useJapanese();
    if (m_setup.locale.language() != QLocale::Japanese) {
        if (!StringTable::loadEnglish(QDir(m_setup.programFolder).filePath(QStringLiteral("IvraOpt")))) {
            Notifier::instance().error(QStringLiteral("Module Error"));
            m_exitCode = 1;
            return false;
        }
        EnglishUi = 1;
    }
    WaveNames::setEnglish(EnglishUi == 1);
    // Qt's own texts follow, and dates and sizes in its dialogs follow the
    // system language.
    m_previousLocale = QLocale();
    QLocale::setDefault(m_setup.locale);
    m_qtTexts = std::make_unique<QtTexts>(EnglishUi == 0);
    // Every file dialog sized for its texts.
    m_fileDialogFit = std::make_unique<FileDialogFit>();
    // Installed on the application object, the filter sees every file dialog the program opens.
    QCoreApplication::instance()->installEventFilter(m_fileDialogFit.get());

    m_profile = std::make_unique<Profile>(Profile::pathForRoot(options.profileRoot()));
    // Empty entries are skipped, so the list closes up: File1 empty and File2 "a" give ["a"].
    for (int i = 0; i < kRecentCount; ++i) {
        const QString path = m_profile->getString(kRecentSection, num::sprintf("File%d", i + 1), QString());
        if (!path.isEmpty()) {
            m_recent << path;
        }
    }
    // The menu style defaults to 1 when the profile has no value.
    Style = m_profile->getInt(QString(), QStringLiteral("Style"), 1);

    m_frame = std::make_unique<CMainFrame>(*m_profile);
    // The frame has to exist before its stored flags are read into it and before the command
    // handlers are installed.
    m_frame->OnCreate();
    CMainFrame& f = *m_frame;
    f.bPos = m_profile->getInt(QString(), QStringLiteral("bPos"), 0);
    f.bFile = m_profile->getInt(QString(), QStringLiteral("bFile"), 0);
    f.PosGraph = m_profile->getInt(QString(), QStringLiteral("PosGraph"), 0);
    f.PosGrid = m_profile->getInt(QString(), QStringLiteral("PosGrid"), 0);
    f.PosIvra = m_profile->getInt(QString(), QStringLiteral("PosIvra"), 0);
    installCommands();

    // The file to start with: one named on the command line wins over the last file.
    bool opened = false;
    // A file named on the command line wins; otherwise bFile 1 reopens the first recent entry, and
    // an empty list shows a warning. When nothing opens, a new document is made.
    if (!options.file.isEmpty()) {
        opened = OpenDocumentFile(options.file);
    } else if (f.bFile == 1) {
        if (m_recent.isEmpty()) {
            Notifier::instance().warning(str(305));
        } else {
            opened = OpenDocumentFile(m_recent.first());
        }
    }
    if (!opened) {
        OnFileNew();
    }

    // The three-quarter size is skipped only when a stored normal rectangle will be used: an
    // available area of 1920 x 1040 gives 1440 x 780.
    if (f.bPos != 1 || f.PosIvra != 0) {
        // Without a stored rectangle the window takes most of the screen.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            f.resize(area.width() * 3 / 4, area.height() * 3 / 4);
        }
    }
    f.show();
    if (f.bPos == 1) {
        // PosIvra 0 restores the stored rectangle and 1 maximises; any other stored state keeps
        // the three-quarter size.
        if (f.PosIvra == 0) {
            // Held to the screen, as a profile may hold any size.
            const AnchorRect stored = CMainFrame::placement().readRect(*m_profile);
            const QScreen* screen = QGuiApplication::primaryScreen();
            f.setGeometry(placeableRect(stored, screen ? screen->availableGeometry() : QRect()));
        } else if (f.PosIvra == 1) {
            f.showMaximized();
        }
    }
    if (f.bPos != 1) {
        // The area has its size only now that the window is shown.
        tileChildren();
    }
    f.ShowWaveView();
    // Monitor data a run left in the holding folder goes where the user looks.
    HeldMonitorFiles::recover(f.Config.monitor.Folder);
    return true;
}

int CIvraApp::ExitInstance()
{
    if (m_profile) {
        m_profile->writeInt(QString(), QStringLiteral("Style"), Style);
        m_profile->sync();
    }
    if (m_lock) {
        m_lock->unlock();
        m_lock.reset();
    }
    // The exit code is 0 unless start-up failed while loading the language table.
    return m_exitCode;
}

void CIvraApp::installCommands()
{
    CMainFrame& f = *m_frame;
    f.setCommandHandler(cmd::FileNew, [this] { OnFileNew(); });
    f.setCommandHandler(cmd::FileOpen, [this] { OnFileOpen(); });
    f.setCommandHandler(cmd::AppAbout, [this] { OnAppAbout(); });
    // Print setup works with or without a sequence; printing itself is the graph view's.
    f.setCommandHandler(cmd::FilePrintSetup, [this] { ViewPrinting::instance().OnFilePrintSetup(m_frame.get()); });
    // Save, Save As and Close are enabled only while a document exists; New, Open, About and Print
    // Setup always are.
    const auto withDocument = [this](CommandState& s) { s.enabled = m_doc != nullptr; };
    f.setCommandHandler(
        cmd::FileSave, [this] { OnFileSave(); }, withDocument);
    f.setCommandHandler(
        cmd::FileSaveAs, [this] { OnFileSaveAs(); }, withDocument);
    f.setCommandHandler(
        cmd::FileClose, [this] { OnFileClose(); }, withDocument);
    // Quitting runs closeDocument(), so it asks to save, and a Cancel stops the quit.
    f.setCloseCheck([this] { return closeDocument(); });
    f.setDropHandler([this](const QString& path) { OpenDocumentFile(path); });
    f.setRecentFiles(m_recent, [this](const QString& path) { openRecentFile(path); });
}

void CIvraApp::openRecentFile(const QString& path)
{
    // An entry that no longer opens leaves the list.
    if (!OpenDocumentFile(path) && !QFileInfo::exists(path)) {
        m_recent.removeAll(path);
        writeRecentFiles();
    }
}

QString CIvraApp::documentTitle() const
{
    if (!m_doc) {
        return QString();
    }
    // A document with no path is named with string 317.
    return m_doc->pathName().isEmpty() ? str(317) : QFileInfo(m_doc->pathName()).fileName();
}

bool CIvraApp::saveModified()
{
    if (!m_doc || !m_doc->isModified()) {
        return true;
    }
    // String 734 is used as a format that takes the document title.
    const QString question = num::sprintf(str(734).toUtf8().constData(), documentTitle());
    switch (
        Notifier::instance().show(question, MessageIcon::Warning, MessageButtons::YesNoCancel, MessageAnswer::Yes)) {
    // Yes returns the save's own result, so a failed save or a cancelled Save As keeps the
    // document open; No discards the changes, and Cancel or any other answer stops the close.
    case MessageAnswer::Yes:
        return OnFileSave();
    case MessageAnswer::No:
        return true;
    default:
        return false;
    }
}

bool CIvraApp::closeDocument()
{
    if (!saveModified()) {
        return false;
    }
    if (SheetFrame) {
        // The state goes into the frame's PosGrid/PosGraph, so the next document in this session
        // is placed the same way. allowClose() is needed because the close would otherwise be
        // ignored, and the window is deleted here because it does not delete itself on close.
        m_frame->PosGrid = SheetFrame->SavePlacement();
        SheetFrame->allowClose();
        SheetFrame->close();
        delete SheetFrame;
        SheetFrame = nullptr;
    }
    if (GraphFrame) {
        m_frame->PosGraph = GraphFrame->SavePlacement();
        GraphFrame->allowClose();
        GraphFrame->close();
        delete GraphFrame;
        GraphFrame = nullptr;
    }
    // The filler captured the graph view that has just been destroyed, so it is cleared.
    m_frame->setPopupFiller(CMainFrame::Popup::Graph, {});
    m_frame->setSequenceViews(nullptr, nullptr);
    if (m_doc) {
        m_doc->OnCloseDocument();
        m_doc.reset();
    }
    m_frame->SetActiveSeqDoc(nullptr);
    m_frame->setWindowTitle(str(128));
    return true;
}

std::unique_ptr<CMainDoc> CIvraApp::makeDocument()
{
    CMainFrame* f = m_frame.get();
    // The context copies the frame's current values but points at its Config and WaveMismatches,
    // so the frame has to outlive the document.
    DocumentContext context;
    context.machineKind = f->MachineKind;
    context.settings = &f->Config;
    context.mismatches = &f->WaveMismatches;
    context.userWaveFolder = f->UserWaveFolder;
    context.waveNames = f->WaveNameList;
    // A command the reader posts runs once the open has finished.
    context.postCommand = [f](int command) { QTimer::singleShot(0, f, [f, command] { f->routeCommand(command); }); };
    context.setActiveSeqDoc = [f](CMainDoc* doc) { f->SetActiveSeqDoc(doc); };
    return std::make_unique<CMainDoc>(std::move(context));
}

bool CIvraApp::makeFrames()
{
    CMainFrame& f = *m_frame;
    views::CGridView* grid = nullptr;
    views::CGraphView* graph = nullptr;
    for (CChildFrame::Kind kind : {CChildFrame::Kind::Sheet, CChildFrame::Kind::Graph}) {
        auto* child = new CChildFrame(kind, *m_profile);
        // A set view factory takes the place of makeView(). A null view is replaced by an empty
        // widget, and a view of another class gives a null grid or graph to setSequenceViews().
        QWidget* view = m_viewFactory ? m_viewFactory(*child, *m_doc) : makeView(*child);
        if (kind == CChildFrame::Kind::Sheet) {
            grid = dynamic_cast<views::CGridView*>(view);
        } else {
            graph = dynamic_cast<views::CGraphView*>(view);
        }
        child->setWidget(view ? view : new QWidget);
        // The view names its window (the sheet its step count, the graph its
        // sequence); it may have named it already while it filled itself.
        if (view) {
            if (!view->windowTitle().isEmpty()) {
                child->setWindowTitle(view->windowTitle());
            }
            connect(view, &QWidget::windowTitleChanged, child, &QWidget::setWindowTitle);
        }
        f.mdiArea()->addSubWindow(child, CChildFrame::flags());
        // Children stay hidden until ArrangeDocFrames() shows and places them.
        child->hide();
        (kind == CChildFrame::Kind::Sheet ? SheetFrame : GraphFrame) = child;
    }
    f.setSequenceViews(grid, graph);
    f.setWindowTitle(str(128) + QStringLiteral(" - ") + documentTitle());
    return true;
}

QWidget* CIvraApp::makeView(CChildFrame& child)
{
    CMainFrame* f = m_frame.get();
    // The settings are computed from the frame each time the source is called, so the views see
    // later changes to the frame's configuration.
    const views::ViewSettingsSource settings = [f] {
        views::ViewSettings v = views::viewSettingsFrom(f->Config, f->MachineKind);
        v.savePositions = f->bPos == 1;
        v.userWaveFolder = f->UserWaveFolder;
        for (size_t i = 0; i < f->UserWaveTitles.size(); ++i) {
            v.userWaveTitles[i] = f->UserWaveTitles[i];
        }
        return v;
    };
    if (child.kind() == CChildFrame::Kind::Sheet) {
        auto* grid = new views::CGridView(*m_doc, m_profile.get(), f->bPos == 1);
        grid->setSettingsSource(settings);
        return grid;
    }
    auto* graph = new views::CGraphView(*m_doc, m_profile.get());
    graph->setSettingsSource(settings);
    // The graph popup is filled by this graph view until closeDocument() clears the filler.
    f->setPopupFiller(CMainFrame::Popup::Graph, [graph](QMenu& menu) { graph->fillMenu(menu); });
    return graph;
}

void CIvraApp::OnFileNew()
{
    // A new document is made only once the current one has closed; the wait cursor is restored
    // whether or not the creation worked.
    if (!closeDocument()) {
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (CreateSeqDocument()) {
        ArrangeDocFrames();
    }
    QApplication::restoreOverrideCursor();
}

bool CIvraApp::CreateSeqDocument()
{
    m_doc = makeDocument();
    // A failed new document leaves m_doc empty and no frames are made.
    if (!m_doc->OnNewDocument()) {
        m_doc.reset();
        return false;
    }
    m_frame->SetActiveSeqDoc(m_doc.get());
    m_frame->WaveMismatches.clear();
    return makeFrames();
}

bool CIvraApp::ArrangeDocFrames()
{
    if (SheetFrame) {
        SheetFrame->show();
    }
    if (GraphFrame) {
        GraphFrame->show();
    }
    // Unless positions are saved (bPos 1), the stored child states are ignored and the two windows
    // are tiled.
    if (m_frame->bPos != 1) {
        tileChildren();
        return true;
    }
    placeChild(SheetFrame, m_frame->PosGrid);
    placeChild(GraphFrame, m_frame->PosGraph);
    return true;
}

void CIvraApp::placeChild(CChildFrame* child, int state)
{
    if (child) {
        child->RestorePlacement(state);
    }
}

void CIvraApp::tileChildren()
{
    // The start-up tile: the sheet and the graph side by side.
    m_frame->TileWindows(true);
}

bool CIvraApp::OpenDocumentFile(const QString& path)
{
    if (!closeDocument()) {
        return false;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The same close-then-make order as a new document; a rejected file also restores the cursor
    // before returning.
    m_doc = makeDocument();
    // The reader fills the frame's sequence settings from the header; a file
    // it rejects leaves no document (it has shown its message).
    if (!m_doc->OnOpenDocument(path)) {
        m_doc.reset();
        QApplication::restoreOverrideCursor();
        return false;
    }
    m_frame->SetActiveSeqDoc(m_doc.get());
    makeFrames();
    ArrangeDocFrames();
    if (SheetFrame) {
        // Once the document is open, the sheet becomes the active window.
        m_frame->mdiArea()->setActiveSubWindow(SheetFrame);
    }
    // The path is stored absolute, so one file reached by different relative paths makes a single
    // entry.
    addRecentFile(QFileInfo(path).absoluteFilePath());
    QApplication::restoreOverrideCursor();
    return true;
}

void CIvraApp::OnFileOpen()
{
    const QString filter = qtFileFilter(str(735));
    CMainFrame& f = *m_frame;
    const QString path = QFileDialog::getOpenFileName(&f, QString(), f.Config.environment.OpenFolder, filter);
    if (path.isEmpty()) {
        return;
    }
    OpenDocumentFile(path);
    const QFileInfo info(path);
    // The open folder is updated whenever the chosen file exists, even if opening it failed.
    if (info.exists()) {
        f.Config.environment.OpenFolder = Folders::join(info.absolutePath(), QString());
    }
}

bool CIvraApp::OnFileSave()
{
    if (!m_doc) {
        return false;
    }
    // An untitled document is saved through Save As.
    if (m_doc->pathName().isEmpty()) {
        return OnFileSaveAs();
    }
    return m_doc->OnSaveDocument(m_doc->pathName());
}

bool CIvraApp::OnFileSaveAs()
{
    if (!m_doc) {
        return false;
    }
    const QString filter = qtFileFilter(str(736));
    QString start = m_doc->pathName();
    if (start.isEmpty()) {
        // An untitled document starts as the untitled name plus ".ivx" in the open folder.
        start = Folders::join(m_frame->Config.environment.OpenFolder, str(317) + QStringLiteral(".ivx"));
    }
    QString path = QFileDialog::getSaveFileName(m_frame.get(), QString(), start, filter);
    if (path.isEmpty()) {
        return false;
    }
    // The suffix is added only when there is none: "run" becomes "run.ivx", while "run.txt" stays
    // as it is.
    if (QFileInfo(path).suffix().isEmpty()) {
        path += QStringLiteral(".ivx");
    }
    if (!m_doc->OnSaveDocument(path)) {
        return false;
    }
    if (m_doc->pathName() != path) {
        return true; // nothing to save: no file was written under that name
    }
    // The recent list and the title change only when the document took the new name.
    addRecentFile(QFileInfo(path).absoluteFilePath());
    m_frame->setWindowTitle(str(128) + QStringLiteral(" - ") + documentTitle());
    return true;
}

void CIvraApp::OnFileClose()
{
    closeDocument();
}

void CIvraApp::OnAppAbout()
{
    CAboutDlg dlg(m_frame.get());
    dlg.exec();
}

void CIvraApp::addRecentFile(const QString& path)
{
    // The entry moves to the front without duplicates: adding c to [a, b, c, d] gives [c, a, b,
    // d], and adding e gives [e, a, b, c].
    m_recent.removeAll(path);
    m_recent.prepend(path);
    while (m_recent.size() > kRecentCount) {
        m_recent.removeLast();
    }
    writeRecentFiles();
}

void CIvraApp::writeRecentFiles()
{
    for (int i = 0; i < kRecentCount; ++i) {
        // value() gives an empty string past the end of the list, so a shorter list blanks the
        // remaining keys.
        m_profile->writeString(kRecentSection, num::sprintf("File%d", i + 1), m_recent.value(i));
    }
    // The frame's recent-file menu is given the new list with the same open handler.
    m_frame->setRecentFiles(m_recent, [this](const QString& p) { openRecentFile(p); });
}

QStringList CIvraApp::recentFiles() const
{
    return m_recent;
}

} // namespace ivra
