// The chain transfer against the simulated Sov, and the option, initial-value,
// node and group-repeat dialogs of the series other than Mox: what each
// shows of the frame's settings and what it gives back.

#include "SeriesFixture.h"
#include "config/MachineKind.h"
#include "controls/UpDownButtons.h"
#include "instrument/legacy/CSov.h"
#include "platform/StringTable.h"
#include "settings/ChainTransfer.h"
#include "settings/gui/CGroupRepeatDlg.h"
#include "settings/gui/CInitDlg.h"
#include "settings/gui/CNodeDlg.h"
#include "settings/gui/CSeqChainDlg.h"
#include "settings/gui/CSeqOptionDlg.h"
#include "settings/gui/CSeqOptionDlg2.h"
#include "settings/gui/CSeqOptionDlg3.h"
#include "settings/gui/CSeqTransmitDlg.h"
#include "settings/gui/CSeqTransmitDlg2.h"
#include "support/DialogAccess.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace ivra::test {
namespace {

// Collects the texts in index order so a combo's whole list can be compared as one value.
QStringList items(const QComboBox& combo)
{
    QStringList out;
    for (int i = 0; i < combo.count(); ++i) {
        out << combo.itemText(i);
    }
    return out;
}

// n steps of one second, the last ones ramps.
StepTable steps(int n)
{
    // Column 1 becomes the step's voltage ("2.000V") and column 2 its time ("1.0000S"). Column 3
    // is the second field of each STEP line: 0 for the first row and 1 for later rows.
    StepTable t;
    for (int r = 0; r < n; ++r) {
        t.setCell(r, 1, QStringLiteral("2.000"));
        t.setCell(r, 2, QStringLiteral("1.0000"));
        t.setCell(r, 3, r > 0 ? QStringLiteral("1") : QStringLiteral("0"));
        t.setCell(r, 6, QStringLiteral("0"));
        t.setCell(r, 7, QStringLiteral("1"));
    }
    // The count is set after the cells. The transfer writes as many steps as this count says.
    t.setStepCount(n);
    return t;
}

class ChainDialog : public SeriesTransferTest {
protected:
    void SetUp() override
    {
        // The Sov is driven through the legacy dialect with model SOV20-5, and config and document
        // are built to match that kind.
        startSim(QStringLiteral("legacy"), QStringLiteral("SOV20-5"));
        config = ConfigSettings::defaults(MachineKind::Sov, folder.path() + QLatin1Char('/'));
        document = makeDocument(MachineKind::Sov);
    }

    // EXPECT is used instead of ASSERT here, because gtest's fatal assertions can only be used in
    // functions that return void.
    std::unique_ptr<CSeqChainDlg> open(int firstRepeat, int chainLoop)
    {
        CSeqChainDlg::Context context;
        context.transfer = &transfer;
        // The document is fetched through a callback each time it is needed, so a test can replace
        // its cells after the dialog is opened.
        context.activeDocument = [this] { return document.get(); };
        auto dlg = std::make_unique<CSeqChainDlg>(firstRepeat, chainLoop, context);
        dlg->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        return dlg;
    }

    // Members are built in the order they are declared, after the base fixture. sov therefore
    // exists on session.wire before transfer captures this to call it.
    CSov sov{session.wire};
    // The writer callback sends the chain through CSov. The transfer fills prepared only when the
    // write succeeds, as the tests below check through prepared.serial.
    ChainTransfer transfer{config,
                           [this](const QList<StepSource>& s, const ConfigSettings& c, TransferProgress* p) {
                               return sov.WriteChain(s, c, p);
                           },
                           prepared};
    std::unique_ptr<CMainDoc> document;
};

TEST_F(ChainDialog, WritesTheSequenceAsAChainAndSaysSo)
{
    document->cells() = steps(2);
    // The first repeat count of 3 appears in the first repeat edit. With one sequence, the second
    // edit and the chain check are disabled.
    auto dlg = open(3, 0);
    EXPECT_EQ(dlg->sequenceCount(), 1);
    EXPECT_TRUE(dlg->repeatEdit(1)->isEnabled());
    EXPECT_FALSE(dlg->repeatEdit(2)->isEnabled());
    EXPECT_FALSE(dlg->chainCheck()->isEnabled());
    EXPECT_EQ(dlg->repeatEdit(1)->text(), QStringLiteral("3"));
    // Changing the repeat count to 5 reaches the "SEQUENCE 1,1,5,0,0" line,
    // config.series.Repeat[0] and the loop total "/ 5".
    dlg->repeatEdit(1)->setText(QStringLiteral("5"));
    dlg->writeButton()->click();
    // Each STEP line is followed by its own error query, so a refusal is caught at the step that
    // caused it.
    EXPECT_EQ(received(), (QStringList{"IDN?", "EXECUTE 0", "NEWSEQ 1,2", "SEQUENCE 1,1,5,0,0", "PROGRAM 1",
                                       "STEP 1,0,2.000V, ,1A,0,1,0,1.0000S", "ERR?",
                                       "STEP 2,1,2.000V, ,1A,0,1,0,1.0000S", "ERR?"}));
    EXPECT_EQ(notifier.texts(), QStringList{QStringLiteral("シーケンス1のデータを書き込みました。")});
    EXPECT_EQ(config.series.Repeat[0], 5);
    EXPECT_EQ(document->chainedSequenceCount(), 1);
    // The prepared run reports the totals as "/ n" texts: one sequence and five loops.
    EXPECT_EQ(prepared.sequenceTotal, QStringLiteral("/ 1"));
    EXPECT_EQ(prepared.loopTotal, QStringLiteral("/ 5"));
    EXPECT_EQ(dlg->statusText()->text(), QStringLiteral("終了"));
    EXPECT_FALSE(session.link.isOpen());
}

TEST_F(ChainDialog, ThreeHundredStepsAtNormalSpeedAreRefusedWithNothingWritten)
{
    // At normal speed, 300 steps is more than the 256 that can be transferred, so the dialog
    // refuses before sending any line and prepares no run.
    document->cells() = steps(300);
    auto dlg = open(1, 0);
    dlg->writeButton()->click();
    EXPECT_EQ(notifier.texts(), QStringList{QStringLiteral("シーケンスデータは、合計で最大256までです。")});
    EXPECT_TRUE(received().isEmpty());
    EXPECT_EQ(prepared.serial, 0);
    EXPECT_EQ(dlg->statusText()->text(), QStringLiteral("待機中"));

    // A failed chain write claims nothing.
    notifier.clear();
    // The same dialog is reused with 3 steps, and the link is dropped when the "STEP 2" line
    // arrives.
    document->cells() = steps(3);
    sim::FaultPlan drop;
    drop.dropOn = {true, "STEP 2"};
    setFaults(drop);
    dlg->writeButton()->click();
    EXPECT_EQ(dlg->statusText()->text(), QStringLiteral("エラー"));
    // Only the link's failure is reported. No "written" message follows a write that did not
    // finish.
    EXPECT_EQ(notifier.texts().size(), 1); // the link's message, no "written"
    EXPECT_FALSE(notifier.last().contains(QStringLiteral("書き込みました")));
    EXPECT_EQ(document->chainedSequenceCount(), 0);
    // prepared.serial staying 0 shows that no run was prepared for the failed chain.
    EXPECT_EQ(prepared.serial, 0);
}

// Messages from the dialogs in these tests are checked through notifier.
class SmallDialogs : public ::testing::Test {
protected:
    RecordingNotifier notifier;
};

TEST_F(SmallDialogs, OptionsOfferTheSeriesProgramsAndTheZokHasNoMemorySwitch)
{
    ProgramOptions stored;
    stored.WriteProgNo = 10;
    stored.ReadProgNo = 3;
    stored.Memory = 1;
    CSeqOptionDlg zok(MachineKind::Zok, stored);
    // The Zok offers programs 1 to 10, so the stored 10 is selected.
    EXPECT_EQ(items(*zok.writeProgramCombo()), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}));
    EXPECT_EQ(zok.writeProgramCombo()->currentText(), QStringLiteral("10"));
    EXPECT_TRUE(zok.memoryCheck()->isHidden());

    CSeqOptionDlg sov(MachineKind::Sov, stored);
    // The Sov offers 8 programs. The stored 10 is not among them, so the write combo falls back to
    // "1".
    EXPECT_EQ(sov.readProgramCombo()->count(), 8);
    EXPECT_EQ(sov.writeProgramCombo()->currentText(), QStringLiteral("1")); // 10 is not offered
    EXPECT_FALSE(sov.memoryCheck()->isHidden());
    // Index 6 is program 7. ReadProgNo 3 and Memory 1 come back unchanged from the stored values.
    sov.writeProgramCombo()->setCurrentIndex(6);
    sov.okButton()->click();
    EXPECT_EQ(sov.result(), QDialog::Accepted);
    const ProgramOptions back = sov.options();
    EXPECT_EQ((QList<int>{back.WriteProgNo, back.ReadProgNo, back.Memory}), (QList<int>{7, 3, 1}));
}

TEST_F(SmallDialogs, DecimalPlacesAreRefusedWhileTheSequenceHasSteps)
{
    int stepCount = 4;
    DecimalPlaces places;
    places.CurrPlace = 3;
    // stepCount is captured by reference, so the dialog sees the current count each time OK is
    // pressed.
    CSeqOptionDlg2 dlg(places, [&stepCount] { return stepCount; });
    EXPECT_EQ(items(*dlg.combo(1)), (QStringList{"2", "3", "4", "5"}));
    EXPECT_EQ(items(*dlg.combo(3)), (QStringList{"4", "5"}));
    EXPECT_EQ(dlg.combo(1)->currentText(), QStringLiteral("5"));
    // The change is refused at OK while 4 steps exist, and the dialog stays open.
    dlg.combo(0)->setCurrentIndex(0);
    dlg.okButton()->click();
    EXPECT_EQ(notifier.texts(), QStringList{QStringLiteral("データがない状態で変更してください。")});
    EXPECT_NE(dlg.result(), QDialog::Accepted);
    // With no steps, the same pending change is accepted. VoltPlace takes index 0 of combo 0, and
    // CurrPlace 3 comes back unchanged.
    stepCount = 0;
    dlg.okButton()->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.places().VoltPlace, 0);
    EXPECT_EQ(dlg.places().CurrPlace, 3);
}

TEST_F(SmallDialogs, WaveTypesPeakOrRmsWithTheSinePassingThrough)
{
    // A value of 1 checks the RMS radio of its wave and 0 the peak radio. Type 3 has no radios,
    // and its 0 passes through. After the two clicks, {0,1,1,0,1} becomes {1,0,1,0,1}.
    CSeqOptionDlg3 dlg({0, 1, 1, 0, 1});
    EXPECT_TRUE(dlg.radio(0, false)->isChecked());
    EXPECT_TRUE(dlg.radio(4, true)->isChecked());
    EXPECT_EQ(dlg.radio(3, false), nullptr); // the sine has no choice
    dlg.radio(1, false)->click();
    dlg.radio(0, true)->click();
    EXPECT_EQ(dlg.waveTypes(), (std::array<int, 5>{1, 0, 1, 0, 1}));
}

// A screen reader meets each pair of choices in a group named by its wave,
// so that the four "peak" and "RMS" pairs are told apart.
TEST_F(SmallDialogs, WaveTypeChoicesAreGroupedByTheirWave)
{
    // The second pass loads the English table. The Japanese table is restored after the loop, so
    // later tests see Japanese again.
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Japanese");
        if (english) {
            ASSERT_TRUE(StringTable::loadEnglish(QStringLiteral(IVRA_BIN_DIR "/IvraOpt")));
        }
        CSeqOptionDlg3 dlg({1, 1, 1, 1, 1});
        dlg.show();
        // Each wave index is paired with the key of its name in the string table. Type 3 is left
        // out because it has no radios.
        const std::pair<int, int> waves[] = {{0, 9004}, {1, 9005}, {2, 9006}, {4, 9007}};
        QStringList names;
        for (const auto& [type, text] : waves) {
            const QString wave = str(StringTable::dialogKey(187, text));
            names << wave;
            for (const bool rms : {false, true}) {
                QAccessibleInterface* radio = QAccessible::queryAccessibleInterface(dlg.radio(type, rms));
                ASSERT_NE(radio, nullptr);
                ASSERT_NE(radio->parent(), nullptr);
                // Both radios of a wave report the wave's name as the accessible name of their
                // parent group.
                EXPECT_EQ(radio->parent()->text(QAccessible::Name), wave);
            }
        }
        names.removeDuplicates();
        // Four distinct names after removing duplicates shows that no two groups share a name in
        // either language.
        EXPECT_EQ(names.size(), 4);
    }
    StringTable::useJapanese();
}

TEST_F(SmallDialogs, InitialValuesOfferPowerAndResistanceWhereTheRunSetsThem)
{
    InitialValueSettings s;
    s.bInitCurr = 1;
    s.InitCurr = 0.5;
    s.bInitPower = 1;
    s.InitPower = 150.0;
    // The Sov's dialog: current and voltage only.
    CInitOrgDlg sov(MachineKind::Sov, s);
    EXPECT_TRUE(sov.check(CInitDlg::Power)->isHidden());
    EXPECT_TRUE(sov.edit(CInitDlg::Resistance)->isHidden());
    EXPECT_TRUE(sov.edit(CInitDlg::Current)->isEnabled());
    EXPECT_FALSE(sov.edit(CInitDlg::Voltage)->isEnabled());
    EXPECT_EQ(sov.upDown(CInitDlg::Current), nullptr);
    sov.check(CInitDlg::Voltage)->click();
    sov.edit(CInitDlg::Voltage)->setText(QStringLiteral("12.5"));
    sov.okButton()->click();
    ASSERT_EQ(sov.result(), QDialog::Accepted);
    EXPECT_EQ(sov.settings().bInitVolt, 1);
    EXPECT_EQ(sov.settings().InitVolt, 12.5);
    // Settings the dialog does not offer are returned exactly as they were stored.
    EXPECT_EQ(sov.settings().bInitPower, 1); // not offered: kept as stored
    EXPECT_EQ(sov.settings().InitPower, 150.0);

    // The Duv3w's run start sets power and resistance: its dialog shows them.
    CInitOrgDlg duv(MachineKind::Duv3w, s);
    EXPECT_FALSE(duv.check(CInitDlg::Power)->isHidden());
    EXPECT_TRUE(duv.check(CInitDlg::Power)->isEnabled());
    EXPECT_TRUE(duv.edit(CInitDlg::Power)->isEnabled());
    EXPECT_FALSE(duv.edit(CInitDlg::Resistance)->isEnabled());
    duv.check(CInitDlg::Resistance)->click();
    EXPECT_TRUE(duv.edit(CInitDlg::Resistance)->isEnabled());
    // "abc" is not a number, so OK is refused with one message. Entering 8.25 in the same dialog
    // is then accepted.
    duv.edit(CInitDlg::Resistance)->setText(QStringLiteral("abc"));
    duv.okButton()->click();
    EXPECT_NE(duv.result(), QDialog::Accepted); // the framework's message
    EXPECT_EQ(notifier.texts().size(), 1);
    duv.edit(CInitDlg::Resistance)->setText(QStringLiteral("8.25"));
    duv.okButton()->click();
    ASSERT_EQ(duv.result(), QDialog::Accepted);
    EXPECT_EQ(duv.settings().bInitRes, 1);
    EXPECT_EQ(duv.settings().InitRes, 8.25);

    // The Duv4w's has up-down controls that follow their boxes.
    CInitDlg duv4w(MachineKind::Duv4w, s);
    ASSERT_NE(duv4w.upDown(CInitDlg::Power), nullptr);
    EXPECT_TRUE(duv4w.upDown(CInitDlg::Power)->isEnabled());
    EXPECT_FALSE(duv4w.upDown(CInitDlg::Voltage)->isEnabled());
}

TEST_F(SmallDialogs, NodeAndGroupRepeats)
{
    // The combo holds 32 nodes and starts at 36. Index 0 holds node 5.
    CNodeDlg node(36);
    EXPECT_EQ(node.nodeCombo()->currentText(), QStringLiteral("36"));
    EXPECT_EQ(node.nodeCombo()->count(), 32);
    node.nodeCombo()->setCurrentIndex(0);
    node.okButton()->click();
    EXPECT_EQ(node.node(), 5);
    // A node that is not offered falls back to the first entry, 5.
    EXPECT_EQ(CNodeDlg(40).node(), 5); // no such node: the first

    // Every group count starts at 1. edit(n) is numbered from 1, so edit(16) is counts()[15] and
    // edit(3) is counts()[2].
    CGroupRepeatDlg groups;
    EXPECT_EQ(groups.counts(), (std::array<int, 16>{1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
    // 100000 is accepted and 100001 is refused, so the upper bound is 100000.
    groups.edit(16)->setText(QStringLiteral("100000"));
    groups.edit(3)->setText(QStringLiteral("100001"));
    groups.okButton()->click();
    EXPECT_NE(groups.result(), QDialog::Accepted);
    EXPECT_EQ(notifier.texts().size(), 1);
    // A refused OK leaves counts() as it was, including the 100000 typed into another edit.
    EXPECT_EQ(groups.counts()[15], 1); // nothing taken from a refused OK
    groups.edit(3)->setText(QStringLiteral("7"));
    groups.okButton()->click();
    ASSERT_EQ(groups.result(), QDialog::Accepted);
    EXPECT_EQ(groups.counts()[2], 7);
    EXPECT_EQ(groups.counts()[15], 100000);
}

TEST(SeriesDialogNames, EveryControlIsNamedInBothLanguages)
{
    expectNamedInBothLanguages({
        {"transfer, Narla",
         [] {
             CSeqTransmitDlg::Context context;
             context.machineKind = MachineKind::Narla;
             return std::make_unique<CSeqTransmitDlg>(1, context);
         }},
        {"transfer, Duv4w",
         [] {
             // The slew box is checked, so the names are tested in that state of the Duv4w
             // transfer dialog.
             auto dlg = std::make_unique<CSeqTransmitDlg2>(CSeqTransmitDlg2::Values{}, CSeqTransmitDlg2::Context{});
             dlg->slewCheck()->setChecked(true);
             return dlg;
         }},
        {"chain", [] { return std::make_unique<CSeqChainDlg>(1, 0, CSeqChainDlg::Context{}); }},
        {"options", [] { return std::make_unique<CSeqOptionDlg>(MachineKind::Sov, ProgramOptions{}); }},
        {"places", [] { return std::make_unique<CSeqOptionDlg2>(DecimalPlaces{}, [] { return 0; }); }},
        {"wave types",
         [] {
             return std::make_unique<CSeqOptionDlg3>(std::array<int, 5>{1, 1, 1, 1, 1});
         }},
        {"initial values", [] { return std::make_unique<CInitDlg>(MachineKind::Duv4w, InitialValueSettings{}); }},
        {"initial values, short",
         [] { return std::make_unique<CInitOrgDlg>(MachineKind::Duv3w, InitialValueSettings{}); }},
        {"node", [] { return std::make_unique<CNodeDlg>(5); }},
        {"group repeats", [] { return std::make_unique<CGroupRepeatDlg>(); }},
    });
}

} // namespace
} // namespace ivra::test
