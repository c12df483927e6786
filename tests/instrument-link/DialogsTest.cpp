// The interface dialog and the command console as widgets.

#include "config/ProductList.h"
#include "instrument/dialogs/CCommandDlg.h"
#include "instrument/dialogs/CInterfaceDlg.h"
#include "instrument/dialogs/CInterfaceDlg1.h"
#include "instrument/link/BuiltinVisa.h"
#include "instrument/link/VisaLibrary.h"
#include "platform/NumberText.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "support/RecordingNotifier.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace ivra;

namespace {

// SetUp empties the system VISA library candidates and gives each test a fresh profile file in a
// temporary directory. TearDown clears the configured built-in resources and puts back the two
// candidates "visa" and "rsvisa" for later tests.
struct Dialogs : ::testing::Test {
    void SetUp() override
    {
        visa::Library::setSystemCandidates({});
        profile = std::make_unique<Profile>(dir.filePath(QStringLiteral("p.ini")));
    }
    void TearDown() override
    {
        visa::BuiltinVisa::setConfiguredResources({});
        visa::Library::setSystemCandidates({QStringLiteral("visa"), QStringLiteral("rsvisa")});
    }
    QTemporaryDir dir;
    std::unique_ptr<Profile> profile;
    // The tests compare notifier.last() with expected texts and use script() to supply answers to
    // questions the dialogs ask.
    test::RecordingNotifier notifier;
};

TEST_F(Dialogs, ConsoleSendsShowsAndKeepsItsHistory)
{
    QStringList sent;
    {
        // The send callback records every command. "BAD" gets a reply starting with str(245) and
        // the result -1; any other command gets a fixed identification reply and the result 1.
        CCommandDlg dlg(*profile, 8, [&](const QString& cmd, QString& reply) {
            sent << cmd;
            if (cmd == QLatin1String("BAD")) {
                reply = str(245) + QStringLiteral("-113,\"Undefined header\"");
                return -1;
            }
            reply = QStringLiteral("TORVANE,MOX1,12345678,2.20");
            return 1;
        });
        dlg.show();
        // With an empty profile, the command box starts on "*IDN?".
        EXPECT_EQ(dlg.commandBox()->currentText(), QStringLiteral("*IDN?"));

        // Enter in the command box sends; it does not close the console.
        QTest::keyClick(dlg.commandBox()->lineEdit(), Qt::Key_Return);
        EXPECT_EQ(sent, QStringList{QStringLiteral("*IDN?")});
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.resultBox()->text(), QStringLiteral("TORVANE,MOX1,12345678,2.20"));

        dlg.commandBox()->setEditText(QStringLiteral("BAD"));
        dlg.sendButton()->click();
        EXPECT_TRUE(dlg.resultBox()->text().startsWith(str(245)));
        // Only the successful "*IDN?" enters the history, so the count stays at 1 after "BAD"
        // fails.
        EXPECT_EQ(dlg.commandBox()->count(), 1); // the failed command stays out of the list

        dlg.commandBox()->setEditText(QString());
        dlg.sendButton()->click();
        // Sending an empty command makes the dialog show str(352) through the notifier.
        EXPECT_EQ(notifier.last(), str(352));
        dlg.reject(); // Cancel: no "SetCmd"
    }
    // The inner scope has destroyed the dialog. The history was still written as Cmd0 even though
    // the dialog was cancelled, while SetCmd was not written.
    EXPECT_EQ(profile->getString(QStringLiteral("Config"), QStringLiteral("Cmd0"), QString()), QStringLiteral("*IDN?"));
    EXPECT_FALSE(profile->contains(QStringLiteral("Config"), QStringLiteral("SetCmd")));

    {
        // A second console, with no send callback, reads the same profile. The scripted Yes
        // answers the confirmation that the Clear button asks, so the history is emptied.
        CCommandDlg dlg(*profile, 8, {});
        notifier.script({MessageAnswer::Yes});
        dlg.clearButton()->click();
        EXPECT_EQ(dlg.commandBox()->count(), 0);
        dlg.commandBox()->setEditText(QStringLiteral("OUTP?"));
        // Focus moves to OK before the click, because Enter in an edit field sends rather than
        // closing.
        dlg.okButton()->setFocus();
        dlg.okButton()->click();
    }
    // OK stored the typed command as SetCmd. The cleared history leaves Cmd0 present but empty, so
    // the "x" default is not returned.
    EXPECT_EQ(profile->getString(QStringLiteral("Config"), QStringLiteral("SetCmd"), QString()),
              QStringLiteral("OUTP?"));
    EXPECT_EQ(profile->getString(QStringLiteral("Config"), QStringLiteral("Cmd0"), QStringLiteral("x")), QString());
}

// The port's device path comes from the profile: it shows as written, never as
// rich text.
TEST_F(Dialogs, InterfaceDialogShowsThePortPathAsPlainText)
{
    // This stored path contains HTML tags; if the label rendered rich text, its shown text would
    // differ from the string.
    const QString path = QStringLiteral("<b>x</b><img src=\"/etc/hosts\">");
    profile->writeString(QStringLiteral("Config"), QStringLiteral("ComPath1"), path);
    InterfaceSettings s;
    s.Interface = 0;
    // Interface 0 with Port 1 makes the dialog read the ComPath1 key written just above.
    s.Port = 1;
    ProductList products;
    InterfaceDlgContext context;
    context.products = &products;
    context.profile = profile.get();
    CInterfaceDlg dlg(s, context);
    EXPECT_EQ(dlg.portPathLabel()->textFormat(), Qt::PlainText);
    EXPECT_EQ(dlg.portPathLabel()->text(), path);
}

TEST_F(Dialogs, InterfaceDialogSearchTestAndRatocSwitch)
{
    InterfaceSettings s;
    // The dialog starts on interface 3 with a remembered LAN address, GPIB board and address, and
    // port 3, whose device path comes from the ComPath3 key.
    s.Interface = 3;
    s.FindLan = QStringLiteral("127.0.0.1");
    s.GpibId = QStringLiteral("GPIB0");
    s.Address = 4;
    s.Port = 3;
    profile->writeString(QStringLiteral("Config"), QStringLiteral("ComPath3"), QStringLiteral("/dev/pts/7"));
    ProductList products;
    // One product entry is set up; the remembered USB resource below carries the serial "AB123456"
    // that the serial box is expected to list.
    products.setEntry(0, QStringLiteral("MOX1,1234"));

    InterfaceSettings tried;
    int tests = 0;
    InterfaceDlgMemory memory;
    memory.foundUsb = {QStringLiteral("USB0::0x0F5D::0x1234::AB123456::INSTR")};
    InterfaceDlgContext context;
    context.machineKind = 8;
    context.products = &products;
    context.profile = profile.get();
    context.memory = &memory;
    // This callback counts its calls, keeps the settings it was given and always reports success
    // with an identification reply.
    context.connectionTest = [&](const InterfaceSettings& trial, QString& reply) {
        ++tests;
        tried = trial;
        reply = QStringLiteral("TORVANE,MOX1,AB123456,2.20");
        return 1;
    };
    CInterfaceDlg dlg(s, context);
    dlg.show();
    dlg.activateWindow();
    // The keyboard shortcuts below need the dialog to be the active window, so the test waits for
    // that first.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));

    // The search lists the configured and remembered resources.
    EXPECT_EQ(dlg.lanBox()->count(), 1);
    EXPECT_EQ(dlg.lanBox()->currentText(), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(dlg.serialBox()->itemText(0), QStringLiteral("AB123456"));
    EXPECT_EQ(dlg.gpibIdBox()->itemText(0), QStringLiteral("GPIB0"));
    EXPECT_EQ(dlg.portPathLabel()->text(), QStringLiteral("/dev/pts/7"));
    // The serial box stays disabled while interface 3 is chosen.
    EXPECT_FALSE(dlg.serialBox()->isEnabled());

    // Ctrl+Shift+R switches the adapter only with GPIB chosen.
    QTest::keyClick(&dlg, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    // With interface 3 chosen, the shortcut leaves maker at 1.
    EXPECT_EQ(dlg.maker(), 1);
    dlg.choiceButton(1)->click();
    QTest::keyClick(&dlg, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    // After choice button 1 is clicked, the shortcut sets maker to 5 and shows the Ratoc part;
    // OnRatocToggle then sets maker back to 1.
    EXPECT_EQ(dlg.maker(), 5);
    EXPECT_TRUE(dlg.ratocShown());
    dlg.OnRatocToggle();
    EXPECT_EQ(dlg.maker(), 1);

    // USB: a 7-character serial number is refused by the test before any trial.
    dlg.choiceButton(2)->click();
    EXPECT_TRUE(dlg.serialBox()->isEnabled());
    dlg.serialBox()->setEditText(QStringLiteral("AB12345"));
    // "AB12345" has seven characters, so the callback is not called and str(353) is shown.
    dlg.OnConnectionTest();
    EXPECT_EQ(tests, 0);
    EXPECT_EQ(notifier.last(), str(353));

    dlg.serialBox()->setEditText(QStringLiteral("AB123456"));
    dlg.OnConnectionTest();
    EXPECT_EQ(tests, 1);
    // The trial carries interface 2 and the full remembered USB resource that matches the serial.
    // The reply is shown, and memory.serialIndex records entry 0.
    EXPECT_EQ(tried.Interface, 2);
    EXPECT_EQ(tried.FindUsb, QStringLiteral("USB0::0x0F5D::0x1234::AB123456::INSTR"));
    EXPECT_EQ(notifier.last(), QStringLiteral("TORVANE,MOX1,AB123456,2.20"));
    EXPECT_EQ(memory.serialIndex, 0);

    context.connectionTest = nullptr;
    // Enter elsewhere does not close; OK with the focus on it does.
    QTest::keyClick(dlg.serialBox()->lineEdit(), Qt::Key_Return);
    EXPECT_TRUE(dlg.isVisible());
    dlg.okButton()->setFocus();
    dlg.okButton()->click();
    // OK accepts the dialog, and the settings keep USB with SN1 taken from the serial box.
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.settings().Interface, 2);
    EXPECT_EQ(dlg.settings().SN1, QStringLiteral("AB123456"));
}

TEST_F(Dialogs, FailedConnectionTestSaysSo)
{
    InterfaceSettings s;
    s.Interface = 3;
    s.Tcpip = QStringLiteral("192.168.0.7");
    InterfaceDlgContext context;
    // A callback result of 0 counts as a failed trial, which shows str(354).
    context.connectionTest = [](const InterfaceSettings&, QString&) { return 0; };
    CInterfaceDlg dlg(s, context);
    dlg.OnConnectionTest();
    EXPECT_EQ(notifier.last(), str(354));
    // A LAN entry with "::" port and SOCKET parts is refused before the callback runs, so str(354)
    // does not appear and OnOK returns false.
    dlg.lanBox()->setEditText(QStringLiteral("10.0.0.1::5025::SOCKET"));
    notifier.clear();
    dlg.OnConnectionTest();
    EXPECT_NE(notifier.last(), str(354)); // refused before the test runs
    EXPECT_FALSE(dlg.OnOK());
}

// The older form: its own caption and test button, the maker list in place of
// the GPIB board, the LAN address typed, no search, no adapter switch, and a
// connection test that reaches no instrument.
TEST_F(Dialogs, OlderInterfaceDialogChecksWhatWasTypedAndReachesNoInstrument)
{
    // The dialog starts on USB with a seven-character serial and maker 5.
    InterfaceSettings s;
    s.Interface = 2;
    s.SN1 = QStringLiteral("AB12345");
    s.Maker = 5;
    ProductList products;
    products.setEntry(0, QStringLiteral("MOX1,1234"));
    InterfaceDlgMemory memory;
    memory.foundUsb = {QStringLiteral("USB0::0x0F5D::0x1234::AB123456::INSTR")};
    int tests = 0;
    int resets = 0;
    InterfaceDlgContext context;
    context.machineKind = 5;
    context.products = &products;
    context.memory = &memory;
    // The callback and the reset hook count their calls. The checks below expect the callback
    // never to run and OK to call the reset hook once.
    context.connectionTest = [&](const InterfaceSettings&, QString&) { return ++tests; };
    context.resetRunDisplay = [&] { ++resets; };
    CInterfaceDlg1 dlg(s, context);
    dlg.show();
    dlg.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));

    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("インターフェース"));
    EXPECT_EQ(dlg.testButton()->text(), QStringLiteral("接続テスト"));
    // Six makers are listed; item 5 is the entry that matches the saved Maker 5.
    ASSERT_EQ(dlg.makerBox()->count(), 6);
    EXPECT_TRUE(dlg.makerBox()->isVisible());
    EXPECT_EQ(dlg.makerBox()->itemText(5), QStringLiteral("Agilent 82357B USB/GPIB"));
    EXPECT_FALSE(dlg.gpibIdBox()->isVisible());
    EXPECT_FALSE(dlg.lanBox()->isVisible());
    EXPECT_TRUE(dlg.ipEdit()->isVisible());
    // The typed IP address is limited to 15 characters.
    EXPECT_EQ(dlg.ipEdit()->maxLength(), 15);
    EXPECT_FALSE(dlg.ratocShown());
    // This form does no search, so the remembered USB resource does not fill the serial box.
    EXPECT_EQ(dlg.serialBox()->count(), 0); // no search
    EXPECT_TRUE(dlg.choiceButton(2)->isEnabled());
    EXPECT_TRUE(dlg.serialBox()->isEnabled());
    EXPECT_FALSE(dlg.ipEdit()->isEnabled());

    // GPIB enables the maker list; the adapter switch is not there.
    dlg.choiceButton(1)->click();
    EXPECT_TRUE(dlg.makerBox()->isEnabled());
    QTest::keyClick(&dlg, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    dlg.OnRatocToggle();
    // In this form neither the shortcut nor OnRatocToggle changes maker.
    EXPECT_EQ(dlg.maker(), 5);

    // USB: the test and OK both want 8 characters; the test never reaches the instrument.
    dlg.choiceButton(2)->click();
    dlg.OnConnectionTest();
    EXPECT_EQ(notifier.last(), str(353));
    EXPECT_FALSE(dlg.OnOK());
    EXPECT_EQ(notifier.last(), str(353));
    // The padded text passes the length check, since str(353) is not shown. The test still ends
    // with str(354) without calling the callback, and an empty serial gives str(349).
    dlg.serialBox()->setEditText(QStringLiteral("  AB123456 "));
    dlg.OnConnectionTest();
    EXPECT_EQ(notifier.last(), str(354));
    dlg.serialBox()->setEditText(QString());
    dlg.OnConnectionTest();
    EXPECT_EQ(notifier.last(), str(349));

    // LAN: the typed address; empty, or one that would change the resource, is refused.
    dlg.choiceButton(3)->click();
    EXPECT_TRUE(dlg.ipEdit()->isEnabled());
    EXPECT_FALSE(dlg.serialBox()->isEnabled());
    dlg.OnConnectionTest();
    EXPECT_EQ(notifier.last(), str(464));
    // An address containing "::" would change the resource, so OK refuses it with a message other
    // than str(464).
    dlg.ipEdit()->setText(QStringLiteral("1.2.3.4::99"));
    EXPECT_FALSE(dlg.OnOK());
    EXPECT_NE(notifier.last(), str(464));
    dlg.ipEdit()->setText(QStringLiteral(" 10.0.0.7"));
    dlg.OnConnectionTest();
    EXPECT_EQ(notifier.last(), str(354));
    EXPECT_EQ(tests, 0);
    EXPECT_EQ(resets, 0);
    // OK succeeds and calls resetRunDisplay once. Interface becomes 3, Maker stays at 5 and
    // FindUsb is left as given.
    EXPECT_TRUE(dlg.OnOK());
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(dlg.settings().Interface, 3);
    EXPECT_EQ(dlg.settings().IpAddr, QStringLiteral("10.0.0.7"));
    EXPECT_EQ(dlg.settings().Maker, 5); // the maker list carries no value
    EXPECT_EQ(dlg.settings().FindUsb, s.FindUsb);
}

TEST_F(Dialogs, OlderInterfaceDialogOffersUsbOnlyToTheKindsThatHadIt)
{
    // Only kinds 5 and 6 get an enabled USB choice; the streamed kind identifies the failing case.
    for (const int kind : {0, 3, 5, 6, 8}) {
        InterfaceSettings s;
        InterfaceDlgContext context;
        context.machineKind = kind;
        CInterfaceDlg1 dlg(s, context);
        EXPECT_EQ(dlg.choiceButton(2)->isEnabled(), kind == 5 || kind == 6) << kind;
    }
}

} // namespace
