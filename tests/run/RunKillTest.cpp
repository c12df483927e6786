// A direct-mode run killed with SIGKILL: every sample taken before the kill
// is in the monitor file.
#include "run/MonitorColumns.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

namespace {

TEST(RunKill, EverySampleTakenBeforeASigkillIsInTheFile)
{
    QTemporaryDir folder;
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QStringLiteral(IVRA_BIN_DIR "/run_kill_child"), {folder.path()});
    ASSERT_TRUE(child.waitForStarted(10000)) << child.errorString().toStdString();
    QByteArray out;
    while (out.count('\n') < 2000 && child.state() == QProcess::Running) {
        child.waitForReadyRead(10000);
        out += child.readAllStandardOutput();
    }
    ASSERT_EQ(child.state(), QProcess::Running) << child.readAllStandardError().toStdString();
    ASSERT_EQ(::kill(static_cast<pid_t>(child.processId()), SIGKILL), 0);
    ASSERT_TRUE(child.waitForFinished(10000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);
    out += child.readAllStandardOutput();

    const QStringList files = QDir(folder.path()).entryList(QDir::Files);
    ASSERT_EQ(files.size(), 1);
    QFile file(folder.filePath(files[0]));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<QByteArray> records = file.readAll().split('\n');
    // Every sample the child reported (the start sample first) is a record;
    // none is missing or torn.
    const QList<QByteArray> taken = out.left(out.lastIndexOf('\n')).split('\n');
    ASSERT_GE(taken.size(), 2000);
    ASSERT_GE(records.size(), taken.size() + 1); // and the header
    for (qsizetype i = 0; i < taken.size(); ++i) {
        const QByteArray time = ivra::monitorTimeText(taken[i].toLongLong(), 0).toLatin1().append('\t');
        ASSERT_TRUE(records[i + 1].startsWith(time)) << i << ": " << records[i + 1].toStdString();
        ASSERT_TRUE(records[i + 1].endsWith('\r')) << i;
    }
}

} // namespace
