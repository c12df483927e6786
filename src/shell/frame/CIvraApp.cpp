#include "shell/frame/CIvraApp.h"

#include "platform/Folders.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "shell/core/CommandIds.h"
#include "shell/core/StartupOptions.h"
#include "shell/frame/CChildFrame.h"
#include "shell/frame/CMainFrame.h"

#include <QApplication>
#include <QDir>
#include <QLockFile>
#include <QMdiArea>
#include <QStatusBar>

namespace ivra {

namespace {

CIvraApp* g_app = nullptr;
const QString kRecentSection = QStringLiteral("Recent File List");
constexpr int kRecentCount = 4;

}  // namespace

CIvraApp::CIvraApp(Setup setup) : m_setup(std::move(setup))
{
    g_app = this;
}

CIvraApp::~CIvraApp()
{
    m_frame.reset();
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
        m_lock->setStaleLockTime(0);
        if (!m_lock->tryLock(0)) {
            m_lock.reset();
            m_exitCode = 0;
            return false;
        }
    }

    // The language: English texts from IvraOpt unless the system is Japanese.
    EnglishUi = 0;
    StringTable::useJapanese();
    if (m_setup.locale.language() != QLocale::Japanese) {
        if (!StringTable::loadEnglish(QDir(m_setup.programFolder).filePath(QStringLiteral("IvraOpt")))) {
            Notifier::instance().error(QStringLiteral("Module Error"));
            m_exitCode = 1;
            return false;
        }
        EnglishUi = 1;
    }
    QApplication::setApplicationDisplayName(str(128));

    m_profile = std::make_unique<Profile>(Profile::pathForRoot(options.profileRoot()));
    for (int i = 0; i < kRecentCount; ++i) {
        const QString path = m_profile->getString(kRecentSection, num::sprintf("File%d", i + 1), QString());
        if (!path.isEmpty()) {
            m_recent << path;
        }
    }
    Style = m_profile->getInt(QString(), QStringLiteral("Style"), 1);

    m_frame = std::make_unique<CMainFrame>(*m_profile);
    if (!m_frame->OnCreate()) {
        m_exitCode = 1;
        return false;
    }
    CMainFrame& f = *m_frame;
    f.bPos = m_profile->getInt(QString(), QStringLiteral("bPos"), 0);
    f.bFile = m_profile->getInt(QString(), QStringLiteral("bFile"), 0);
    f.PosGraph = m_profile->getInt(QString(), QStringLiteral("PosGraph"), 0);
    f.PosGrid = m_profile->getInt(QString(), QStringLiteral("PosGrid"), 0);
    f.PosIvra = m_profile->getInt(QString(), QStringLiteral("PosIvra"), 0);
    installCommands();

    // The file to start with: one named on the command line wins over the last file.
    bool opened = false;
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

    f.show();
    if (f.bPos == 1) {
        if (f.PosIvra == 0) {
            const int top = m_profile->getInt(QString(), QStringLiteral("Top"), 0);
            const int left = m_profile->getInt(QString(), QStringLiteral("Left"), 0);
            const int bottom = m_profile->getInt(QString(), QStringLiteral("Bottom"), 500);
            const int right = m_profile->getInt(QString(), QStringLiteral("Right"), 500);
            f.setGeometry(left, top, right - left, bottom - top);
        } else if (f.PosIvra == 1) {
            f.showMaximized();
        }
    }
    f.ShowWaveView();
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
    return m_exitCode;
}

void CIvraApp::installCommands()
{
    CMainFrame& f = *m_frame;
    f.setCommandHandler(cmd::FileNew, [this] { OnFileNew(); });
    f.setCloseCheck([this] { return closeDocument(); });
    f.setDropHandler([this](const QString& path) { OpenDocumentFile(path); });
    f.setRecentFiles(m_recent, [this](const QString& path) { OpenDocumentFile(path); });
}

bool CIvraApp::closeDocument()
{
    if (SheetFrame) {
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
    m_frame->SetActiveSeqDoc(nullptr);
    return true;
}

void CIvraApp::OnFileNew()
{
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
    CMainFrame& f = *m_frame;
    SheetFrame = new CChildFrame(CChildFrame::Kind::Sheet, *m_profile);
    SheetFrame->setWidget(new QWidget);
    f.mdiArea()->addSubWindow(SheetFrame);
    SheetFrame->hide();
    GraphFrame = new CChildFrame(CChildFrame::Kind::Graph, *m_profile);
    GraphFrame->setWidget(new QWidget);
    f.mdiArea()->addSubWindow(GraphFrame);
    GraphFrame->hide();
    return true;
}

bool CIvraApp::ArrangeDocFrames()
{
    if (SheetFrame) {
        SheetFrame->show();
    }
    if (GraphFrame) {
        GraphFrame->show();
    }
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
    // Side by side: the sheet on the left, the graph on the right.
    QMdiArea* area = m_frame->mdiArea();
    const QSize size = area->viewport()->size();
    const int half = size.width() / 2;
    if (SheetFrame) {
        SheetFrame->showNormal();
        SheetFrame->setGeometry(0, 0, half, size.height());
    }
    if (GraphFrame) {
        GraphFrame->showNormal();
        GraphFrame->setGeometry(half, 0, size.width() - half, size.height());
    }
}

bool CIvraApp::OpenDocumentFile(const QString& path)
{
    Q_UNUSED(path);
    return false;
}

void CIvraApp::OnFileOpen() {}

void CIvraApp::OnAppAbout() {}

void CIvraApp::addRecentFile(const QString& path)
{
    m_recent.removeAll(path);
    m_recent.prepend(path);
    while (m_recent.size() > kRecentCount) {
        m_recent.removeLast();
    }
    for (int i = 0; i < kRecentCount; ++i) {
        m_profile->writeString(kRecentSection, num::sprintf("File%d", i + 1), m_recent.value(i));
    }
    m_frame->setRecentFiles(m_recent, [this](const QString& p) { OpenDocumentFile(p); });
}

QStringList CIvraApp::recentFiles() const
{
    return m_recent;
}

}  // namespace ivra
