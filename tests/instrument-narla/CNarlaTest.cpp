// The Narla driver's exchanges on a scripted link: identity and options, the
// command role, the sequence writer and reader, the run, the status queries,
// the waveform banks and the continuous-run operations.
#include "instrument/narla/CNarla.h"

#include "config/MachineKind.h"
#include "instrument-exchange/QStringPrint.h"
#include "instrument-narla/NarlaReplies.h"
#include "instrument-narla/NarlaRows.h"
#include "platform/NumberText.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "support/FakeClock.h"
#include "support/RecordingNotifier.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace ivra::test {
namespace {

// Drives a CNarla over a scripted link whose replies come from a table; the fake clock records
// every wait instead of sleeping, and the notifier collects the messages the driver shows.
class CNarlaTest : public ::testing::Test {
protected:
    CNarlaTest()
    {
        // From here the link answers each query from replies.replies; tests replace single entries
        // or install a responder.
        replies.attach(link);
        config.monitor.File = 0;
        narla.setFrameSettings(&config);
        // The driver writes the output state here; -1 means it was never written.
        narla.setOutputOnFlag(&outputOn);
        sheet =
            tableOf({acStep("100.000", "0.5000", "50.000", "正弦波"), acStep("80.000", "1.0000", "60.000", "正弦波")});
    }

    QStringList sent() const { return link.sentLines(); }
    // The fixture's settings with another sequence mode.
    ConfigSettings with(const MoxModeSettings& m) const
    {
        ConfigSettings c = config;
        c.mode = m;
        return c;
    }
    // The lines sent after the identity check ("IDN?", "*CLS", "OPT?").
    QStringList afterIdentity() const { return sent().mid(3); }

    RecordingNotifier notifier;
    FakeClock clock;
    ScopedClock scoped{&clock};
    ScriptedLink link;
    NarlaReplies replies;
    ConfigSettings config;
    StepTable sheet;
    int outputOn = -1;
    CNarla narla{link};
};

TEST_F(CNarlaTest, IdentityNamesTheSeriesAndReadsTheOptions)
{
    link.Open();
    // Lowercase, too short and prefixed identities are each refused with 9 and the not-Narla
    // message.
    for (const char* wrong : {"narla500 VER2.20", "NA", "SOV NARLA"}) {
        replies.replies["IDN?"] = QString::fromLatin1(wrong);
        EXPECT_EQ(narla.CheckIdentity(), 9) << wrong;
        EXPECT_EQ(notifier.last(), QStringLiteral("トルベーン電子工業NAR-LAシリーズでは、ありません。"));
    }
    replies.replies["IDN?"] = QStringLiteral("NARLA500 VER2.20");
    struct Case {
        const char* options;
        int polyphase, twoPhase;
    };
    // The two-phase flag changes only with the polyphase option.
    for (const Case& c : {Case{"2", 1, 0}, Case{"6", 1, 1}, Case{"0", 0, 1}, Case{"1", 0, 1}, Case{"4", 1, 1}}) {
        // The order matters: "0" and "1" keep the two-phase flag at the 1 that "6" left.
        replies.replies["OPT?"] = QString::fromLatin1(c.options);
        EXPECT_EQ(narla.CheckIdentity(), 1);
        EXPECT_EQ(narla.PolyphaseOption(), c.polyphase) << c.options;
        EXPECT_EQ(narla.TwoPhaseOption(), c.twoPhase) << c.options;
    }
    // Every check sends the same three lines.
    EXPECT_EQ(sent().mid(sent().size() - 3), (QStringList{"IDN?", "*CLS", "OPT?"}));
    // An option reply that is no number fails the check: the options would be
    // unknown.
    replies.replies["OPT?"] = QStringLiteral("P3");
    // A failed check also leaves the link closed.
    EXPECT_EQ(narla.CheckIdentity(), 0);
    EXPECT_FALSE(link.isOpen());
}

TEST_F(CNarlaTest, SendCommandSeparatesAnInstrumentErrorFromSuccess)
{
    QString reply;
    // The spaced uppercase form is sent as given and gets no error query; the lowercase form below
    // does.
    EXPECT_EQ(narla.SendCommand(QStringLiteral(" LOC "), reply, 0), 1);
    EXPECT_EQ(reply, QStringLiteral("OK"));
    // SendCommand opened the link itself, and with a keep flag of 0 it closes it again.
    EXPECT_EQ(sent(), (QStringList{"IDN?", "*CLS", "OPT?", " LOC "})); // no error query after LOC
    EXPECT_FALSE(link.isOpen());

    link.log.clear();
    EXPECT_EQ(narla.SendCommand(QStringLiteral("loc"), reply, 0), 1);
    EXPECT_EQ(sent().last(), QStringLiteral("ERR?"));

    // An instrument error is no success: -1 with the error in the reply; a
    // link the caller keeps open stays open.
    replies.replies["ERR?"] = QStringLiteral("0000");
    link.Open();
    EXPECT_EQ(narla.SendCommand(QStringLiteral("WAVEBANK 3"), reply, 1), -1);
    EXPECT_EQ(reply, QStringLiteral("エラーが発生しました。0000"));
    EXPECT_TRUE(link.isOpen());
    EXPECT_TRUE(notifier.texts().isEmpty());

    // A reply the link cannot read: reported, closed, 0.
    replies.replies.erase("OUT?");
    // OUT? gets an empty reply, which the link cannot read.
    link.responder = [](const QString& q) { return q == u"OUT?" ? QString() : QStringLiteral("000"); };
    EXPECT_EQ(narla.SendCommand(QStringLiteral("OUT?"), reply, 1), 0);
    EXPECT_FALSE(link.isOpen());
    EXPECT_EQ(link.log.last(), QStringLiteral("close"));
}

TEST_F(CNarlaTest, WriteSendsTheModeWhileTheOutputIsOffThenOneLinePerStep)
{
    RecordedProgress progress;
    MoxModeSettings m;
    m.Mode = 0;
    m.Unit = 1;
    m.Repeat = 3;
    ASSERT_EQ(narla.WriteProgram(stepsOf(sheet), with(m), &progress), 1);
    EXPECT_EQ(afterIdentity(), (QStringList{"OUT?", "ACDC 0", "SEDIT 0,0,50.000,0,100.000,0,0,0.5000,0,0,0,0,0,1",
                                            "SEDIT 1,0,60.000,0,80.000,0,0,1.0000,0,0,0,0,0,1", "SEQSTART 0",
                                            "SEQEND 1", "SEQLOOP 3", "ERR?"}));
    EXPECT_FALSE(link.isOpen());
    EXPECT_EQ(progress.positions, (QList<int>{1, 2}));
    EXPECT_EQ(progress.pumps, 2);
    // The fixed waits of one write sum to 1200 ms on the fake clock.
    EXPECT_EQ(clock.sleptMs(), 100 + 2 * 100 + 3 * 100 + 100 + 500);

    struct Case {
        int mode, acs;
        const char* output;
        const char* options;
        const char* modeLine; // empty: none
    };
    // A mode line goes out only with the output off and no polyphase option: AC with Acs 1 sends
    // ACDC 3, mode 2 sends ACDC 2, and an output of 1 or "001", or option 2 or 6, goes straight to
    // the steps.
    for (const Case& c : {Case{0, 1, "0", "0", "ACDC 3"}, Case{2, 0, "0", "0", "ACDC 2"}, Case{1, 0, "1", "0", ""},
                          Case{0, 1, "0", "2", ""}, Case{1, 0, "001", "6", ""}}) {
        link.log.clear();
        replies.replies["OUT?"] = QString::fromLatin1(c.output);
        replies.replies["OPT?"] = QString::fromLatin1(c.options);
        config.series.Acs = c.acs;
        m.Mode = c.mode;
        ASSERT_EQ(narla.WriteProgram(stepsOf(sheet), with(m), nullptr), 1);
        // value(1) is empty when fewer lines were sent, so a missing line fails the startsWith
        // check.
        const QString second = afterIdentity().value(1);
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.output << " " << c.options);
        if (c.modeLine[0]) {
            EXPECT_EQ(second, QString::fromLatin1(c.modeLine));
        } else {
            EXPECT_TRUE(second.startsWith(QStringLiteral("SEDIT 0,"))) << second.toStdString();
        }
    }
}

TEST_F(CNarlaTest, WriteRefusals)
{
    MoxModeSettings m;
    // Cells are checked before the link is touched.
    sheet.setCell(0, col::Sweep, QStringLiteral("1"));
    EXPECT_EQ(narla.WriteProgram(stepsOf(sheet), with(m), nullptr), 0);
    EXPECT_EQ(notifier.last(), str(246));
    sheet.setCell(0, col::Sweep, QStringLiteral("0"));
    // A frequency carrying another command is refused, and the message names step 2.
    sheet.setCell(1, col::Frequency, QStringLiteral("60,SEQRUN"));
    EXPECT_EQ(narla.WriteProgram(stepsOf(sheet), with(m), nullptr), 0);
    EXPECT_EQ(notifier.last(), QStringLiteral("ステップ2の周波数が正しくありません。"));
    EXPECT_TRUE(link.log.isEmpty());
    sheet.setCell(1, col::Frequency, QStringLiteral("60.000"));

    // A polyphase instrument with its output off runs AC only.
    replies.replies["OPT?"] = QStringLiteral("2");
    m.Mode = 1;
    EXPECT_EQ(narla.WriteProgram(stepsOf(sheet), with(m), nullptr), 0);
    EXPECT_EQ(notifier.last(), str(257));
    // Refused after OUT? alone, with the link closed.
    EXPECT_EQ(afterIdentity(), QStringList{"OUT?"});
    EXPECT_FALSE(link.isOpen());

    // The error query after the sequence: shown, link closed.
    link.log.clear();
    m.Mode = 0;
    // A non-zero code from the error query after the sequence fails the write.
    replies.replies["ERR?"] = QStringLiteral("105");
    EXPECT_EQ(narla.WriteProgram(stepsOf(sheet), with(m), nullptr), 0);
    EXPECT_EQ(notifier.last(), QStringLiteral("エラーが発生しました。105"));
    EXPECT_FALSE(link.isOpen());

    // An output state that is no number is no output state.
    link.log.clear();
    // An output reply that is not a number fails the write right after OUT?.
    replies.replies["OUT?"] = QStringLiteral("ON?");
    EXPECT_EQ(narla.WriteProgram(stepsOf(sheet), with(m), nullptr), 0);
    EXPECT_EQ(afterIdentity(), QStringList{"OUT?"});
}

TEST_F(CNarlaTest, ReadBackTellsTheModeFromTheValues)
{
    // A last step of 1 means two steps (0 and 1), and a loop count of 4.
    replies.replies["SEQEND?"] = QStringLiteral("1");
    replies.replies["SEQLOOP?"] = QStringLiteral("4");
    struct Case {
        const char* step0;
        const char* step1;
        int mode;
        int unit;
        const char* value1;
        const char* time1;
    };
    // The mode comes from the values: DC field 0 gives AC (0); AC value 0 with DC set gives DC
    // (1); both set gives 2. The unit follows the time fields: 0,0,1.2 reads as 1.200 s, 0,20,0 as
    // 20.0 min, 1.0 s as 1000 ms.
    for (const Case& c : {
             Case{"0,50.000,0,100.000,0,0,0.5,0,0,0.00,0,0,1", "1,60.000,1,80.000,0,0,1.2,0,0,0.000,0,1,1", 0, 1,
                  "80.000", "1.200"},
             Case{"0,50.00,0,0.0,0,0,0.5,0,0,12.000,0,0,1", "0,50.00,0,0.00,0,20,0,0,0,24.000,0,0,1", 1, 2, "24.000",
                  "20.0"},
             Case{"0,50.000,0,100.000,0,0,0.05,0,0,5.000,0,0,1", "0,50.000,0,80.000,0,0,1.0,0,0,6.000,0,0,1", 2, 0,
                  "80.000", "1000"},
         }) {
        replies.replies["SEDIT 0?"] = QString::fromLatin1(c.step0);
        replies.replies["SEDIT 1?"] = QString::fromLatin1(c.step1);
        ProgramReadBack read;
        ASSERT_EQ(narla.ReadProgram(config, read), 1);
        EXPECT_EQ(read.mode.Mode, c.mode);
        EXPECT_EQ(read.mode.Unit, c.unit);
        EXPECT_EQ(read.mode.Repeat, 4);
        ASSERT_EQ(read.stepCount, 2);
        EXPECT_EQ(read.rows[1][col::Value], QString::fromLatin1(c.value1));
        EXPECT_EQ(read.rows[1][col::Interval], QString::fromLatin1(c.time1));
        EXPECT_EQ(read.rows[1][col::Wave], "正弦波");
        // Only mode 2 adds the ramp-start column to the columns read.
        EXPECT_EQ(std::count(read.columns.begin(), read.columns.end(), col::RampStart), c.mode == 2 ? 1 : 0);
    }
    EXPECT_FALSE(link.isOpen());
    EXPECT_TRUE(notifier.texts().isEmpty());

    // A step count beyond the sheet's, or a step line that does not read,
    // fails the read and leaves the result as it was.
    ProgramReadBack untouched;
    // A last step of 100 means 101 steps, one beyond the sheet's 100, and the message shows that
    // count.
    replies.replies["SEQEND?"] = QStringLiteral("100");
    EXPECT_EQ(narla.ReadProgram(config, untouched), 0);
    EXPECT_EQ(notifier.last(), QStringLiteral("読み込んだステップ数 101 は範囲外です(0～100)。"));
    replies.replies["SEQEND?"] = QStringLiteral("1");
    // A step line with too few fields fails the read and leaves the result with 0 steps.
    replies.replies["SEDIT 1?"] = QStringLiteral("0,50.000,0");
    EXPECT_EQ(narla.ReadProgram(config, untouched), 0);
    EXPECT_EQ(untouched.stepCount, 0);
    EXPECT_FALSE(link.isOpen());
}

TEST_F(CNarlaTest, RunSelectsTheFirstStepsBankAndLeavesTheLinkOpen)
{
    // The field after the time (3) is the first step's bank, which Run selects with "WAVEBANK 3".
    replies.replies["SEDIT 0?"] = QStringLiteral("0,50.000,0,100.000,0,0,1.0,3,0,0,0,0,1");
    replies.replies["MOD?"] = QStringLiteral("9");
    config.monitor.File = 1;
    config.monitor.MonStart = 1;
    config.monitor.Power = 1;
    QString current, voltage, power;
    // Run sends the access code, checks the output and mode, takes the starting readings (WATT?
    // because Power is 1), reads step 0 for its bank, reads MOD?, then starts and checks errors.
    ASSERT_EQ(narla.Run(current, voltage, power, 0, config), 1);
    EXPECT_EQ(afterIdentity(), (QStringList{"SPEC 52170", "OUT?", "ACDC 0", "IOUT?", "VOUT?", "WATT?", "SEDIT 0?",
                                            "WAVEBANK 3", "MOD?", "SEQRUN", "ERR?"}));
    // The link stays open so the run can be polled.
    EXPECT_TRUE(link.isOpen());
    // ModeWord keeps the MOD? reply.
    EXPECT_EQ(narla.ModeWord(), 9);
    EXPECT_EQ(current, QStringLiteral("1.00"));
    EXPECT_EQ(power, QStringLiteral("100.0"));

    // DC: no bank; the plain start skips the sample, the bank and the mode.
    link.log.clear();
    // In DC mode no bank is selected.
    config.mode.Mode = 1;
    ASSERT_EQ(narla.Run(current, voltage, power, 0, config), 1);
    EXPECT_FALSE(afterIdentity().contains(QStringLiteral("WAVEBANK 3")));
    link.log.clear();
    // The plain start sends only the access code, the output query, the mode (ACDC 1, since Mode
    // is still 1), SEQRUN and the error query.
    ASSERT_EQ(narla.RunPlain(config), 1);
    EXPECT_EQ(afterIdentity(), (QStringList{"SPEC 52170", "OUT?", "ACDC 1", "SEQRUN", "ERR?"}));
}

TEST_F(CNarlaTest, PollReadsTheRunStateAndTheSelfTest)
{
    link.Open();
    struct Case {
        const char* running;
        int outOff;
        const char* selfTest;
        int result;
        QStringList lines;
        int outputOn;
    };
    for (const Case& c : {
             // "001" is running (2), "002" gives 3, and "000" ends the run (1): with OutOff 1 it
             // sends OUT OFF and sets the flag to 0; with OutOff 0 it reads OUT? into the flag.
             Case{"001", 1, "OK", 2, {"RUNNING?", "SELFTEST?"}, -1},
             Case{"002", 1, "OK", 3, {"RUNNING?", "SELFTEST?"}, -1},
             Case{"000", 1, "OK", 1, {"RUNNING?", "OUT OFF", "SELFTEST?"}, 0},
             Case{"0", 0, "OK", 1, {"RUNNING?", "OUT?", "SELFTEST?"}, 1},
             Case{"001", 1, "ERR 4", 1, {"RUNNING?", "SELFTEST?"}, -1}, // an alarm ends the run
             Case{"RUN", 1, "OK", 0, {"RUNNING?"}, -1},                 // no state: a failed poll
             // A state the instrument has none of is a run that ended, not
             // a failed poll or a state of its own.
             Case{"-1", 1, "OK", 1, {"RUNNING?", "OUT OFF", "SELFTEST?"}, 0},
             Case{"-4", 0, "OK", 1, {"RUNNING?", "OUT?", "SELFTEST?"}, 1},
             Case{"7", 1, "OK", 1, {"RUNNING?", "OUT OFF", "SELFTEST?"}, 0},
         }) {
        link.log.clear();
        outputOn = -1;
        // Cleared before each case so the alarm from the "ERR 4" case does not carry over.
        narla.ClearSelfTestAlarm();
        replies.replies["RUNNING?"] = QString::fromLatin1(c.running);
        replies.replies["SELFTEST?"] = QString::fromLatin1(c.selfTest);
        replies.replies["OUT?"] = QStringLiteral("1");
        config.run.OutOff = c.outOff;
        SeriesPoll poll;
        EXPECT_EQ(narla.PollStatus(poll, config.run), c.result) << c.running << c.selfTest;
        EXPECT_EQ(sent(), c.lines);
        EXPECT_EQ(outputOn, c.outputOn);
    }
    EXPECT_EQ(narla.SelfTestAlarmFlag(), 0);
    EXPECT_TRUE(link.isOpen());
    EXPECT_TRUE(notifier.texts().isEmpty());
}

TEST_F(CNarlaTest, DirectControlStatusAndReadings)
{
    link.Open();
    int status = -1;
    replies.replies["MOD?"] = QStringLiteral("12");
    // MOD? gives the status directly; a self-test reply that is not OK fails the read with status
    // 255.
    EXPECT_EQ(narla.ReadStatus(status), 1);
    EXPECT_EQ(status, 12);
    replies.replies["SELFTEST?"] = QStringLiteral("ALARM");
    EXPECT_EQ(narla.ReadStatus(status), 0);
    EXPECT_EQ(status, 255);
    EXPECT_TRUE(notifier.texts().isEmpty());

    // One reading per phase, kept as the instrument gave it; a reply that is
    // no reading fails the measurement without a message.
    replies.replies["IOUT?"] = QStringLiteral("1.00,1.10,1.20");
    QString current, voltage, power = QStringLiteral("old");
    EXPECT_EQ(narla.MeasureDirect(current, voltage, power, 1, 1, 0), 1);
    EXPECT_EQ(current, QStringLiteral("1.00,1.10,1.20"));
    EXPECT_EQ(power, QStringLiteral("old"));
    replies.replies["VOUT?"] = QStringLiteral("OVER");
    // "OVER" is no number, so the measurement fails without a message.
    EXPECT_EQ(narla.MeasureDirect(current, voltage, power, 1, 1, 1), 0);
    EXPECT_TRUE(notifier.texts().isEmpty());
    EXPECT_TRUE(link.isOpen());
}

class CNarlaBankTest : public CNarlaTest {
protected:
    CNarlaBankTest()
    {
        // The samples are #H000 to #HFFC, going up by 4 (1023 * 4 = 4092).
        for (int i = 0; i < 1024; ++i) {
            samples << num::sprintf("#H%03X", i * 4);
        }
    }
    QStringList samples;
    RecordedProgress progress;
};

TEST_F(CNarlaBankTest, ABankIsPacedAndCheckedEveryHundredSamples)
{
    for (const char* options : {"0", "2"}) {
        link.log.clear();
        progress.positions.clear();
        replies.replies["OPT?"] = QString::fromLatin1(options);
        // Per sample 30 ms. The single-phase bank adds 10 waits of 1000 ms, the polyphase one 25
        // of 3000 ms plus 100 ms, which makes 40820 ms against 105920 ms, and 10 or 25 extra
        // progress positions.
        config.series.Wait = {30, 1000, 2000, 3000};
        const std::int64_t before = clock.sleptMs();
        ASSERT_EQ(narla.EnterSpecialMode(), 1);
        const bool polyphase = narla.PolyphaseOption() == 1;
        const QStringList codes = polyphase ? QStringList{"SPEC 52170", "SPEC 52171"} : QStringList{"SPEC 52170"};
        EXPECT_EQ(afterIdentity().mid(0, codes.size()), codes);
        ASSERT_EQ(narla.WriteWaveBank(&progress, samples, 2), 1);
        const QStringList lines = sent();
        EXPECT_EQ(lines.filter(QStringLiteral("WD #H")).size(), 1024);
        EXPECT_EQ(lines.count(QStringLiteral("ERR?")), 12); // after samples 0, 100 ... 1000, and the last
        // The first sample follows WAVEWRITE directly.
        EXPECT_EQ(lines[lines.indexOf(QStringLiteral("WAVEWRITE 2")) + 1], QStringLiteral("WD ") + samples[0]);
        EXPECT_EQ(progress.positions.size(), 1024 + (polyphase ? 25 : 10));
        EXPECT_EQ(progress.positions.last(), polyphase ? 1504 : 1204);
        EXPECT_EQ(clock.sleptMs() - before,
                  (polyphase ? 100 : 0) + 1024 * 30 + 100 + (polyphase ? 25 * 3000 : 10 * 1000));
        ASSERT_EQ(narla.LeaveSpecialMode(), 1);
        EXPECT_EQ(sent().last(), QStringLiteral("SPEC 0"));
        EXPECT_FALSE(link.isOpen());
        EXPECT_FALSE(narla.InSpecialMode());
    }
    EXPECT_TRUE(notifier.texts().isEmpty());
}

TEST_F(CNarlaBankTest, TheAccessCodesComeFromTheProfile)
{
    QTemporaryDir dir;
    {
        // The profile is written and loaded inside its own scope, before the driver uses the
        // settings.
        Profile profile(dir.filePath(QStringLiteral("Mox2.ini")));
        profile.writeString(QStringLiteral("Config"), QStringLiteral("NarlaSpecCode1"), QStringLiteral("31415"));
        profile.writeString(QStringLiteral("Config"), QStringLiteral("NarlaSpecCode2"), QStringLiteral("27182"));
        config.load(profile, MachineKind::Mox, dir.path() + u'/');
    }
    // Loading replaced the monitor settings, so the file flag is set back to 0.
    config.monitor.File = 0;
    replies.replies["OPT?"] = QStringLiteral("2");
    ASSERT_EQ(narla.EnterSpecialMode(), 1);
    EXPECT_EQ(afterIdentity(), (QStringList{"SPEC 31415", "SPEC 27182"}));
    ASSERT_EQ(narla.LeaveSpecialMode(), 1);
    link.log.clear();
    ASSERT_EQ(narla.RunPlain(config), 1);
    // The plain start uses the first code from the profile as well.
    EXPECT_EQ(afterIdentity().first(), QStringLiteral("SPEC 31415"));
    EXPECT_TRUE(notifier.texts().isEmpty());
}

TEST_F(CNarlaBankTest, AFailedBankLeavesTheSpecialModeAndNamesTheBank)
{
    // An instrument error: the mode is left over the open link.
    ASSERT_EQ(narla.EnterSpecialMode(), 1);
    int queries = 0;
    // The second error query (after sample 100) reports 201, so 101 samples (0 to 100) go out
    // before the failure.
    link.responder = [&](const QString& q) {
        if (q == u"ERR?") {
            return ++queries == 2 ? QStringLiteral("201") : QStringLiteral("000");
        }
        return q == u"IDN?" ? QStringLiteral("NARLA500 VER2.20") : QStringLiteral("0");
    };
    EXPECT_EQ(narla.WriteWaveBank(&progress, samples, 3), 0);
    // The failure sends SPEC 0 over the still-open link and then closes it.
    EXPECT_EQ(sent().mid(sent().size() - 2), (QStringList{"ERR?", "SPEC 0"}));
    EXPECT_EQ(sent().filter(QStringLiteral("WD #H")).size(), 101);
    EXPECT_EQ(notifier.last(), QStringLiteral("任意波形3の書き込みに失敗しました。\nエラーが発生しました。201"));
    EXPECT_FALSE(link.isOpen());
    EXPECT_FALSE(narla.InSpecialMode());

    // The link fails mid-bank: the mode is left over a new connection.
    replies.attach(link);
    ASSERT_EQ(narla.EnterSpecialMode(), 1);
    link.log.clear();
    link.sent = 0;
    // The 500th send fails: the link reports and closes, then a new connection opens only to send
    // SPEC 0.
    link.failSendAt = 500;
    EXPECT_EQ(narla.WriteWaveBank(&progress, samples, 4), 0);
    EXPECT_EQ(link.log.mid(link.log.size() - 6),
              (QStringList{"report", "close", "close", "open", "> SPEC 0", "close"}));
    EXPECT_TRUE(notifier.last().startsWith(QStringLiteral("任意波形4の書き込みに失敗しました。")));

    // When no new connection opens, the message says the instrument may still
    // be in the special mode.
    link.failSendAt = -1;
    ASSERT_EQ(narla.EnterSpecialMode(), 1);
    link.sent = 0;
    link.failSendAt = 10;
    // When that connection does not open, the message ends with str(661).
    link.openResult = false;
    EXPECT_EQ(narla.WriteWaveBank(&progress, samples, 5), 0);
    EXPECT_TRUE(notifier.last().endsWith(str(661)));

    // Samples that are no codes are refused before anything is sent.
    link.openResult = true;
    link.failSendAt = -1;
    ASSERT_EQ(narla.EnterSpecialMode(), 1);
    link.log.clear();
    // The eighth sample carries another command; the bank is refused before any WD line, and only
    // SPEC 0 is sent.
    samples[7] = QStringLiteral("#H800;SEQRUN");
    EXPECT_EQ(narla.WriteWaveBank(&progress, samples, 6), 0);
    EXPECT_EQ(sent(), QStringList{"SPEC 0"});
    EXPECT_EQ(notifier.last(),
              QStringLiteral("任意波形6の書き込みに失敗しました。\n8番目の任意波形データは、不正です。"));
}

// Drives the continuous-run operations with the fixture's two steps, progress, a run flag of 1 and
// measured values, on a link already open.
class CNarlaRunnerTest : public CNarlaTest {
protected:
    CNarlaRunnerTest()
    {
        run.mode = 0;
        run.unit = 1;
        run.steps = stepsOf(sheet);
        run.progress = &progress;
        run.runFlag = &flag;
        run.values = &values;
        run.monitor.File = 1;
        run.monitor.MonStart = 1;
        // Shows up as the bank field 2 in the first step's SEDIT line.
        sheet.setCell(0, col::WaveIndex, QStringLiteral("2"));
        link.Open();
    }
    ContinuousRun run;
    RecordedProgress progress;
    std::atomic<int> flag{1};
    MeasuredValues values;
};

TEST_F(CNarlaRunnerTest, WriteOnceStartAndPollToTheEnd)
{
    ASSERT_EQ(narla.WriteSequenceOnce(run), 1);
    // The runner write starts with CLR instead of an identity check, and loops once.
    EXPECT_EQ(sent(), (QStringList{"CLR", "OUT?", "ACDC 0", "SEDIT 0,0,50.000,0,100.000,0,0,0.5000,2,0,0,0,0,1",
                                   "SEDIT 1,0,60.000,0,80.000,0,0,1.0000,0,0,0,0,0,1", "SEQSTART 0", "SEQEND 1",
                                   "SEQLOOP 1", "ERR?"}));
    // Unlike WriteProgram, this write does not pump the progress.
    EXPECT_EQ(progress.pumps, 0);
    ASSERT_EQ(narla.StartRun(run), 1);
    // StartRun takes the current and voltage readings before SEQRUN.
    EXPECT_EQ(sent().mid(9), (QStringList{"IOUT?", "VOUT?", "SEQRUN", "ERR?"}));
    EXPECT_EQ(values.texts().voltage, QStringLiteral("100.0"));

    link.log.clear();
    config.run.OutOff = 0; // the runner switches the output off anyway
    replies.replies["RUNNING?"] = QStringLiteral("000");
    EXPECT_EQ(narla.PollRunning(), 1);
    EXPECT_EQ(sent(), (QStringList{"RUNNING?", "OUT OFF", "SELFTEST?"}));
    // A state the source has none of ends the sequence as 0 does.
    for (const char* state : {"-5", "7"}) {
        link.log.clear();
        replies.replies["RUNNING?"] = QString::fromLatin1(state);
        EXPECT_EQ(narla.PollRunning(), 1) << state;
        EXPECT_EQ(sent(), (QStringList{"RUNNING?", "OUT OFF", "SELFTEST?"})) << state;
    }
    replies.replies["SELFTEST?"] = QStringLiteral("NG");
    replies.replies["RUNNING?"] = QStringLiteral("001");
    // A self test that is not OK during a run sends ALMCLR and sets the alarm flag, and the poll
    // still returns 1.
    EXPECT_EQ(narla.PollRunning(), 1);
    EXPECT_EQ(sent().last(), QStringLiteral("ALMCLR"));
    EXPECT_EQ(narla.SelfTestAlarmFlag(), 1);
    EXPECT_EQ(outputOn, -1); // the frame's output flag is not the runner's
    EXPECT_TRUE(link.isOpen());
    EXPECT_TRUE(notifier.texts().isEmpty());
}

TEST_F(CNarlaRunnerTest, AStoppedWriteSendsNoClosingLines)
{
    progress.positions.clear();
    run.progress = nullptr;
    // Clears the run flag at the first position, so the write stops after one step.
    struct StopAfterFirst final : TransferProgress {
        std::atomic<int>* flag;
        void setPosition(int) override { *flag = 0; }
        void pump() override {}
    } stopper;
    stopper.flag = &flag;
    run.progress = &stopper;
    // A stopped write still returns 1, but sends no range or loop lines.
    ASSERT_EQ(narla.WriteSequenceOnce(run), 1);
    EXPECT_EQ(sent().filter(QStringLiteral("SEDIT")).size(), 1);
    EXPECT_FALSE(sent().contains(QStringLiteral("SEQSTART 0")));
}

TEST_F(CNarlaRunnerTest, EmptyRepliesAreShownAndAnEmptyStateIsNoEnd)
{
    replies.replies["IOUT?"] = QString(""); // an empty line, as a serial link reads it
    // An empty current is shown as "Current Error" and the measurement still returns 1.
    ASSERT_EQ(narla.MeasureChecked(run), 1);
    EXPECT_EQ(notifier.texts(), QStringList{"Current Error"});
    EXPECT_EQ(values.texts().voltage, QStringLiteral("100.0")); // the measurement went on

    // An empty state is no state: not read as an end (which would go on to
    // the next sequence with the output still on), but a failed poll that
    // says why and leaves the link closed, as the runner reads a 0.
    link.log.clear();
    replies.replies["RUNNING?"] = QString("");
    // An empty state returns 0, shows "Running Error" and closes the link after only RUNNING?.
    EXPECT_EQ(narla.PollRunning(), 0);
    EXPECT_EQ(notifier.last(), QStringLiteral("Running Error"));
    EXPECT_EQ(sent(), QStringList{QStringLiteral("RUNNING?")});
    EXPECT_FALSE(link.isOpen());
}

TEST_F(CNarlaRunnerTest, FailuresCloseTheLinkWithTheirMessage)
{
    // The first step sweeps: refused, link closed.
    sheet.setCell(0, col::Transition, QStringLiteral("1"));
    EXPECT_EQ(narla.WriteSequenceOnce(run), 0);
    // Refused before any line goes out, and the link that was open is closed.
    EXPECT_EQ(notifier.last(), str(247));
    EXPECT_FALSE(link.isOpen());
    EXPECT_TRUE(sent().isEmpty());

    // "CLR" fails: the link's message (the runner has nothing else to show).
    sheet.setCell(0, col::Transition, QStringLiteral("0"));
    link.Open();
    // The first send (CLR) fails: the link reports it and closes.
    link.failSendAt = 0;
    EXPECT_EQ(narla.WriteSequenceOnce(run), 0);
    EXPECT_EQ(link.log.mid(link.log.size() - 2), (QStringList{"report", "close"}));
}

} // namespace
} // namespace ivra::test
