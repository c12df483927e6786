/*
 * Checks that CommandLine::parse turns the simulator's argument list into SimulatorOptions,
 * refuses bad values, and lists every option in its help text. It also checks that the README
 * section on the simulator names every registered dialect and that dialect's options. Every parse
 * goes through the parsed() helper, which returns the CommandLine together with the error text.
 * The expectations also pin the defaults: the bind address is localhost, the dialect is mox, the
 * port mapper uses port 111 once VXI-11 is on, and each dialect has its own model identity.
 */
#include "instrument-sim/CommandLine.h"

#include "instrument-sim/DialectRegistry.h"

#include <QFile>

#include <gtest/gtest.h>

namespace ivra::sim {
namespace {

// Puts a program name in front so the options start at the second entry, as in a real argv. The
// error is copied out only when parse fails, so callers see an empty string exactly on success;
// the CommandLine is returned whatever parse left in it.
CommandLine parsed(QStringList args, QString* error = nullptr)
{
    args.prepend(QStringLiteral("ivra-sim"));
    CommandLine cl;
    QString e;
    const bool ok = CommandLine::parse(args, &cl, &e);
    if (error) {
        *error = ok ? QString() : e;
    }
    return cl;
}

TEST(CommandLine, OptionsBecomeSimulatorSettings)
{
    QString error;
    // Every option at once, to see each land in its own field: --garbage with no -on leaves an
    // empty pattern, --error-on may repeat and appends, --alarm takes milliseconds and hex bits
    // split at a colon, and --reply-on splits at '=' and turns escapes into raw bytes.
    const CommandLine cl = parsed({"--tcp",
                                   "5025",
                                   "--pty",
                                   "/tmp/x",
                                   "--model",
                                   "MOX20-20",
                                   "--firmware",
                                   "2.10",
                                   "--serial",
                                   "AB12",
                                   "--speed",
                                   "10",
                                   "--transcript",
                                   "/tmp/t.log",
                                   "--no-reply-on",
                                   "*IDN",
                                   "--garbage",
                                   "--drop-after",
                                   "7",
                                   "--drop-on",
                                   "PROG:EDIT:ADD",
                                   "--error-on",
                                   "PROG:EDIT:STEP:SEL 500",
                                   "--error-on",
                                   "OUTP",
                                   "--alarm",
                                   "1500:0x11",
                                   "--memory-steps",
                                   "2048",
                                   "--load",
                                   "4.7",
                                   "--vxi11",
                                   "--vxi11-port",
                                   "4000",
                                   "--portmapper",
                                   "1111",
                                   "--reply-on",
                                   "USER1:DATA?=#42048\\x01\\n"},
                                  &error);
    ASSERT_TRUE(error.isEmpty()) << qPrintable(error);
    const SimulatorOptions& o = cl.options;
    EXPECT_EQ(o.tcpPort, 5025);
    EXPECT_EQ(o.ptyPath, "/tmp/x");
    // The reply joins the maker with --model, --serial and --firmware in that order,
    // comma-separated.
    EXPECT_EQ(o.identity.reply(), "TORVANE,MOX20-20,AB12,2.10");
    EXPECT_DOUBLE_EQ(o.speed, 10.0);
    EXPECT_EQ(o.transcriptFile, "/tmp/t.log");
    // No --bind was given, so the listener stays on localhost.
    EXPECT_EQ(o.bindAddress, QHostAddress(QHostAddress::LocalHost));
    EXPECT_TRUE(o.faults.noReply.enabled);
    EXPECT_EQ(o.faults.noReply.pattern, "*IDN");
    EXPECT_TRUE(o.faults.garbage.enabled);
    EXPECT_TRUE(o.faults.garbage.pattern.isEmpty());
    EXPECT_EQ(o.faults.dropAfterLines, 7);
    EXPECT_EQ(o.faults.dropOn.pattern, "PROG:EDIT:ADD");
    ASSERT_EQ(o.faults.errors.size(), 2);
    EXPECT_EQ(o.faults.errors[0].pattern, "PROG:EDIT:STEP:SEL 500");
    ASSERT_EQ(o.faults.alarms.size(), 1);
    EXPECT_EQ(o.faults.alarms[0].atMs, 1500);
    EXPECT_EQ(o.faults.alarms[0].bits, 0x11);
    EXPECT_EQ(o.mox.memorySteps, 2048);
    EXPECT_DOUBLE_EQ(o.mox.loadOhm, 4.7);
    ASSERT_EQ(o.faults.replies.size(), 1);
    EXPECT_EQ(o.faults.replies[0].pattern, "USER1:DATA?");
    // The escaped \x01 and \n of the argument arrived as the bytes 0x01 and LF.
    EXPECT_EQ(o.faults.replies[0].bytes, QByteArray("#42048\x01\n"));
    EXPECT_TRUE(o.vxi11);
    EXPECT_EQ(o.vxi11Port, 4000);
    EXPECT_EQ(o.portmapperPort, 1111);
    // "none" turns the port mapper off and is stored as -1, while --vxi11 alone asks for the
    // standard port 111.
    EXPECT_EQ(parsed({"--vxi11", "--portmapper", "none"}).options.portmapperPort, -1);
    EXPECT_EQ(parsed({"--vxi11"}).options.portmapperPort, 111);
    EXPECT_EQ(o.dialect, "mox");
    // Dialect names are matched regardless of case and kept lower-case; with no --dialect at all
    // the dialect is mox.
    EXPECT_EQ(parsed({"--tcp", "0", "--dialect", "MOX"}).options.dialect, "mox");
}

TEST(CommandLine, EachDialectAnswersWithItsOwnModelUnlessTold)
{
    struct Case {
        QStringList args;
        const char* identity;
    };
    // Each dialect brings its own default model and firmware, and an explicit --model or
    // --firmware wins before or after --dialect. The serial stays SIM00001 unless given.
    for (const Case& c : {Case{{"--dialect", "duv4w"}, "TORVANE,DUV1004W,SIM00001,1.00"},
                          Case{{"--dialect", "zok", "--firmware", "2.00"}, "TORVANE,ZOK-T60-20,SIM00001,2.00"},
                          Case{{"--model", "RIN-T60-2", "--dialect", "rin"}, "TORVANE,RIN-T60-2,SIM00001,1.00"},
                          Case{{}, "TORVANE,MOX40-10,SIM00001,2.20"}}) {
        QString error;
        // "--tcp 0" supplies something to listen on, since an empty list is refused.
        const CommandLine cl = parsed(QStringList{"--tcp", "0"} + c.args, &error);
        ASSERT_TRUE(error.isEmpty()) << qPrintable(error);
        EXPECT_EQ(cl.options.identity.reply(), QByteArray(c.identity));
    }
}

TEST(CommandLine, BadValuesAreRefusedWithTheirOption)
{
    // Every list here must make parse fail: ports out of range or not numeric, zero speed, an
    // alarm without bits or with non-hex bits, an unknown option or dialect, a reply with no '='
    // or a bad escape, and zero or negative sizes.
    const QStringList bad[] = {
        {}, // nothing to listen on
        {"--tcp", "70000"},
        {"--tcp", "x"},
        {"--tcp", "0", "--speed", "0"},
        {"--tcp", "0", "--alarm", "100"},
        {"--tcp", "0", "--alarm", "100:zz"},
        {"--tcp", "0", "--model", "A,B"}, // would break the identity reply
        {"--tcp", "0", "--bind", "nowhere"},
        {"--tcp", "0", "--drop-after", "0"},
        {"--tcp", "0", "--frobnicate"},
        {"--vxi11", "--portmapper", "0"},
        {"--tcp", "0", "--reply-on", "NOEQUALS"},
        {"--tcp", "0", "--reply-on", "X=\\xZZ"},
        {"--tcp", "0", "--dialect", "nosuch"},
        {"--tcp", "0", "--memory-steps", "0"},
        {"--tcp", "0", "--load", "-1"},
    };
    for (const QStringList& args : bad) {
        QString error;
        parsed(args, &error);
        // The refused arguments are printed so a case that slips through can be found.
        EXPECT_FALSE(error.isEmpty()) << qPrintable(args.join(' '));
    }
}

TEST(CommandLine, HelpDocumentsEveryOption)
{
    QString error;
    // --help needs no listen port; parse sets help and fills helpText.
    const CommandLine cl = parsed({"--help"}, &error);
    EXPECT_TRUE(cl.help);
    for (const char* option :
         {"--tcp",        "--vxi11",    "--vxi11-port",  "--portmapper", "--pty",        "--bind",
          "--transcript", "--model",    "--serial",      "--firmware",   "--speed",      "--memory-steps",
          "--load",       "--no-reply", "--no-reply-on", "--garbage",    "--garbage-on", "--drop-after",
          "--drop-on",    "--error-on", "--reply-on",    "--alarm",      "--dialect"}) {
        EXPECT_TRUE(cl.helpText.contains(QLatin1String(option))) << option;
    }
    // The help also carries the default dialect's own command list.
    EXPECT_TRUE(cl.helpText.contains(QLatin1String("PROG:EXEC:STAT RUN|PAUS|CONT|STOP"))); // the dialect's commands
}

// The README's section on the simulator names every dialect of the registry
// and every option a dialect adds, so that it stays true as dialects come.
TEST(CommandLine, ReadmeNamesEveryDialectAndItsOptions)
{
    // IVRA_SOURCE_DIR comes from the build, so the file is found whatever the working directory.
    QFile readme(QStringLiteral(IVRA_SOURCE_DIR "/README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(readme.readAll());
    const qsizetype from = text.indexOf(QLatin1String("## The simulated instrument"));
    ASSERT_GE(from, 0);
    // The section ends at the next level-two heading, or at the end of the file if none follows;
    // "### " does not match because of the space.
    const qsizetype to = text.indexOf(QLatin1String("\n## "), from + 1);
    const QString section = text.mid(from, to < 0 ? -1 : to - from);
    for (const DialectEntry& entry : dialects()) {
        EXPECT_TRUE(section.contains(u'`' + entry.name + u'`')) << qPrintable(entry.name);
        for (const DialectOption& option : entry.options) {
            // Only each option's first name is required, written with the opening backtick and two
            // dashes.
            const QString name = QStringLiteral("`--") + option.option.names().constFirst();
            EXPECT_TRUE(section.contains(name)) << qPrintable(name);
        }
    }
}

} // namespace
} // namespace ivra::sim
