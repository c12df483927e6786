/*
 * Tests of the user-wave block format and title rules, and of CMox's user-wave transfers over a
 * scripted link. The free tests check moxwave's block writer and reader byte for byte, and its
 * title checks. The fixture's responder answers per-value and title queries for slot 3 from a
 * fixed ramp, and passes every other query to moxReply. The fixture tests then compare the lines
 * sent, the raw block written, the link's open/close log and the fake clock's sleep time for each
 * write and read form. They also cover the refusal of exchanges started from a progress callback
 * during a transfer.
 */
#include "instrument-mox/MoxReplies.h"
#include "instrument/mox/CMox.h"
#include "instrument/mox/MoxUserWave.h"
#include "platform/NumberText.h"
#include "support/FakeClock.h"
#include "support/RecordingNotifier.h"

#include <gtest/gtest.h>

namespace ivra::test {
namespace {

QList<std::int16_t> ramp()
{
    QList<std::int16_t> samples;
    for (int i = 0; i < 1024; ++i) {
        // For i = 0 the value is -32768; for i = 1023 it is 1023 × 64 − 32768 = 32704.
        samples << static_cast<std::int16_t>(i * 64 - 32768);
    }
    return samples;
}

TEST(MoxUserWaveBlock, HeaderAndLowByteFirst)
{
    QList<std::int16_t> samples(1024, 0);
    samples[0] = -1;
    samples[1] = 256;
    // 4660 is 0x1234 and must appear as the final two bytes 34 12.
    samples[1023] = 4660;
    const QByteArray slot12 = moxwave::writeBlock(12, samples);
    // "USER12:DATA " (12 bytes) plus "#42048" (6) plus 2048 data bytes makes 2066. Slot 3's
    // shorter name gives 2065.
    EXPECT_EQ(slot12.size(), 2066);
    EXPECT_TRUE(slot12.startsWith("USER12:DATA #42048"));
    EXPECT_EQ(slot12.mid(18, 4), QByteArray("\xFF\xFF\x00\x01", 4));
    EXPECT_EQ(slot12.right(2), QByteArray("\x34\x12"));
    EXPECT_EQ(moxwave::writeBlock(3, samples).size(), 2065);
    // 1023 samples are refused with an empty block.
    EXPECT_TRUE(moxwave::writeBlock(3, QList<std::int16_t>(1023)).isEmpty());

    // The reader takes a bare "#42048" header and 2048 data bytes. Bytes 34 12 decode to 4660, and
    // bytes 00 80 decode to -32768.
    QByteArray reply = QByteArray("#42048") + QByteArray(2048, 0);
    reply[6] = 0x34;
    reply[7] = 0x12;
    reply[8] = char(0x00);
    reply[9] = char(0x80);
    QList<std::int16_t> read;
    ASSERT_TRUE(moxwave::readBlock(reply, read));
    EXPECT_EQ(read[0], 4660);
    EXPECT_EQ(read[1], -32768);
    // 2053 bytes is one short of the 6 + 2048 required. Trailing zero bytes beyond the data are
    // refused too, as is a header with another digit count.
    EXPECT_FALSE(moxwave::readBlock(reply.left(2053), read));                   // short
    EXPECT_FALSE(moxwave::readBlock(reply + QByteArray(11, '\0'), read));       // zero-filled room
    EXPECT_FALSE(moxwave::readBlock(QByteArray("#3204") + reply.mid(5), read)); // other header
}

TEST(MoxUserWaveTitle, QuotesAndControlsAreRefused)
{
    EXPECT_TRUE(moxwave::isValidTitle(QStringLiteral("Noise 1 (why?)")));
    EXPECT_TRUE(moxwave::isValidTitle(QStringLiteral("ノイズ")));
    EXPECT_TRUE(moxwave::isValidTitle(QStringLiteral("C:\\wave 1")));
    // Quotes, semicolons, control characters and a trailing backslash are refused. A backslash
    // inside a title is accepted.
    for (const char* bad : {"a\"b", "a;*RST", "a\nb", "a\tb", "a\\"}) {
        EXPECT_FALSE(moxwave::isValidTitle(QString::fromLatin1(bad))) << bad;
    }
    // titleOf trims the surrounding spaces and the quotes around the title.
    EXPECT_EQ(moxwave::titleOf(QStringLiteral(" \"RAMP(POSI)\" ")), QStringLiteral("RAMP(POSI)"));
}

class CMoxUserWaveTest : public ::testing::Test {
protected:
    CMoxUserWaveTest() : mox(link)
    {
        // For "USER3:DATA:VAL? n", the index n starts at character 16 and the reply is ramp()[n].
        link.responder = [](const QString& q) {
            if (q.startsWith(QStringLiteral("USER3:DATA:VAL? "))) {
                return num::format("%d", {int(ramp()[num::toInt(q.mid(16))])});
            }
            if (q == QStringLiteral("USER3:TITL?")) {
                return QStringLiteral("\"My wave\"");
            }
            return moxReply(q);
        };
    }

    RecordingNotifier notifier;
    FakeClock clock;
    ScopedClock scoped{&clock};
    // link must be declared before mox, which the constructor builds on it.
    ScriptedLink link;
    CMox mox;
};

TEST_F(CMoxUserWaveTest, BlockWrite)
{
    ASSERT_EQ(mox.WriteUserWave(3, ramp(), QStringLiteral("My wave"), true, true, nullptr), 1);
    // The raw block goes through link.written, not the line list. Every other command is followed
    // by its own *CLS and error query.
    EXPECT_EQ(link.sentLines(), (QStringList{"*IDN?", "*CLS", "USER3:DATA:FORM:BORD SWAP", "SYST:ERR?", "*CLS",
                                             "USER3:TITL \"My wave\"", "SYST:ERR?"}));
    ASSERT_EQ(link.written.size(), 1);
    EXPECT_EQ(link.written[0], moxwave::writeBlock(3, ramp()));
    // The block write sleeps 600 ms in total on the fake clock; the per-value write sleeps 500 ms.
    EXPECT_EQ(clock.sleptMs(), 600);
    EXPECT_FALSE(link.isOpen());
}

// The values go without error queries on one link opened once; the title
// command that follows asks for the instrument's errors.
TEST_F(CMoxUserWaveTest, PerValueWriteAsksForNoErrorBeforeTheTitle)
{
    ASSERT_EQ(mox.WriteUserWave(3, ramp(), QStringLiteral("My wave"), false, false, nullptr), 1);
    const QStringList lines = link.sentLines();
    EXPECT_TRUE(link.written.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("USER3:DATA:VAL 0,-32768"));
    EXPECT_EQ(lines[1023], QStringLiteral("USER3:DATA:VAL 1023,32704"));
    EXPECT_EQ(lines.mid(1024), (QStringList{"*IDN?", "*CLS", "USER3:TITL \"My wave\"", "SYST:ERR?"}));
    // Two opens: one for all the value lines and one for the title exchange.
    EXPECT_EQ(link.log.count(QStringLiteral("open")), 2);
    EXPECT_EQ(clock.sleptMs(), 500);
}

// The editor's per-value write sets the byte order first, as the block form
// does, so the instrument keeps it for whoever reads next.
TEST_F(CMoxUserWaveTest, PerValueWriteSetsTheByteOrderFirstWhenAsked)
{
    ASSERT_EQ(mox.WriteUserWave(3, ramp(), QStringLiteral("My wave"), false, true, nullptr), 1);
    const QStringList lines = link.sentLines();
    EXPECT_EQ(lines.mid(0, 5),
              (QStringList{"*IDN?", "*CLS", "USER3:DATA:FORM:BORD SWAP", "SYST:ERR?", "USER3:DATA:VAL 0,-32768"}));
    EXPECT_EQ(lines.filter(QStringLiteral("USER3:DATA:VAL ")).size(), 1024);
    // Setting the byte order first adds a third open.
    EXPECT_EQ(link.log.count(QStringLiteral("open")), 3);
}

// The title command's error query is the write's only one: an instrument
// error there fails the write, shown once.
TEST_F(CMoxUserWaveTest, InstrumentErrorAtTheTitleFailsThePerValueWrite)
{
    link.responder = [](const QString& q) {
        // Every error query now reports -222, yet only one is sent: the one after the title.
        return q == QStringLiteral("SYST:ERR?") ? QStringLiteral("-222,\"Data out of range\"") : moxReply(q);
    };
    // An instrument error returns -1, unlike the 0 of a refused input.
    EXPECT_EQ(mox.WriteUserWave(3, ramp(), QStringLiteral("t"), false, false, nullptr), -1);
    EXPECT_EQ(notifier.texts(), QStringList{"エラーが発生しました。-222,\"Data out of range\""});
    EXPECT_EQ(link.sentLines().last(), QStringLiteral("SYST:ERR?"));
    EXPECT_EQ(link.sentLines().count(QStringLiteral("SYST:ERR?")), 1);
    EXPECT_FALSE(link.isOpen());
}

// Messages pumped during a transfer must not start another exchange.
class ReentrantProgress final : public TransferProgress {
public:
    explicit ReentrantProgress(CMox& mox) : m_mox(mox) {}
    void setPosition(int position) override { m_position = position; }
    void pump() override
    {
        // The three exchanges are tried only once, when the transfer reports position 512.
        if (m_position != 512) {
            return;
        }
        QString reply;
        results << m_mox.SendCommand(QStringLiteral("OUTP 1"), reply, 0, 0);
        QList<std::int16_t> samples;
        QString title;
        results << m_mox.ReadUserWave(4, samples, title, true, nullptr);
        QStringList titles;
        results << m_mox.ReadUserWaveTitles(titles);
    }
    QList<int> results;

private:
    CMox& m_mox;
    int m_position = 0;
};

TEST_F(CMoxUserWaveTest, TransferRefusesExchangesStartedWhileItRuns)
{
    for (const bool write : {true, false}) {
        SCOPED_TRACE(write);
        link.log.clear();
        notifier.clear();
        ReentrantProgress progress(mox);
        QList<std::int16_t> samples;
        QString title;
        const int result = write ? mox.WriteUserWave(3, ramp(), QStringLiteral("t"), false, false, &progress)
                                 : mox.ReadUserWave(3, samples, title, false, &progress);
        EXPECT_EQ(result, 1);
        // Each nested call returns 0 and shows one message. None of their commands reaches the
        // link.
        EXPECT_EQ(progress.results, (QList<int>{0, 0, 0}));
        EXPECT_EQ(notifier.texts().size(), 3);
        EXPECT_FALSE(link.sentLines().contains(QStringLiteral("OUTP 1")));
        EXPECT_FALSE(link.sentLines().contains(QStringLiteral("USER4:DATA:FORM:BORD SWAP")));
        EXPECT_EQ(link.log.count(QStringLiteral("close")), write ? 2 : 3);
    }
    QString reply;
    // Once the transfer is over, a plain command goes through again.
    EXPECT_EQ(mox.SendCommand(QStringLiteral("OUTP 1"), reply, 0, 0), 1);
}

TEST_F(CMoxUserWaveTest, BadTitleSendsNothing)
{
    // A title containing a quote is refused before the link is opened, so the log stays empty.
    EXPECT_EQ(mox.WriteUserWave(3, ramp(), QStringLiteral("x\";OUTP 1;\""), true, true, nullptr), 0);
    EXPECT_TRUE(link.log.isEmpty());
    EXPECT_EQ(notifier.texts().size(), 1);
}

TEST_F(CMoxUserWaveTest, BlockAndPerValueRead)
{
    // The block reply is slot 3's written block with its 17-byte "USER3:DATA #42048" prefix
    // replaced by the bare header.
    link.block = QByteArray("#42048") + moxwave::writeBlock(3, ramp()).mid(17);
    QList<std::int16_t> samples;
    QString title;
    ASSERT_EQ(mox.ReadUserWave(3, samples, title, true, nullptr), 1);
    EXPECT_EQ(samples, ramp());
    EXPECT_EQ(title, QStringLiteral("My wave"));
    EXPECT_TRUE(link.sentLines().contains(QStringLiteral("USER3:DATA?")));

    link.log.clear();
    samples.clear();
    ASSERT_EQ(mox.ReadUserWave(3, samples, title, false, nullptr), 1);
    EXPECT_EQ(samples, ramp());
    // The per-value read sends 3 lines for the byte order and its checks, 1024 value queries, and
    // 3 lines for the title and its checks.
    EXPECT_EQ(link.sentLines().count(), 3 + 1024 + 3); // byte order with its checks, values, title with its checks
}

TEST_F(CMoxUserWaveTest, ShortOrMalformedBlockIsRefused)
{
    for (const QByteArray& block :
         QList<QByteArray>{QByteArray("#42048") + QByteArray(100, 'x'), QByteArray("ERROR\n")}) {
        link.block = block;
        notifier.clear();
        // The samples and title are preset to show that a refused read leaves them unchanged.
        QList<std::int16_t> samples{1, 2, 3};
        QString title = QStringLiteral("kept");
        EXPECT_EQ(mox.ReadUserWave(3, samples, title, true, nullptr), 0);
        EXPECT_EQ(samples, (QList<std::int16_t>{1, 2, 3}));
        EXPECT_EQ(title, QStringLiteral("kept"));
        EXPECT_EQ(notifier.texts(), QStringList{"機器の応答が正しくありません。(USER3:DATA?)"});
    }
}

TEST_F(CMoxUserWaveTest, TitlesOfAllSlots)
{
    link.responder = [](const QString& q) {
        // Each title query is answered with its own slot name in quotes, such as "USER16" for the
        // sixteenth slot.
        return q.endsWith(QStringLiteral(":TITL?")) ? QStringLiteral("\"") + q.left(q.indexOf(u':')) + u'"'
                                                    : moxReply(q);
    };
    QStringList titles;
    ASSERT_EQ(mox.ReadUserWaveTitles(titles), 1);
    EXPECT_EQ(titles.size(), 16);
    EXPECT_EQ(titles[15], QStringLiteral("USER16"));
}

} // namespace
} // namespace ivra::test
