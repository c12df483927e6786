// Direct-control monitoring killed with SIGKILL: every record taken before
// the kill is in the monitor file, whole.
#include "run/MonitorColumns.h"
#include "support/KilledChild.h"

#include <gtest/gtest.h>

namespace {

TEST(DirectKill, EveryRecordTakenBeforeASigkillIsInTheFileWhole)
{
    ivra::test::KilledChild child;
    ASSERT_NO_FATAL_FAILURE(ivra::test::killAfterLines(QStringLiteral(IVRA_BIN_DIR "/direct_kill_child"), 300, child));
    ASSERT_TRUE(child.file.endsWith("\r\n")); // no record torn
    const QList<QByteArray> lines = child.file.chopped(1).split('\n');
    const long long taken = child.reported.split('\n').last().toLongLong();
    ASSERT_GE(taken, 300);
    ASSERT_GE(lines.size(), taken + 1); // the header and every record reported
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray expected = ivra::monitorTimeText((i - 1) * 500, 0).toLatin1() + QByteArray("\t5.000\t0.500\r");
        ASSERT_EQ(lines[i], expected) << i;
    }
}

} // namespace
