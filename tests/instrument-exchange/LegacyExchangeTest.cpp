// The legacy command set's exchange helper: the identity rules of its rows,
// the firmware version some identities carry, the error query's reply forms
// and SendCommand's results.
#include "instrument/exchange/LegacyExchange.h"

#include "instrument-exchange/ScriptedLink.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

namespace ivra::test {
namespace {

using Rule = LegacyDialect::IdentityRule;
using Form = LegacyDialect::ErrorForm;

// Test rows differ only in identity rule, series word and position; every other knob stays at its
// default unless a test sets it.
LegacyDialect row(Rule rule, const char* series, int position = 0)
{
    LegacyDialect d;
    d.identityRule = rule;
    d.seriesWord = QString::fromLatin1(series);
    d.seriesPosition = position;
    d.seriesText = 110;
    return d;
}

// FirstWord compares the first blank-separated word exactly; At looks for the word at a character
// position; FieldPrefix wants the second comma field to begin with it; case counts in all three.
TEST(LegacyIdentityRule, EachRowRecognisesItsOwnReply)
{
    const LegacyDialect word = row(Rule::FirstWord, "SOV");
    const LegacyDialect prefix = row(Rule::At, "DUV");
    const LegacyDialect at = row(Rule::At, "HOV", 9);
    const LegacyDialect field = row(Rule::FieldPrefix, "FEJ63", 1);
    struct Case {
        const LegacyDialect* dialect;
        const char* reply;
        bool matches;
    };
    // For the At row at position 9, a blank after the first comma puts the series word at index 9;
    // without the blank it starts at 8 and fails.
    for (const Case& c : {
             Case{&word, "SOV SOV20-5 VER1.20", true},
             Case{&word, "  SOV  SOV20-5", true},                                  // runs of blanks count as one
             Case{&word, "SOV", true}, Case{&word, "SOVX SOV20-5 VER1.20", false}, // the word exactly
             Case{&word, "sov SOV20-5 VER1.20", false},                            // case counts
             Case{&word, "", false}, Case{&prefix, "DUV300-3W VER1.00", true}, Case{&prefix, "duv300-3W", false},
             Case{&prefix, "DU", false}, Case{&at, "TORVANE, HOVM1,1", true},
             Case{&at, "TORVANE,HOVM1,1", false}, // one place early
             Case{&field, "TORVANE,FEJ6350,A1,1.00", true}, Case{&field, "TORVANE,fej6350,A1,1.00", false},
             Case{&field, "FEJ6350,TORVANE", false}, Case{&field, "TORVANE", false}, // no second field
         }) {
        SCOPED_TRACE(c.reply);
        EXPECT_EQ(LegacyExchange::MatchesIdentity(*c.dialect, QString::fromLatin1(c.reply)), c.matches);
    }
}

TEST(LegacyFirmware, VersionWordAndTheGate)
{
    struct Read {
        const char* reply;
        bool found;
        double version;
    };
    // In these cases the version sits in the third word and is read after its first three
    // characters, so "V1.5" reads as 5 and "VERx" counts as found but reads 0.
    for (const Read& r :
         {Read{"TIV x VER1.26", true, 1.26}, Read{"SOV SOV20-5 VER2.01 extra", true, 2.01},
          Read{"SOV SOV20-5 V1.5", true, 5.0}, // the first three characters are skipped, whatever they are
          Read{"SOV SOV20-5 VERx", true, 0.0}, Read{"SOV SOV20-5", false, 0.0}}) {
        SCOPED_TRACE(r.reply);
        double v = 0;
        EXPECT_EQ(LegacyExchange::ReadFirmware(QString::fromLatin1(r.reply), v), r.found);
        EXPECT_DOUBLE_EQ(v, r.version);
    }
    struct Gate {
        double version, first;
        bool passes;
    };
    // Versions either side of each first version; 2.0 is expected to fail against 1.15 although
    // 1.99 and 2.01 both pass.
    for (const Gate& g : {Gate{1.15, 1.15, true}, Gate{1.14, 1.15, false}, Gate{1.99, 1.15, true},
                          Gate{2.0, 1.15, false}, Gate{2.01, 1.15, true}, Gate{3.5, 1.15, true},
                          Gate{1.20, 1.26, false}, Gate{1.26, 1.26, true}, Gate{1.0, 1.15, false}}) {
        SCOPED_TRACE(g.version);
        EXPECT_EQ(LegacyExchange::FirmwareGate(g.version, g.first), g.passes);
    }
}

TEST(LegacyErrorReply, ZerosAndNumbers)
{
    struct Case {
        const char* reply;
        bool noErrorZeros, noErrorNumber, isError;
    };
    // Zeros accepts only "0", "00" or "000" as no error; Number accepts text reading as integer 0,
    // blanks included; IsErrorReply needs an integer code, so empty, letters or a decimal are
    // garbled replies.
    for (const Case& c : {
             Case{"000", true, true, true},
             Case{"00", true, true, true},
             Case{"0", true, true, true},
             Case{"0000", false, true, true}, // an error where only the three forms mean none
             Case{"0 ", false, true, true},
             Case{"012", false, false, true},
             Case{"-113", false, false, true},
             Case{"", false, false, false}, // no code at all: a garbled reply
             Case{"ERR", false, false, false},
             Case{"1.5", false, false, false},
         }) {
        SCOPED_TRACE(c.reply);
        const QString reply = QString::fromLatin1(c.reply);
        EXPECT_EQ(LegacyExchange::IsNoError(Form::Zeros, reply), c.noErrorZeros);
        EXPECT_EQ(LegacyExchange::IsNoError(Form::Number, reply), c.noErrorNumber);
        EXPECT_EQ(LegacyExchange::IsErrorReply(reply), c.isError);
    }
    // Empty fields are kept, so each value stays at its position.
    EXPECT_EQ(LegacyExchange::Fields(QStringLiteral("2,3,,15,7")), (QStringList{"2", "3", "", "15", "7"}));
}

class LegacyExchangeTest : public ::testing::Test {
protected:
    LegacyExchangeTest()
    {
        // The identity and error replies come from fixture fields, so a test can change them
        // between calls; every other query is answered 12.500.
        link.responder = [this](const QString& q) {
            if (q == QStringLiteral("IDN?")) {
                return identity;
            }
            if (q == QStringLiteral("ERR?")) {
                return error;
            }
            return QStringLiteral("12.500");
        };
    }

    RecordingNotifier notifier;
    ScriptedLink link;
    QString identity = QStringLiteral("SOV SOV20-5 VER1.20");
    QString error = QStringLiteral("000");
};

TEST_F(LegacyExchangeTest, AsksEveryTimeKeepsTheLastFirmwareAndRunsTheSeriesStep)
{
    LegacyDialect d = row(Rule::FirstWord, "SOV");
    d.firmwareInIdentity = true;
    d.clearLines = {QStringLiteral("*CLS")};
    bool stepOk = true;
    d.afterIdentity = [&](LegacyExchange& x) {
        QString reply;
        return x.transact(QStringLiteral("LON? 1,5,\"040002\""), &reply, false) && stepOk;
    };
    LegacyExchange x(link, d);
    // Before any identity is read, firmware() reads 1.0.
    EXPECT_DOUBLE_EQ(x.firmware(), 1.0);
    ASSERT_TRUE(link.Open());
    // Each check sends IDN?, then the clear lines, then the series step; it returns 1 only if the
    // step succeeds too.
    EXPECT_EQ(x.CheckIdentity(), 1);
    EXPECT_DOUBLE_EQ(x.firmware(), 1.20);
    identity = QStringLiteral("SOV SOV20-5");
    EXPECT_EQ(x.CheckIdentity(), 1);
    EXPECT_DOUBLE_EQ(x.firmware(), 1.20); // no version word: the last one stays
    EXPECT_EQ(link.sentLines(),
              (QStringList{"IDN?", "*CLS", "LON? 1,5,\"040002\"", "IDN?", "*CLS", "LON? 1,5,\"040002\""}));
    stepOk = false;
    // A failed series step gives 0 without notifying anyone.
    EXPECT_EQ(x.CheckIdentity(), 0);
    EXPECT_TRUE(notifier.texts().isEmpty());
}

TEST_F(LegacyExchangeTest, AnotherInstrumentGivesTheRowsResultAndFailsEveryOperation)
{
    // wrongInstrument is what CheckIdentity returns on a mismatch, tried here with 0 and 9.
    for (const int wrong : {0, 9}) {
        SCOPED_TRACE(wrong);
        notifier.clear();
        link.log.clear();
        LegacyDialect d = row(Rule::FirstWord, "SOV");
        d.wrongInstrument = wrong;
        d.clearLines = {QStringLiteral("*CLS")};
        identity = QStringLiteral("TIV TIV35-3 VER1.26");
        LegacyExchange x(link, d);
        ASSERT_TRUE(link.Open());
        EXPECT_EQ(x.CheckIdentity(), wrong);
        // On a mismatch nothing follows the identity query: no clear lines are sent.
        EXPECT_EQ(link.sentLines(), QStringList{"IDN?"});
        EXPECT_EQ(notifier.texts(), QStringList{"トルベーン電子工業SOVシリーズでは、ありません。"});
        QString reply;
        // Once the identity has failed, SendCommand returns 0 and the link ends up closed.
        EXPECT_EQ(x.SendCommand(QStringLiteral("OUT?"), reply, 0, 0), 0);
        EXPECT_FALSE(link.isOpen());
    }
}

TEST_F(LegacyExchangeTest, SendCommandTellsAnInstrumentErrorFromSuccess)
{
    // The link is not open here: each SendCommand opens it, checks identity, sends the command,
    // asks ERR?, and closes again with keepOpen 0.
    LegacyExchange x(link, row(Rule::FirstWord, "SOV"));
    QString reply;
    EXPECT_EQ(x.SendCommand(QStringLiteral("VOUT?"), reply, 0, 0), 1);
    EXPECT_EQ(reply, QStringLiteral("12.500"));
    // A setting command is expected to give "OK" as its reply, not the responder's 12.500.
    EXPECT_EQ(x.SendCommand(QStringLiteral("OVPSET 10.000"), reply, 0, 0), 1);
    EXPECT_EQ(reply, QStringLiteral("OK"));
    EXPECT_EQ(link.sentLines(), (QStringList{"IDN?", "VOUT?", "ERR?", "IDN?", "OVPSET 10.000", "ERR?"}));
    EXPECT_FALSE(link.isOpen());

    // An instrument error is -1 with text 245 and the code, shown by nobody
    // here; a link the caller keeps stays open.
    error = QStringLiteral("012");
    EXPECT_EQ(x.SendCommand(QStringLiteral("OVPSET 99.000"), reply, 0, 0), -1);
    EXPECT_EQ(reply, QStringLiteral("エラーが発生しました。012"));
    EXPECT_FALSE(link.isOpen());
    // Reopened by the test, since the last call closed it.
    ASSERT_TRUE(link.Open());
    EXPECT_EQ(x.SendCommand(QStringLiteral("OVPSET 99.000"), reply, 1, 0), -1);
    EXPECT_TRUE(link.isOpen());
    EXPECT_TRUE(notifier.texts().isEmpty());

    // A reply that is no error code is a failure of its own, not success.
    error = QStringLiteral("garbage");
    // With a garbled ERR? reply, SendCommand returns 0, closes even a kept link, and notifies once
    // with a text naming the query.
    EXPECT_EQ(x.SendCommand(QStringLiteral("OVPSET 1.000"), reply, 1, 0), 0);
    EXPECT_FALSE(link.isOpen());
    ASSERT_EQ(notifier.texts().size(), 1);
    EXPECT_TRUE(notifier.last().contains(QStringLiteral("ERR?")));
}

TEST_F(LegacyExchangeTest, UncheckedCommandAndErrorsReadAsNumbers)
{
    LegacyDialect d = row(Rule::FirstWord, "SOV");
    // The unchecked entry matches "  LOC " once blanks are trimmed, so no ERR? follows it; "loc"
    // does not match because case counts, so it is followed by ERR?. On a link already open,
    // neither call sends IDN?.
    d.uncheckedCommands = {QStringLiteral("LOC")};
    d.errorForm = Form::Number;
    LegacyExchange x(link, d);
    ASSERT_TRUE(link.Open());
    QString reply;
    EXPECT_EQ(x.SendCommand(QStringLiteral("  LOC "), reply, 1, 0), 1);
    EXPECT_EQ(x.SendCommand(QStringLiteral("loc"), reply, 1, 0), 1);
    EXPECT_EQ(link.sentLines(), (QStringList{"  LOC ", "loc", "ERR?"}));
    // In Number form, " 00 " is integer 0 and reads as no error; "7" is an error, notified with
    // its code, and CheckError leaves the link open.
    error = QStringLiteral(" 00 ");
    EXPECT_EQ(x.CheckError(), 1);
    error = QStringLiteral("7");
    EXPECT_EQ(x.CheckError(), 0);
    EXPECT_EQ(notifier.texts(), QStringList{"エラーが発生しました。7"});
    EXPECT_TRUE(link.isOpen());
}

TEST_F(LegacyExchangeTest, FieldQueriesRefuseShortReplies)
{
    LegacyExchange x(link, row(Rule::FirstWord, "SOV"));
    ASSERT_TRUE(link.Open());
    QStringList fields;
    // The reply "1" has a single field: enough when one is needed, too few when five are. That
    // polling failure is quiet and leaves the link open.
    EXPECT_TRUE(x.pollFields(QStringLiteral("RUNNING?"), fields, 1, false));
    EXPECT_FALSE(x.pollFields(QStringLiteral("RUNNING?"), fields, 5, false));
    EXPECT_TRUE(link.isOpen());
    EXPECT_TRUE(notifier.texts().isEmpty());
    // queryFields treats a short reply as a failure: it notifies once and closes the link.
    EXPECT_FALSE(x.queryFields(QStringLiteral("SEQUENCE?,1"), fields, 3));
    EXPECT_FALSE(link.isOpen());
    EXPECT_EQ(notifier.texts().size(), 1);
}

} // namespace
} // namespace ivra::test
