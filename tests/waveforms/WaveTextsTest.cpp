// Every message and menu text of the waveform tools is in both text tables,
// the English one without Japanese and with the same numbers to fill in.

#include "waveforms/WaveTexts.h"

#include "platform/StringTable.h"

#include <QString>

#include <gtest/gtest.h>

namespace ivra {
namespace ja {
#include "resources/strings/StringsJa.inc"
}
namespace en {
#include "resources/IvraOpt/StringsEn.inc"
}
} // namespace ivra

namespace {

using namespace ivra;

// Linear search: the first entry whose id matches is returned, decoded from UTF-8; an id in
// neither entry gives a null QString, which the test then sees as empty.
QString find(const StringEntry* entries, int count, int id)
{
    for (int i = 0; i < count; ++i) {
        if (entries[i].id == id) {
            return QString::fromUtf8(entries[i].text);
        }
    }
    return QString();
}

// True at the first UTF-16 unit in U+3000–U+30FF (CJK punctuation, kana), U+4E00–U+9FFF (CJK
// ideographs) or U+FF00–U+FFEF (full-width forms); plain ASCII and Latin text gives false.
bool hasJapanese(const QString& text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3000 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF)) {
            return true;
        }
    }
    return false;
}

TEST(WaveTexts, MessagesAndMenuTextsExistInBothLanguages)
{
    using namespace wavetext;
    std::vector<int> keys = {
        ReadFailed,       CannotCreate,      CannotOpen,    Field1Invalid,       Field2Invalid,  Field3Invalid,
        Field4Invalid,    SampleInvalid,     DegreeHeading, AmplitudeHeading,    PhaseHeading,   DeleteRow,
        DeleteRows,       DutyTooLarge,      NoData,        DutyTooSmall,        DutySumOver100, PercentHeading,
        NameNotAFileName, EnterName,         DataHeading,   EditorCaption,       WaveFileFilter, ResetQuestion,
        KeepOneRow,       SynthesisTooSmall, DataInvalid,   SaveChangesQuestion, NameHasComma,   NameHasTabOrBreak,
        NameNotStorable};
    // The editor's own texts without a control: menu items, tips, names.
    for (int control = 9001; control <= 9021; ++control) {
        // Each control of that dialog becomes a key through StringTable::dialogKey, so the
        // dialog's texts are looked up in the same tables as the message ids.
        keys.push_back(StringTable::dialogKey(218, control));
    }
    for (int key : keys) {
        const QString japanese = find(ja::kJapanese, ja::kJapaneseCount, key);
        const QString english = find(en::kEnglish, en::kEnglishCount, key);
        // The key is streamed into each failure so the message names the missing or wrong text.
        EXPECT_FALSE(japanese.isEmpty()) << key;
        EXPECT_FALSE(english.isEmpty()) << key;
        EXPECT_FALSE(hasJapanese(english)) << key << ": " << english.toStdString();
        // Both texts are filled from the same arguments, so a translation that drops or adds a
        // "%d" would shift or lose a number; counting them in each catches that.
        EXPECT_EQ(japanese.count(QStringLiteral("%d")), english.count(QStringLiteral("%d"))) << key;
    }
}

} // namespace
