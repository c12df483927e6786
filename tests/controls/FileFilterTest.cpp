// The program's "description|patterns|..." file filters in the form Qt's file
// dialog reads: the patterns in the description's parentheses, separated by
// blanks.

#include "controls/FileFilter.h"

#include <gtest/gtest.h>

namespace {

TEST(FileFilter, SystemFiltersBecomeQtFilters)
{
    struct Case {
        const char* system;
        const char* qt;
    };
    const Case cases[] = {
        // Several patterns of one entry; "*.*" is every file.
        {"テキストファイル (*.txt;*.csv)|*.txt;*.csv|すべてのファイル (*.*)|*.*|",
         "テキストファイル (*.txt *.csv);;すべてのファイル (*)"},
        // "||" ends the filter; what follows is not an entry.
        {"Ivra Text File (*.ivx)|*.ivx|Ivra Text File (*.txt)|*.txt|All Files (*.*)|*.*||x|*.x",
         "Ivra Text File (*.ivx);;Ivra Text File (*.txt);;All Files (*)"},
        // The patterns shown are the ones the entry gives, not the description's.
        {"Waves (*.wav)|*.arb|", "Waves (*.arb)"},
        // A description without patterns of its own gets them; blanks and
        // repeats in the patterns are dropped.
        {"Lists| *.seq ; *.seq;*.SEQ", "Lists (*.seq *.SEQ)"},
        // An empty field ends the filter, and a last description without patterns is no entry.
        {"None||Waves (*.arb)|*.arb|", ""},
        {"Waves (*.arb)|*.arb|Odd", "Waves (*.arb)"},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        EXPECT_EQ(ivra::qtFileFilter(QString::fromUtf8(c.system)).toStdString(), c.qt);
    }
}

} // namespace
