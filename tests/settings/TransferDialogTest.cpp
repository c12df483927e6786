// The Mox transfer dialog offscreen against the simulated instrument: the
// status and the controls around a write that fails at a step, a write that
// cannot be interrupted, and the read into a new document.

#include "TransferFixture.h"
#include "settings/gui/CSeqTransmitDlg3.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace ivra::test {
namespace {

class TransferDialog : public TransferSimTest {
protected:
    // Builds the dialog's context. The active document is read through a lambda each time it is
    // asked for, so a later reset or replacement of the fixture's document is seen. A document
    // host exists only when a read target is given. The group flag is copied from the mode
    // settings when the dialog opens. The dialog is shown and the test waits until the window is
    // exposed.
    std::unique_ptr<CSeqTransmitDlg3> open(std::unique_ptr<CMainDoc>* readTarget = nullptr)
    {
        CSeqTransmitDlg3::Context context;
        context.transfer = &transfer;
        context.activeDocument = [this] { return document.get(); };
        if (readTarget) {
            context.host = hostFor(*readTarget);
        }
        context.group = config.mode.bGroup;
        auto dlg = std::make_unique<CSeqTransmitDlg3>(config.transfer, context);
        dlg->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        return dlg;
    }

    // A plain step followed by a ramp row (column 3 set) with a 2500 s interval, so the write
    // passes position 2 while still in progress and the step hooks can act mid-write.
    void setLongRampSheet()
    {
        config.mode.bRamp = 0;
        setRows(document->cells(), {{{1, "1.000"}, {2, "1.0000"}, {3, "0"}, {7, "1"}},
                                    {{1, "10.000"}, {2, "2500.0000"}, {3, "1"}, {7, "1"}}});
    }

    // True only when the write, read and close buttons are all enabled at once.
    static bool controlsEnabled(const CSeqTransmitDlg3& dlg)
    {
        return dlg.writeButton()->isEnabled() && dlg.readButton()->isEnabled() && dlg.closeButton()->isEnabled();
    }
};

TEST_F(TransferDialog, AWriteThatFailsAtAStepShowsTheErrorAndGivesTheControlsBack)
{
    // Runs both failure kinds at step 2: the link dropped when the step is selected, and the
    // instrument answering that selection with error -222.
    for (const auto& [name, plan] : failuresAtStep(2)) {
        SCOPED_TRACE(name);
        // Clears the previous case's faults and notices, because the notifier count is checked to
        // be exactly one per case.
        simulator().instrument().setFaults({});
        notifier.clear();
        setLongRampSheet();
        // Snapshot used to check that the failed write leaves the sheet's cells unchanged.
        const StepTable before = document->cells();
        auto dlg = open();
        bool disabledDuring = false;
        const auto& faults = plan; // clang 14 cannot capture a structured binding
        // At position 2 the hook records whether write and close are disabled mid-write, then arms
        // the faults so the failure hits the selection of step 2.
        dlg->setStepHook([&](int position) {
            if (position == 2) {
                disabledDuring = !dlg->writeButton()->isEnabled() && !dlg->closeButton()->isEnabled();
                simulator().instrument().setFaults(faults);
            }
        });
        dlg->writeProgramCombo()->setCurrentIndex(4);
        dlg->writeButton()->click();
        EXPECT_TRUE(disabledDuring);
        EXPECT_EQ(dlg->statusText()->text(), QStringLiteral("エラー"));
        EXPECT_TRUE(controlsEnabled(*dlg));
        EXPECT_EQ(notifier.texts().size(), 1);
        // Only the instrument-error case has command errors, so only it checks that the notice
        // starts with the -222 text. The dropped link is checked by the count alone.
        if (!plan.errors.isEmpty()) {
            EXPECT_TRUE(notifier.last().startsWith(QStringLiteral("エラーが発生しました。-222")));
        }
        EXPECT_TRUE(document->cells() == before);
        EXPECT_EQ(config.run.RunProgNo, 1); // nothing claimed as written
        EXPECT_EQ(prepared.serial, 0);
        EXPECT_EQ(config.transfer.WriteProgNo, 5); // the choice itself is kept
        EXPECT_FALSE(link.isOpen());
    }
}

TEST_F(TransferDialog, NothingEndsOrRestartsAWriteInProgress)
{
    setLongRampSheet();
    auto dlg = open();
    bool tried = false;
    // At position 2 every way of ending or restarting is tried in turn. The dialog must stay
    // visible, and only one write must reach the instrument.
    dlg->setStepHook([&](int position) {
        if (position != 2) {
            return;
        }
        tried = true;
        EXPECT_TRUE(dlg->transferring());
        dlg->reject();
        dlg->close();
        QTest::keyClick(dlg.get(), Qt::Key_Escape);
        QCoreApplication::postEvent(dlg.get(), new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        QTest::mouseClick(dlg->writeButton(), Qt::LeftButton);
        QTest::mouseClick(dlg->readButton(), Qt::LeftButton);
        EXPECT_TRUE(dlg->isVisible());
    });
    dlg->writeButton()->click();
    ASSERT_TRUE(tried);
    QCoreApplication::processEvents(); // input given during the write was dropped, not kept for later
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->statusText()->text(), QStringLiteral("終了"));
    EXPECT_EQ(dlg->progressBar()->value(), 4);
    EXPECT_TRUE(controlsEnabled(*dlg));
    // One PROG:EDIT:DEL command shows that the clicks on write inside the hook started no second
    // write.
    EXPECT_EQ(received().count(QStringLiteral("PROG:EDIT:DEL")), 1); // one write only
    EXPECT_TRUE(notifier.texts().isEmpty());
    // The run program follows the write combo as index plus one.
    EXPECT_EQ(config.run.RunProgNo, 1 + dlg->writeProgramCombo()->currentIndex());

    // Idle again: Escape ends the dialog.
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_FALSE(dlg->isVisible());
}

TEST_F(TransferDialog, ReadIntoANewDocumentReloadsTheStoredChoices)
{
    setRows(document->cells(), {{{1, "3.000"}, {2, "1.0000"}, {7, "1"}}});
    ASSERT_EQ(transfer.Write(*document, 8, 1, 1, view), TransferOutcome::Done);
    std::unique_ptr<CMainDoc> target;
    // The target stays null until the read calls the host's createDocument.
    auto dlg = open(&target);
    EXPECT_TRUE(dlg->allDeleteCheck()->isChecked());
    dlg->allDeleteCheck()->setChecked(false); // not stored
    dlg->readProgramCombo()->setCurrentIndex(7);
    dlg->readButton()->click();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->stepCount(), 1);
    EXPECT_EQ(target->cells().cell(0, 1), QStringLiteral("3.000"));
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(dlg->allDeleteCheck()->isChecked());
    EXPECT_EQ(dlg->statusText()->text(), QStringLiteral("待機中"));
    EXPECT_EQ(config.run.RunProgNo, 8);
    EXPECT_TRUE(controlsEnabled(*dlg));
}

TEST_F(TransferDialog, TheWriteNeedsADocumentAndAGroupWriteNamesNoProgram)
{
    // With no document, the write is disabled but the read stays available.
    document.reset();
    auto dlg = open();
    EXPECT_FALSE(dlg->writeButton()->isEnabled());
    EXPECT_TRUE(dlg->readButton()->isEnabled());
    EXPECT_TRUE(dlg->writeProgramCombo()->isEnabled());
    document = makeDocument();
    config.mode.bGroup = 1;
    // Reassigning destroys the first dialog. The new one reads bGroup = 1 when it opens and
    // disables the program choice for the write.
    dlg = open();
    EXPECT_TRUE(dlg->writeButton()->isEnabled());
    EXPECT_FALSE(dlg->writeProgramCombo()->isEnabled());
    dlg->closeButton()->click();
    // The close button ends the dialog as accepted.
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
}

} // namespace
} // namespace ivra::test
