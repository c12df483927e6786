// Output ON and OFF of Mox direct control against the simulated instrument:
// the questions, the lines, soft start and soft stop with their countdowns on
// the fake clock, sounds, and what a failure leaves on display.
#include "direct/DirectTestSupport.h"
#include "platform/StringTable.h"

namespace ivra::test {
namespace {

using Group = MoxDirectControl::Group;

// Every test starts from the state MoxDirectSimTest leaves, with the output off and no DC value
// answered.
class MoxDirectOutputTest : public MoxDirectSimTest {
protected:
    // Sets the DC value so that ON asks nothing.
    void setDc(double volts)
    {
        // Sending the DC value makes it count as set; ON then asks no question about it.
        control->settings().dc.value = volts;
        control->setPoint(Group::Dc);
        ASSERT_EQ(control->result(), u8("OK - DC電圧"));
    }
    // Reads the simulated model's own output state, apart from what the dialog displays.
    bool instrumentOutput()
    {
        bool on = false;
        simulator().withDialect<sim::MoxDialect>([&on](sim::MoxDialect& d) { on = d.model().output(); });
        return on;
    }
    // The countdowns as the dialog shows them: seconds left, or -1 hidden.
    int startShown() const { return control->softStart().running() ? control->softStart().secondsLeft() : -1; }
    int stopShown() const { return control->softStop().running() ? control->softStop().secondsLeft() : -1; }
};

// With no DC value, the first ON asks message 437. Cancel stops before any line is sent.
TEST_F(MoxDirectOutputTest, FirstOnAsksOnceForAMissingDcValue)
{
    notifier.script({MessageAnswer::Cancel});
    clearTranscript();
    control->outputOn();
    EXPECT_EQ(notifier.texts(), QStringList{str(437)}); // CV
    EXPECT_TRUE(commands().isEmpty());

    notifier.clear();
    notifier.script({MessageAnswer::Ok});
    control->outputOn();
    EXPECT_EQ(notifier.texts(), QStringList{str(437)});
    // With soft start off, the rise time is still sent, as 0.0, before "OUTP ON". The off flag is
    // written as key "0".
    EXPECT_EQ(commands(), (QStringList{"OUTP?", "TRIG:OUTP:SST:RISE 0.0", "OUTP ON"}));
    EXPECT_EQ(control->result(), u8("OK - 出力ON"));
    EXPECT_TRUE(control->outputIsOn());
    EXPECT_TRUE(instrumentOutput());
    EXPECT_EQ(sounds.played, QStringList{"Pin1.wav"});
    EXPECT_EQ(key("m_bSoftStart"), QStringLiteral("0"));

    // Asked once per opening; the instrument says it is on already.
    notifier.clear();
    clearTranscript();
    control->outputOn();
    EXPECT_TRUE(notifier.texts().isEmpty());
    EXPECT_EQ(commands(), QStringList{"OUTP?"});
    EXPECT_EQ(control->result(), u8("ON状態 - 出力ON"));
}

TEST_F(MoxDirectOutputTest, AcPlusDcAsksForDcAcAndFrequencyInOrder)
{
    // nMode 3 with nRange 1 means three values to ask for. The second answer, Cancel, ends ON
    // before any line is sent.
    control->settings().nMode = 3;
    control->settings().nRange = 1;
    notifier.script({MessageAnswer::Ok, MessageAnswer::Cancel});
    clearTranscript();
    control->outputOn();
    EXPECT_EQ(notifier.texts(), (QStringList{str(436), str(438)})); // CC
    EXPECT_TRUE(commands().isEmpty());

    notifier.clear();
    notifier.script({MessageAnswer::Ok, MessageAnswer::Ok});
    control->outputOn();
    // The DC answer from the first try is kept. Only the other two are asked, and two Oks let ON
    // proceed.
    EXPECT_EQ(notifier.texts(), (QStringList{str(438), str(440)})); // the DC answer was kept
    EXPECT_TRUE(control->outputIsOn());
}

TEST_F(MoxDirectOutputTest, SoftStartSendsItsTimeAndCountsDown)
{
    setDc(5.0);
    control->settings().m_bSoftStart = 1;
    control->settings().m_dSoftStart = 10.0;
    clearTranscript();
    control->outputOn();
    // A rise time given with four decimals is sent and written to the profile with four decimals.
    EXPECT_EQ(commands(), (QStringList{"OUTP?", "TRIG:OUTP:SST:RISE 10.0000", "OUTP ON"}));
    EXPECT_EQ(key("m_dSoftStart"), QStringLiteral("10.0000"));
    QList<int> shown{startShown()};
    for (int tick = 0; tick < 5; ++tick) {
        timers.advanceMs(SoftCountdown::kTickMs);
        shown << startShown();
    }
    // Each tick takes two seconds off the shown count: 10, 8, 6, 4, 2. At the fifth tick the
    // countdown ends and hides instead of showing 0.
    EXPECT_EQ(shown, (QList<int>{10, 8, 6, 4, 2, -1}));
    EXPECT_TRUE(control->outputIsOn());

    // Below two seconds the time is sent, and no countdown shows.
    control->outputOff();
    // A time of 1.5 s is still sent, but is too short for a countdown.
    control->settings().m_dSoftStart = 1.5;
    clearTranscript();
    control->outputOn();
    EXPECT_EQ(commands(), (QStringList{"OUTP?", "TRIG:OUTP:SST:RISE 1.5000", "OUTP ON"}));
    EXPECT_EQ(startShown(), -1);
}

TEST_F(MoxDirectOutputTest, SoftStopKeepsTheOutputShownOnUntilItsCountdownEnds)
{
    setDc(5.0);
    control->outputOn();
    control->settings().m_bSoftStop = 1;
    control->settings().m_dSoftStop = 5.0;
    sounds.played.clear();
    clearTranscript();
    control->outputOff();
    // With soft stop set, OFF sends the fall time before "OUTP OFF". It reports OK and plays the
    // sound at once.
    EXPECT_EQ(commands(), (QStringList{"OUTP?", "TRIG:OUTP:SST:FALL 5.0000", "OUTP OFF"}));
    EXPECT_EQ(control->result(), u8("OK - 出力OFF"));
    EXPECT_EQ(sounds.played, QStringList{"piko.wav"});
    // The output stays shown on while the instrument ramps down. After 4000 ms the count reads 5 −
    // 4 = 1. The next 2000 ms end it, and only then is the output shown off.
    EXPECT_TRUE(control->outputIsOn());
    EXPECT_EQ(stopShown(), 5);
    timers.advanceMs(4000);
    EXPECT_EQ(stopShown(), 1);
    EXPECT_TRUE(control->outputIsOn());
    timers.advanceMs(2000);
    EXPECT_EQ(stopShown(), -1);
    EXPECT_FALSE(control->outputIsOn());

    // OFF again finds the output off.
    clearTranscript();
    control->outputOff();
    EXPECT_EQ(commands(), QStringList{"OUTP?"});
    EXPECT_EQ(control->result(), u8("OFF状態 - 出力OFF"));
}

TEST_F(MoxDirectOutputTest, OffDuringASoftStartShowsOffAtOnceAndStartsNoSoftStop)
{
    setDc(5.0);
    control->settings().m_bSoftStart = 1;
    control->settings().m_bSoftStop = 1;
    control->outputOn();
    timers.advanceMs(2000);
    ASSERT_EQ(startShown(), 8);
    clearTranscript();
    control->outputOff();
    // No fall time is set here, and the line carries 10.0000. The output is shown off at once, and
    // no soft stop countdown starts because a soft start is still running.
    EXPECT_EQ(commands(), (QStringList{"OUTP?", "TRIG:OUTP:SST:FALL 10.0000", "OUTP OFF"}));
    EXPECT_FALSE(control->outputIsOn());
    EXPECT_EQ(stopShown(), -1);
    // The soft start countdown is not stopped by OFF. It hides at its next tick.
    EXPECT_EQ(startShown(), 8); // until its next tick
    timers.advanceMs(2000);
    EXPECT_EQ(startShown(), -1);
    EXPECT_TRUE(control->softStop().idle());
}

TEST_F(MoxDirectOutputTest, OnDuringASoftStopEndsThatCountdownFirst)
{
    setDc(5.0);
    control->settings().m_bSoftStop = 1;
    control->settings().m_dSoftStop = 5.0;
    control->outputOn();
    control->outputOff();
    ASSERT_EQ(stopShown(), 5);
    timers.advanceMs(2000);
    clearTranscript();
    control->outputOn();
    // ON ends the running soft stop countdown before sending its lines. The countdown therefore
    // never turns the display off later.
    EXPECT_EQ(commands(), (QStringList{"OUTP?", "TRIG:OUTP:SST:RISE 0.0", "OUTP ON"}));
    EXPECT_EQ(stopShown(), -1);
    EXPECT_TRUE(control->outputIsOn());
    // Ten seconds pass, longer than the 5 s soft stop. Both the display and the simulated
    // instrument stay on.
    timers.advanceMs(10000); // the soft stop's time passes: the output stays shown on
    EXPECT_TRUE(control->outputIsOn());
    EXPECT_TRUE(instrumentOutput());
}

TEST_F(MoxDirectOutputTest, AnInstrumentErrorToOnIsShownWithItsReplyAndTheStateIsReadAgain)
{
    setDc(5.0);
    control->settings().m_bSoftStart = 1;
    sounds.played.clear();
    faults(errorOn("OUTP ON"));
    clearTranscript();
    control->outputOn();
    faults({});
    // After the instrument rejects "OUTP ON", OUTP? is sent again to read the real state. The
    // result joins text 245, the instrument's reply and the item.
    EXPECT_EQ(commands(), (QStringList{"OUTP?", "TRIG:OUTP:SST:RISE 10.0000", "OUTP ON", "OUTP?"}));
    EXPECT_EQ(control->result(), str(245) + u8("-221,\"Settings conflict\" - 出力ON"));
    // The state read again says off. No sound plays, no soft start countdown starts, and no
    // message box appears.
    EXPECT_FALSE(control->outputIsOn());
    EXPECT_TRUE(sounds.played.isEmpty());
    EXPECT_EQ(startShown(), -1);
    EXPECT_TRUE(control->softStart().idle());
    EXPECT_TRUE(notifier.texts().isEmpty());

    // An error to OFF likewise: the state read again shows what the instrument has.
    control->outputOn();
    ASSERT_TRUE(control->outputIsOn());
    faults(errorOn("OUTP OFF"));
    control->outputOff();
    faults({});
    EXPECT_TRUE(control->result().startsWith(str(245)));
    // The state read again after a rejected OFF finds the output on, so it stays shown on.
    EXPECT_TRUE(control->outputIsOn());
}

TEST_F(MoxDirectOutputTest, AnOffThatCannotAskTheInstrumentLeavesTheDisplay)
{
    setDc(5.0);
    control->outputOn();
    ASSERT_TRUE(control->outputIsOn());
    notifier.clear();
    // When OUTP? is dropped, the control cannot learn the state. It shows NG with one link message
    // and leaves the displayed state as it was.
    faults(dropOn("OUTP?"));
    control->outputOff();
    faults({});
    forgetTranscript();
    EXPECT_EQ(control->result(), u8("NG - 出力OFF"));
    EXPECT_EQ(notifier.texts().size(), 1); // the link's message
    EXPECT_TRUE(control->outputIsOn());

    // A soft-start time that does not arrive: no "OUTP ON".
    control->outputOff();
    ASSERT_FALSE(control->outputIsOn());
    control->settings().m_bSoftStart = 1;
    // When the rise time is dropped, ON stops before "OUTP ON". The instrument stays off and the
    // result names the soft start.
    faults(dropOn("TRIG:OUTP:SST:RISE"));
    control->outputOn();
    faults({});
    forgetTranscript();
    EXPECT_EQ(control->result(), u8("NG - ソフトスタート"));
    EXPECT_FALSE(control->outputIsOn());
    EXPECT_FALSE(instrumentOutput());
}

} // namespace
} // namespace ivra::test
