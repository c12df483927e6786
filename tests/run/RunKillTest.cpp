// A run killed with SIGKILL: every sample taken before the kill is in the
// monitor file; a buffered run's file waits in the holding folder, untouched
// by another copy of the program while the run writes it, for the next start.
#include "run/HeldMonitorFiles.h"
#include "run/MonitorColumns.h"
#include "support/KilledChild.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

TEST(RunKill, EverySampleTakenBeforeASigkillIsInTheFile)
{
    ivra::test::KilledChild child;
    ASSERT_NO_FATAL_FAILURE(ivra::test::killAfterLines(QStringLiteral(IVRA_BIN_DIR "/run_kill_child"), 2000, child));
    const QList<QByteArray> records = child.file.split('\n');
    // Every sample the child reported (the start sample first) is a record;
    // none is missing or torn.
    const QList<QByteArray> taken = child.reported.split('\n');
    ASSERT_GE(taken.size(), 2000);
    ASSERT_GE(records.size(), taken.size() + 1); // and the header
    for (qsizetype i = 0; i < taken.size(); ++i) {
        const QByteArray time = ivra::monitorTimeText(taken[i].toLongLong(), 0).toLatin1().append('\t');
        ASSERT_TRUE(records[i + 1].startsWith(time)) << i << ": " << records[i + 1].toStdString();
        ASSERT_TRUE(records[i + 1].endsWith('\r')) << i;
    }
}

TEST(RunKill, ABufferedRunsFileGoesToTheMonitorFolderOnlyOnceTheRunIsGone)
{
    QTemporaryDir monitor;
    ivra::HeldMonitorFiles::Result live;
    ivra::HeldMonitorFiles::Result after;
    ivra::test::KilledChild child;
    ivra::test::ChildSteps steps;
    steps.arguments = {QStringLiteral("buffered"), monitor.path()};
    steps.whileRunning = [&](const QString& holding) { live = ivra::HeldMonitorFiles::move(holding, monitor.path()); };
    steps.afterKill = [&](const QString& holding) {
        after = ivra::HeldMonitorFiles::move(holding, monitor.path());
        EXPECT_TRUE(QDir(holding).isEmpty());
    };
    ASSERT_NO_FATAL_FAILURE(
        ivra::test::killAfterLines(QStringLiteral(IVRA_BIN_DIR "/run_kill_child"), 500, child, steps));
    // While the run wrote it, another copy's start left it alone.
    EXPECT_EQ(live.inUse, 1);
    EXPECT_TRUE(live.moved.isEmpty());
    EXPECT_TRUE(live.kept.isEmpty());

    ASSERT_EQ(after.moved.size(), 1);
    EXPECT_TRUE(after.kept.isEmpty());
    QFile moved(after.moved[0].to);
    EXPECT_EQ(QFileInfo(moved).fileName(), QFileInfo(after.moved[0].from).fileName());
    ASSERT_TRUE(moved.open(QIODevice::ReadOnly));
    EXPECT_EQ(moved.readAll(), child.file);
    const QList<QByteArray> records = child.file.split('\n');
    const QList<QByteArray> taken = child.reported.split('\n');
    ASSERT_GE(taken.size(), 500);
    ASSERT_GE(records.size(), taken.size() + 1);
    EXPECT_TRUE(records[taken.size()].startsWith(ivra::monitorTimeText(taken.last().toLongLong(), 0).toLatin1()));
}

} // namespace
