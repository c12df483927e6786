/*
 * Tests the simulator's message layer piece by piece. MessageFramer cuts the incoming byte stream
 * into messages, and ScpiCommand splits each message into commands with resolved header nodes and
 * parameters. HeaderPattern matches those commands against the table's patterns, and Instrument
 * dispatches them to the dialect's CommandTable while keeping the error queue. Later tests run the
 * whole chain through the harness and through a small test dialect, and the last test covers the
 * Transcript.
 */
#include "SimHarness.h"
#include "instrument-sim/MessageFramer.h"
#include "instrument-sim/ScpiCommand.h"
#include "instrument-sim/Transcript.h"

#include <gtest/gtest.h>

namespace ivra::sim {
namespace {

// A message is a whole line that keeps its terminator. Bytes without a terminator are held until
// more arrive, so one feed can return no message, one or several.
TEST(MessageFramer, CutsLinesAndTakesBlocksWhole)
{
    MessageFramer f;
    EXPECT_TRUE(f.feed("*IDN").isEmpty());
    EXPECT_EQ(f.feed("?\nOUTP 0\nSYST"), (QList<QByteArray>{"*IDN?\n", "OUTP 0\n"}));
    EXPECT_EQ(f.feed(":ERR?\r\n"), (QList<QByteArray>{"SYST:ERR?\r\n"}));

    // A block holding LF bytes, cut at awkward places: the message waits for
    // the terminator after the data, which belongs to it.
    QByteArray data(2048, '\n');
    // The data begins with '#' and '"' to show that bytes inside a block which look like a header
    // or a string start are still treated as data.
    data[0] = '#';
    data[1] = '"';
    // In #42048, the 4 gives the number of length digits and 2048 gives the number of data bytes;
    // those bytes are taken whole, however many LF bytes they hold.
    const QByteArray message = "USER12:DATA #42048" + data;
    EXPECT_TRUE(f.feed(message.left(14)).isEmpty()); // header incomplete
    // These 100 bytes finish the length digits and start the data.
    EXPECT_TRUE(f.feed(message.mid(14, 100)).isEmpty());
    EXPECT_TRUE(f.feed(message.mid(114)).isEmpty()); // data complete, no terminator yet
    EXPECT_EQ(f.feed("\r\n*CLS\n"), (QList<QByteArray>{message + "\r\n", "*CLS\n"}));
    // A block ending in LF bytes is not ended by them; ';' goes on to the next command.
    EXPECT_TRUE(f.feed("USER1:DATA #14ab\n\n").isEmpty());
    EXPECT_EQ(f.feed(";*OPC?\n"), (QList<QByteArray>{"USER1:DATA #14ab\n\n;*OPC?\n"}));
    // Without a terminator only the transport's end mark ends it.
    EXPECT_TRUE(f.feed("USER2:DATA #12xy").isEmpty());
    EXPECT_EQ(f.endOfMessage(), (QList<QByteArray>{"USER2:DATA #12xy"}));
    // A '#' inside a string is text.
    EXPECT_EQ(f.feed("USER1:TITL \"#42\nx\"\n").first(), QByteArray("USER1:TITL \"#42\n"));
}

TEST(MessageFramer, EndOfMessageFlushesAndOverlongInputIsDropped)
{
    MessageFramer f;
    EXPECT_TRUE(f.feed("*IDN?").isEmpty());
    EXPECT_EQ(f.endOfMessage(), (QList<QByteArray>{"*IDN?"}));
    // kMaxMessage + 1 bytes with no terminator are dropped rather than returned; takeOverflow
    // reports this, and pending() shows nothing is kept. A block header announcing 999999999 bytes
    // is refused in the same way.
    EXPECT_TRUE(f.feed(QByteArray(MessageFramer::kMaxMessage + 1, 'A')).isEmpty());
    EXPECT_TRUE(f.takeOverflow());
    EXPECT_FALSE(f.pending());
    EXPECT_TRUE(f.feed("#9999999999").isEmpty()); // a block larger than allowed
    EXPECT_TRUE(f.takeOverflow());
}

TEST(ScpiCommand, ResolvesCompoundAndRelativeHeaders)
{
    // After ';', a header without a leading ':' continues under the previous command's parent, so
    // FUNC becomes SENS:FUNC. A leading ':' restarts at the root, and quotes keep a ';' inside the
    // parameter.
    const auto cmds = ScpiCommand::parseMessage("ABOR;:SENS:APER 0.1;FUNC DC;*CLS;:PROG:EDIT:TITL \"a;b\"\n");
    ASSERT_EQ(cmds.size(), 5);
    EXPECT_EQ(cmds[0].nodes, (QList<QByteArray>{"ABOR"}));
    EXPECT_EQ(cmds[1].nodes, (QList<QByteArray>{"SENS", "APER"}));
    EXPECT_EQ(cmds[1].parameters, "0.1");
    EXPECT_EQ(cmds[2].nodes, (QList<QByteArray>{"SENS", "FUNC"}));
    EXPECT_TRUE(cmds[3].common);
    EXPECT_EQ(cmds[4].parameters, "\"a;b\"");
    // Spaces around each parameter are trimmed, but commas inside quotes stay.
    EXPECT_EQ(ScpiCommand::splitParameters("5.0, RAMP ,\"x,y\""), (QList<QByteArray>{"5.0", "RAMP", "\"x,y\""}));
    // An empty node between two colons yields no nodes; the instrument reports this as -102,
    // syntax error.
    EXPECT_TRUE(ScpiCommand::parseMessage("PROG::NAME 1")[0].nodes.isEmpty()); // unreadable header
}

TEST(HeaderPattern, ShortLongOptionalAndSuffixForms)
{
    struct Case {
        const char* pattern;
        const char* command;
        bool match;
        int suffix;
    };
    // A node's upper-case letters are its short form and the whole word is its long form, both
    // matched regardless of case. Nodes in brackets may be left out, and '#' requires a numeric
    // suffix, which is reported through suffixes.
    const Case cases[] = {
        {"SYSTem:ERRor[:NEXT]?", "SYST:ERR?", true, 0},
        {"SYSTem:ERRor[:NEXT]?", "system:error:next?", true, 0},
        {"SYSTem:ERRor[:NEXT]?", "SYSTE:ERR?", false, 0}, // neither short nor long
        {"SYSTem:ERRor[:NEXT]?", "SYST:ERR", false, 0},   // header matches, form does not
        {"READ:VOLTage[:DC]?", "READ:VOLT?", true, 0},
        {"READ:VOLTage[:DC]?", "READ:VOLT:AC?", false, 0},
        {"USER#:DATA:VALue?", "USER12:DATA:VAL? 3", true, 12},
        {"USER#:DATA:VALue?", "USER:DATA:VAL? 3", false, 0},
        {"INITiate[:IMMediate]:SEQuence#", "INIT:SEQ3", true, 3},
        {"*IDN?", "*idn?", true, 0},
    };
    for (const Case& c : cases) {
        const HeaderPattern p(c.pattern);
        const ScpiCommand cmd = ScpiCommand::parseMessage(c.command).first();
        QList<int> suffixes;
        // matches() looks only at the header, so the query mark is compared on its own and tells a
        // set from a query.
        const bool m = p.matches(cmd, &suffixes) && p.query() == cmd.query;
        EXPECT_EQ(m, c.match) << c.pattern << " / " << c.command;
        if (c.match && c.suffix) {
            ASSERT_EQ(suffixes.size(), 1);
            EXPECT_EQ(suffixes[0], c.suffix);
        }
    }
}

TEST(Instrument, IdentityAndErrorQueueLikeAnInstrument)
{
    test::MoxHarness h;
    EXPECT_EQ(h.ask("*IDN?"), "TORVANE,MOX40-10,SN1,2.20");
    EXPECT_EQ(h.ask("SYST:ERR?"), "0,\"No error\"");
    // Each of the seven commands leaves one error, and SYST:ERR? then reads them oldest first.
    h.sendAll({"BOGUS:CMD 1", "OUTP?  EXTRA", "OUTP 1,2", "VOLT abc", "VOLT 99", "PROG::X", "OUTP"});
    EXPECT_EQ(h.ask("SYST:ERR:COUN?"), "7");
    EXPECT_EQ(h.ask("SYST:ERR?"), "-113,\"Undefined header\"");
    EXPECT_EQ(h.ask("SYST:ERR?"), "-108,\"Parameter not allowed\"");
    EXPECT_EQ(h.ask("SYST:ERR?"), "-108,\"Parameter not allowed\"");
    EXPECT_EQ(h.ask("SYST:ERR?"), "-104,\"Data type error\"");
    EXPECT_EQ(h.ask("SYST:ERR?"), "-222,\"Data out of range\""); // MOX40-10: 40 V at most
    EXPECT_EQ(h.ask("SYST:ERR?"), "-102,\"Syntax error\"");
    EXPECT_EQ(h.ask("SYST:ERR?"), "-109,\"Missing parameter\"");
    EXPECT_EQ(h.ask("SYST:ERR?"), "0,\"No error\"");

    h.sendAll({"FOO", "FOO"});
    h.sendAll({"*CLS"});
    EXPECT_EQ(h.ask("SYST:ERR?"), "0,\"No error\"");

    // The queue holds 16 entries: of 20 errors, the first 15 are kept, the last slot becomes -350,
    // and the newer errors are dropped.
    for (int i = 0; i < 20; ++i) {
        h.sendAll({"FOO"});
    }
    EXPECT_EQ(h.ask("SYST:ERR:COUN?"), "16");
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(h.ask("SYST:ERR?"), "-113,\"Undefined header\"");
    }
    EXPECT_EQ(h.ask("SYST:ERR?"), "-350,\"Queue overflow\"");
}

// A dialect of the older command set: its own "IDN?" and "ERR?" (codes
// "000" or the count of errors) and, unless it keeps them, none of the common
// commands; with them kept it still answers "*IDN?" its own way.
class OwnCommonsDialect final : public Dialect {
public:
    OwnCommonsDialect(ErrorQueue& errors, bool keepCommon) : m_errors(errors), m_keepCommon(keepCommon) {}
    QString name() const override { return QStringLiteral("own-commons"); }
    void addCommands(CommandTable& t) override
    {
        t.add("IDN?", [](Call& c) { c.reply("SOV 110-5 VER1.20"); });
        // ERR? answers with the count, or 000 when there is none, and then empties the queue.
        t.add("ERR?", [this](Call& c) {
            c.reply(m_errors.count() == 0 ? QByteArray("000") : QByteArray::number(m_errors.count()));
            m_errors.clear();
        });
        // The dialect registers its own *IDN?, which comes first even when the common commands are
        // kept.
        t.add("*IDN?", [](Call& c) { c.reply("OWN,IDENTITY"); });
    }
    bool usesCommonCommands() const override { return m_keepCommon; }
    void raiseAlarm(int) override {}
    void reset() override {}

private:
    ErrorQueue& m_errors;
    bool m_keepCommon;
};

TEST(Instrument, DialectCanReplaceTheCommonCommands)
{
    ivra::test::FakeClock clock;
    Instrument i({}, &clock);
    const auto ask = [&i](const QByteArray& m) {
        const Instrument::Response r = i.handle(m + '\n');
        return r.hasReply ? r.reply : QByteArray("<none>");
    };
    i.setDialect(std::make_unique<OwnCommonsDialect>(i.errorQueue(), false));
    EXPECT_EQ(ask("IDN?"), "SOV 110-5 VER1.20");
    EXPECT_EQ(ask("ERR?"), "000");
    EXPECT_EQ(ask("*IDN?"), "OWN,IDENTITY");
    EXPECT_EQ(ask("SYST:ERR?"), "<none>"); // no common command is left
    EXPECT_EQ(ask("*CLS"), "<none>");
    // The refused SYST:ERR? and *CLS each left an error, so ERR? counts 2.
    EXPECT_EQ(ask("ERR?"), "2");

    // The error queue belongs to the instrument, so the new dialect is given the same queue; the
    // ERR? above emptied it, which is why SYST:ERR? reads no error.
    i.setDialect(std::make_unique<OwnCommonsDialect>(i.errorQueue(), true));
    EXPECT_EQ(ask("*IDN?"), "OWN,IDENTITY"); // the dialect's form comes first
    EXPECT_EQ(ask("SYST:ERR?"), "0,\"No error\"");
}

// Replies to the queries in one message are joined with ';'. A failing command ends the message:
// FUNC:MODE CC takes effect, but :FUNC:POL UNIP after BOGUS does not, so POL? still answers BIP.
TEST(Instrument, CompoundMessageStopsAtTheFirstErrorAndJoinsReplies)
{
    test::MoxHarness h;
    EXPECT_EQ(h.ask("OUTP?;:FUNC:MODE?"), "0;CV");
    EXPECT_EQ(h.ask("FUNC:MODE CC;BOGUS;:FUNC:POL UNIP"), "<none>");
    EXPECT_EQ(h.ask("FUNC:MODE?;POL?"), "CC;BIP");
    EXPECT_EQ(h.ask("SYST:ERR?"), "-113,\"Undefined header\"");
}

} // namespace
} // namespace ivra::sim

namespace ivra::sim {
namespace {

// With a memory limit of 2, the oldest entry is dropped. received() gives the bytes without their
// terminator, and escape() writes CR, LF, backslashes and non-printable bytes as escapes.
// formatEntry puts together the time to the millisecond, the direction mark, the transport and the
// escaped bytes.
TEST(Transcript, KeepsTheNewestEntriesAndShowsTerminatorsInItsTextForm)
{
    Transcript t;
    t.setMemoryLimit(2);
    for (const char* bytes : {"A\n", "B\r\n", "C\x01\xFF\\\n"}) {
        TranscriptEntry e;
        e.direction = TranscriptEntry::Direction::Received;
        e.bytes = bytes;
        e.transport = QStringLiteral("tcp");
        t.add(e);
    }
    EXPECT_EQ(t.received(), (QList<QByteArray>{"B", "C\x01\xFF\\"}));
    EXPECT_EQ(Transcript::escape("B\r\n"), "B\\r\\n");
    EXPECT_EQ(Transcript::escape("C\x01\xFF\\"), "C\\x01\\xFF\\\\");
    TranscriptEntry sent;
    sent.direction = TranscriptEntry::Direction::Sent;
    sent.time = QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5, 6));
    sent.bytes = "0\r\n";
    sent.transport = QStringLiteral("pty");
    EXPECT_EQ(Transcript::formatEntry(sent), "2026-01-02 03:04:05.006 >> pty 0\\r\\n");
}

} // namespace
} // namespace ivra::sim
