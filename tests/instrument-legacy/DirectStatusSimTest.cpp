// The Sov and Tiv status and measurement of direct control against the
// simulated instruments: the status words numbered as the direct-control
// dialog reads them (0 failed, 2 no alarm, 3 OCP, 4 OHP, 5 OVP), the CC/CV
// state of the Sov, on the link the dialog holds open; a failed Tiv poll
// says so and closes that link, a failed Sov poll is silent.
#include "instrument-legacy/LegacySimFixture.h"
#include "instrument/legacy/CSov.h"
#include "instrument/legacy/CTiv.h"

namespace ivra::test {
namespace {

sim::FaultPlan replyTo(const char* pattern, const char* bytes)
{
    sim::FaultPlan plan;
    plan.replies << sim::FaultPlan::Reply{QByteArray(pattern), QByteArray(bytes)};
    return plan;
}

class DirectStatusSim : public LegacySimTest {};

TEST_F(DirectStatusSim, SovStatusWordsAndTheirCcCvState)
{
    start("SOV20-5");
    CSov sov(wire);
    struct Case {
        const char* reply;
        int status;
        int ccCv;
    };
    const Case cases[] = {
        {"0", 2, 0},  {"32", 2, 2}, {"16", 2, 1}, {"5", 4, 0},  {"18", 3, 1},
        {"1", 5, 0},  {"2", 3, 0},  {"", 0, -1},  {"x", 0, -1}, {"256", 2, 0}, // only the low byte carries bits
        {"36", 4, 2},
    };
    ASSERT_TRUE(link.Open());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        setFaults(replyTo("STS?", c.reply));
        int ccCv = -1;
        EXPECT_EQ(sov.ReadStatus(ccCv), c.status);
        EXPECT_EQ(ccCv, c.ccCv);
        EXPECT_TRUE(link.isOpen());
    }
    EXPECT_TRUE(notifier.texts().isEmpty());

    // A link that fails is silent and left to the caller.
    setFaults({});
    clearTranscript();
    sim::FaultPlan drop;
    drop.dropOn = {true, "STS?"};
    setFaults(drop);
    int ccCv = 0;
    EXPECT_EQ(sov.ReadStatus(ccCv), 0);
    EXPECT_TRUE(notifier.texts().isEmpty());
}

TEST_F(DirectStatusSim, TivStatusWordsOnTheHeldLinkAndAFailureShown)
{
    start("TIV35-3");
    CTiv tiv(wire);
    struct Case {
        const char* reply;
        int status;
    };
    // (An empty reply is a failed read over this VISA link: the failure case below.)
    const Case cases[] = {{"0", 2}, {"8", 2}, {"64", 2}, {"2", 2}, {"1", 5}, {"5", 4}, {"4", 4}, {"x", 0}};
    ASSERT_TRUE(link.Open());
    clearTranscript();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply);
        setFaults(replyTo("STS?", c.reply));
        EXPECT_EQ(tiv.ReadStatus(), c.status);
        EXPECT_TRUE(link.isOpen()); // the poll neither opened nor closed it
    }
    EXPECT_EQ(received(), QStringList(std::size(cases), QStringLiteral("STS?")));
    EXPECT_TRUE(notifier.texts().isEmpty());

    sim::FaultPlan drop;
    drop.dropOn = {true, "STS?"};
    setFaults(drop);
    EXPECT_EQ(tiv.ReadStatus(), 0);
    EXPECT_EQ(notifier.texts().size(), 1); // the link's error
    EXPECT_FALSE(link.isOpen());
}

TEST_F(DirectStatusSim, MeasurementsKeepTheRepliesAsTheInstrumentGaveThem)
{
    start("SOV20-5");
    CSov sov(wire);
    ASSERT_TRUE(link.Open());
    clearTranscript();
    setFaults(replyTo("VOUT?", " 12.5 "));
    QString current = QStringLiteral("--");
    QString voltage = QStringLiteral("--");
    EXPECT_EQ(sov.MeasureDirect(current, voltage, 1, 0), 1);
    EXPECT_EQ(voltage, QStringLiteral("12.5"));
    EXPECT_EQ(current, QStringLiteral("--")); // not asked
    EXPECT_EQ(received(), QStringList{"VOUT?"});

    setFaults(replyTo("IOUT?", "garbage"));
    EXPECT_EQ(sov.MeasureDirect(current, voltage, 1, 1), 0);
    EXPECT_EQ(current, QStringLiteral("--"));
    EXPECT_TRUE(notifier.texts().isEmpty());
}

} // namespace
} // namespace ivra::test
