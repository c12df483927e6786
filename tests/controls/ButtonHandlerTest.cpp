// The handlers of check boxes and radio buttons: every way the user changes
// one runs its handler once, the program's own refresh runs none, and a
// handler that puts its control back does not run again.

#include "controls/ButtonHandler.h"

#include "support/ButtonToggles.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialog>
#include <QRadioButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace ivra;
using namespace ivra::test;

namespace {

TEST(ButtonHandler, EveryWayOfChangingACheckBoxRunsItsHandlerOnce)
{
    QDialog dialog;
    auto* box = new QCheckBox(QStringLiteral("box"), &dialog);
    new QVBoxLayout(&dialog);
    dialog.layout()->addWidget(box);
    QList<bool> seen;
    ButtonHandler::onToggled(box, &dialog, [&seen](bool on) { seen << on; });
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

    const std::pair<const char*, std::function<void()>> ways[] = {
        {"mouse", [box] { QTest::mouseClick(box, Qt::LeftButton); }},
        {"keyboard",
         [box] {
             box->setFocus();
             QTest::keyClick(box, Qt::Key_Space);
         }},
        {"accessibility", [box] { ASSERT_TRUE(toggleByAccessibility(box)); }},
        {"setChecked", [box] { box->setChecked(!box->isChecked()); }},
    };
    for (const auto& [name, change] : ways) {
        SCOPED_TRACE(name);
        seen.clear();
        const bool before = box->isChecked();
        change();
        EXPECT_EQ(seen, QList<bool>{!before});
    }
    EXPECT_EQ(ButtonHandler::of(box).value(0)->runs(), 4);

    // The program's refresh of the dialog, or of a part of it, runs nothing.
    seen.clear();
    {
        const ControlRefresh refresh(&dialog);
        box->setChecked(!box->isChecked());
        const ControlRefresh inner(box);
        box->setChecked(!box->isChecked());
    }
    EXPECT_TRUE(seen.isEmpty());
    box->setChecked(!box->isChecked());
    EXPECT_EQ(seen.size(), 1); // and the refresh has ended
}

TEST(ButtonHandler, AHandlerThatPutsItsBoxBackRunsOnceAndLeavesTheOthersAlone)
{
    QDialog dialog;
    auto* last = new QCheckBox(&dialog);
    auto* other = new QCheckBox(&dialog);
    last->setChecked(true);
    int lastRuns = 0;
    int otherRuns = 0;
    // One box must stay on; the handler also refreshes the other one.
    ButtonHandler::onToggled(last, &dialog, [&](bool on) {
        ++lastRuns;
        if (!on && !other->isChecked()) {
            last->setChecked(true);
        }
        other->setChecked(other->isChecked());
    });
    ButtonHandler::onToggled(other, &dialog, [&](bool) {
        ++otherRuns;
        last->setChecked(!last->isChecked());
    });
    ASSERT_TRUE(toggleByAccessibility(last));
    EXPECT_TRUE(last->isChecked());
    EXPECT_EQ(lastRuns, 1);
    EXPECT_EQ(otherRuns, 0);

    // The other box's handler changes the first: the first's does not run.
    other->click();
    EXPECT_EQ(otherRuns, 1);
    EXPECT_EQ(lastRuns, 1);
    EXPECT_FALSE(last->isChecked());
}

TEST(ButtonHandler, ARadioGroupReportsTheChosenButtonOnly)
{
    QDialog dialog;
    auto* group = new QButtonGroup(&dialog);
    QRadioButton* radios[3];
    for (int i = 0; i < 3; ++i) {
        radios[i] = new QRadioButton(&dialog);
        group->addButton(radios[i], 10 + i);
    }
    radios[0]->setChecked(true);
    QList<int> chosen;
    ButtonHandler::onChosen(group, &dialog, [&chosen](int id) { chosen << id; });

    ASSERT_TRUE(toggleByAccessibility(radios[2]));
    radios[1]->setChecked(true);
    ASSERT_TRUE(toggleByAccessibility(radios[1])); // the chosen one cannot be switched off
    EXPECT_EQ(chosen, (QList<int>{12, 11}));
    EXPECT_TRUE(radios[1]->isChecked());
    // A click on the chosen radio changes nothing but runs its handler.
    radios[1]->click();
    EXPECT_EQ(chosen, (QList<int>{12, 11, 11}));

    // A refused choice: the handler chooses the old button again.
    chosen.clear();
    ButtonHandler::onChosen(group, &dialog, [&](int id) {
        if (id == 10) {
            radios[1]->setChecked(true);
        }
    });
    radios[0]->click();
    EXPECT_TRUE(radios[1]->isChecked());
    EXPECT_EQ(chosen, QList<int>{10});
}

TEST(ButtonHandler, ARefreshCoversItsOwnWindowOnlyAndAGoneContextStopsTheHandler)
{
    QDialog outer;
    auto* inner = new QDialog(&outer); // a dialog opened from the outer one
    auto* box = new QCheckBox(inner);
    int runs = 0;
    auto context = std::make_unique<QObject>();
    ButtonHandler::onToggled(box, context.get(), [&runs](bool) { ++runs; });
    {
        const ControlRefresh refresh(&outer);
        box->setChecked(true);
    }
    EXPECT_EQ(runs, 1);
    context.reset();
    box->setChecked(false);
    EXPECT_EQ(runs, 1);
}

} // namespace
