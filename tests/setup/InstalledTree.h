#pragma once
// The build tree installed into a temporary prefix (once per test program), and
// clean sandboxes in which the installed programs run as child processes.

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace ivra::test {

class InstalledTree {
public:
    // Runs "cmake --install" of the build tree on first use. prefix() is empty
    // when the install failed; log() holds its output.
    static const InstalledTree& get();

    const QString& prefix() const { return m_prefix; }
    const QString& log() const { return m_log; }
    QString path(const QString& relative) const { return m_prefix + u'/' + relative; }

private:
    InstalledTree();
    QTemporaryDir m_dir;
    QString m_prefix;
    QString m_log;
};

// An empty home with its own data, config and runtime folders; no display.
class Sandbox {
public:
    Sandbox();

    QString path(const QString& relative) const { return m_dir.filePath(relative); }
    QString home() const { return path(QStringLiteral("home")); }
    QString documents() const { return path(QStringLiteral("home/Documents")); }
    QString dataHome() const { return path(QStringLiteral("data")); }
    QProcessEnvironment& environment() { return m_env; }

private:
    QTemporaryDir m_dir;
    QProcessEnvironment m_env;
};

struct ProcessResult {
    bool finished = false;
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs program with args in folder and waits for it to end. A relative program
// path is taken from folder, so that the command line holds no folder names
// of the test machine.
ProcessResult runIn(const QString& folder, const QString& program, const QStringList& args,
                    const QProcessEnvironment& env);

// Copies a file, making the target's folder first.
bool copyInto(const QString& source, const QString& target);

QByteArray fileBytes(const QString& path);

} // namespace ivra::test
