// A direct-mode run killed with SIGKILL: every sample taken before the kill
// is in the monitor file.
#include "run/MonitorColumns.h"
#include "support/KilledChild.h"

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

} // namespace
