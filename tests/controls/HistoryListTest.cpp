/*
 * Tests HistoryList, a list of texts kept newest first under Rules that set a size limit and
 * whether case counts when looking for repeats. A push trims the text, ignores a blank one, moves
 * an equal entry to the top and drops the oldest entry beyond the limit. The list is stored in two
 * ways. The newest-first layout uses numbered keys: reading stops at the first missing key, and
 * writing deletes the keys beyond the list. The slot layout keeps the oldest entry in slot 0 and
 * writes every slot, even an empty one.
 */
#include "controls/HistoryList.h"

#include "platform/Profile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ivra;

namespace {

const QString kSection = QStringLiteral("Settings");
const QString kPrefix = QStringLiteral("SeqsDataFile");

struct PushCase {
    const char* name;
    HistoryList::Rules rules;
    QStringList before; // newest first
    QString pushed;
    QStringList after;
};

TEST(HistoryList, PushRules)
{
    // comboRules(5) ignores case and keeps 5 entries. commandRules counts case and keeps 10, as
    // the cases show.
    const HistoryList::Rules combo = HistoryList::comboRules(5);
    const HistoryList::Rules console = HistoryList::commandRules();
    // In the first case, "A.SEQ" equals the trimmed "a.seq" when case is ignored. The old entry
    // goes and the pushed spelling takes the top.
    const PushCase cases[] = {
        {"trimmed, equal but for case", combo, {"b.seq", "A.SEQ", "c.seq"}, "  a.seq ", {"a.seq", "b.seq", "c.seq"}},
        {"sixth drops the oldest", combo, {"5", "4", "3", "2", "1"}, "6", {"6", "5", "4", "3", "2"}},
        {"empty changes nothing", combo, {"x"}, "   ", {"x"}},
        {"newest again unchanged", console, {"VOLT 1", "*IDN?"}, "VOLT 1", {"VOLT 1", "*IDN?"}},
        {"older moves to the top", console, {"C", "B", "A"}, "A", {"A", "C", "B"}},
        {"case counts", console, {"volt 1"}, "VOLT 1", {"VOLT 1", "volt 1"}},
        {"eleventh drops the oldest",
         console,
         {"10", "9", "8", "7", "6", "5", "4", "3", "2", "1"},
         "11",
         {"11", "10", "9", "8", "7", "6", "5", "4", "3", "2"}},
    };
    for (const PushCase& c : cases) {
        // Each case starts from setEntries with a list given newest first, then pushes once.
        HistoryList h(c.rules);
        h.setEntries(c.before);
        h.push(c.pushed);
        EXPECT_EQ(h.entries(), c.after) << c.name;
    }
}

TEST(HistoryList, LimitCutsTheOldest)
{
    HistoryList h;
    h.setEntries({"a", "b", "c", "d"});
    // setLimit cuts at once from the tail, which holds the oldest entries.
    h.setLimit(2);
    EXPECT_EQ(h.entries(), QStringList({"a", "b"}));
}

class HistoryStorage : public ::testing::Test {
protected:
    QTemporaryDir dir;
    Profile profile{dir.filePath(QStringLiteral("Mox2.ini"))};

    QString key(int i) const { return HistoryList::keyFor(kPrefix, i); }
};

TEST_F(HistoryStorage, ReadingStopsAtTheFirstGap)
{
    profile.writeString(kSection, key(0), QStringLiteral("a"));
    profile.writeString(kSection, key(1), QStringLiteral("b"));
    // Key 2 is never written, so "d" under key 3 lies past the gap and is not read.
    profile.writeString(kSection, key(3), QStringLiteral("d"));
    // The Rules aggregate lists the limit first, then the case sensitivity.
    HistoryList h({5, Qt::CaseInsensitive, true});
    h.readNewestFirst(profile, kSection, kPrefix);
    EXPECT_EQ(h.entries(), QStringList({"a", "b"}));
}

TEST_F(HistoryStorage, WritingAShorterListDeletesTheRest)
{
    HistoryList h({5, Qt::CaseInsensitive, true});
    h.setEntries({"1", "2", "3", "4", "5"});
    h.writeNewestFirst(profile, kSection, kPrefix);
    h.setEntries({"x", "y", "z"});
    // The second, shorter write deletes keys 3 and 4 that were left over from the first write of
    // five.
    h.writeNewestFirst(profile, kSection, kPrefix);
    EXPECT_EQ(profile.getString(kSection, key(2), QString()), QStringLiteral("z"));
    EXPECT_FALSE(profile.contains(kSection, key(3)));
    EXPECT_FALSE(profile.contains(kSection, key(4)));

    HistoryList::eraseNewestFirst(profile, kSection, kPrefix);
    EXPECT_FALSE(profile.contains(kSection, key(0)));
}

TEST_F(HistoryStorage, SlotsKeepOldestFirstAndWriteEveryOne)
{
    const QString config = QStringLiteral("Config");
    const QString cmd = QStringLiteral("Cmd");
    profile.writeString(config, QStringLiteral("Cmd0"), QStringLiteral("*IDN?"));
    profile.writeString(config, QStringLiteral("Cmd1"), QStringLiteral("VOLT 1"));
    HistoryList h(HistoryList::commandRules());
    // The slots hold the oldest entry in Cmd0, and readSlots reverses them so that the list shows
    // the newest first.
    h.readSlots(profile, config, cmd, 10);
    EXPECT_EQ(h.entries(), QStringList({"VOLT 1", "*IDN?"})); // the list shows the newest first

    h.push(QStringLiteral("OUTP ON"));
    // writeSlots reverses again, so the pushed command follows the two read ones and lands in
    // Cmd2.
    h.writeSlots(profile, config, cmd, 10);
    EXPECT_EQ(profile.getString(config, QStringLiteral("Cmd0"), QString()), QStringLiteral("*IDN?"));
    EXPECT_EQ(profile.getString(config, QStringLiteral("Cmd2"), QString()), QStringLiteral("OUTP ON"));

    h.clear();
    // After clear, all 10 slots are still written, each with an empty value. The "?" default
    // proves that each key exists rather than being absent.
    h.writeSlots(profile, config, cmd, 10);
    for (int i = 0; i < 10; ++i) {
        const QString k = HistoryList::keyFor(cmd, i);
        EXPECT_TRUE(profile.contains(config, k)) << k.toStdString();
        EXPECT_TRUE(profile.getString(config, k, QStringLiteral("?")).isEmpty()) << k.toStdString();
    }
}

} // namespace
