// ivra-sim as a child process, the way scripts and other programs start it.
#include <QProcess>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Adjacent string literals join here, so the macro must expand to a string literal for the
// binary's path to be formed.
const QString kProgram = QStringLiteral(IVRA_BIN_DIR "/ivra-sim");

TEST(SimProgram, ListensOnAFreePortRecordsAndStopsCleanlyOnSigterm)
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("t.log"));
    QProcess p;
    p.start(kProgram, {QStringLiteral("--tcp"), QStringLiteral("0"), QStringLiteral("--transcript"), log,
                       QStringLiteral("--firmware"), QStringLiteral("2.19")});
    ASSERT_TRUE(p.waitForStarted(5000));
    ASSERT_TRUE(p.waitForReadyRead(5000));
    const QString ready = QString::fromUtf8(p.readLine());
    const auto m = QRegularExpression(QStringLiteral("^tcp 127\\.0\\.0\\.1:(\\d+)")).match(ready);
    ASSERT_TRUE(m.hasMatch()) << qPrintable(ready);

    QTcpSocket s;
    s.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(m.captured(1).toUInt()));
    ASSERT_TRUE(s.waitForConnected(3000));
    s.write("*IDN?\n");
    QByteArray reply;
    // A reply may arrive over several reads, so bytes collect until a newline; a read timeout ends
    // the loop with whatever has arrived.
    while (!reply.endsWith('\n') && s.waitForReadyRead(3000)) {
        reply += s.readAll();
    }
    // The --firmware option sets the last identity field, which reads 2.19 here.
    EXPECT_EQ(reply, "TORVANE,MOX40-10,SIM00001,2.19\n");

    // On SIGTERM the program must exit normally with code 0, not be killed by the signal, so the
    // transcript file is complete when it is read.
    p.terminate(); // SIGTERM
    ASSERT_TRUE(p.waitForFinished(5000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    QFile f(log);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The transcript writes terminators escaped, so the newline appears as a backslash and an n.
    EXPECT_TRUE(f.readAll().contains(">> tcp TORVANE,MOX40-10,SIM00001,2.19\\n"));
}

TEST(SimProgram, RefusesBadCommandLinesWithAMessage)
{
    // Three bad command lines: no options at all, a port that is not a number, and a
    // pseudo-terminal path that is a directory.
    for (const QStringList& args : {QStringList{}, QStringList{QStringLiteral("--tcp"), QStringLiteral("x")},
                                    QStringList{QStringLiteral("--pty"), QStringLiteral("/")}}) {
        QProcess p;
        p.start(kProgram, args);
        ASSERT_TRUE(p.waitForFinished(5000));
        EXPECT_NE(p.exitCode(), 0) << qPrintable(args.join(' '));
        EXPECT_TRUE(p.readAllStandardError().startsWith("ivra-sim: ")) << qPrintable(args.join(' '));
    }
    // --help exits with 0 and lists --error-on among the options.
    QProcess help;
    help.start(kProgram, {QStringLiteral("--help")});
    ASSERT_TRUE(help.waitForFinished(5000));
    EXPECT_EQ(help.exitCode(), 0);
    EXPECT_TRUE(help.readAllStandardOutput().contains("--error-on"));
}

} // namespace
