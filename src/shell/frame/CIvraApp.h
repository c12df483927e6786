#pragma once
// The application object: starts Ivra as a single instance, chooses the
// language, roots the profile, creates the main frame, keeps exactly one
// sequence document open (a sheet window and a graph window), restores what
// the previous run left and stores the menu style at the end.

#include <QLocale>
#include <QObject>
#include <QStringList>

#include <memory>

class QLockFile;

namespace ivra {

class CChildFrame;
class CMainFrame;
class Profile;

class CIvraApp : public QObject {
    Q_OBJECT
public:
    struct Setup {
        QStringList arguments;  // the command line, program name first
        QLocale locale;         // the system language
        QString programFolder;  // where IvraOpt lies
        QString lockFolder;     // where the single-instance lock lies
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

    // A new empty document with its two windows, hidden.
    bool CreateSeqDocument();
    // Shows and places the two windows made by CreateSeqDocument.
    bool ArrangeDocFrames();
    // Opens a sequence file as the only open document; false when it cannot be opened.
    bool OpenDocumentFile(const QString& path);

    void OnFileNew();
    void OnFileOpen();
    void OnAppAbout();

    // The recent-file list, newest first (at most four).
    QStringList recentFiles() const;

private:
    void installCommands();
    // Asks to save a modified document (false: the user cancelled) and closes it.
    bool closeDocument();
    void placeChild(CChildFrame* child, int state);
    void tileChildren();
    void addRecentFile(const QString& path);

    Setup m_setup;
    int m_exitCode = 0;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<Profile> m_profile;
    std::unique_ptr<CMainFrame> m_frame;
    QStringList m_recent;
};

}  // namespace ivra
