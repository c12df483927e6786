// The Mox protection read and write against the simulated instrument, on
// firmware with separate protection and limit values (2.20) and on older
// firmware with one pair (2.19).

#include "instrument-mox/SimFixture.h"
#include "settings/MoxProtection.h"

namespace ivra::test {
namespace {

// The protection lines of a transcript: no identity, clear or error queries.
QStringList protectionLines(const QStringList& lines)
{
    // Keeps the remaining lines in their order, because every comparison below is order sensitive.
    // Dropping the identity, clear and error queries lets the expected lists hold only the
    // protection commands, whatever housekeeping the driver sends around them.
    QStringList out;
    for (const QString& line : lines) {
        // The match is exact, so a housekeeping line with other case or extra text would stay in
        // the list and fail the comparison.
        if (line != QLatin1String("*IDN?") && line != QLatin1String("*CLS") && line != QLatin1String("SYST:ERR?")) {
            out << line;
        }
    }
    return out;
}

// Overriding SetUp with an empty body means MoxSimTest::SetUp does not run here. Each test must
// call start() with its firmware before it uses protection, the link or the transcript.
class ProtectionSim : public MoxSimTest {
protected:
    void SetUp() override {}
    void start(const char* firmware)
    {
        // Only the firmware of the identity changes. That string decides which command set the
        // simulator answers: separate protection and limit values on 2.20, one upper and lower
        // pair on 2.19.
        sim::SimulatorOptions options;
        options.identity.firmware = QString::fromLatin1(firmware);
        startSim(options);
    }

    // OVP trips, the current is limited, the power switch goes off.
    static MoxHardProtection tripVoltLimitCurrent()
    {
        // The write transcripts below show how these fields map to commands: ovpLoad 1 sends
        // "VOLT:PROT:STAT TRIP", ocpLoad 0 sends "CURR:PROT:STAT LIM", and powerOff 1 sends
        // "SYST:CONF:BTR:PROT ON".
        MoxHardProtection h;
        h.ovpLoad = 1;
        h.ocpLoad = 0;
        h.powerOff = 1;
        return h;
    }

    // The lambda captures this, so the firmware is asked of mox when Write or Read runs, after
    // start() has chosen it, not when the fixture is built.
    MoxProtection protection{mox, [this](int& newFirmware) { return mox.IsNewFirmware(newFirmware); }};
};

TEST_F(ProtectionSim, WriteAndReadBackOnFirmware220)
{
    start("2.20");
    MoxHardProtection values = tripVoltLimitCurrent();
    // The voltage pair is {over, under} and the current pair is {upper, lower}. With voltage set
    // to trip and current set to limit, 2.20 writes the current as limits and the voltage as
    // protection, lower and under first, and sends the states and the power switch after the
    // values.
    ASSERT_TRUE(protection.Write(values, {30.0, -25.0}, {4.0, -3.0}).ok()) << notifier.last().toStdString();
    // Write opens the link itself and leaves it closed again when it ends.
    EXPECT_FALSE(link.isOpen());
    EXPECT_EQ(
        protectionLines(received()),
        (QStringList{"CURR:LIM:LOW -3.0000", "CURR:LIM:UPP 4.0000", "VOLT:PROT:UND -25.0000", "VOLT:PROT:OVER 30.0000",
                     "VOLT:PROT:STAT TRIP", "CURR:PROT:STAT LIM", "SYST:CONF:BTR:PROT ON"}));
    // The pairs of the kinds in force are what was written.
    EXPECT_EQ(values.voltage().over, 30.0);
    EXPECT_EQ(values.voltProtUnd, -25.0);
    EXPECT_EQ(values.currLimUpp, 4.0);
    EXPECT_EQ(values.currLimLow, -3.0);
    // tripVoltLimitCurrent never sets currProtOver, so 5.0 is the value a default
    // MoxHardProtection holds, and Write did not touch it.
    EXPECT_EQ(values.currProtOver, 5.0); // the other kind keeps its value

    // The read is compared alone, without the write's lines before it.
    clearTranscript();
    MoxHardProtection read;
    ASSERT_TRUE(protection.Read(read).ok()) << notifier.last().toStdString();
    // On 2.20 every protection and limit value of both quantities is queried, eleven lines in all,
    // with the two states first and the power switch last.
    EXPECT_EQ(protectionLines(received()),
              (QStringList{"VOLT:PROT:STAT?", "CURR:PROT:STAT?", "CURR:PROT:OVER?", "VOLT:PROT:OVER?", "CURR:PROT:UND?",
                           "VOLT:PROT:UND?", "CURR:LIM:UPP?", "VOLT:LIM:UPP?", "CURR:LIM:LOW?", "VOLT:LIM:LOW?",
                           "SYST:CONF:BTR:PROT?"}));
    EXPECT_EQ((QList<int>{read.ovpLoad, read.ocpLoad, read.powerOff}), (QList<int>{1, 0, 1}));
    EXPECT_EQ((QList<double>{read.voltProtOver, read.voltProtUnd, read.currLimUpp, read.currLimLow}),
              (QList<double>{30.0, -25.0, 4.0, -3.0}));
    // The instrument's own values of the kinds not written (MOX40-10: 40 V, 10 A).
    EXPECT_EQ((QList<double>{read.voltLimUpp, read.voltLimLow, read.currProtOver, read.currProtUnd}),
              (QList<double>{40.0, -40.0, 10.0, -10.0}));
    // A successful Read or Write posts nothing to the notifier.
    EXPECT_TRUE(notifier.texts().isEmpty());
}

TEST_F(ProtectionSim, WriteAndReadBackOnFirmware219)
{
    start("2.19");
    MoxHardProtection values = tripVoltLimitCurrent();
    // powerOff 0 turns the last command into "SYST:CONF:BTR:PROT OFF".
    values.powerOff = 0;
    ASSERT_TRUE(protection.Write(values, {30.0, -25.0}, {4.0, -3.0}).ok()) << notifier.last().toStdString();
    // Older firmware has one UPP and LOW pair per quantity. The values go current before voltage
    // and upper before lower, and the state commands still follow them.
    EXPECT_EQ(
        protectionLines(received()),
        (QStringList{"CURR:PROT:UPP 4.0000", "VOLT:PROT:UPP 30.0000", "CURR:PROT:LOW -3.0000", "VOLT:PROT:LOW -25.0000",
                     "VOLT:PROT:STAT TRIP", "CURR:PROT:STAT LIM", "SYST:CONF:BTR:PROT OFF"}));

    clearTranscript();
    MoxHardProtection read;
    ASSERT_TRUE(protection.Read(read).ok()) << notifier.last().toStdString();
    // Only seven queries go out, because there is no separate limit pair to ask for.
    EXPECT_EQ(protectionLines(received()),
              (QStringList{"VOLT:PROT:STAT?", "CURR:PROT:STAT?", "CURR:PROT:UPP?", "VOLT:PROT:UPP?", "CURR:PROT:LOW?",
                           "VOLT:PROT:LOW?", "SYST:CONF:BTR:PROT?"}));
    // One pair per quantity: protection and limit come back equal.
    EXPECT_EQ((QList<double>{read.voltProtOver, read.voltProtUnd, read.currProtOver, read.currProtUnd}),
              (QList<double>{30.0, -25.0, 4.0, -3.0}));
    // Read fills the limit fields from the same single pair as the protection fields.
    EXPECT_EQ((QList<double>{read.voltLimUpp, read.voltLimLow, read.currLimUpp, read.currLimLow}),
              (QList<double>{30.0, -25.0, 4.0, -3.0}));
    EXPECT_EQ(read.powerOff, 0);
}

TEST_F(ProtectionSim, AnInstrumentErrorEndsTheSequenceAndChangesNothing)
{
    start("2.20");
    struct Case {
        const char* name;
        const char* refused; // the command the instrument refuses
        const char* notSent; // the next one, never sent
        bool write;
    };
    // One case for each direction. The read case refuses a query in the middle of the sequence.
    // The write case refuses the voltage state command, which is sent after the values.
    for (const Case& c : {Case{"read", "CURR:PROT:OVER?", "VOLT:PROT:OVER?", false},
                          Case{"write", "VOLT:PROT:STAT", "CURR:PROT:STAT LIM", true}}) {
        SCOPED_TRACE(c.name);
        sim::FaultPlan plan;
        // The instrument answers the query, then reports the error.
        plan.errors << sim::FaultPlan::CommandError{c.refused, -222, true};
        simulator().instrument().setFaults(plan);
        // The cases share one session, so the transcript and the notifier start empty again for
        // each case.
        clearTranscript();
        notifier.clear();
        MoxHardProtection values = tripVoltLimitCurrent();
        // 12.5 differs from the 30.0 being written. If the write case updated values before the
        // refusal, this field would show it.
        values.voltProtOver = 12.5;
        const MoxHardProtection before = values;
        const ProtectionOutcome outcome =
            c.write ? protection.Write(values, {30.0, -25.0}, {4.0, -3.0}) : protection.Read(values);
        // The refusal is returned as InstrumentError, and the message starts with the error text
        // and the instrument's code.
        EXPECT_EQ(outcome.result, ProtectionOutcome::InstrumentError);
        EXPECT_TRUE(outcome.message.startsWith(QStringLiteral("エラーが発生しました。-222")))
            << outcome.message.toStdString();
        // The message goes to the caller in the outcome. Nothing is posted to the notifier.
        EXPECT_TRUE(notifier.texts().isEmpty()); // the dialog shows it
        EXPECT_EQ(values.voltProtOver, before.voltProtOver);
        EXPECT_EQ(values.currLimUpp, before.currLimUpp);
        EXPECT_EQ(values.ocpLoad, before.ocpLoad);
        // The sequence stops at the refused command, so the line after it never reaches the
        // instrument.
        EXPECT_FALSE(received().contains(QString::fromLatin1(c.notSent)));
        // The link is closed after a failure as well.
        EXPECT_FALSE(link.isOpen());
    }
}

TEST_F(ProtectionSim, RepliesThatAreNoValueAreNeverRead)
{
    start("2.20");
    struct Case {
        const char* query;
        const char* reply;
    };
    for (const Case& c :
         {Case{"VOLT:PROT:STAT?", "ON"}, Case{"VOLT:LIM:UPP?", "OVER"}, Case{"SYST:CONF:BTR:PROT?", "2"}}) {
        SCOPED_TRACE(c.query);
        sim::FaultPlan plan;
        plan.replies << sim::FaultPlan::Reply{c.query, c.reply};
        simulator().instrument().setFaults(plan);
        // These fields are seeded with values other than the defaults, so any field taken from a
        // partly parsed read would show.
        MoxHardProtection values;
        values.ovpLoad = 1;
        values.voltLimUpp = 7.0;
        const ProtectionOutcome outcome = protection.Read(values);
        EXPECT_EQ(outcome.result, ProtectionOutcome::BadReply);
        // The BadReply message quotes the reply it could not read.
        EXPECT_TRUE(outcome.message.contains(QString::fromLatin1(c.reply))) << outcome.message.toStdString();
        EXPECT_EQ(values.ovpLoad, 1);
        EXPECT_EQ(values.voltLimUpp, 7.0);
    }
}

} // namespace
} // namespace ivra::test
