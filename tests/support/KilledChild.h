#pragma once
// A child program that writes a monitor file and reports each record on its
// standard output, killed with SIGKILL once it has reported enough: what it
// reported, and the bytes of the one file it left in its folder.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

namespace ivra::test {

struct KilledChild {
    QByteArray reported; // the child's output, up to its last whole line
    QByteArray file;     // the file it wrote
};

// Fatal failures when the child does not start, ends before it reported
// `lines` lines, or leaves other than one file: call it inside
// ASSERT_NO_FATAL_FAILURE.
inline void killAfterLines(const QString& program, qsizetype lines, KilledChild& result)
{
    QTemporaryDir folder;
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(program, {folder.path()});
    ASSERT_TRUE(child.waitForStarted(10000)) << child.errorString().toStdString();
    QByteArray out;
    while (out.count('\n') < lines && child.state() == QProcess::Running) {
        child.waitForReadyRead(10000);
        out += child.readAllStandardOutput();
    }
    ASSERT_EQ(child.state(), QProcess::Running) << child.readAllStandardError().toStdString();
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
}

} // namespace ivra::test
