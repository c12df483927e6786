/*
 * Tests CMox::SendCommand and its helpers against a ScriptedLink. The link's responder answers
 * from moxReply, and each test checks the exact log (lines sent with >, replies with <, plus open,
 * close and report) and what the RecordingNotifier shows. One CMox lives through a whole test, so
 * a later call sees the identity an earlier call asked. That is why the identity test clears the
 * log between calls and changes link.generation or calls ResetIdentity to get a new *IDN?.
 * IsQuery, ParseIdentity and GetReplyField are tested without a link.
 */
#include "instrument-mox/MoxReplies.h"
#include "instrument/mox/CMox.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

namespace ivra::test {
namespace {

class CMoxExchangeTest : public ::testing::Test {
protected:
    // Members are built in declaration order, and mox takes link, so link must come before mox.
    // The responder is set afterwards, so every test starts from moxReply and may replace it.
    CMoxExchangeTest() : mox(link) { link.responder = moxReply; }

    RecordingNotifier notifier;
    ScriptedLink link;
    CMox mox;
};

TEST_F(CMoxExchangeTest, CommandWithoutQueryAnswersOkAndChecksErrors)
{
    QString reply;
    // A command with no ? is followed by SYST:ERR?; moxReply's no-error answer makes the reply OK.
    // With the third argument 0 the link opens and closes around the exchange.
    EXPECT_EQ(mox.SendCommand(QStringLiteral("OUTP 0"), reply, 0, 0), 1);
    EXPECT_EQ(reply, QStringLiteral("OK"));
    EXPECT_EQ(link.log, (QStringList{"open", "> *IDN?", "< TORVANE,MOX1205,A001,2.20", "> *CLS", "> OUTP 0",
                                     "> SYST:ERR?", "< 0,\"No error\"", "close"}));
    EXPECT_TRUE(notifier.texts().isEmpty());
}

TEST_F(CMoxExchangeTest, IdentityIsAskedOnceThenOnlyClearsStatus)
{
    QString reply;
    ASSERT_EQ(mox.SendCommand(QStringLiteral("OUTP?"), reply, 0, 0), 1);
    EXPECT_EQ(reply, QStringLiteral("0"));
    link.log.clear();
    // Second call: no *IDN?, only *CLS before the query, and with the fourth argument 1 no
    // SYST:ERR? follows the reply.
    ASSERT_EQ(mox.SendCommand(QStringLiteral("OUTP?"), reply, 0, 1), 1);
    EXPECT_EQ(link.log, (QStringList{"open", "> *CLS", "> OUTP?", "< 0", "close"}));

    // Changed link settings ask again, as does a reset.
    link.generation = 7;
    link.log.clear();
    ASSERT_EQ(mox.SendCommand(QStringLiteral("OUTP 1"), reply, 0, 1), 1);
    EXPECT_TRUE(link.log.contains(QStringLiteral("> *IDN?")));
    mox.ResetIdentity();
    link.log.clear();
    ASSERT_EQ(mox.SendCommand(QStringLiteral("OUTP 1"), reply, 0, 1), 1);
    EXPECT_TRUE(link.log.contains(QStringLiteral("> *IDN?")));
    link.log.clear();
    ASSERT_EQ(mox.SendCommand(QStringLiteral("OUTP 1"), reply, 0, 1), 1);
    // Only the first call after ResetIdentity asks again; the call after it reuses the answer.
    EXPECT_FALSE(link.log.contains(QStringLiteral("> *IDN?")));
}

TEST_F(CMoxExchangeTest, InstrumentErrorClosesEvenAKeptLink)
{
    link.responder = [](const QString& q) {
        return q == QStringLiteral("SYST:ERR?") ? QStringLiteral("-113,\"Undefined header\"") : moxReply(q);
    };
    QString reply;
    ASSERT_TRUE(link.Open());
    link.log.clear();
    // An error from SYST:ERR? returns -1 and puts the error text into reply, not the notifier. It
    // closes the link even though the third argument 1 would keep it open.
    EXPECT_EQ(mox.SendCommand(QStringLiteral("FOO?"), reply, 1, 0), -1);
    EXPECT_EQ(reply, QStringLiteral("エラーが発生しました。-113,\"Undefined header\""));
    EXPECT_FALSE(link.isOpen());
    EXPECT_EQ(link.log.last(), QStringLiteral("close"));
    EXPECT_TRUE(notifier.texts().isEmpty());
}

TEST_F(CMoxExchangeTest, KeptLinkSkipsOpenIdentityAndClose)
{
    ASSERT_TRUE(link.Open());
    link.log.clear();
    QString reply;
    EXPECT_EQ(mox.SendCommand(QStringLiteral("USER1:DATA:VAL 5,100"), reply, 1, 1), 1);
    // With both flags 1 and the link already open, the command is the only line: no open, *CLS,
    // error query or close.
    EXPECT_EQ(link.log, (QStringList{"> USER1:DATA:VAL 5,100"}));
    EXPECT_TRUE(link.isOpen());
}

TEST_F(CMoxExchangeTest, FailedReadIsReportedAndClosesTheLink)
{
    link.responder = [](const QString& q) { return q == QStringLiteral("OUTP?") ? QString() : moxReply(q); };
    QString reply;
    // An empty responder answer counts as no reply: it is logged as (none), reported, the link is
    // closed and the result is 0.
    EXPECT_EQ(mox.SendCommand(QStringLiteral("OUTP?"), reply, 0, 0), 0);
    EXPECT_EQ(link.log.mid(link.log.size() - 3), (QStringList{"< (none)", "report", "close"}));
    EXPECT_FALSE(link.isOpen());
}

TEST_F(CMoxExchangeTest, FailedOpenSendsNothing)
{
    link.openResult = false;
    QString reply;
    EXPECT_EQ(mox.SendCommand(QStringLiteral("OUTP 0"), reply, 0, 0), 0);
    EXPECT_EQ(link.log, (QStringList{"open", "close"}));
}

TEST_F(CMoxExchangeTest, QuestionMarkInsideQuotesIsNoQuery)
{
    EXPECT_TRUE(CMox::IsQuery(QStringLiteral("USER1:TITL?")));
    // A ? inside quotes is no query, but a ? after the closing quote, past a ; separator, is.
    EXPECT_FALSE(CMox::IsQuery(QStringLiteral("USER1:TITL \"why?\"")));
    EXPECT_TRUE(CMox::IsQuery(QStringLiteral("PROG:NAME \"1\";:PROG:EDIT:COUN?")));
    // A backslash-escaped quote is a character of the quoted text.
    EXPECT_FALSE(CMox::IsQuery(QStringLiteral("USER1:TITL \"a\\\"?b\"")));
    EXPECT_TRUE(CMox::IsQuery(QStringLiteral("USER1:TITL \"a\\\"\";:USER1:TITL?")));
}

TEST_F(CMoxExchangeTest, WrongInstrumentShowsTheSeriesMessage)
{
    // Three identities are refused: another maker, the maker in lower case, and a reply with no
    // firmware field. Each returns 0, shows the one series message and closes the link.
    for (const char* idn : {"OTHER,PSU,1,1.0", "torvane,MOX1205,A001,2.20", "TORVANE,MOX1205"}) {
        SCOPED_TRACE(idn);
        notifier.clear();
        link.responder = [idn](const QString& q) {
            return q == QStringLiteral("*IDN?") ? QString::fromLatin1(idn) : moxReply(q);
        };
        QString reply;
        EXPECT_EQ(mox.SendCommand(QStringLiteral("OUTP 0"), reply, 0, 0), 0);
        EXPECT_EQ(notifier.texts(), QStringList{"トルベーン電子工業MOXシリーズでは、ありません。"});
        EXPECT_FALSE(link.isOpen());
    }
}

TEST(CMoxIdentity, FirmwareVersionIsComparedAsANumber)
{
    struct Case {
        const char* reply;
        int result;
        int flag;
    };
    // 2.19 clears the flag and 10.1 sets it, so the version is compared as a number; as text, 10.1
    // would sort below 2.20. An extra empty field after the maker is still accepted. A missing
    // fourth field, or a maker not in capitals, returns 0 with the flag 0.
    for (const Case& c : {Case{"TORVANE,MOX1205,A001,2.20", 1, 1}, Case{"TORVANE,MOX1205,A001,2.19", 1, 0},
                          Case{"TORVANE,MOX1205,A001,10.1", 1, 1}, Case{"TORVANE,,MOX1205,A001,2.2", 1, 1},
                          Case{"TORVANE,MOX1205,A001", 0, 0}, Case{"Torvane,MOX1205,A001,2.2", 0, 0}}) {
        SCOPED_TRACE(c.reply);
        int flag = -1;
        EXPECT_EQ(CMox::ParseIdentity(QString::fromLatin1(c.reply), flag), c.result);
        EXPECT_EQ(flag, c.flag);
    }
}

TEST_F(CMoxExchangeTest, IsNewFirmwareTouchesTheLinkOnlyWhilePending)
{
    int flag = -1;
    // The first check asks the link and leaves it open. The second, with the link closed, logs
    // nothing, so the flag found first is reused.
    ASSERT_EQ(mox.IsNewFirmware(flag), 1);
    EXPECT_EQ(flag, 1);
    EXPECT_TRUE(link.isOpen()); // left open after the check
    link.Close();
    link.log.clear();
    flag = -1;
    ASSERT_EQ(mox.IsNewFirmware(flag), 1);
    EXPECT_EQ(flag, 1);
    EXPECT_TRUE(link.log.isEmpty());
}

TEST_F(CMoxExchangeTest, CheckErrorShowsTheInstrumentsReply)
{
    ASSERT_TRUE(link.Open());
    EXPECT_EQ(mox.CheckError(), 1);
    link.responder = [](const QString&) { return QStringLiteral("-222,\"Data out of range\""); };
    // CheckError reports through the notifier and, unlike SendCommand, leaves the open link open.
    EXPECT_EQ(mox.CheckError(), 0);
    EXPECT_EQ(notifier.last(), QStringLiteral("エラーが発生しました。-222,\"Data out of range\""));
    EXPECT_TRUE(link.isOpen());
}

TEST(CMoxReplyField, SplitsAtCommasWithTheRestInTheLastField)
{
    const QString reply = QStringLiteral("RUN,1,3,12,\"a,b\"");
    int pos = 0;
    QStringList fields;
    for (int i = 0; i < 5; ++i) {
        // pos ends on the comma after each field, so the loop steps past it. Index 4, the last
        // allowed, takes the rest of the reply, including the comma inside the quotes.
        fields << CMox::GetReplyField(pos, i, 4, reply);
        ++pos;
    }
    EXPECT_EQ(fields, (QStringList{"RUN", "1", "3", "12", "\"a,b\""}));

    pos = 0;
    // With no comma after field 0, the field comes back empty and pos stays 0.
    EXPECT_EQ(CMox::GetReplyField(pos, 0, 4, QStringLiteral("STOP")), QString()); // no comma follows
    EXPECT_EQ(pos, 0);
}

} // namespace
} // namespace ivra::test

namespace ivra::test {
namespace {

TEST_F(CMoxExchangeTest, GarbageInTheErrorQueueIsNoInstrumentError)
{
    link.responder = [](const QString& q) {
        return q == QStringLiteral("SYST:ERR?") ? QStringLiteral("\x01#?garbage") : moxReply(q);
    };
    QString reply;
    // An error-queue reply not in code,text form is a bad reply, not an instrument error. The
    // result is 0 rather than -1, the message names SYST:ERR? and the text, and the link closes.
    EXPECT_EQ(mox.SendCommand(QStringLiteral("OUTP 0"), reply, 0, 0), 0);
    EXPECT_EQ(notifier.texts(),
              QStringList{QStringLiteral("機器の応答が正しくありません。(SYST:ERR?)\n\x01#?garbage")});
    EXPECT_FALSE(link.isOpen());
}

} // namespace
} // namespace ivra::test
