/*
 * Checks the about dialog's texts and its hidden credit line, and that each button of the start-up
 * choice dialog ends it with its own result. The RecordingNotifier collects the messages shown, so
 * the test reads them instead of a message box.
 */
#include "shell/dialogs/CAboutDlg.h"
#include "shell/dialogs/CSimDlg.h"
#include "support/RecordingNotifier.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace ivra;

namespace {

TEST(AboutDlg, TextsAndCreditLine)
{
    test::RecordingNotifier notifier;
    CAboutDlg about;
    EXPECT_EQ(about.windowTitle(), QStringLiteral("アイヴラのバージョン情報"));
    EXPECT_EQ(about.productText(), QStringLiteral("QX517-MOX Sequence Creation Software Ivra"));
    EXPECT_EQ(about.versionText(), QStringLiteral("Version 6.0.1.0"));

    // A right double-click with Ctrl+Shift shows nothing, but with Shift alone it sends the credit
    // line to the notifier. The extra Ctrl is enough to block it.
    QTest::mouseDClick(&about, Qt::RightButton, Qt::ControlModifier | Qt::ShiftModifier, QPoint(5, 5));
    EXPECT_TRUE(notifier.texts().isEmpty());
    QTest::mouseDClick(&about, Qt::RightButton, Qt::ShiftModifier, QPoint(5, 5));
    EXPECT_EQ(notifier.texts(), QStringList{CAboutDlg::creditLine()});
}

TEST(SimDlg, ButtonsEndWithTheirResults)
{
    CSimDlg sim;
    // The dialog is shown again before each click because a click ends it. result then holds
    // Accepted for the simulation button and Rejected for the instrument button.
    sim.show();
    sim.simulationButton()->click();
    EXPECT_EQ(sim.result(), QDialog::Accepted);
    sim.show();
    sim.instrumentButton()->click();
    EXPECT_EQ(sim.result(), QDialog::Rejected);
}

} // namespace
