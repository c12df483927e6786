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
    EXPECT_TRUE(LegacyCommands::parseLine(" \r").isEmpty());
    EXPECT_TRUE(LegacyCommands::parseLine("ST:EP 1")[0].nodes.isEmpty()); // no SCPI paths here
}

TEST(LegacyLine, CrEndsALineAndCrLfCountsOnce)
{
    MessageFramer f;
    f.setCrEnds(true);
    EXPECT_EQ(f.feed("IDN?\rERR?\r\nTERM 0\nHEAD"), (QList<QByteArray>{"IDN?\r", "ERR?\r\n", "TERM 0\n"}));
    EXPECT_EQ(f.feed(" 0\r"), (QList<QByteArray>{"HEAD 0\r"}));
    // The LF of a CR LF split between two reads is no line of its own.
    EXPECT_EQ(f.feed("\nRUN 1\r"), (QList<QByteArray>{"RUN 1\r"}));
    MessageFramer scpi;
    EXPECT_TRUE(scpi.feed("IDN?\r").isEmpty()); // without the setting CR ends nothing
}

struct Family {
    const char* model;
    const char* identity;
    const char* noError;
    const char* error;
};

TEST(LegacyFamilies, IdentityAndErrorRepliesByModel)
{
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
        EXPECT_FALSE(instrument.handle("*IDN?\r").hasReply); // no common commands
        EXPECT_EQ(ask("ERR?"), QByteArray(f.error));
        instrument.handle("TERM 0\r");
        instrument.handle("HEAD 0\r");
        EXPECT_EQ(ask("ERR?"), QByteArray(f.noError));
    }
}

} // namespace
} // namespace ivra::sim
