/*
 * Drives the simulated MOX instrument through the harness to check its measurement commands and
 * its user waveform slots. Readings come from the running program and the load resistance, timed
 * on a fake clock. A timed measurement latches its value when its aperture ends. The USER slots
 * each hold a 2048-byte block of signed 16-bit samples, and each slot has its own byte order.
 */
#include "SimHarness.h"

#include <gtest/gtest.h>

namespace ivra::sim {
namespace {

TEST(MoxMeasure, ReadingsFollowARampAndTheLoad)
{
    test::MoxHarness h;
    h.sendAll({"PROG:NAME \"1\"", "PROG:EDIT:FUNC:MODE CV", "PROG:EDIT:ADD 1", "PROG:EDIT:STEP:SEL 1",
               "PROG:EDIT:STEP:VOLT 10,RAMP", "PROG:EDIT:STEP:VOLT:RAMP 2", "PROG:EDIT:STEP:TIME 4",
               "PROG:EDIT:STEP:AC:STAT 1", "PROG:EDIT:STEP:FUNC SQU", "PROG:EDIT:STEP:VOLT:AC 3,IMM",
               "PROG:EXEC:STAT RUN"});
    h.clock.advanceMs(1000); // a quarter of the ramp: 2 + 8/4 = 4 V
    EXPECT_EQ(h.ask("READ:VOLT:DC?"), "4.000000E+00");
    EXPECT_EQ(h.ask("READ:CURR:DC?"), "4.000000E-01"); // 10 ohm load
    // A square wave of amplitude 3 around the 4 V level peaks at 7 V and dips to 1 V.
    EXPECT_EQ(h.ask("READ:VOLT:MAX?"), "7.000000E+00");
    EXPECT_EQ(h.ask("READ:VOLT:MIN?"), "1.000000E+00");
    EXPECT_EQ(h.ask("READ:VOLT:AC?"), "3.000000E+00"); // square: rms = amplitude
    h.sendAll({"SENS:FUNC DCAC"});
    // In DCAC the AC reading includes the DC level: sqrt(4² + 3²) = 5 V.
    EXPECT_EQ(h.ask("READ:VOLT:AC?"), "5.000000E+00");
    h.sendAll({"OUTP 0"});
    // With the output off, every reading is zero.
    EXPECT_EQ(h.ask("READ:VOLT:DC?"), "0.000000E+00");
}

TEST(MoxMeasure, TimedMeasurementShowsNotReadyUntilTheApertureEnds)
{
    test::MoxHarness h;
    h.sendAll({"FUNC:MODE CC", "CURR 1.5", "OUTP 1"});
    EXPECT_EQ(h.error("FETC:CURR:DC?"), "-230"); // nothing measured yet
    // INIT:SEQ3 starts a measurement over the 0.5 s aperture and holds bit value 16 in the
    // operation condition until 500 ms have passed.
    h.sendAll({"ABOR;:SENS:APER 0.5", "INIT:SEQ3"});
    EXPECT_EQ(h.ask("STAT:OPER:COND?"), "16");
    h.clock.advanceMs(499);
    EXPECT_EQ(h.ask("STAT:OPER:COND?"), "16");
    h.clock.advanceMs(1);
    EXPECT_EQ(h.ask("STAT:OPER:COND?"), "0");
    EXPECT_EQ(h.ask("FETC:CURR:DC?"), "1.500000E+00");
    // 1.5 A through the 10 ohm load reads 15 V.
    EXPECT_EQ(h.ask("FETC:VOLT?"), "1.500000E+01");
    h.sendAll({"CURR 2"});
    EXPECT_EQ(h.ask("FETC:CURR:DC?"), "1.500000E+00"); // the latched value
    // ABOR cancels the pending measurement and clears the bit; only SEQ3 exists, so SEQ2 gives
    // -114.
    h.sendAll({"INIT:SEQ3", "ABOR"});
    EXPECT_EQ(h.ask("STAT:OPER:COND?"), "0");
    EXPECT_EQ(h.error("INIT:SEQ2"), "-114");
}

TEST(MoxSlots, FactoryTitlesAndBlockBothWaysLowByteFirst)
{
    test::MoxHarness h;
    EXPECT_EQ(h.ask("USER1:TITL?"), "\"RAMP(POSI)\"");
    EXPECT_EQ(h.ask("USER3:TITL?"), "\"Exp(RISE)\"");
    EXPECT_EQ(h.ask("USER16:TITL?"), "\"2ndOrdImpResp7\"");
    EXPECT_EQ(h.error("USER17:TITL?"), "-114");

    // 2048 bytes hold 1024 two-byte samples; with SWAP each sample is sent low byte first.
    QByteArray data(2048, '\0');
    data[0] = '\x34'; // sample 0 = 0x1234
    data[1] = '\x12';
    data[2] = '\xFF'; // sample 1 = -1
    data[3] = '\xFF';
    data[4] = '\x00'; // sample 2 = 256
    data[5] = '\x01';
    h.sendAll({"USER12:DATA:FORM:BORD SWAP"});
    // "#4" says four length digits follow (2048), so the block needs no terminator to end.
    const auto r = h.instrument.handle("USER12:DATA #42048" + data); // no terminator
    EXPECT_FALSE(r.hasReply);
    EXPECT_EQ(h.ask("SYST:ERR?"), "0,\"No error\"");
    // 0x1234 reads back as 4660.
    EXPECT_EQ(h.ask("USER12:DATA:VAL? 0"), "4660");
    EXPECT_EQ(h.ask("USER12:DATA:VAL? 1"), "-1");
    EXPECT_EQ(h.ask("USER12:DATA:VAL? 2"), "256");
    EXPECT_EQ(h.ask("USER12:DATA?"), "#42048" + data);

    h.sendAll({"USER12:DATA:FORM:BORD NORM"});
    // With NORM the same first sample comes out high byte first.
    EXPECT_EQ(h.ask("USER12:DATA?").mid(6, 2), QByteArray("\x12\x34"));

    // A short block and a bad per-value write are refused and change nothing.
    h.instrument.handle("USER12:DATA #3100" + QByteArray(100, '\x7f'));
    // The 100-byte block is refused whole, and sample 0 keeps its value below.
    EXPECT_EQ(h.ask("SYST:ERR?"), "-161,\"Invalid block data\"");
    // Index 1024 lies past the last sample (1023), and 40000 exceeds signed 16 bits, while -32768
    // is the lowest value accepted.
    EXPECT_EQ(h.error("USER12:DATA:VAL 1024,5"), "-222");
    EXPECT_EQ(h.error("USER12:DATA:VAL 3,40000"), "-222");
    EXPECT_EQ(h.error("USER12:DATA:VAL 3,-32768"), "0");
    EXPECT_EQ(h.ask("USER12:DATA:VAL? 3"), "-32768");
    EXPECT_EQ(h.ask("USER12:DATA:VAL? 0"), "4660");

    // Data whose last bytes look like blanks or terminators stay data, with
    // or without a terminator after the block.
    for (const QByteArray& tail : {QByteArray("\r\n"), QByteArray(" \t"), QByteArray("\n\n")}) {
        QByteArray edge(2048, '\x05');
        // Puts the tail into the block's last two bytes, where a parser trimming blanks or
        // terminators would lose them.
        edge.replace(2046, 2, tail);
        for (const QByteArray& end : {QByteArray(), QByteArray("\n")}) {
            h.sendAll({"USER4:DATA:FORM:BORD SWAP"});
            h.instrument.handle("USER4:DATA #42048" + edge + end);
            EXPECT_EQ(h.ask("SYST:ERR?"), "0,\"No error\"");
            EXPECT_EQ(h.ask("USER4:DATA?"), "#42048" + edge);
        }
    }

    // A title can be rewritten and reads back quoted.
    h.sendAll({"USER12:TITL \"Ivx261214053000\""});
    EXPECT_EQ(h.ask("USER12:TITL?"), "\"Ivx261214053000\"");
}

} // namespace
} // namespace ivra::sim
