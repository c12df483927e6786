// Monitoring of Mox direct control against the simulated instrument on the
// fake clock: the lines it hears, the monitor file's name and bytes, and how
// each way of ending leaves the file, the link and the displays.
#include "direct/DirectTestSupport.h"
#include "platform/StringTable.h"
#include "platform/TextFile.h"

#include <QFile>

namespace ivra::test {
namespace {

using Group = MoxDirectControl::Group;
using State = DirectMonitor::State;

// Starts each test with the output on at 5 V DC and the file option on, then empties the sounds
// and the transcript, so every expectation holds only what the test itself causes.
class MoxDirectMonitorTest : public MoxDirectSimTest {
protected:
    void SetUp() override
    {
        MoxDirectSimTest::SetUp();
        // 5 V on the simulator's 10 ohm load.
        control->settings().dc.value = 5.0;
        control->setPoint(Group::Dc);
        control->outputOn();
        ASSERT_TRUE(control->outputIsOn());
        // With this flag set, a start checks the monitor folder and makes a file in it. Without
        // it, no file name is taken (see StartsThatFailLeaveTheDialogIdle).
        control->settings().monitor.bFileMon = 1;
        sounds.played.clear();
        clearTranscript();
    }
    // The name the first session gets from the fake clock's start second. A second session in the
    // same second adds "_2", so this path always means the first file.
    QString firstFile() const { return QDir(monitorDir.path()).filePath(u8("Ivra_26年01月01日09時00分00秒.txt")); }
};

TEST_F(MoxDirectMonitorTest, AShortSessionWritesItsFileLineByLine)
{
    ASSERT_TRUE(control->startMonitoring());
    // A start sets the aperture and takes one current and one voltage reading at once. That
    // reading becomes the 0.000 line and fills the readings and the bar.
    EXPECT_EQ(commands(), (QStringList{"SENS:APER 0.1", "READ:CURR:DC?", "READ:VOLT:DC?"}));
    const DirectMonitor& monitor = control->monitor();
    EXPECT_EQ(monitor.stateText(), str(274));
    EXPECT_EQ(monitor.readings().volt, QStringLiteral("5.000"));
    EXPECT_EQ(monitor.readings().curr, QStringLiteral("0.500"));
    EXPECT_EQ(monitor.voltBar(), 5.0);
    EXPECT_EQ(monitor.fileName(), u8("Ivra_26年01月01日09時00分00秒.txt"));
    EXPECT_TRUE(link.isOpen());
    // One sound plays on start; stop plays the same sound again.
    EXPECT_EQ(sounds.played, QStringList{"Clk3Sec1.wav"});

    clearTranscript();
    // Over two seconds, readings come at 1 s and 2 s, and a status poll comes between them. At 2 s
    // the poll runs before that second's reading. Polls come every two seconds, as the alarm test
    // counts on.
    timers.advanceMs(2000);
    EXPECT_EQ(commands(),
              (QStringList{"READ:CURR:DC?", "READ:VOLT:DC?", "STAT:QUES:COND?", "READ:CURR:DC?", "READ:VOLT:DC?"}));
    EXPECT_EQ(monitor.elapsedText(), QStringLiteral("0:00:02"));
    // Each line is on disk as soon as it was measured.
    EXPECT_EQ(contents(firstFile()),
              cp932(u8("時間[s],電圧[V],電流[A]\r\n0.000,5.000,0.500\r\n1.000,5.000,0.500\r\n2.000,5.000,0.500\r\n")));

    const std::int64_t slept = clock.sleptMs();
    control->stopMonitoring();
    // Stopping sleeps 900 ms on the fake clock. TwoSessionsWithinOneSecondWriteTwoFiles relies on
    // this to stay in the same second.
    EXPECT_EQ(clock.sleptMs() - slept, 900);
    EXPECT_EQ(monitor.state(), State::Idle);
    EXPECT_EQ(monitor.stateText(), QStringLiteral("OFF"));
    EXPECT_EQ(monitor.voltBar(), 0.0);
    EXPECT_EQ(monitor.readings().volt, QStringLiteral("5.000")); // the readings stay
    EXPECT_EQ(monitor.fileName(), u8("Ivra_26年01月01日09時00分00秒.txt"));
    EXPECT_FALSE(link.isOpen());
    // Timer ids 1 and 2 are the ones monitoring drives; none may keep running after a stop.
    EXPECT_FALSE(timers.isActive(1) || timers.isActive(2));
    EXPECT_EQ(sounds.played, (QStringList{"Clk3Sec1.wav", "Clk3Sec1.wav"}));
    // Four line ends: the header plus the readings at 0, 1 and 2 s. Stopping adds no line.
    EXPECT_EQ(contents(firstFile()).count('\n'), 4);
}

// Column codes are 0 for time, 1 for voltage and 2 for current, as the expected headers show. For
// example, {2, 0, 1} writes current, time, voltage. PassTimeMon 1 writes time as h:m:s. bVoltMon 0
// writes "--" for voltage and keeps the bar at 0.
TEST_F(MoxDirectMonitorTest, ColumnOrderTimeUnitAndUnmeasuredQuantities)
{
    struct Case {
        std::array<int, 3> columns;
        int passTime;
        int voltFlag;
        const char* file;
    };
    const Case cases[] = {
        {{2, 0, 1}, 1, 1, "電流[A]\t時間[h:m:s]\t電圧[V]\r\n0.500\t0:00:0.000\t5.000\r\n0.500\t0:00:1.000\t5.000\r\n"},
        {{0, 1, 2}, 0, 0, "時間[s]\t電圧[V]\t電流[A]\r\n0.000\t--\t0.500\r\n1.000\t--\t0.500\r\n"},
        // A column code no quantity of this series has is left out.
        {{1, 3, 0}, 0, 1, "電圧[V]\t時間[s]\r\n5.000\t0.000\r\n5.000\t1.000\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case builds a new control with tab as the separator, so the lines are tab-separated
        // instead of comma-separated.
        makeControl(0); // TAB
        // The folder is named passTime * 10 + voltFlag: 11, 0 and 1 for the three cases. Each
        // case's file, named by the same clock second, therefore sits in a folder of its own.
        control->setMonitorFolder(QDir(monitorDir.path()).filePath(QString::number(c.passTime * 10 + c.voltFlag)));
        QDir().mkpath(control->monitorFolder());
        DirectMonitorSettings& m = control->settings().monitor;
        m.bFileMon = 1;
        m.columns = c.columns;
        m.PassTimeMon = c.passTime;
        m.bVoltMon = c.voltFlag;
        ASSERT_TRUE(control->startMonitoring());
        // One second gives two lines, at 0 and at 1 s.
        timers.advanceMs(1000);
        EXPECT_EQ(control->monitor().voltBar(), c.voltFlag ? 5.0 : 0.0);
        // The path is read before stopping; the expectation is checked on the closed file.
        const QString path = control->monitor().filePath();
        control->stopMonitoring();
        EXPECT_EQ(contents(path), cp932(u8(c.file)));
    }
}

// With a measuring time set, the instrument is armed with INIT:SEQ3 before the 0.5 s aperture is
// sent. The status is then asked, the values fetched, and the next measurement armed at once.
TEST_F(MoxDirectMonitorTest, ATimedMeasurementIsArmedBeforeItsAperture)
{
    control->settings().m_bMeasTime = 1;
    control->settings().m_dMeasTime = 0.5;
    const std::int64_t slept = clock.sleptMs();
    ASSERT_TRUE(control->startMonitoring());
    EXPECT_EQ(commands(), (QStringList{"ABOR;:SENS:APER 0.1", "INIT:SEQ3", "SENS:APER 0.5000", "STAT:OPER:COND?",
                                       "FETC:CURR:DC?", "FETC:VOLT:DC?", "INIT:SEQ3"}));
    // The 500 ms slept is the 0.5 s measuring time; the fetch waits the aperture out on the fake
    // clock.
    EXPECT_EQ(clock.sleptMs() - slept, 500);
    control->stopMonitoring();
}

TEST_F(MoxDirectMonitorTest, AMeasurementFailureEndsWithErrorAndTheFileKeepsEveryLine)
{
    ASSERT_TRUE(control->startMonitoring());
    timers.advanceMs(1000);
    // The reading at 2 s loses its current query. The readings at 0 and 1 s are already on disk.
    faults(dropOn("READ:CURR"));
    timers.advanceMs(1000);
    faults({});
    forgetTranscript();
    const DirectMonitor& monitor = control->monitor();
    // A failed reading shows message 612 once.
    EXPECT_EQ(notifier.texts(), QStringList{str(612)});
    EXPECT_EQ(monitor.state(), State::Error);
    EXPECT_EQ(monitor.stateText(), QStringLiteral("ERROR"));
    EXPECT_FALSE(control->monitoring());
    EXPECT_FALSE(link.isOpen());
    EXPECT_FALSE(timers.isActive(1) || timers.isActive(2));
    EXPECT_EQ(sounds.played, (QStringList{"Clk3Sec1.wav", "dadada.wav"}));
    // Unlike an alarm, a measurement failure leaves the output shown on.
    EXPECT_TRUE(control->outputIsOn()); // a failed reading says nothing of the output
    EXPECT_EQ(contents(firstFile()),
              cp932(u8("時間[s],電圧[V],電流[A]\r\n0.000,5.000,0.500\r\n1.000,5.000,0.500\r\n")));
    // The file is closed: a new session writes a file of its own.
    ASSERT_TRUE(control->startMonitoring());
    // The failed session's file is closed, so a new start does not append to it.
    EXPECT_NE(control->monitor().filePath(), firstFile());
    control->stopMonitoring();
}

TEST_F(MoxDirectMonitorTest, AnAlarmEndsMonitoringAndShowsTheOutputOff)
{
    ASSERT_TRUE(control->startMonitoring());
    // Bits that are no alarm change nothing.
    simulator().withDialect<sim::MoxDialect>([](sim::MoxDialect& d) { d.raiseAlarm(0x100); });
    // Two seconds bring one poll with bit 0x100 raised, and monitoring goes on.
    timers.advanceMs(2000);
    ASSERT_TRUE(control->monitoring());

    simulator().withDialect<sim::MoxDialect>([](sim::MoxDialect& d) { d.raiseAlarm(0x02); });
    timers.advanceMs(2000);
    const DirectMonitor& monitor = control->monitor();
    // The poll at 4 s sees the raised bit. It ends monitoring with Alarm, turns the output display
    // off and zeroes the bar.
    EXPECT_EQ(monitor.state(), State::Alarm);
    EXPECT_EQ(monitor.stateText(), QStringLiteral("OCP"));
    EXPECT_FALSE(control->outputIsOn());
    EXPECT_EQ(monitor.voltBar(), 0.0);
    EXPECT_FALSE(link.isOpen());
    EXPECT_FALSE(timers.isActive(1) || timers.isActive(2));
    EXPECT_EQ(sounds.played, (QStringList{"Clk3Sec1.wav", "dadada.wav"}));
    // An alarm plays a sound but shows no message box, unlike a failed reading.
    EXPECT_TRUE(notifier.texts().isEmpty());
    EXPECT_EQ(contents(firstFile()).count('\n'), 5); // the header and the readings up to 3 s: the poll at 4 s ended it
}

// The poll at 2 s is dropped. Monitoring ends with Error, as a failed reading does, but shows no
// message and leaves the output shown on.
TEST_F(MoxDirectMonitorTest, AFailedPollEndsWithError)
{
    ASSERT_TRUE(control->startMonitoring());
    faults(dropOn("STAT:QUES:COND?"));
    timers.advanceMs(2000);
    faults({});
    forgetTranscript();
    EXPECT_EQ(control->monitor().state(), State::Error);
    EXPECT_TRUE(control->outputIsOn());
    EXPECT_FALSE(link.isOpen());
    EXPECT_TRUE(notifier.texts().isEmpty());
}

TEST_F(MoxDirectMonitorTest, TwoSessionsWithinOneSecondWriteTwoFiles)
{
    ASSERT_TRUE(control->startMonitoring());
    // Stopping only sleeps 900 ms, so the clock is still in the second the first file was named
    // for.
    control->stopMonitoring(); // 900 ms: still the same second
    ASSERT_TRUE(control->startMonitoring());
    EXPECT_EQ(control->monitor().fileName(), u8("Ivra_26年01月01日09時00分00秒_2.txt"));
    control->stopMonitoring();
    // The first file keeps only its header and the reading at 0 s.
    EXPECT_EQ(contents(firstFile()), cp932(u8("時間[s],電圧[V],電流[A]\r\n0.000,5.000,0.500\r\n")));
    EXPECT_EQ(QDir(monitorDir.path()).entryList(QDir::Files).size(), 2);
}

TEST_F(MoxDirectMonitorTest, StartsThatFailLeaveTheDialogIdle)
{
    // The folder is looked at only with the file option on.
    control->setMonitorFolder(QDir(monitorDir.path()).filePath(QStringLiteral("missing")));
    // Start checks the missing folder before anything goes to the instrument, so no command is in
    // the transcript.
    EXPECT_FALSE(control->startMonitoring());
    EXPECT_EQ(notifier.texts(), QStringList{str(258)});
    EXPECT_TRUE(commands().isEmpty());
    control->settings().monitor.bFileMon = 0;
    ASSERT_TRUE(control->startMonitoring());
    control->stopMonitoring();
    // A session started with the file option off makes no file and keeps no name.
    EXPECT_TRUE(control->monitor().fileName().isEmpty());

    control->setMonitorFolder(monitorDir.path());
    control->settings().monitor.bFileMon = 1;
    // A failed aperture shows the link's message and its result; a failed
    // first reading text 612, and the file made before it keeps its header.
    struct Case {
        const char* pattern;
        const char* result;
        QString lastMessage;
        const char* file;
    };
    const Case cases[] = {
        {"SENS:APER", "NG - 測定時間", QString(), nullptr},
        {"READ:CURR", "OK - DC電圧", str(612), "時間[s],電圧[V],電流[A]\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        // Old files are removed so that firstFile, if present, is the one this case made.
        for (const QString& f : QDir(monitorDir.path()).entryList(QDir::Files)) {
            QFile::remove(QDir(monitorDir.path()).filePath(f));
        }
        // The DC set point is sent again so the result box reads "OK - DC電圧" before the start. A
        // failed first reading does not change the result box, so that text remains. A failed
        // aperture replaces it with its own NG result.
        control->settings().dc.value = 5.0;
        control->setPoint(Group::Dc);
        notifier.clear();
        faults(dropOn(c.pattern));
        EXPECT_FALSE(control->startMonitoring());
        faults({});
        forgetTranscript();
        EXPECT_FALSE(control->monitoring());
        EXPECT_FALSE(link.isOpen());
        EXPECT_FALSE(timers.isActive(1) || timers.isActive(2));
        ASSERT_FALSE(notifier.texts().isEmpty());
        if (!c.lastMessage.isEmpty()) {
            EXPECT_EQ(notifier.texts().last(), c.lastMessage);
        }
        EXPECT_EQ(control->result(), u8(c.result));
        // A nullptr file means the aperture failed before any file was made, so contents reports
        // "<missing>".
        EXPECT_EQ(contents(firstFile()), c.file ? cp932(u8(c.file)) : QByteArray("<missing>"));
    }
}

} // namespace
} // namespace ivra::test
