// Direct-control monitoring killed with SIGKILL: every record taken before
// the kill is in the monitor file, whole.
#include "run/MonitorColumns.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/types.h>

namespace {

TEST(DirectKill, EveryRecordTakenBeforeASigkillIsInTheFileWhole)
{
    QTemporaryDir folder;
    QProcess child;
    child.setProcessChannelMode(QProcess::SeparateChannels);
    child.start(QStringLiteral(IVRA_BIN_DIR "/direct_kill_child"), {folder.path()});
    ASSERT_TRUE(child.waitForStarted(10000)) << child.errorString().toStdString();
    QByteArray out;
    while (out.count('\n') < 300 && child.state() == QProcess::Running) {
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
    const QByteArray bytes = file.readAll();
    ASSERT_TRUE(bytes.endsWith("\r\n")); // no record torn
    const QList<QByteArray> lines = bytes.chopped(1).split('\n');
    const QList<QByteArray> reported = out.left(out.lastIndexOf('\n')).split('\n');
    const long long taken = reported.last().toLongLong();
    ASSERT_GE(taken, 300);
    ASSERT_GE(lines.size(), taken + 1); // the header and every record reported
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray expected = ivra::monitorTimeText((i - 1) * 500, 0).toLatin1() + QByteArray("\t5.000\t0.500\r");
        ASSERT_EQ(lines[i], expected) << i;
    }
}

} // namespace
