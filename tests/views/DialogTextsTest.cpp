/*
 * Checks the scale and magnification dialogs in two ways: every control has a name in both
 * languages with no Japanese left in the English texts, and the Japanese title and check-box texts
 * are the program's own, each keeping the & that marks its mnemonic letter.
 */
#include "support/DialogAccess.h"
#include "views/CGraphScaleDlg.h"
#include "views/CMagDlg.h"

#include <QCheckBox>

#include <gtest/gtest.h>

using namespace ivra;
using namespace ivra::test;

namespace {

TEST(ViewDialogTexts, EveryControlIsNamedAndEnglishHasNoJapanese)
{
    expectNamedInBothLanguages({
        {"scale", [] { return std::make_unique<views::CGraphScaleDlg>(views::GraphScaleValues{}); }},
        {"magnification", [] { return std::make_unique<views::CMagDlg>(5); }},
    });
}

TEST(ViewDialogTexts, JapaneseTextsAreTheProgramsOwn)
{
    views::CGraphScaleDlg scale(views::GraphScaleValues{});
    EXPECT_EQ(scale.windowTitle(), QStringLiteral("スケール"));
    QStringList checks;
    for (const QCheckBox* c : scale.findChildren<QCheckBox*>())
        checks << c->text();
    EXPECT_TRUE(checks.contains(QStringLiteral("最大時間(&T):")));
    EXPECT_TRUE(checks.contains(QStringLiteral("点線(&O)")));
    views::CMagDlg mag(0);
    EXPECT_EQ(mag.windowTitle(), QStringLiteral("倍率指定"));
}

} // namespace
