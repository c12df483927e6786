// The writer copies a cell unchanged only when the cell already has its
// column's form: every text the shortcut keeps must be one the full formatting
// gives back unchanged, for every kind, mode, speed, unit and column.

#include "document/SeqStepLine.h"

#include "config/ConfigSettings.h"
#include "config/MachineKind.h"
#include "document/StepColumn.h"

#include <gtest/gtest.h>

using namespace ivra;

// Checks one direction of the writer's shortcut: a cell the shortcut keeps unchanged must equal
// what normalize would write, so skipping the full formatting never changes the file's bytes.
TEST(SeqStepLine, KeptCellsAreExactlyTheFormattedOnes)
{
    // The texts mix forms normalize could change: leading zeros, a signed zero, one to four
    // decimals, very long numbers, non-numbers, spaces on either side, an exponent, a plus sign,
    // missing integer or fraction digits and "inf".
    const QStringList texts = {"0",
                               "1",
                               "2",
                               "-0",
                               "01",
                               "1.0",
                               "1.00",
                               "1.000",
                               "1.0000",
                               "-1.500",
                               "0.000",
                               "-0.000",
                               "12345678901.2345",
                               "123456789012.345",
                               "50.00",
                               "abc",
                               " 1",
                               "1 ",
                               "1e3",
                               "999999999",
                               "1000000000",
                               "-7",
                               "3.5",
                               "0.5000",
                               "+1.000",
                               ".500",
                               "1.",
                               "inf"};
    // Runs over every integer kind value from Sov through Mox inclusive, crossed with each mode,
    // speed and unit below.
    for (int kind = MachineKind::Sov; kind <= MachineKind::Mox; ++kind) {
        for (int mode : {0, 1, 2, 3}) {
            for (int seqMode : {0, 1, 2}) {
                for (int unit : {0, 1}) {
                    // Fresh defaults for each combination, so one case's mode, unit or speed never
                    // carries into the next.
                    ConfigSettings s = ConfigSettings::defaults(kind, QStringLiteral("/tmp/"));
                    s.mode.Mode = mode;
                    s.mode.Unit = unit;
                    s.series.SeqMode = seqMode;
                    const SeqStepLine form(kind, s, {});
                    // Column 0 is skipped; UpdateCumulativeTimes fills it.
                    for (int column = 1; column < StepTable::ColumnCount; ++column) {
                        for (const QString& text : texts) {
                            // A text the shortcut does not keep goes through normalize anyway, so
                            // only kept texts can be wrong.
                            if (!form.isKeptForTest(column, text)) {
                                continue; // formatted in full: always right
                            }
                            // The failure message names the full combination, since one kind,
                            // mode, speed, unit and column is enough to break the rule.
                            EXPECT_EQ(form.normalize(column, text), text)
                                << "kind " << kind << " mode " << mode << " speed " << seqMode << " unit " << unit
                                << " column " << column << " text '" << text.toStdString() << "'";
                        }
                    }
                }
            }
        }
    }
    // The forms the program writes itself take the shortcut.
    const ConfigSettings mox = ConfigSettings::defaults(MachineKind::Mox, QStringLiteral("/tmp/"));
    // The reverse check on the Mox defaults: texts in the forms the program itself writes must
    // take the shortcut.
    const SeqStepLine form(MachineKind::Mox, mox, {});
    for (const auto& [column, text] : QList<QPair<int, QString>>{{StepColumn::Value, "-1.500"},
                                                                 {StepColumn::Interval, "0.5000"},
                                                                 {StepColumn::Frequency, "50.00"},
                                                                 {StepColumn::Duty, "50.0"},
                                                                 {StepColumn::Phase, "90"},
                                                                 {StepColumn::Wave, "18"},
                                                                 {StepColumn::Output, "0"}}) {
        // Passing the first loop alone would hold even if the shortcut kept nothing.
        EXPECT_TRUE(form.isKeptForTest(column, text)) << column;
    }
}
