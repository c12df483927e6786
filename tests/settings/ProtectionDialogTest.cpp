// The Mox protection dialog offscreen: labels and switches by the kinds in
// force, the PC-side limits' order at OK, and the instrument commands against
// the simulated instrument, an instrument error included.

#include "controls/ControlTexts.h"
#include "instrument-mox/SimFixture.h"
#include "settings/SettingsTexts.h"
#include "settings/gui/CProtectDlg5.h"
#include "support/ButtonToggles.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace ivra::test {
namespace {

namespace text = settingstext;

class ProtectionDialog : public MoxSimTest {
protected:
    // Builds the dialog over frame and protection and waits until it is exposed. Clicks and
    // visibility checks depend on a shown window.
    std::unique_ptr<CProtectDlg5> open()
    {
        auto dlg = std::make_unique<CProtectDlg5>(frame, protection);
        dlg->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(dlg.get()));
        return dlg;
    }

    ProtectionSettings frame;
    // The firmware check is passed as a callback that asks the simulated instrument through mox.
    MoxProtection protection{mox, [this](int& newFirmware) { return mox.IsNewFirmware(newFirmware); }};
};

TEST_F(ProtectionDialog, TheKindInForceNamesAndFillsTheInstrumentValues)
{
    // With both load kinds at 0, the voltage field shows the limit value m_dVoltLimUpp (11). The
    // 1310 switch stays disabled.
    frame.m_bOvpLoad = 0;
    frame.m_bOcpLoad = 0;
    frame.m_dVoltLimUpp = 11.0;
    frame.m_dVoltProtOver = 22.0;
    auto dlg = open();
    EXPECT_EQ(dlg->label(1264)->text(), text::text(452));
    EXPECT_EQ(dlg->label(1166)->text(), text::text(453));
    EXPECT_EQ(dlg->label(1167)->text(), text::text(456));
    EXPECT_EQ(dlg->edit(1087)->text(), QStringLiteral("11"));
    EXPECT_FALSE(dlg->check(1310)->isEnabled());

    // A typed value that was not written gives way to the stored one of the new kind.
    dlg->edit(1087)->setText(QStringLiteral("33"));
    // Turning 1137 on relabels the field and replaces the unwritten 33 with the stored
    // m_dVoltProtOver of 22. 1310 becomes enabled, and it stays enabled while 1138 is checked
    // instead.
    dlg->check(1137)->click();
    EXPECT_EQ(dlg->label(1264)->text(), text::text(450));
    EXPECT_EQ(dlg->edit(1087)->text(), QStringLiteral("22"));
    EXPECT_TRUE(dlg->check(1310)->isEnabled());
    dlg->check(1137)->click();
    dlg->check(1138)->click();
    EXPECT_EQ(dlg->label(1167)->text(), text::text(454));
    EXPECT_EQ(dlg->label(1168)->text(), text::text(455));
    EXPECT_TRUE(dlg->check(1310)->isEnabled());

    // The switch takes the controls' values first: a field that holds no
    // number gives the framework's message and leaves the kind as it was.
    notifier.clear();
    dlg->edit(1096)->setText(QStringLiteral("x"));
    // toggleByAccessibility goes through the accessibility interface rather than a mouse click.
    // The same validation still runs first and blocks the switch.
    ASSERT_TRUE(toggleByAccessibility(dlg->check(1138)));
    EXPECT_EQ(notifier.texts(), QStringList{ControlTexts::enterNumber()});
    EXPECT_TRUE(dlg->check(1138)->isChecked());
    EXPECT_EQ(dlg->label(1167)->text(), text::text(454));
}

TEST_F(ProtectionDialog, ThePcSideLimitsMustBeInOrderWhenBothAreUsed)
{
    struct Case {
        const char* name;
        int uvpOn, ovpOn, ucpOn, ocpOn;
        const char* uvp;
        const char* ucp;
        int message; // 0: accepted
    };
    // OvpSoft is 5.0 and OcpSoft is 1.0. A lower limit must be strictly below its upper limit: 5.0
    // equal to 5.0 is refused, while 4.9 and 0.5 pass. When only the lower limit is used, 50.0 is
    // accepted because no comparison is made.
    for (const Case& c : {Case{"voltages equal", 1, 1, 0, 0, "5.0", "0.0", text::OverUnderVoltage},
                          Case{"only the lower voltage limit used", 1, 0, 0, 0, "50.0", "0.0", 0},
                          Case{"currents the wrong way", 0, 0, 1, 1, "0.0", "2.0", text::OverUnderCurrent},
                          Case{"both in order", 1, 1, 1, 1, "4.9", "0.5", 0}}) {
        SCOPED_TRACE(c.name);
        notifier.clear();
        frame.OvpSoft = 5.0;
        frame.OcpSoft = 1.0;
        auto dlg = open();
        for (const auto& [control, on] :
             {std::pair{1085, c.uvpOn}, std::pair{1092, c.ovpOn}, std::pair{1086, c.ucpOn}, std::pair{1094, c.ocpOn}}) {
            dlg->check(control)->setChecked(on == 1);
        }
        dlg->edit(1089)->setText(QString::fromLatin1(c.uvp));
        dlg->edit(1090)->setText(QString::fromLatin1(c.ucp));
        // The lower-voltage field is enabled only while its switch 1085 is checked.
        EXPECT_EQ(dlg->edit(1089)->isEnabled(), c.uvpOn == 1);
        dlg->okButton()->click();
        if (c.message == 0) {
            EXPECT_EQ(dlg->result(), QDialog::Accepted);
            EXPECT_TRUE(notifier.texts().isEmpty());
            // On acceptance the soft settings carry the typed lower voltage exactly as parsed.
            EXPECT_EQ(dlg->softSettings().Uvp, num::toDouble(QString::fromLatin1(c.uvp)));
        } else {
            // On refusal the dialog stays open and shows just the one order message.
            EXPECT_TRUE(dlg->isVisible());
            EXPECT_EQ(notifier.texts(), QStringList{text::text(c.message)});
        }
    }
}

TEST_F(ProtectionDialog, ReadAndWriteStoreTheInstrumentSettingsInTheFrameAtOnce)
{
    auto dlg = open();
    dlg->check(1137)->click(); // OVP trips
    dlg->check(1310)->click(); // and switches the power off
    dlg->edit(1087)->setText(QStringLiteral("30"));
    dlg->edit(1093)->setText(QStringLiteral("-25"));
    dlg->edit(1088)->setText(QStringLiteral("4"));
    dlg->edit(1096)->setText(QStringLiteral("-3"));
    // Write stores both sets at once: the m_ fields read by the dialog and Ovp, UvpTiv, Ocp,
    // UcpTiv. Each set holds the four typed values 30, -25, 4 and -3.
    dlg->writeButton()->click();
    EXPECT_EQ(notifier.texts(), QStringList{text::text(text::ProtectionWritten)});
    EXPECT_EQ((QList<int>{frame.m_bOvpLoad, frame.m_bOcpLoad, frame.m_bPowerOff}), (QList<int>{1, 0, 1}));
    EXPECT_EQ((QList<double>{frame.m_dVoltProtOver, frame.m_dVoltProtUnd, frame.m_dCurrLimUpp, frame.m_dCurrLimLow}),
              (QList<double>{30, -25, 4, -3}));
    EXPECT_EQ((QList<double>{frame.Ovp, frame.UvpTiv, frame.Ocp, frame.UcpTiv}), (QList<double>{30, -25, 4, -3}));

    // Read back into a frame that forgot them.
    notifier.clear();
    dlg->reject(); // Cancel keeps what the instrument commands stored
    frame = ProtectionSettings();
    dlg = open();
    // Read fills the cleared frame from the instrument and also updates the dialog's edits and
    // switches.
    dlg->readButton()->click();
    EXPECT_EQ(notifier.texts(), QStringList{text::text(text::ProtectionRead)});
    EXPECT_EQ(frame.m_bOvpLoad, 1);
    EXPECT_EQ(frame.m_dVoltProtOver, 30.0);
    EXPECT_EQ(dlg->edit(1087)->text(), QStringLiteral("30"));
    EXPECT_TRUE(dlg->check(1137)->isChecked());
    EXPECT_TRUE(dlg->check(1310)->isChecked());
}

TEST_F(ProtectionDialog, AnInstrumentErrorShowsTheReplyAndKeepsEveryValue)
{
    frame.m_bOvpLoad = 1;
    frame.m_dVoltProtOver = 12.5;
    frame.Ovp = 12.5;
    const ProtectionSettings before = frame;
    auto dlg = open();
    // A query fails on Read and a setting fails on Write, chosen by the trailing '?'. Either way
    // the instrument's -221 error is reported once.
    for (const char* refused : {"VOLT:PROT:OVER?", "CURR:PROT:STAT"}) {
        SCOPED_TRACE(refused);
        sim::FaultPlan plan;
        plan.errors << sim::FaultPlan::CommandError{refused, -221, true};
        simulator().instrument().setFaults(plan);
        notifier.clear();
        dlg->edit(1087)->setText(QStringLiteral("12.5"));
        (QByteArray(refused).endsWith('?') ? dlg->readButton() : dlg->writeButton())->click();
        ASSERT_EQ(notifier.texts().size(), 1);
        EXPECT_TRUE(notifier.last().startsWith(QStringLiteral("エラーが発生しました。-221")))
            << notifier.last().toStdString();
        // The refused command changes neither the frame nor the control that still shows 12.5.
        EXPECT_EQ(frame.m_dVoltProtOver, before.m_dVoltProtOver);
        EXPECT_EQ(frame.m_bOcpLoad, before.m_bOcpLoad);
        EXPECT_EQ(frame.Ovp, before.Ovp);
        EXPECT_EQ(dlg->edit(1087)->text(), QStringLiteral("12.5"));
        EXPECT_TRUE(dlg->check(1137)->isChecked());
    }
}

} // namespace
} // namespace ivra::test
