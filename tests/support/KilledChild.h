#pragma once
// A child program that writes a monitor file and reports each record on its
// standard output, killed with SIGKILL once it has reported enough: what it
// reported, and the bytes of the one file it left in its folder. Steps of the
// test's own may run while the child writes and after the kill.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/types.h>

namespace ivra::test {

struct KilledChild {
    QByteArray reported; // the child's output, up to its last whole line
    QByteArray file;     // the file it wrote
};

struct ChildSteps {
    QStringList arguments; // the child's, after its folder
    // With the child's folder: once it has reported enough, before the
    // kill; and once its file has been read.
    std::function<void(const QString& folder)> whileRunning;
    std::function<void(const QString& folder)> afterKill;
};

// Fatal failures when the child does not start, ends before it reported
// `lines` lines, or leaves other than one file: call it inside
// ASSERT_NO_FATAL_FAILURE.
inline void killAfterLines(const QString& program, qsizetype lines, KilledChild& result, const ChildSteps& steps = {})
{
    QTemporaryDir folder;
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(program, QStringList{folder.path()} + steps.arguments);
    ASSERT_TRUE(child.waitForStarted(10000)) << child.errorString().toStdString();
    QByteArray out;
    while (out.count('\n') < lines && child.state() == QProcess::Running) {
        child.waitForReadyRead(10000);
        out += child.readAllStandardOutput();
    }
    ASSERT_EQ(child.state(), QProcess::Running) << child.readAllStandardError().toStdString();
    if (steps.whileRunning) {
        steps.whileRunning(folder.path());
    }
    ASSERT_EQ(::kill(static_cast<pid_t>(child.processId()), SIGKILL), 0);
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    out += child.readAllStandardOutput();
    result.reported = out.left(out.lastIndexOf('\n'));

    const QStringList files = QDir(folder.path()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    QFile file(folder.filePath(files[0]));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    result.file = file.readAll();
    file.close();
    if (steps.afterKill) {
        steps.afterKill(folder.path());
    }
}

} // namespace ivra::test
