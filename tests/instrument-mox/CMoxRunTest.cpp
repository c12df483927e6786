/*
 * Tests CMox's run control. Run starts a stored program, PollStatus reads its state and Stop ends
 * it, while ReadStatus, Measure and MeasureDirect read alarms and values. Replies come from the
 * fixture's map, falling back to moxReply, and the FakeClock's sleptMs lets the waits be checked.
 * Through setOutputOnFlag, CMox writes the output state it learns into outputOn, which starts at
 * -1 so a test can see whether it was written. On success these calls leave the link open; a
 * refused start closes it.
 */
#include "instrument-mox/MoxReplies.h"
#include "instrument/mox/CMox.h"
#include "support/FakeClock.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

#include <map>

namespace ivra::test {
namespace {

class CMoxRunTest : public ::testing::Test {
protected:
    CMoxRunTest() : mox(link)
    {
        link.responder = [this](const QString& q) {
            const auto it = replies.find(q);
            return it != replies.end() ? it->second : moxReply(q);
        };
        config.monitor.File = 0;
        // RunProgNo 5 appears as PROG:NAME "5" in the start sequence.
        config.run.RunProgNo = 5;
        mox.setOutputOnFlag(&outputOn);
    }

    RecordingNotifier notifier;
    FakeClock clock;
    // scoped is declared after clock, so clock is built before it and destroyed after it.
    ScopedClock scoped{&clock};
    ScriptedLink link;
    CMox mox;
    ConfigSettings config;
    int outputOn = -1;
    std::map<QString, QString> replies = {{"OUTP?", "0"},
                                          {"STAT:QUES:COND?", "0"},
                                          {"STAT:OPER:COND?", "0"},
                                          {"READ:CURR:DC?", "1.23456"},
                                          {"READ:VOLT:DC?", "-4.5"},
                                          {"FETC:CURR:AC?", "0.5"},
                                          {"FETC:VOLT:AC?", "12"}};
};

TEST_F(CMoxRunTest, StartWithoutTimedMeasurement)
{
    QString current, voltage;
    // OUTP? answering 0 sets outputOn to 0. The link stays open after the start, and 100 ms were
    // slept in all.
    ASSERT_EQ(mox.Run(current, voltage, 0, 1, 1, 2, 1, config), 1);
    EXPECT_EQ(link.sentLines(),
              (QStringList{"*IDN?", "*CLS", "OUTP:PROT:CLE", "PROG:EXEC:STAT STOP", "VOLT:RESP 10US", "CURR:RESP 350US",
                           "OUTP?", "FUNC:POL UNIP", "FUNC:MODE CC", "SENS:FUNC DC", "ABOR;:SENS:APER 0.1",
                           "TRIG:OUTP:SST:FALL 0.0", "PROG:NAME \"5\"", "PROG:EXEC:STAT RUN", "SYST:ERR?"}));
    EXPECT_TRUE(link.isOpen());
    EXPECT_EQ(clock.sleptMs(), 100);
    EXPECT_EQ(outputOn, 0);
}

TEST_F(CMoxRunTest, StartWithTimedMeasurementAndOutputOn)
{
    replies["OUTP?"] = "1";
    config.monitor.bMeasTime = 1;
    config.monitor.dMeasTime = 0.25;
    config.monitor.nMeasMode = 2;
    config.monitor.File = 1;
    config.monitor.MonStart = 1;
    config.mode.Mode = 1;
    QString current, voltage;
    ASSERT_EQ(mox.Run(current, voltage, 1, 0, 0, 0, 0, config), 1);
    const QStringList lines = link.sentLines();
    // From OUTP? on: measurement mode 2 selects DCAC sensing, and a first value is fetched once
    // STAT:OPER:COND? reads 0. Then dMeasTime 0.25 is sent as aperture 0.2500, measuring is
    // re-armed, and SCR:NAME replaces PROG:NAME.
    EXPECT_EQ(lines.mid(6),
              (QStringList{"OUTP?", "SENS:FUNC DCAC", "ABOR;:SENS:APER 0.1", "INIT:SEQ3", "STAT:OPER:COND?",
                           "FETC:CURR:AC?", "FETC:VOLT:AC?", "TRIG:OUTP:SST:FALL 0.0", "SENS:APER 0.2500", "INIT:SEQ3",
                           "SCR:NAME \"CC\"", "PROG:EXEC:STAT RUN", "SYST:ERR?"}));
    // The fetched 0.5 and 12 come back with three decimals.
    EXPECT_EQ(current, QStringLiteral("0.500"));
    EXPECT_EQ(voltage, QStringLiteral("12.000"));
    EXPECT_EQ(clock.sleptMs(), 650);
    EXPECT_EQ(outputOn, 1);
}

TEST_F(CMoxRunTest, StartRefusedByTheInstrumentClosesTheLink)
{
    replies["SYST:ERR?"] = "-221,\"Settings conflict\"";
    QString current, voltage;
    EXPECT_EQ(mox.Run(current, voltage, 0, 0, 0, 0, 0, config), 0);
    // A start error from SYST:ERR? is shown, returns 0 and closes the link.
    EXPECT_EQ(notifier.texts(), QStringList{"エラーが発生しました。-221,\"Settings conflict\""});
    EXPECT_FALSE(link.isOpen());
}

TEST_F(CMoxRunTest, PollReplies)
{
    struct Case {
        const char* reply;
        int outOff;
        int state;
        QStringList after; // lines sent after the state query
        const char* title;
    };
    // RUN gives state 2, PAUS or WAIT give 3, and anything else gives 1. Only state 1 reads
    // STAT:QUES:COND?, then sends OUTP 0 when OutOff is set or asks OUTP? otherwise.
    const QList<Case> cases = {
        {"RUN,0,2,17,\"Ivra-Seq1\"", 1, 2, {}, "Ivra-Seq1"},
        {"PAUS,0,1,3,\"a,b, c\"", 1, 3, {}, "a,b, c"},
        {"WAIT,0,1,3,\"x\"", 1, 3, {}, "x"},
        {"STOP,0,0,0,\"x\"", 1, 1, {"STAT:QUES:COND?", "OUTP 0"}, "x"},
        {"STOP,0,0,0,\"x\"", 0, 1, {"STAT:QUES:COND?", "OUTP?"}, "x"},
        {"IDLE,0,0,0,", 0, 1, {"STAT:QUES:COND?", "OUTP?"}, ""},
        // Anything but RUN, PAUS and WAIT is a program that no longer runs:
        // an empty state, another word, a reply in another form.
        {"garbage", 1, 1, {"STAT:QUES:COND?", "OUTP 0"}, ""},
        {",0,0,0,\"x\"", 1, 1, {"STAT:QUES:COND?", "OUTP 0"}, "x"},
        {"", 0, 1, {"STAT:QUES:COND?", "OUTP?"}, ""},
        {"RUN 1 2 3", 1, 1, {"STAT:QUES:COND?", "OUTP 0"}, ""},
        {"run,0,1,1,x", 1, 1, {"STAT:QUES:COND?", "OUTP 0"}, "x"},
        {"RUN", 1, 2, {}, ""},
        {"PAUS,0,4", 1, 3, {}, ""},
    };
    // Each case opens the link and clears the log, so the log holds only this poll.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        replies["PROG:EXEC?"] = QString::fromLatin1(c.reply);
        replies["OUTP?"] = "1";
        ASSERT_TRUE(link.Open());
        link.log.clear();
        outputOn = -1;
        QString f1, f2, title;
        int questionable = -1;
        RunSettings run;
        run.OutOff = c.outOff;
        EXPECT_EQ(mox.PollStatus(f1, f2, title, questionable, run), c.state);
        EXPECT_EQ(link.sentLines(), QStringList{"PROG:EXEC?"} + c.after);
        if (c.state > 0) {
            // The title is the fifth field without its quotes, with commas inside the quotes kept;
            // a missing field leaves it empty.
            EXPECT_EQ(title, QString::fromLatin1(c.title));
        }
        if (c.state == 1) {
            EXPECT_EQ(questionable, 0);
            // With OutOff set, the flag reads 0 after OUTP 0; otherwise it takes the 1 that OUTP?
            // returns.
            EXPECT_EQ(outputOn, c.outOff ? 0 : 1);
        }
        EXPECT_TRUE(link.isOpen());
    }
    replies["PROG:EXEC?"] = "RUN,0,2,17,\"t\"";
    QString f1, f2, title;
    int q = 0;
    // Fields 2 and 3 of the state reply, here 2 and 17, go to the first two outputs.
    ASSERT_EQ(mox.PollStatus(f1, f2, title, q, RunSettings{}), 2);
    EXPECT_EQ(f1, QStringLiteral("2"));
    EXPECT_EQ(f2, QStringLiteral("17"));
}

TEST_F(CMoxRunTest, StopWithAndWithoutOutputOff)
{
    replies["STAT:QUES:COND?"] = "16";
    replies["OUTP?"] = "1";
    ASSERT_TRUE(link.Open());
    int questionable = 0;
    RunSettings run;
    run.OutOff = 1;
    link.log.clear();
    ASSERT_EQ(mox.Stop(questionable, run), 1);
    EXPECT_EQ(questionable, 16);
    // The first call on this CMox still asks *IDN?, and the 16 from STAT:QUES:COND? comes back in
    // questionable.
    EXPECT_EQ(link.sentLines(), (QStringList{"*IDN?", "*CLS", "PROG:EXEC:STAT STOP", "STAT:QUES:COND?", "OUTP 0"}));
    EXPECT_EQ(outputOn, 0);
    EXPECT_EQ(clock.sleptMs(), 100);

    run.OutOff = 0;
    link.log.clear();
    ASSERT_EQ(mox.Stop(questionable, run), 1);
    EXPECT_EQ(link.sentLines(), (QStringList{"*CLS", "PROG:EXEC:STAT STOP", "STAT:QUES:COND?", "OUTP?"}));
    EXPECT_EQ(outputOn, 1);
    EXPECT_TRUE(link.isOpen());
}

TEST(CMoxAlarm, QuestionableBitsMapToAlarms)
{
    // 0x01 gives 1, 0x02 gives 2, 0x20 gives 3, and 0x04 and 0x400 give 9. With two bits set, one
    // wins: 0x11 gives 4 and 0x22 gives 2, and 0x1400 gives 0 though 0x400 alone gives 9.
    const std::map<int, int> cases = {{0, 0},     {0x11, 4},   {0x01, 1},  {0x02, 2}, {0x20, 3},   {0x100, 0},
                                      {0x300, 0}, {0x1000, 0}, {0x400, 9}, {0x22, 2}, {0x1400, 0}, {0x04, 9}};
    for (const auto& [bits, code] : cases) {
        EXPECT_EQ(CMox::AlarmCode(bits), code) << bits;
    }
}

TEST_F(CMoxRunTest, ReadStatusIsSilentOnFailure)
{
    ASSERT_TRUE(link.Open());
    replies["STAT:QUES:COND?"] = "1024";
    EXPECT_EQ(mox.ReadStatus(), 9);
    replies["STAT:QUES:COND?"] = QString();
    // 1024 is 0x400, so alarm 9. An empty reply gives -1, with no message and the link left open.
    EXPECT_EQ(mox.ReadStatus(), -1);
    EXPECT_TRUE(notifier.texts().isEmpty());
    EXPECT_TRUE(link.isOpen());
}

TEST_F(CMoxRunTest, TimedMeasurementWaitsForANewValue)
{
    ASSERT_TRUE(link.Open());
    MonitorSettings monitor;
    monitor.bMeasTime = 1;
    QString current = QStringLiteral("old"), voltage = QStringLiteral("old");
    replies["STAT:OPER:COND?"] = "16";
    link.log.clear();
    // STAT:OPER:COND? reading 16 keeps the old values and sends nothing more. Reading 0 lets both
    // values be fetched and measuring re-armed with INIT:SEQ3, unless the fourth argument is 1.
    EXPECT_EQ(mox.Measure(current, voltage, 1, 0, monitor), 1);
    EXPECT_EQ(current, QStringLiteral("old"));
    EXPECT_EQ(link.sentLines(), QStringList{"STAT:OPER:COND?"});

    replies["STAT:OPER:COND?"] = "0";
    link.log.clear();
    EXPECT_EQ(mox.Measure(current, voltage, 1, 0, monitor), 1);
    EXPECT_EQ(link.sentLines(), (QStringList{"STAT:OPER:COND?", "FETC:CURR:AC?", "FETC:VOLT:AC?", "INIT:SEQ3"}));
    link.log.clear();
    EXPECT_EQ(mox.Measure(current, voltage, 1, 1, monitor), 1); // no re-arm
    EXPECT_EQ(link.sentLines().size(), 3);
}

TEST_F(CMoxRunTest, MeasurementFunctionsAndFailures)
{
    ASSERT_TRUE(link.Open());
    // Function 0 reads DC, 1 and 2 read AC, 3 reads the maximum and 4 the minimum, current before
    // voltage.
    const std::map<int, QStringList> queries = {{0, {"READ:CURR:DC?", "READ:VOLT:DC?"}},
                                                {1, {"READ:CURR:AC?", "READ:VOLT:AC?"}},
                                                {2, {"READ:CURR:AC?", "READ:VOLT:AC?"}},
                                                {3, {"READ:CURR:MAX?", "READ:VOLT:MAX?"}},
                                                {4, {"READ:CURR:MIN?", "READ:VOLT:MIN?"}}};
    for (const auto& [function, lines] : queries) {
        link.log.clear();
        QString current, voltage;
        mox.MeasureDirect(current, voltage, 1, 1, function, 0);
        EXPECT_EQ(link.sentLines(), lines);
    }
    QString current, voltage;
    ASSERT_EQ(mox.MeasureDirect(current, voltage, 1, 1, 0, 0), 1);
    // Readings are rounded to three decimals: 1.23456 becomes 1.235.
    EXPECT_EQ(current, QStringLiteral("1.235"));
    EXPECT_EQ(voltage, QStringLiteral("-4.500"));
    // Only the asked quantity; a timed direct measurement always re-arms.
    link.log.clear();
    ASSERT_EQ(mox.MeasureDirect(current, voltage, 1, 0, 1, 1), 1);
    EXPECT_EQ(link.sentLines(), (QStringList{"STAT:OPER:COND?", "FETC:VOLT:AC?", "INIT:SEQ3"}));

    replies["READ:VOLT:DC?"] = "OVER";
    // An OVER reading, or the unknown function 7, returns 0 without a message.
    EXPECT_EQ(mox.MeasureDirect(current, voltage, 1, 1, 0, 0), 0);
    EXPECT_EQ(mox.MeasureDirect(current, voltage, 1, 1, 7, 0), 0);
    EXPECT_TRUE(notifier.texts().isEmpty());
    EXPECT_TRUE(link.isOpen());
}

} // namespace
} // namespace ivra::test
