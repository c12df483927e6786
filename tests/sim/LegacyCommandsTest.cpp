// The simulator's legacy command set: one command per line, lines ending in
// CR, and each family's identity and error replies.
#include "instrument-sim/LegacyCommands.h"

#include "instrument-sim/Instrument.h"
#include "instrument-sim/MessageFramer.h"
#include "support/FakeClock.h"

#include <gtest/gtest.h>

namespace ivra::sim {
namespace {

TEST(LegacyLine, OneCommandPerLineWithTheCommaAfterTheHeaderDropped)
{
    struct Case {
        const char* line;
        const char* node;
        bool query;
        const char* parameters;
    };
    for (const Case& c : {
             // Each line yields one command with a single header node. A comma after the header or
             // its '?' is dropped, and the header is trimmed and upper-cased. A semicolon stays in
             // the parameters because compound messages are not split.
             Case{"STEP?,1\r", "STEP", true, "1"}, Case{"SEQUENCE? ,12", "SEQUENCE", true, "12"},
             Case{"STEP 1,0,5.000V, ,1A,1,1,0,100.0MS", "STEP", false, "1,0,5.000V, ,1A,1,1,0,100.0MS"},
             Case{"LON? 1,5,\"040002\"", "LON", true, "1,5,\"040002\""}, Case{"  idn?  ", "IDN", true, ""},
             Case{"*CLS", "*CLS", false, ""}, Case{"OUT ON;RUN 1", "OUT", false, "ON;RUN 1"}, // no compound messages
         }) {
        SCOPED_TRACE(c.line);
        const QList<ScpiCommand> cmds = LegacyCommands::parseLine(c.line);
        ASSERT_EQ(cmds.size(), 1);
        EXPECT_EQ(cmds[0].nodes, QList<QByteArray>{c.node});
        EXPECT_EQ(cmds[0].query, c.query);
        EXPECT_EQ(cmds[0].parameters, QByteArray(c.parameters));
    }
    // A blank line yields no command at all.
    EXPECT_TRUE(LegacyCommands::parseLine(" \r").isEmpty());
    // A colon in the header leaves the node list empty rather than building a path.
    EXPECT_TRUE(LegacyCommands::parseLine("ST:EP 1")[0].nodes.isEmpty()); // no SCPI paths here
}

TEST(LegacyLine, CrEndsALineAndCrLfCountsOnce)
{
    MessageFramer f;
    f.setCrEnds(true);
    // With setCrEnds, CR, LF or CR LF each end a line, and the line keeps its terminator. The
    // unterminated HEAD is held until the next feed completes it.
    EXPECT_EQ(f.feed("IDN?\rERR?\r\nTERM 0\nHEAD"), (QList<QByteArray>{"IDN?\r", "ERR?\r\n", "TERM 0\n"}));
    EXPECT_EQ(f.feed(" 0\r"), (QList<QByteArray>{"HEAD 0\r"}));
    // The LF of a CR LF split between two reads is no line of its own.
    EXPECT_EQ(f.feed("\nRUN 1\r"), (QList<QByteArray>{"RUN 1\r"}));
    MessageFramer scpi;
    EXPECT_TRUE(scpi.feed("IDN?\r").isEmpty()); // without the setting CR ends nothing
}

// The replies one model must give: its identity, ERR? with no error, and ERR? after a command it
// does not know.
struct Family {
    const char* model;
    const char* identity;
    const char* noError;
    const char* error;
};

TEST(LegacyFamilies, IdentityAndErrorRepliesByModel)
{
    // The identity depends on the model. Most families answer prefix, model and VER plus firmware,
    // and DUV300-3W leaves out the prefix. LOM20-10 answers a comma-separated identity with
    // another model name and a single zero for no error.
    for (const Family& f : {
             Family{"SOV20-5", "SOV SOV20-5 VER1.20", "000", "113"},
             Family{"KEV20-10", "KEV KEV20-10 VER1.20", "000", "113"},
             Family{"TIV35-3", "TIV TIV35-3 VER1.20", "000", "113"},
             Family{"DUV300-3W", "DUV300-3W VER1.20", "000", "113"},
             Family{"LOM20-10", "TORVANE,FEJ6350,SN1,1.20", "0", "113"},
             Family{"MOX40-10", "SOV MOX40-10 VER1.20", "000", "113"}, // another model: Sov
         }) {
        SCOPED_TRACE(f.model);
        ivra::test::FakeClock clock;
        Instrument instrument(Identity{QStringLiteral("TORVANE"), QString::fromLatin1(f.model), QStringLiteral("SN1"),
                                       QStringLiteral("1.20")},
                              &clock);
        instrument.setDialect(std::make_unique<LegacyCommands>(instrument, 1.0));
        const auto ask = [&](const char* line) { return instrument.handle(QByteArray(line) + '\r').reply; };
        EXPECT_EQ(ask("IDN?"), QByteArray(f.identity));
        EXPECT_EQ(ask("ERR?"), QByteArray(f.noError));
        // "*IDN?" is unknown here, so it gets no reply and leaves error 113.
        EXPECT_FALSE(instrument.handle("*IDN?\r").hasReply); // no common commands
        EXPECT_EQ(ask("ERR?"), QByteArray(f.error));
        // Once the error has been read, TERM 0 and HEAD 0 are accepted and leave no new one.
        instrument.handle("TERM 0\r");
        instrument.handle("HEAD 0\r");
        EXPECT_EQ(ask("ERR?"), QByteArray(f.noError));
    }
}

} // namespace
} // namespace ivra::sim

namespace ivra::sim {
namespace {

// A simulated instrument of the model's family, talked to line by line.
struct Legacy {
    explicit Legacy(const char* model)
        : instrument(Identity{QStringLiteral("TORVANE"), QString::fromLatin1(model), QStringLiteral("SN1"),
                              QStringLiteral("1.20")},
                     &clock)
    {
        instrument.setDialect(std::make_unique<LegacyCommands>(instrument, 1.0));
    }
    QByteArray ask(const char* line)
    {
        const Instrument::Response r = instrument.handle(QByteArray(line) + '\r');
        return r.hasReply ? r.reply : QByteArray("<none>");
    }
    // Sends the line and returns the error it left ("000" when none).
    QByteArray error(const char* line)
    {
        instrument.handle(QByteArray(line) + '\r');
        return ask("ERR?");
    }
    // Declared before instrument so it is built first; the instrument's constructor takes its
    // address.
    ivra::test::FakeClock clock;
    Instrument instrument;
};

TEST(LegacyMemory, StepLinesAreCheckedAgainstTheMemorysType)
{
    Legacy sov("SOV20-5");
    // EXECUTE 1 leaves the edit state, so NEWSEQ is refused with 221 until EXECUTE 0 returns to
    // editing.
    sov.instrument.handle("EXECUTE 1\r");
    EXPECT_EQ(sov.error("NEWSEQ 1,2"), "221"); // not in the edit state
    for (const char* line : {"EXECUTE 0", "NEWSEQ 1,2", "SEQUENCE 1,1,1,0,0", "PROGRAM 1"}) {
        EXPECT_EQ(sov.error(line), "000") << line;
    }
    struct Case {
        const char* line;
        const char* error;
    };
    // Refused lines leave error 224 and store nothing, so step 3 stays empty below.
    for (const Case& c : {
             Case{"STEP 1,0,5.000V, ,1A,1,1,0,1.0000S", "000"}, Case{"STEP 2,1,5.000V, ,1A,0,1,0,250.0MS", "000"},
             Case{"STEP 3,0,5.000A, ,1A,1,1,0,1S", "224"}, // the voltage of a CV step
             Case{"STEP 3,2,5.000V, ,1A,1,1,0,1S", "224"}, // no transition
             Case{"STEP 3,0,5.000V, ,1A,1,1,0,1", "224"},  // a time without its unit
             Case{"STEP 3,5.000V,1", "224"},               // a fast line in a normal memory
             Case{"NEWSEQ 12,", "224"},                    // a load's type
         }) {
        EXPECT_EQ(sov.error(c.line), QByteArray(c.error)) << c.line;
    }
    // Times are read back in seconds with four decimals, so 250.0MS becomes 0.2500.
    EXPECT_EQ(sov.ask("STEP?,2"), "2,1,5.000V, ,1A,0,1,0,0.2500");
    // A step past the last stored one reads EOS.
    EXPECT_EQ(sov.ask("STEP?,3"), "EOS");
    EXPECT_EQ(sov.ask("SEQUENCE?,1"), "1,1,1,0,0");
    EXPECT_EQ(sov.error("RUN 1"), "221"); // not in the run state
}

TEST(LegacyMemory, ChainedSequencesRunOneAfterAnother)
{
    Legacy tiv("TIV35-3");
    for (const char* line :
         {"EXECUTE 0", "NEWSEQ 1,2", "SEQUENCE 1,1,2,2,0", "SEQUENCE 2,2,1,0,0", "PROGRAM 1",
          "STEP 1,0,1.000V,0,1,0,1S", "PROGRAM 2", "STEP 1,0,2.000V,0,1,0,3S", "EXECUTE 1", "RUN 1"}) {
        ASSERT_EQ(tiv.error(line), "000") << line;
    }
    // Sequence 1 holds one 1 s step and its line chains to sequence 2. At 1.5 s sequence 1 is in
    // its second pass, at 2.5 s the 3 s step of sequence 2 has started, and at 5.5 s the run is
    // over.
    EXPECT_EQ(tiv.ask("RUNNING?"), "2,1,1,1,1");
    tiv.clock.advanceMs(1500);
    EXPECT_EQ(tiv.ask("RUNNING?"), "2,1,1,2,1"); // sequence 1 again
    EXPECT_EQ(tiv.ask("VOUT?"), "1.000");
    tiv.clock.advanceMs(1000);
    EXPECT_EQ(tiv.ask("RUNNING?"), "2,1,2,1,1"); // then sequence 2
    EXPECT_EQ(tiv.ask("VOUT?"), "2.000");
    tiv.clock.advanceMs(3000);
    EXPECT_EQ(tiv.ask("RUNNING?").left(2), "1,");
    // An alarm during the finished run shows in STS? and turns the output off.
    tiv.instrument.raiseAlarm(0x01);
    EXPECT_EQ(tiv.ask("STS?"), "1");
    EXPECT_EQ(tiv.ask("OUT?"), "0");
}

TEST(LegacyMemory, MemoryHoldsAThousandAndTwentyFourSteps)
{
    Legacy duv("DUV300-3W");
    for (const char* line : {"NEWSEQ 11,", "SEQUENCE 1,1,1,0,0,0.0100", "PROGRAM 1"}) {
        ASSERT_EQ(duv.error(line), "000") << line;
    }
    // Exactly kMemorySteps lines fill the memory without error; one more is refused with 224.
    for (int n = 1; n <= LegacyModel::kMemorySteps; ++n) {
        duv.instrument.handle(QByteArray("STEP ") + QByteArray::number(n) + ",1.5,0\r");
    }
    EXPECT_EQ(duv.ask("ERR?"), "000");
    EXPECT_EQ(duv.error("STEP 1025,1.5,0"), "224");
    EXPECT_EQ(duv.ask("STEP? ,1024"), "1024,1.5,0");
    // SEQMOD? echoes the memory type given to NEWSEQ as three digits.
    EXPECT_EQ(duv.ask("SEQMOD?"), "011");
}

} // namespace
} // namespace ivra::sim
