// The Duv4w range dialog as the user meets it.
#include "settings/gui/CDuvSeriesDlg.h"

#include "support/DialogAccess.h"
#include "support/RecordingNotifier.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace ivra::test {
namespace {

// Each test builds a fresh dialog. The notifier is declared before the dialog, so it exists for
// the dialog's whole life and records every message the dialog raises. The helpers drive the
// dialog's controls as a user would.
class DuvSeriesDlgTest : public ::testing::Test {
protected:
    // The dialog shown with the settings.
    void open(const DuvParallelSettings& settings)
    {
        // The settings go in before show(), so the controls and range texts the tests read right
        // after opening already reflect them.
        dialog.settings = settings;
        dialog.show();
    }
    QStringList ranges() const
    {
        QStringList texts;
        // Read in the order the tests index them: three current ranges, then three power ranges,
        // then the resistance ranges from index 6.
        for (const QLineEdit* edit : dialog.rangeEdits()) {
            texts << edit->text();
        }
        return texts;
    }
    void typeCount(QComboBox* combo, const QString& text)
    {
        // setEditText alone does not fire editingFinished. Emitting it by hand is what makes the
        // dialog take up the typed count, as it would when the user presses Enter or leaves the
        // field.
        combo->setEditText(text);
        Q_EMIT combo->lineEdit()->editingFinished();
    }
    void pressOk()
    {
        // QAbstractButton::click does not move focus. Moving it to OK first, as a real click
        // would, lets a field that still holds focus finish its edit before the button acts.
        dialog.okButton()->setFocus();
        dialog.okButton()->click();
    }

    RecordingNotifier notifier;
    CDuvSeriesDlg dialog;
};

TEST_F(DuvSeriesDlgTest, ShowsTheRangesOfTheSettingsAndFollowsTheControls)
{
    // Default settings give the DUV164W ranges with parallel operation off, so the unit controls
    // start disabled.
    open(DuvParallelSettings{});
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("レンジ範囲"));
    EXPECT_EQ(ranges().mid(0, 6), (QStringList{"0 - 0.33 [A]", "0 - 3.30 [A]", "0 - 33.00 [A]", "0.165 - 1.65 [W]",
                                               "1.650 - 16.50 [W]", "16.500 - 165.00 [W]"}));
    EXPECT_EQ(ranges()[6], QStringLiteral("4.545455 - 250000.000 [Ω]"));
    EXPECT_FALSE(dialog.slaveRadio()->isEnabled());
    EXPECT_FALSE(dialog.slaveCountCombo()->isEnabled());

    // DUV1004W with two booster units: five times one unit.
    dialog.modelCombo()->setCurrentIndex(2);
    // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so the
    // signal is emitted by hand to reach the dialog's model handler.
    Q_EMIT dialog.modelCombo()->activated(2);
    dialog.parallelCheck()->click();
    EXPECT_TRUE(dialog.boosterRadio()->isEnabled());
    dialog.boosterRadio()->click();
    EXPECT_TRUE(dialog.boosterCountCombo()->isEnabled());
    EXPECT_FALSE(dialog.slaveCountCombo()->isEnabled());
    typeCount(dialog.boosterCountCombo(), QStringLiteral("2"));
    // The DUV1004W alone reaches 200 A in its high range. Two boosters make five units, and 200 ×
    // 5 = 1000.
    EXPECT_EQ(ranges()[2], QStringLiteral("0 - 1000.00 [A]"));

    // Another model cannot take booster units: back to slave units.
    dialog.modelCombo()->setCurrentIndex(1);
    Q_EMIT dialog.modelCombo()->activated(1);
    EXPECT_TRUE(dialog.slaveRadio()->isChecked());
    EXPECT_FALSE(dialog.boosterRadio()->isEnabled());
    EXPECT_EQ(dialog.settings.parallelKind, 0);
    // Leaving the DUV1004W forces parallelKind back to 0. With the slave count still 1, the
    // DUV334W's 66 A doubles to 132 A.
    EXPECT_EQ(ranges()[2], QStringLiteral("0 - 132.00 [A]")); // DUV334W with one slave

    pressOk();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.settings.model, 1);
    EXPECT_EQ(dialog.settings.parallelOn, 1);
    // The booster count typed earlier stays in the settings even though slave units are now
    // chosen.
    EXPECT_EQ(dialog.settings.boosterCount, 2);
    EXPECT_TRUE(notifier.texts().isEmpty());
}

TEST_F(DuvSeriesDlgTest, OkRefusesCountsOutOfRange)
{
    DuvParallelSettings s;
    s.model = 0;
    s.parallelOn = 1;
    open(s);
    typeCount(dialog.slaveCountCombo(), QStringLiteral("20"));
    // The range follows the typed count before OK checks it: 0.33 A × (20 + 1) = 6.93 A.
    EXPECT_EQ(ranges()[0], QStringLiteral("0 - 6.93 [A]")); // shown as typed
    pressOk();
    EXPECT_EQ(notifier.last(), QStringLiteral("スレーブ台数が範囲外です。"));
    // A refused OK only shows the message; the dialog stays open for another try.
    EXPECT_TRUE(dialog.isVisible());
    typeCount(dialog.slaveCountCombo(), QStringLiteral("19"));
    pressOk();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.settings.slaveCount, 19);
}

TEST_F(DuvSeriesDlgTest, BoosterCountIsCheckedEvenWithoutParallelOperation)
{
    DuvParallelSettings s;
    s.boosterCount = 0;
    open(s);
    // The count is checked at OK even with parallel operation off, so a stored 0 still blocks
    // acceptance.
    EXPECT_EQ(dialog.boosterCountCombo()->currentText(), QStringLiteral("0"));
    pressOk();
    EXPECT_EQ(notifier.last(), QStringLiteral("ブースタ台数が範囲外です。"));
    EXPECT_TRUE(dialog.isVisible());
    dialog.reject();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

TEST(DuvSeriesDlgTexts, EveryControlIsNamedInBothLanguages)
{
    expectNamedInBothLanguages({{"CDuvSeriesDlg", [] {
                                     auto dialog = std::make_unique<CDuvSeriesDlg>();
                                     // Parallel operation is switched on before showing, so the
                                     // names are checked with the unit controls enabled.
                                     dialog->settings.parallelOn = 1;
                                     dialog->show();
                                     return std::unique_ptr<QWidget>(std::move(dialog));
                                 }}});
}

} // namespace
} // namespace ivra::test
