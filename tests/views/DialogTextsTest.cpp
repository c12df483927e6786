#include "platform/StringTable.h"
#include "support/DialogAccess.h"
#include "views/CGraphScaleDlg.h"
#include "views/CMagDlg.h"

#include <QCheckBox>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace ivra;
using namespace ivra::test;

namespace {

using DialogFactory = std::function<std::unique_ptr<QDialog>()>;

const std::vector<std::pair<const char*, DialogFactory>>& dialogs()
{
    static const std::vector<std::pair<const char*, DialogFactory>> list{
        {"scale", [] { return std::make_unique<views::CGraphScaleDlg>(views::GraphScaleValues{}); }},
        {"magnification", [] { return std::make_unique<views::CMagDlg>(5); }},
    };
    return list;
}

class ViewDialogTexts : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (GetParam()) {
            ASSERT_TRUE(StringTable::loadEnglish(QStringLiteral(IVRA_BIN_DIR "/IvraOpt")));
        }
    }
    void TearDown() override { StringTable::useJapanese(); }
};

TEST_P(ViewDialogTexts, EveryControlIsNamedAndEnglishHasNoJapanese)
{
    for (const auto& [name, make] : dialogs()) {
        SCOPED_TRACE(name);
        const auto dlg = make();
        EXPECT_EQ(unnamedControls(*dlg), QStringList{});
        if (GetParam())
            EXPECT_EQ(japaneseTexts(*dlg), QStringList{});
        else
            EXPECT_FALSE(japaneseTexts(*dlg).isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ViewDialogTexts, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) { return p.param ? "English" : "Japanese"; });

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
