/*
 * Installs the build tree once into a temporary prefix with cmake and keeps the install output for
 * failing tests to print. Sandbox builds a process environment with its own home, XDG folders,
 * offscreen platform and Japanese locale. runIn starts a child in that environment, waits with a
 * time limit and collects its exit code and output; copyInto and fileBytes are file helpers for
 * the tests.
 */
#include "setup/InstalledTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ivra::test {

InstalledTree::InstalledTree()
{
    // With no temporary folder the prefix stays empty, so every test's prefix check fails and
    // prints this log.
    if (!m_dir.isValid()) {
        m_log = QStringLiteral("no temporary folder");
        return;
    }
    const QString prefix = m_dir.filePath(QStringLiteral("prefix"));
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral(IVRA_CMAKE_COMMAND),
                  {QStringLiteral("--install"), QStringLiteral(IVRA_BUILD_DIR), QStringLiteral("--prefix"), prefix});
    // The output is read even on timeout or failure, so the log explains why the prefix stayed
    // empty.
    const bool done = install.waitForFinished(300000);
    m_log = QString::fromLocal8Bit(install.readAll());
    if (done && install.exitStatus() == QProcess::NormalExit && install.exitCode() == 0) {
        m_prefix = prefix;
    }
}

const InstalledTree& InstalledTree::get()
{
    // Function-local static: the install runs only once per test program, on the first get().
    static const InstalledTree tree;
    return tree;
}

Sandbox::Sandbox() : m_env(QProcessEnvironment::systemEnvironment())
{
    QDir(m_dir.path()).mkpath(QStringLiteral("home"));
    QDir(m_dir.path()).mkpath(QStringLiteral("run"));
    // Owner-only permissions, as a runtime folder requires.
    QFile::setPermissions(path(QStringLiteral("run")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    m_env.insert(QStringLiteral("HOME"), home());
    m_env.insert(QStringLiteral("XDG_DATA_HOME"), dataHome());
    m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
    m_env.insert(QStringLiteral("XDG_CACHE_HOME"), path(QStringLiteral("cache")));
    m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("run")));
    m_env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    m_env.insert(QStringLiteral("LANG"), QStringLiteral("ja_JP.UTF-8"));
    m_env.insert(QStringLiteral("LC_ALL"), QStringLiteral("ja_JP.UTF-8"));
    m_env.remove(QStringLiteral("DISPLAY"));
    m_env.remove(QStringLiteral("WAYLAND_DISPLAY"));
}

ProcessResult runIn(const QString& folder, const QString& program, const QStringList& args,
                    const QProcessEnvironment& env)
{
    QProcess p;
    p.setWorkingDirectory(folder);
    p.setProcessEnvironment(env);
    p.start(program, args);
    ProcessResult r;
    r.finished = p.waitForFinished(60000);
    // After 60 seconds the child is killed; the exit status is then not normal, so exitCode
    // becomes -1.
    if (!r.finished) {
        p.kill();
        p.waitForFinished(10000);
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

bool copyInto(const QString& source, const QString& target)
{
    QDir().mkpath(QFileInfo(target).absolutePath());
    // QFile::copy does not overwrite an existing target, so the old file is removed first.
    QFile::remove(target);
    return QFile::copy(source, target);
}

QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    // An unreadable file and an empty file both give an empty array.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace ivra::test
