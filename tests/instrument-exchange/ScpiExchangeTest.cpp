// The SCPI exchange helper with the knobs of its dialect row that the Mox
// row leaves at their other setting (the Mox driver's tests cover that row).
#include "instrument/exchange/ScpiExchange.h"

#include "instrument-exchange/ScriptedLink.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

namespace ivra::test {
namespace {

using Rule = ScpiDialect::IdentityRule;

ScpiDialect row(Rule rule, const char* series, QStringList makers = {}, int position = 0)
{
    ScpiDialect d;
    d.identityRule = rule;
    d.seriesWord = QString::fromLatin1(series);
    d.makers = std::move(makers);
    d.seriesPosition = position;
    d.seriesText = 116;
    return d;
}

TEST(ScpiIdentityRule, EachSeriesRecognisesItsOwnReply)
{
    // MakerFields needs the exact maker first, the series second and a firmware field; SeriesAt
    // places the word by character; MakerPrefix takes any listed maker prefix, ignoring case;
    // SeriesAnywhere finds the word anywhere, case counting.
    const ScpiDialect fields = row(Rule::MakerFields, "MOX", {"TORVANE"});
    // At position 9, the default identity's blank before the comma puts the series word at index
    // 9.
    const ScpiDialect at = row(Rule::SeriesAt, "DUV", {}, 9);
    const ScpiDialect prefix = row(Rule::MakerPrefix, "", {"TORV", "Zada"});
    const ScpiDialect anywhere = row(Rule::SeriesAnywhere, "NAR");
    struct Case {
        const ScpiDialect* dialect;
        const char* reply;
        bool matches;
    };
    for (const Case& c : {
             Case{&fields, "TORVANE,MOX1205,A001,2.20", true},
             Case{&fields, "TORVANE,MOX1205,A001", false},      // no firmware field
             Case{&fields, "torvane,MOX1205,A001,2.20", false}, // the maker exactly
             Case{&fields, "TORVANE,DUV300,A001,2.20", false},
             Case{&at, "TORVANE ,DUV300-4W,A1,1.0", true},
             Case{&at, "TORVANE,DUV300-4W,A1,1.0", false}, // the model one place early
             Case{&at, "TORVANE ,", false},                // shorter than the position
             Case{&prefix, "torvane,ZOK60-5,1,1", true},
             Case{&prefix, "ZADA,ZOK60-5,1,1", true},
             Case{&prefix, "TOR", false},
             Case{&prefix, "OTHER,ZOK", false},
             Case{&anywhere, "TORVANE,NAR3000,1,1", true},
             Case{&anywhere, "TORVANE,nar3000,1,1", false},
         }) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(ScpiExchange::MatchesIdentity(*c.dialect, QString::fromLatin1(c.reply)), c.matches);
    }
}

class ScpiExchangeTest : public ::testing::Test {
protected:
    ScpiExchangeTest()
    {
        // Answers go through reply(), so tests can change identity and error between calls.
        link.responder = [this](const QString& q) { return reply(q); };
    }

    QString reply(const QString& query) const
    {
        if (query == QStringLiteral("*IDN?")) {
            return identity;
        }
        if (query == QStringLiteral("SYST:ERR?")) {
            return error;
        }
        return QStringLiteral("1");
    }

    RecordingNotifier notifier;
    ScriptedLink link;
    QString identity = QStringLiteral("TORVANE ,DUV300-4W,A1,1.0");
    // Code 0 with its text, which reads as no error.
    QString error = QStringLiteral("0,\"No error\"");
};

TEST_F(ScpiExchangeTest, RowThatDoesNotRememberAsksEveryTimeAndSendsItsClearLines)
{
    ScpiDialect d = row(Rule::SeriesAt, "DUV", {}, 9);
    d.wrongInstrument = 9;
    d.clearLines = {QStringLiteral("OUTP:PROT:CLE"), QStringLiteral("*CLS")};
    ScpiExchange x(link, d);
    ASSERT_TRUE(link.Open());
    // This row keeps no identity result, so each check sends *IDN? and then both clear lines, in
    // order.
    EXPECT_EQ(x.CheckIdentity(), 1);
    EXPECT_EQ(x.CheckIdentity(), 1);
    EXPECT_EQ(link.sentLines(), (QStringList{"*IDN?", "OUTP:PROT:CLE", "*CLS", "*IDN?", "OUTP:PROT:CLE", "*CLS"}));

    identity = QStringLiteral("TORVANE,MOX1205,A001,2.20");
    link.log.clear();
    // A mismatch returns the row's wrongInstrument value, notifies, and skips the clear lines.
    EXPECT_EQ(x.CheckIdentity(), 9);
    EXPECT_EQ(notifier.texts(), QStringList{"トルベーン電子工業DUV-4Wシリーズでは、ありません。"});
    EXPECT_EQ(link.sentLines(), QStringList{"*IDN?"});
    // CheckIdentity alone leaves the caller's link open on a mismatch; the close comes from
    // SendCommand below.
    EXPECT_TRUE(link.isOpen());

    // Every operation that checks the identity fails on the other instrument.
    QString answer;
    EXPECT_EQ(x.SendCommand(QStringLiteral("OUTP?"), answer, 0, 0), 0);
    EXPECT_FALSE(link.isOpen());
}

TEST_F(ScpiExchangeTest, SeriesStepAfterTheIdentityCanFailTheCheck)
{
    ScpiDialect d = row(Rule::SeriesAnywhere, "DUV");
    QStringList asked;
    bool ok = true;
    // The step runs after the reply is stored, so identity() already returns it; its result
    // decides the check.
    d.afterIdentity = [&](ScpiExchange& x) {
        asked << x.identity();
        return ok;
    };
    ScpiExchange x(link, d);
    ASSERT_TRUE(link.Open());
    EXPECT_EQ(x.CheckIdentity(), 1);
    ok = false;
    EXPECT_EQ(x.CheckIdentity(), 0);
    // Both checks ran the step, each with the identity just read.
    EXPECT_EQ(asked, (QStringList{identity, identity}));
}

TEST_F(ScpiExchangeTest, InstrumentErrorLeavesAKeptLinkOpenWhenTheRowKeepsIt)
{
    error = QStringLiteral("-222,\"Data out of range\"");
    // errorClosesKeptLink decides whether an instrument error under keepOpen 1 closes the link;
    // both rounds return -1 without notifying.
    for (const bool keeps : {false, true}) {
        SCOPED_TRACE(keeps);
        ScpiDialect d = row(Rule::SeriesAnywhere, "DUV");
        d.errorClosesKeptLink = !keeps;
        ScpiExchange x(link, d);
        // Reopened each round, since the previous round ended with the link closed.
        ASSERT_TRUE(link.Open());
        QString answer;
        EXPECT_EQ(x.SendCommand(QStringLiteral("VOLT 99"), answer, 1, 0), -1);
        // The answer is the error text followed by the whole SYST:ERR? reply, code and message.
        EXPECT_EQ(answer, QStringLiteral("エラーが発生しました。-222,\"Data out of range\""));
        EXPECT_EQ(link.isOpen(), keeps);
        // Without keepOpen the link closes in any case.
        EXPECT_EQ(x.SendCommand(QStringLiteral("VOLT 99"), answer, 0, 0), -1);
        EXPECT_FALSE(link.isOpen());
    }
    EXPECT_TRUE(notifier.texts().isEmpty());
}

} // namespace
} // namespace ivra::test
