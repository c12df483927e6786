#pragma once
// The application object: starts Ivra as a single instance, chooses the
// language, roots the profile, creates the main frame, keeps exactly one
// sequence document open (a sheet window and a graph window), restores what
// the previous run left and stores the menu style at the end.

#include <QLocale>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class QLockFile;
class QWidget;

namespace ivra {

class CMainDoc;
class CChildFrame;
class CMainFrame;
class FileDialogFit;
class Profile;
class QtTexts;

class CIvraApp : public QObject {
    Q_OBJECT
public:
    struct Setup {
        QStringList arguments; // the command line, program name first
        QLocale locale;        // the system language
        QString programFolder; // where IvraOpt lies
        QString lockFolder;    // where the single-instance lock lies
    };

    explicit CIvraApp(Setup setup);
    ~CIvraApp() override;

    static CIvraApp* instance();

    // Start-up; false ends the program with exitCode().
    bool InitInstance();
    // Shut-down after the main window has gone; returns the exit code.
    int ExitInstance();
    int exitCode() const { return m_exitCode; }

    CMainFrame* frame() const { return m_frame.get(); }
    Profile* profile() const { return m_profile.get(); }

    int SwitchMode = 0;
    int EnglishUi = 0;
    int Style = 1;
    int MenuAdapted = 0;
    CChildFrame* SheetFrame = nullptr;
    CChildFrame* GraphFrame = nullptr;

    // Makes the view widget a child window shows for a document (the sheet or
    // the graph view). Without one the windows stay empty.
    using ViewFactory = std::function<QWidget*(CChildFrame& frame, CMainDoc& doc)>;
    void setViewFactory(ViewFactory factory) { m_viewFactory = std::move(factory); }

    CMainDoc* document() const { return m_doc.get(); }

    // A new empty document with its two windows, hidden.
    bool CreateSeqDocument();
    // Shows and places the two windows made by CreateSeqDocument.
    bool ArrangeDocFrames();
    // Opens a sequence file as the only open document; false when it cannot be opened.
    bool OpenDocumentFile(const QString& path);

    void OnFileNew();
    void OnFileOpen();
    void OnAppAbout();
    // The framework's Save, Save As and Close of the open document.
    bool OnFileSave();
    bool OnFileSaveAs();
    void OnFileClose();

    // The recent-file list, newest first (at most four).
    QStringList recentFiles() const;

    // Asks to save a modified document (false: the user cancelled) and closes it.
    bool closeDocument();

private:
    void installCommands();
    // Asks to save the modified document: false when the user cancelled.
    bool saveModified();
    std::unique_ptr<CMainDoc> makeDocument();
    // The sheet or graph view of the open document.
    QWidget* makeView(CChildFrame& child);
    bool makeFrames();
    QString documentTitle() const;
    void placeChild(CChildFrame* child, int state);
    void tileChildren();
    void addRecentFile(const QString& path);
    void writeRecentFiles();
    void openRecentFile(const QString& path);

    Setup m_setup;
    int m_exitCode = 0;
    QLocale m_previousLocale;
    // Qt's own texts in the language of the program's (from InitInstance on).
    std::unique_ptr<QtTexts> m_qtTexts;
    std::unique_ptr<FileDialogFit> m_fileDialogFit;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<Profile> m_profile;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<CMainDoc> m_doc;
    ViewFactory m_viewFactory;
    QStringList m_recent;
};

} // namespace ivra
