// The two text tables side by side: both sorted (the look-up searches them
// binarily), holding the same numbers, the English one without Japanese; and
// no text of the program's written into the code instead of the tables.

#include "platform/StringTable.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <set>
#include <vector>

namespace ivra {
namespace ja {
#include "resources/strings/StringsJa.inc"
}
namespace en {
#include "resources/IvraOpt/StringsEn.inc"
}
} // namespace ivra

namespace {

using ivra::StringEntry;
using ivra::StringTable;

struct Table {
    const char* name;
    const StringEntry* entries;
    int count;
};

const Table kTables[] = {{"Japanese", ivra::ja::kJapanese, ivra::ja::kJapaneseCount},
                         {"English", ivra::en::kEnglish, ivra::en::kEnglishCount}};

const char* find(const Table& table, int id)
{
    for (int i = 0; i < table.count; ++i) {
        if (table.entries[i].id == id) {
            return table.entries[i].text;
        }
    }
    return nullptr;
}

// The keys the dialogs and the link take their texts from: caption 0 and the
// labels numbered from 9001.
std::vector<int> usedKeys()
{
    struct Dialog {
        int number;
        int lastLabel;
    };
    const Dialog dialogs[] = {
        {100, 9000}, // about box: caption only
        {137, 9014}, // interface
        {171, 9006}, // start-up choice
        {191, 9008}, // command console
        {195, 9014}, // direct control's monitor file
        {209, 9016}, // sequence mode
        {210, 9007}, // transfer
        {213, 9021}, // environment
        {216, 9078}, // direct control of the Mox series
        {217, 9008}, // protection
    };
    std::vector<int> keys;
    for (const Dialog& d : dialogs) {
        keys.push_back(StringTable::dialogKey(d.number, 0));
        for (int control = 9001; control <= d.lastLabel; ++control) {
            keys.push_back(StringTable::dialogKey(d.number, control));
        }
    }
    for (int message = 620; message <= 629; ++message) {
        keys.push_back(message);
    }
    // The messages of the mode, transfer and protection dialogs and their logic.
    for (int message : {150, 209, 210, 223, 224, 255, 363, 364, 374, 390, 391, 392, 393, 422}) {
        keys.push_back(message);
    }
    for (int control : {9101, 9102, 9103, 9104}) {
        keys.push_back(StringTable::dialogKey(210, control));
    }
    keys.push_back(StringTable::dialogKey(217, 9101));
    return keys;
}

bool hasJapanese(const QString& text)
{
    for (QChar c : text) {
        const ushort u = c.unicode();
        if ((u >= 0x3040 && u <= 0x30ff) || (u >= 0x4e00 && u <= 0x9fff) || (u >= 0xff00 && u <= 0xffef)) {
            return true;
        }
    }
    return false;
}

TEST(StringTables, AreStrictlySortedByNumber)
{
    for (const Table& table : kTables) {
        ASSERT_GT(table.count, 0) << table.name;
        for (int i = 1; i < table.count; ++i) {
            EXPECT_LT(table.entries[i - 1].id, table.entries[i].id)
                << table.name << " row " << i << " (" << table.entries[i].id << ")";
        }
    }
}

TEST(StringTables, BothLanguagesHoldTheSameNumbersAndEnglishHasNoJapanese)
{
    std::set<int> japanese;
    std::set<int> english;
    for (int i = 0; i < kTables[0].count; ++i)
        japanese.insert(kTables[0].entries[i].id);
    for (int i = 0; i < kTables[1].count; ++i) {
        english.insert(kTables[1].entries[i].id);
        const QString text = QString::fromUtf8(kTables[1].entries[i].text);
        EXPECT_FALSE(hasJapanese(text)) << kTables[1].entries[i].id << ": " << kTables[1].entries[i].text;
    }
    std::vector<int> onlyOne;
    std::set_symmetric_difference(japanese.begin(), japanese.end(), english.begin(), english.end(),
                                  std::back_inserter(onlyOne));
    EXPECT_TRUE(onlyOne.empty()) << "in one table only: " << ::testing::PrintToString(onlyOne);
}

// English texts mark their mnemonic inside a word ("&Open", "Vo&ltage"), as
// English users expect; a letter in brackets after the text ("Open (&O)") is
// the Japanese convention and stays with the Japanese texts. One mnemonic at
// most, on a letter or digit ("&&" is an ampersand). Mnemonics shared within
// a dialog are found on the dialogs themselves (the window walk).
TEST(StringTables, EnglishMnemonicsAreMarkedInsideAWord)
{
    static const QRegularExpression bracketed(QStringLiteral("\\(&[^)]\\)"));
    for (int i = 0; i < kTables[1].count; ++i) {
        const StringEntry& e = kTables[1].entries[i];
        const QString text = QString::fromUtf8(e.text);
        SCOPED_TRACE(::testing::Message() << e.id << ": " << e.text);
        EXPECT_FALSE(bracketed.match(text).hasMatch());
        int marks = 0;
        for (qsizetype k = 0; k < text.size(); ++k) {
            if (text[k] != u'&')
                continue;
            if (k + 1 < text.size() && text[k + 1] == u'&') {
                ++k;
                continue;
            }
            ++marks;
            EXPECT_TRUE(k + 1 < text.size() && text[k + 1].isLetterOrNumber());
        }
        EXPECT_LE(marks, 1);
    }
}

// The Japanese string literals of a source text, outside comments.
QStringList japaneseLiterals(const QString& source)
{
    QStringList found;
    bool inBlockComment = false;
    const QStringList lines = source.split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString& line = lines[n];
        QString literal;
        bool inString = false;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line[i];
            const QChar next = i + 1 < line.size() ? line[i + 1] : QChar();
            if (inBlockComment) {
                if (c == u'*' && next == u'/') {
                    inBlockComment = false;
                    ++i;
                }
            } else if (inString) {
                if (c == u'\\') {
                    literal += c;
                    literal += next;
                    ++i;
                } else if (c == u'"') {
                    inString = false;
                    if (hasJapanese(literal))
                        found << QString::number(n + 1) + QStringLiteral(": ") + literal;
                    literal.clear();
                } else {
                    literal += c;
                }
            } else if (c == u'/' && next == u'/') {
                break;
            } else if (c == u'/' && next == u'*') {
                inBlockComment = true;
                ++i;
            } else if (c == u'"') {
                inString = true;
            } else if (c == u'\'') {
                // A character literal: skip it whole ('"' holds a quote).
                const qsizetype end = line.indexOf(u'\'', i + (next == u'\\' ? 3 : 2));
                i = end < 0 ? i : end;
            }
        }
    }
    return found;
}

TEST(StringTables, TheCodeWritesNoTextOfItsOwnInJapanese)
{
    // The step waveforms' names come in both languages as the instrument and
    // the files know them.
    const QStringList allowed{QStringLiteral("src/document/WaveNames.cpp")};
    const QString root = QStringLiteral(IVRA_SOURCE_DIR);
    QStringList found;
    int files = 0;
    for (const char* folder : {"src", "tools", "Setup/src"}) {
        QDirIterator it(root + u'/' + QLatin1String(folder), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = path.mid(root.size() + 1);
            if (relative.startsWith(QLatin1String("src/resources/")) || allowed.contains(relative))
                continue;
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << relative.toStdString();
            ++files;
            for (const QString& literal : japaneseLiterals(QString::fromUtf8(file.readAll())))
                found << relative + u':' + literal;
        }
    }
    EXPECT_GT(files, 100);
    EXPECT_TRUE(found.isEmpty()) << found.join(u'\n').toStdString();
}

TEST(StringTables, DialogAndLinkTextsExistInBothLanguages)
{
    const std::vector<int> keys = usedKeys();
    ASSERT_EQ(std::set<int>(keys.begin(), keys.end()).size(), keys.size());
    for (int key : keys) {
        const char* japanese = find(kTables[0], key);
        const char* english = find(kTables[1], key);
        ASSERT_NE(japanese, nullptr) << "Japanese text " << key;
        ASSERT_NE(english, nullptr) << "English text " << key;
        EXPECT_FALSE(QString::fromUtf8(japanese).isEmpty()) << key;
        EXPECT_FALSE(QString::fromUtf8(english).isEmpty()) << key;
        EXPECT_FALSE(hasJapanese(QString::fromUtf8(english))) << "English text " << key << ": " << english;
    }
}

TEST(StringTables, FormatTextsTakeTheSameArguments)
{
    // Texts filled in with values: both languages must take the same values
    // in the same order, or the filled-in text reads garbage.
    static const QRegularExpression conversion(QStringLiteral("%[-+#0]*[0-9]*(\\.[0-9]+)?[a-zA-Z]"));
    const auto conversions = [](const char* text) {
        QStringList list;
        auto it = conversion.globalMatch(QString::fromUtf8(text));
        while (it.hasNext())
            list << it.next().captured();
        return list;
    };
    int filled = 0;
    for (int i = 0; i < kTables[0].count; ++i) {
        const StringEntry& japanese = kTables[0].entries[i];
        const char* english = find(kTables[1], japanese.id);
        if (english == nullptr)
            continue; // reported by the test of the numbers
        const QStringList expected = conversions(japanese.text);
        filled += expected.isEmpty() ? 0 : 1;
        EXPECT_EQ(conversions(english), expected) << japanese.id << ": " << english;
    }
    EXPECT_GT(filled, 20);
}

} // namespace
