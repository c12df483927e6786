/*
 * Tests a combo box that keeps a history of texts in a Profile, under numbered keys built from a
 * prefix, plus one key for the text in use. Each test gets a fresh profile file in its own
 * temporary directory, so no stored state carries over between tests. ReadEntries comes first
 * because it is the only call here that names the section and prefix. WriteEntries and
 * ClearHistory take no location of their own and act on what ReadEntries was given, so with an
 * empty section they store nothing.
 */
#include "controls/CHistoryCombo.h"
#include "platform/Profile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ivra;

namespace {

const QString kSection = QStringLiteral("Settings");
const QString kPrefix = QStringLiteral("SeqsRunFile");

class HistoryCombo : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The profile is declared after dir so that the directory already exists when its file path is
    // built, since members are initialised in declaration order.
    Profile profile{dir.filePath(QStringLiteral("Mox2.ini"))};
    CHistoryCombo combo;

    QString stored(const QString& key) { return profile.getString(kSection, key, QStringLiteral("<none>")); }
};

TEST_F(HistoryCombo, OwnerRoundTripPutsTheTextInUseOnTop)
{
    // Key 0 holds the newest entry, so b.seq is newer than a.seq, yet the current key names the
    // older a.seq.
    profile.writeString(kSection, QStringLiteral("SeqsRunFile0"), QStringLiteral("/data/b.seq"));
    profile.writeString(kSection, QStringLiteral("SeqsRunFile1"), QStringLiteral("/data/a.seq"));
    profile.writeString(kSection, kPrefix, QStringLiteral("/data/a.seq"));

    combo.SetEntryLimit(5);
    // ReadEntries returns the stored current text and selects the matching item at index 1 where
    // it stands, without moving it to the top.
    EXPECT_EQ(combo.ReadEntries(profile, kSection, kPrefix), QStringLiteral("/data/a.seq"));
    EXPECT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.currentIndex(), 1);

    combo.setEditText(QStringLiteral("  /data/new.seq "));
    // WriteEntries(true) pushes the trimmed edit text onto [b, a], giving [new, b, a] in slots 0
    // to 2. The current key takes the pushed text.
    combo.WriteEntries(true);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("/data/new.seq"));
    EXPECT_EQ(stored(QStringLiteral("SeqsRunFile0")), QStringLiteral("/data/new.seq"));
    EXPECT_EQ(stored(QStringLiteral("SeqsRunFile2")), QStringLiteral("/data/a.seq"));
    EXPECT_EQ(stored(kPrefix), QStringLiteral("/data/new.seq"));
}

TEST_F(HistoryCombo, UnknownCurrentTextGoesIntoTheEditField)
{
    profile.writeString(kSection, QStringLiteral("SeqsRunFile0"), QStringLiteral("x"));
    profile.writeString(kSection, QStringLiteral("Cur"), QStringLiteral("elsewhere"));
    // The fourth argument names a separate key for the current text. A text that matches no entry
    // only fills the edit field and adds no item.
    combo.ReadEntries(profile, kSection, kPrefix, QStringLiteral("Cur"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("elsewhere"));
    EXPECT_EQ(combo.count(), 1);
}

TEST_F(HistoryCombo, ClearErasesTheStoredHistory)
{
    combo.ReadEntries(profile, kSection, kPrefix);
    combo.PushEntry(QStringLiteral("one"));
    combo.PushEntry(QStringLiteral("two"));
    // WriteEntries(false) stores the list without pushing the edit text. "two" was pushed last, so
    // it lands in slot 0 and "one" in slot 1.
    combo.WriteEntries(false);
    EXPECT_EQ(stored(QStringLiteral("SeqsRunFile1")), QStringLiteral("one"));

    // ClearHistory(true) empties the box and also removes every slot key and the current key from
    // the profile.
    combo.ClearHistory(true);
    EXPECT_EQ(combo.count(), 0);
    EXPECT_FALSE(profile.contains(kSection, QStringLiteral("SeqsRunFile0")));
    EXPECT_FALSE(profile.contains(kSection, QStringLiteral("SeqsRunFile1")));
    EXPECT_FALSE(profile.contains(kSection, kPrefix));
}

TEST_F(HistoryCombo, WithoutASectionNothingIsStored)
{
    // With an empty section, ReadEntries returns an empty text and every later write leaves the
    // profile untouched.
    EXPECT_TRUE(combo.ReadEntries(profile, QString(), kPrefix).isEmpty());
    combo.PushEntry(QStringLiteral("x"));
    combo.WriteEntries(true);
    EXPECT_FALSE(profile.contains(kSection, QStringLiteral("SeqsRunFile0")));
    EXPECT_FALSE(profile.contains(kSection, kPrefix));
}

TEST_F(HistoryCombo, EntriesAsText)
{
    const QString current = QStringLiteral("B");
    // The empty line between the CRLF separators is skipped, and the current text "B" selects "b"
    // at index 1.
    combo.SetEntriesFromText(QStringLiteral("a\r\n\r\nb\r\nc"), &current);
    EXPECT_EQ(combo.entries(), QStringList({"a", "b", "c"}));
    EXPECT_EQ(combo.currentIndex(), 1); // found ignoring case

    QString text;
    combo.setEditText(QStringLiteral("d"));
    // GetEntriesText(true, ...) returns the edit text and writes it in front of the entries,
    // joined by the given separator.
    EXPECT_EQ(combo.GetEntriesText(true, text, QStringLiteral(";")), QStringLiteral("d"));
    EXPECT_EQ(text, QStringLiteral("d;a;b;c"));

    const QStringList list{"p", "q"};
    // SetEntries returns the first entry of the new list. A null list clears the box and returns
    // an empty text.
    EXPECT_EQ(combo.SetEntries(&list, true), QStringLiteral("p"));
    EXPECT_TRUE(combo.SetEntries(nullptr, true).isEmpty());
    EXPECT_EQ(combo.count(), 0);
}

} // namespace
