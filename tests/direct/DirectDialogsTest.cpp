// The direct-control dialogs offscreen: names and languages, the folder
// dialog's refusals, and the Mox dialog's own rules (what it shows on
// opening, relabelling, lists, the range edits and the keyboard and closing
// rules), with the simulated instrument where it sends.
#include "controls/CProgBar.h"
#include "controls/UpDownButtons.h"
#include "direct/DirectTestSupport.h"
#include "direct/gui/CDirectDlg.h"
#include "direct/gui/CDirectDuvDlg.h"
#include "direct/gui/CDirectFolderDlg.h"
#include "direct/gui/CDirectMoxDlg.h"
#include "direct/gui/CDirectNarDialog.h"
#include "document/WaveNames.h"
#include "instrument/duv4w/CDuv4w.h"
#include "instrument/legacy/CSov.h"
#include "instrument/narla/CNarla.h"
#include "instrument/narm/CNarm.h"
#include "platform/StringTable.h"
#include "support/ButtonToggles.h"
#include "support/DialogAccess.h"

#include <QAccessible>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace ivra::test {
namespace {

// The key press goes through QApplication::sendEvent, so the target's handler has run by the time
// this returns. Focus routing is skipped, which lets each test choose the widget that gets the
// key; no release event follows.
void pressKey(QWidget* target, int key)
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

// ---- The folder dialog.

class FolderDialogTest : public ::testing::Test {
protected:
    // This is the choice every folder dialog starts from: the fixture's temporary folder, time
    // unit 1 and columns {2, 0, 1, 3}. Tests compare the dialog's choice with a fresh call to
    // prove that nothing was taken.
    DirectFolderChoice given()
    {
        DirectFolderChoice c;
        c.folder = folder.path();
        c.timeUnit = 1;
        c.columns = {2, 0, 1, 3};
        return c;
    }
    // OK as a click with the focus on it.
    static void clickOk(CDirectFolderDlg& dlg)
    {
        dlg.okButton()->setFocus();
        dlg.okButton()->click();
    }
    // It records the texts of the messages the dialogs show. Tests clear it before the action
    // under test, so only that action's messages are compared.
    RecordingNotifier notifier;
    // The folder lives as long as the fixture, so the starting folder always exists and only a
    // folder the test changes can be refused.
    QTemporaryDir folder;
};

TEST_F(FolderDialogTest, ShowsTheValuesItWasGiven)
{
    CDirectFolderDlg dlg(given());
    EXPECT_EQ(dlg.folderEdit()->text(), folder.path());
    EXPECT_EQ(dlg.timeUnits()->checkedId(), 1);
    EXPECT_EQ(dlg.columnBox(0)->currentIndex(), 2);
    EXPECT_EQ(dlg.columnBox(2)->currentIndex(), 1);
    // The column lists hold string-table texts, and string 195 comes first.
    EXPECT_EQ(dlg.columnBox(0)->itemText(0), str(195));
    // The fourth column has no visible list, even though columns[3] holds 3.
    EXPECT_FALSE(dlg.columnBox(3)->isVisibleTo(&dlg));

    // A kind no list holds shows the column's own.
    DirectFolderChoice odd = given();
    // Kind 7 is past the end of the list and -1 is before its start. Column 0 then falls back to
    // index 0 and column 1 to index 1.
    odd.columns = {7, -1, 2, 3};
    CDirectFolderDlg oddDlg(odd);
    EXPECT_EQ(oddDlg.columnBox(0)->currentIndex(), 0);
    EXPECT_EQ(oddDlg.columnBox(1)->currentIndex(), 1);
}

TEST_F(FolderDialogTest, RefusesRepeatedColumnsAndAMissingFolderAndStaysOpen)
{
    // Each case gives the column list to change, the kind to pick in it, the folder to type and
    // the string number of the single message expected.
    struct Case {
        int column;
        int kind;
        QString folder;
        int message;
    };
    const QString missing = QDir(folder.path()).filePath(QStringLiteral("missing"));
    // Starting from {2, 0, 1, 3}, the cases give {2, 0, 2, 3}, then {2, 1, 1, 3}, then {2, 2, 1,
    // 3} with a missing folder, then {2, 0, 1, 3} with a missing folder. The last two show that
    // the columns are checked before the folder, and that each OK shows only one message.
    const Case cases[] = {
        {2, 2, folder.path(), 378}, // columns 1 and 3 both current
        {1, 1, folder.path(), 380}, // columns 2 and 3 both voltage
        {1, 2, missing, 377},       // the columns first
        {1, 0, missing, 222},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Each case gets a fresh dialog, so an earlier refusal cannot leave changed values behind.
        CDirectFolderDlg dlg(given());
        dlg.show();
        dlg.columnBox(c.column)->setCurrentIndex(c.kind);
        dlg.folderEdit()->setText(c.folder);
        // The notifier is cleared after the edits, so only what OK produces is counted.
        notifier.clear();
        clickOk(dlg);
        EXPECT_EQ(notifier.texts(), QStringList{str(c.message)});
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(dlg.choice().folder, folder.path()); // nothing taken until OK succeeds
        // The columns are also still the given ones after the refusal.
        EXPECT_EQ(dlg.choice().columns, given().columns);
    }
}

TEST_F(FolderDialogTest, OkTakesTheValuesAndReturnElsewhereChecksNothing)
{
    QTemporaryDir other;
    CDirectFolderDlg dlg(given());
    dlg.show();
    dlg.folderEdit()->setText(other.path());
    dlg.folderEdit()->setFocus();
    dlg.columnBox(0)->setCurrentIndex(0);
    dlg.columnBox(1)->setCurrentIndex(0); // would be refused
    // Return goes to the folder edit while the columns {0, 0, 1, 3} repeat a kind. No message
    // appears and the dialog stays open, so Return there neither checks nor accepts.
    pressKey(dlg.folderEdit(), Qt::Key_Return);
    EXPECT_TRUE(notifier.texts().isEmpty());
    EXPECT_TRUE(dlg.isVisible());

    // The columns now become {0, 2, 1, 3}, with no kind repeated.
    dlg.columnBox(1)->setCurrentIndex(2);
    dlg.columnBox(2)->setCurrentIndex(1);
    // Checking time-unit button 0 gives timeUnit 0 in the taken choice.
    dlg.timeUnits()->button(0)->setChecked(true);
    clickOk(dlg);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.choice().folder, other.path());
    EXPECT_EQ(dlg.choice().timeUnit, 0);
    EXPECT_EQ(dlg.choice().columns, (std::array<int, 4>{0, 2, 1, 3}));
}

TEST_F(FolderDialogTest, BrowseSetsTheFolderAndACancelledBrowseOrCancelChangesNothing)
{
    QTemporaryDir chosen;
    CDirectFolderDlg dlg(given());
    QString startedAt;
    QString answer;
    // The browse hook is replaced so no folder picker opens. The hook records the folder it starts
    // from and returns answer, which the test sets between the two calls.
    dlg.browseForFolder = [&](const QString& start) {
        startedAt = start;
        return answer;
    };
    dlg.folderEdit()->setText(chosen.path()); // a folder typed in counts
    // The browse starts from the edit's current text, not from the folder the dialog was given.
    dlg.OnBrowse();
    EXPECT_EQ(startedAt, chosen.path());
    EXPECT_EQ(dlg.folderEdit()->text(), chosen.path()); // cancelled
    answer = folder.path();
    dlg.OnBrowse();
    EXPECT_EQ(dlg.folderEdit()->text(), folder.path());
    // After a browse, Cancel still leaves the choice with the given folder and time unit. A browse
    // changes only the edit until OK succeeds.
    dlg.cancelButton()->click();
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(dlg.choice().folder, folder.path());
    EXPECT_EQ(dlg.choice().timeUnit, 1);
}

TEST_F(FolderDialogTest, TheFolderEditTakesTheWidth)
{
    DirectFolderChoice c = given();
    // The long path checks that the edit grows to fit it.
    c.folder = QStringLiteral("/home/engineer/Documents/IvraMox/monitor/2026");
    CDirectFolderDlg dlg(c);
    dlg.show();
    // The test waits for the window to be exposed, so the layout has given the widgets their real
    // widths.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    QLineEdit* edit = dlg.folderEdit();
    // The edit must be at least as wide as the whole path drawn in its own font.
    EXPECT_GE(edit->width(), edit->fontMetrics().horizontalAdvance(c.folder));
    // The edit must also be at least three browse buttons wide.
    EXPECT_GE(edit->width(), 3 * dlg.browseButton()->width());
}

// ---- Names and languages.

// A link that never answers: the dialogs only open here.
class NoLink final : public DriverLink {
public:
    // Open fails and every send, read and write fails, while Close succeeds. The dialogs can be
    // built on this link, but no exchange with an instrument ever works.
    bool Open() override { return false; }
    bool Close() override { return true; }
    bool SendLine(const QString&) override { return false; }
    bool ReadLine(QString&) override { return false; }
    bool ReadBytes(QByteArray&, int) override { return false; }
    bool WriteBytes(const QByteArray&) override { return false; }
    bool WriteBytesPaced(const QByteArray&) override { return false; }
    void ReportError() override {}
};

TEST(DirectDialogs, EveryControlIsNamedInBothLanguages)
{
    QTemporaryDir dir;
    Profile profile(QDir(dir.path()).filePath(QStringLiteral("p.ini")));
    NoLink link;
    // The one CMox serves as both the command interface and the direct interface of the context.
    CMox mox(link);
    DirectMoxContext context;
    context.commands = &mox;
    context.direct = &mox;
    context.link = &link;
    context.profile = &profile;
    // Each entry pairs a label with a factory that builds a new dialog, so a dialog can be made
    // again in either language.
    expectNamedInBothLanguages({
        {"Mox direct control",
         [&] {
             // Before each build, WaveNames takes its language from the string table, so the wave
             // names follow the language under test.
             WaveNames::setEnglish(StringTable::isEnglish());
             return std::make_unique<CDirectMoxDlg>(context);
         }},
        {"monitor file", [] { return std::make_unique<CDirectFolderDlg>(DirectFolderChoice()); }},
    });
    // WaveNames is reset to not English, so later tests do not inherit the English wave names.
    WaveNames::setEnglish(false);
}

// What a screen reader calls a control: its accessible name, or the text of
// a label that names it as its buddy beside it.
QString spokenName(QWidget* w)
{
    // Without an accessible interface the name is empty, and the test below counts an empty name
    // as a failure.
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}

// The value and step edits of every set-point group and the monitor interval,
// each with their up-down buttons beside them, carry a name of their own, in
// both languages; the Mox and Duv names follow the quantity a group sets.
TEST(DirectDialogs, EverySpinEditHasANameOfItsOwn)
{
    QTemporaryDir dir;
    Profile profile(QDir(dir.path()).filePath(QStringLiteral("p.ini")));
    NoLink link;
    CMox mox(link);
    CSov sov(link);
    CDuv4w duv(link);
    CNarla narla(link);
    CNarm narm(link);
    // This generic lambda fills the link and profile of any context type and returns the filled
    // copy.
    auto context = [&](auto c) {
        c.link = &link;
        c.profile = &profile;
        return c;
    };
    DirectMoxContext moxContext = context(DirectMoxContext());
    moxContext.commands = &mox;
    moxContext.direct = &mox;
    DirectLegacyContext legacyContext = context(DirectLegacyContext());
    legacyContext.commands = &sov;
    DirectDuvContext duvContext = context(DirectDuvContext());
    duvContext.duv = &duv;
    DirectNarContext narContext = context(DirectNarContext());
    narContext.narla = &narla;
    narContext.narm = &narm;
    // These are the ids of the edits checked in dialogs with two set-point groups. The three-group
    // list adds 1027 and 1029.
    const int twoGroups[] = {1026, 1023, 1025, 1024, 1049};
    const int threeGroups[] = {1026, 1023, 1025, 1024, 1027, 1029, 1049};
    // Japanese comes first. Loading the English table changes the language for the whole process,
    // so every dialog built after it is in English.
    for (const bool english : {false, true}) {
        if (english) {
            ASSERT_TRUE(StringTable::loadEnglish(QStringLiteral(IVRA_BIN_DIR "/IvraOpt")));
        }
        // The owner keeps the dialog alive for the round. The dialog field is the same object seen
        // as a CDirectDialog, and threeGroups picks which id list applies.
        struct Opened {
            std::unique_ptr<QWidget> owner;
            CDirectDialog* dialog;
            bool threeGroups;
        };
        std::vector<Opened> dialogs;
        // The raw pointer is taken before the unique_ptr is moved into the vector, because the
        // moved-from pointer is null.
        auto add = [&dialogs](auto dialog, bool three) {
            CDirectDialog* d = dialog.get();
            dialogs.push_back({std::move(dialog), d, three});
        };
        add(std::make_unique<CDirectMoxDlg>(moxContext), true);
        add(std::make_unique<CDirectDlg>(legacyContext), false);
        add(std::make_unique<CDirectDuvDlg>(duvContext), false);
        add(std::make_unique<CDirectNarDlg>(narContext), true);
        add(std::make_unique<CDirectNarmDlg>(narContext), true);
        add(std::make_unique<CDirectNarwDlg>(narContext), true);
        for (const Opened& o : dialogs) {
            // Each failure is labelled with the dialog's class name and the language.
            SCOPED_TRACE(o.dialog->metaObject()->className() + std::string(english ? " (English)" : ""));
            QStringList names;
            for (int id : o.threeGroups ? std::vector<int>(std::begin(threeGroups), std::end(threeGroups))
                                        : std::vector<int>(std::begin(twoGroups), std::end(twoGroups))) {
                const QString name = spokenName(o.dialog->edit(id));
                EXPECT_FALSE(name.isEmpty()) << id;
                // A name must be unique within one dialog, though another dialog may use it too.
                EXPECT_FALSE(names.contains(name)) << id << " " << name.toStdString();
                // A name holds Japanese text exactly when the round is not English.
                EXPECT_EQ(hasJapanese(name), !english) << name.toStdString();
                names << name;
            }
        }
        // A group that sets another quantity is named after it.
        CDirectDialog& moxDialog = *dialogs[0].dialog;
        EXPECT_EQ(spokenName(moxDialog.edit(1026)), str(3290)); // the DC voltage
        moxDialog.button(1256)->click();                        // CC
        // After the switch to CC, edits 1026 and 1023 are named by strings 3294 and 3295 instead.
        EXPECT_EQ(spokenName(moxDialog.edit(1026)), str(3294));
        EXPECT_EQ(spokenName(moxDialog.edit(1023)), str(3295));
    }
    // Japanese is restored for the tests that follow, since the English load affects the whole
    // process.
    StringTable::useJapanese();
}

// ---- The Mox dialog.

class MoxDialogTest : public MoxDirectSimTest {
protected:
    void SetUp() override
    {
        MoxDirectSimTest::SetUp();
        control.reset(); // the dialog makes its own
    }
    // This builds a new Mox dialog on the shared simulator and profile. It uses the fixture's
    // monitor folder, comma-separated files, the fake timers and one user wave name. The dialog is
    // shown and the test waits until it is active.
    std::unique_ptr<CDirectMoxDlg> open()
    {
        DirectMoxContext context;
        context.commands = &mox;
        context.direct = &mox;
        context.link = &wire;
        context.profile = &profile();
        context.environment.monitorFolder = monitorDir.path();
        context.environment.commaSeparator = 1;
        // Slot 4 counts from zero. It is the "user slot 5" that combo index 7 selects later, where
        // the edit shows "Ripple".
        context.userWaveNames[4] = QStringLiteral("Ripple");
        context.timers = &timers;
        auto dlg = std::make_unique<CDirectMoxDlg>(context);
        dlg->show();
        dlg->activateWindow(); // focus moves only in the active window
        EXPECT_TRUE(QTest::qWaitForWindowActive(dlg.get()));
        return dlg;
    }
    // A value written before open() is what the dialog reads on opening.
    void write(const char* key, int value)
    {
        profile().writeInt(QStringLiteral("Config"), QString::fromLatin1(key), value);
    }
};

TEST_F(MoxDialogTest, OpensWithStoredIndexesBroughtIntoRange)
{
    // Each of these stored values is outside its list. Bank 25 falls back to index 0, and current
    // response 9 falls back to index 0 below.
    write("nBank", 25);
    write("nMode", 0); // another series' AC
    write("m_nMeasMode", -1);
    write("m_nCurrResp", 9);
    auto dlg = open();
    EXPECT_EQ(dlg->combo(1257)->currentIndex(), 0);
    EXPECT_TRUE(dlg->button(1112)->isChecked()); // DC
    EXPECT_TRUE(dlg->button(1116)->isChecked());
    EXPECT_EQ(dlg->combo(1273)->currentIndex(), 0);
    // With the bank back at index 0, the wave edit shows string 400.
    EXPECT_EQ(dlg->edit(1233)->text(), str(400));
    EXPECT_FALSE(dlg->button(1174)->isEnabled()); // no AC set in DC
    EXPECT_FALSE(dlg->button(1181)->isEnabled());
    // The output reads OFF and the two edits show "--" until something has been read.
    EXPECT_EQ(dlg->edit(1019)->text(), QStringLiteral("OFF"));
    EXPECT_EQ(dlg->edit(1028)->text(), QStringLiteral("--"));
    EXPECT_EQ(dlg->edit(1132)->text(), QStringLiteral("--"));
}

TEST_F(MoxDialogTest, CvCcRelabelsModeRadiosEnableAndTheModelRenamesTheFirstCurrentResponse)
{
    auto dlg = open();
    dlg->button(1256)->click(); // CC
    // Choosing CC changes the title of 53038 to string 159 and the unit of 53005 to [App].
    EXPECT_EQ(dlg->control(53038)->property("title").toString(), str(159));
    EXPECT_EQ(dlg->control(53005)->property("text").toString(), QStringLiteral("[App]"));
    dlg->button(1255)->click();
    // Choosing CV again brings back the [V] unit.
    EXPECT_EQ(dlg->control(53001)->property("text").toString(), QStringLiteral("[V]"));

    dlg->button(1115)->click(); // AC+DC
    EXPECT_TRUE(dlg->button(1174)->isEnabled());
    EXPECT_TRUE(dlg->button(1181)->isEnabled());

    // Index 2 is chosen first, so the test can check that renaming the items keeps the selection.
    dlg->combo(1273)->setCurrentIndex(2);
    EXPECT_EQ(dlg->combo(1273)->itemText(0), u8("35μs"));
    dlg->combo(1316)->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which fires only for a user's choice, so the test
    // emits it to run the dialog's handler.
    Q_EMIT dlg->combo(1316)->activated(1);
    EXPECT_EQ(dlg->combo(1273)->itemText(0), u8("70μs"));
    EXPECT_EQ(dlg->combo(1273)->currentIndex(), 2);

    // An up-down control steps its edit and follows it.
    EXPECT_FALSE(dlg->control(1264)->isEnabled());
    // Button 1103 enables up-down control 1264. One step up from the start makes edit 1032 show
    // "1".
    dlg->button(1103)->click();
    EXPECT_TRUE(dlg->control(1264)->isEnabled());
    static_cast<UpDownButtons*>(dlg->control(1264))->upButton()->click();
    EXPECT_EQ(dlg->edit(1032)->text(), QStringLiteral("1"));

    dlg->combo(1257)->setCurrentIndex(7); // user slot 5
    Q_EMIT dlg->combo(1257)->activated(7);
    EXPECT_EQ(dlg->edit(1233)->text(), QStringLiteral("Ripple"));
    EXPECT_FALSE(dlg->button(1104)->isEnabled()); // duty only for the square wave
}

TEST_F(MoxDialogTest, ReturnInAValueEditSendsItAndTheBarShowsWhatWasAccepted)
{
    auto dlg = open();
    // The typed 1.23456 is sent, shown and drawn as 1.2346.
    dlg->edit(1026)->setText(QStringLiteral("1.23456"));
    dlg->edit(1026)->setFocus();
    // The transcript is cleared so commands() holds only what Return sends.
    clearTranscript();
    pressKey(dlg->edit(1026), Qt::Key_Return);
    EXPECT_EQ(commands(), QStringList{"VOLT 1.2346"});
    // The status edit 1218 reports OK with the quantity that was sent.
    EXPECT_EQ(dlg->edit(1218)->text(), u8("OK - DC電圧"));
    EXPECT_EQ(dlg->edit(1026)->text(), QStringLiteral("1.2346"));
    EXPECT_EQ(dlg->bar(1229)->scale().value(), 1.2346);
    EXPECT_TRUE(dlg->isVisible());

    // Return in another edit neither sends nor closes.
    dlg->edit(1023)->setFocus();
    pressKey(dlg->edit(1023), Qt::Key_Return);
    EXPECT_EQ(commands(), QStringList{"VOLT 1.2346"});
    EXPECT_TRUE(dlg->isVisible());

    // A value that does not arrive leaves the bar at the accepted one.
    dlg->edit(1026)->setText(QStringLiteral("3"));
    // The simulator drops the connection on VOLT. The test then clears the faults and forgets the
    // transcript, because the line sent into the dropped connection never arrives.
    faults(dropOn("VOLT"));
    dlg->button(1176)->click();
    faults({});
    forgetTranscript();
    // The status turns NG, and the bar keeps 1.2346 rather than the 3 that was typed.
    EXPECT_EQ(dlg->edit(1218)->text(), u8("NG - DC電圧"));
    EXPECT_EQ(dlg->bar(1229)->scale().value(), 1.2346);
}

TEST_F(MoxDialogTest, RangeEditsRefuseALimitAcrossTheOtherAndAStepOfZero)
{
    auto dlg = open();
    struct Case {
        int id;
        const char* typed;
        int message;
        const char* restored;
    };
    // The limits start at 20 in 1004 and 0 in 1002. Typing 0 into 1004 puts it not above 0, and
    // typing 25 into 1002 puts it above 20, so both are refused with message 331 and restored. A
    // step of 0 in 1023 is refused with message 365, and the edit goes back to 5.
    const Case cases[] = {{1004, "0", 331, "20"}, {1002, "25", 331, "0"}, {1023, "0", 365, "5"}};
    for (const Case& c : cases) {
        notifier.clear();
        dlg->edit(c.id)->setFocus();
        dlg->edit(c.id)->setText(QString::fromLatin1(c.typed));
        // Moving the focus away from the edit starts the check, so the message comes on leaving
        // and not while typing.
        dlg->edit(1218)->setFocus();
        EXPECT_EQ(notifier.texts(), QStringList{str(c.message)}) << c.id;
        EXPECT_EQ(dlg->edit(c.id)->text(), QString::fromLatin1(c.restored));
    }
    notifier.clear();
    dlg->edit(1004)->setFocus();
    // A limit of 10 is still above 0, so it passes. Both the bar's maximum and the stored DC
    // maximum become 10.
    dlg->edit(1004)->setText(QStringLiteral("10"));
    dlg->edit(1218)->setFocus();
    EXPECT_TRUE(notifier.texts().isEmpty());
    EXPECT_EQ(dlg->bar(1229)->scale().maximum(), 10.0);
    EXPECT_EQ(dlg->core().settings().dc.maximum, 10.0);
}

TEST_F(MoxDialogTest, ABadNumberStopsACommandBeforeAnythingIsSent)
{
    auto dlg = open();
    dlg->edit(1027)->setText(QStringLiteral("200000")); // outside 0.01 to 100000
    notifier.clear();
    clearTranscript();
    // The values are checked before anything is sent. One message appears, nothing reaches the
    // instrument, and the focus goes back to the edit with the bad value.
    dlg->button(1176)->click();
    EXPECT_EQ(notifier.texts().size(), 1);
    EXPECT_TRUE(commands().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), dlg->edit(1027));
}

TEST_F(MoxDialogTest, ClosingAsksWhileTheOutputIsOnAndNothingClosesWhileMonitoring)
{
    auto dlg = open();
    dlg->edit(1026)->setText(QStringLiteral("5"));
    dlg->button(1176)->click();
    dlg->button(1101)->click(); // soft start 10 s
    dlg->button(1178)->click();
    ASSERT_EQ(dlg->edit(1019)->text(), QStringLiteral("ON"));
    // While the output is on, button 1180 is disabled.
    EXPECT_FALSE(dlg->button(1180)->isEnabled());
    EXPECT_TRUE(dlg->control(1298)->isVisible());
    EXPECT_EQ(dlg->control(1298)->property("text").toString(), u8("残り 10[秒]"));
    EXPECT_FALSE(dlg->button(1101)->isEnabled());
    // Two fake seconds take the soft-start countdown from 10 to 8.
    timers.advanceMs(2000);
    EXPECT_EQ(dlg->control(1298)->property("text").toString(), u8("残り 8[秒]"));

    notifier.clear();
    // The scripted No answers message 614, which Escape raises while the output is on, so the
    // dialog stays open.
    notifier.script({MessageAnswer::No});
    pressKey(dlg.get(), Qt::Key_Escape);
    EXPECT_EQ(notifier.texts(), QStringList{str(614)});
    EXPECT_TRUE(dlg->isVisible());

    // Starting monitoring disables OK (button 1) and enables stop (button 1015). Edit 1020 then
    // shows string 274.
    dlg->button(1014)->click();
    ASSERT_TRUE(dlg->core().monitoring());
    EXPECT_FALSE(dlg->button(1)->isEnabled());
    EXPECT_TRUE(dlg->button(1015)->isEnabled());
    EXPECT_EQ(dlg->edit(1020)->text(), str(274));
    notifier.clear();
    // While monitoring, neither Escape nor close() asks anything or closes the dialog.
    pressKey(dlg.get(), Qt::Key_Escape);
    dlg->close();
    EXPECT_TRUE(notifier.texts().isEmpty());
    EXPECT_TRUE(dlg->isVisible());

    dlg->button(1015)->click();
    notifier.script({MessageAnswer::Yes});
    dlg->button(1)->setFocus();
    // Monitoring has stopped but the output is still on, so OK asks message 614 again. The answer
    // Yes closes the dialog as accepted.
    dlg->button(1)->click();
    EXPECT_EQ(notifier.texts(), QStringList{str(614)});
    EXPECT_FALSE(dlg->isVisible());
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    // Accepting stores the monitor interval the dialog holds, 1000, in the profile.
    EXPECT_EQ(profile().getInt(QStringLiteral("Config"), QStringLiteral("MonitorTimeMon"), -1), 1000);
}

TEST_F(MoxDialogTest, MonitorChecksFollowEveryChangeKeepOneQuantityAndStayWhileMonitoring)
{
    auto dlg = open();
    QAbstractButton* volt = dlg->button(1043);
    QAbstractButton* curr = dlg->button(1042);
    QAbstractButton* file = dlg->button(1225);
    // The file switch as an accessibility client sets it: the folder follows.
    const bool fileOn = file->isChecked();
    // An accessibility toggle of the file check flips whether folder button 1048 is enabled. A
    // second toggle brings back the starting state.
    ASSERT_TRUE(toggleByAccessibility(file));
    EXPECT_EQ(dlg->button(1048)->isEnabled(), !fileOn);
    ASSERT_TRUE(toggleByAccessibility(file));
    EXPECT_EQ(dlg->button(1048)->isEnabled(), fileOn);

    // The last quantity switched off comes straight back, its handler once.
    volt->setChecked(true);
    curr->setChecked(false);
    const int runs = handlerRuns(volt);
    ASSERT_TRUE(toggleByAccessibility(volt));
    EXPECT_TRUE(volt->isChecked());
    EXPECT_EQ(handlerRuns(volt), runs + 1);

    // While monitoring a change is undone, however it arrives.
    dlg->button(1014)->click();
    ASSERT_TRUE(dlg->core().monitoring());
    // A programmatic check while monitoring is undone too, and voltage stays checked.
    curr->setChecked(true);
    EXPECT_FALSE(curr->isChecked());
    EXPECT_TRUE(volt->isChecked());
    // Monitoring is stopped before the test ends.
    dlg->button(1015)->click();
}

TEST_F(MoxDialogTest, TheProgramClosingTheDialogEndsMonitoringWithIt)
{
    auto dlg = open();
    dlg->button(1225)->click(); // with the file
    dlg->button(1014)->click();
    ASSERT_TRUE(dlg->core().monitoring());
    // The link stays open while monitoring.
    ASSERT_TRUE(link.isOpen());
    const QString path = dlg->core().monitor().filePath();
    dlg->reject(); // as a signal to the program closes open dialogs
    EXPECT_FALSE(dlg->isVisible());
    // Destroying the dialog closes the link and stops fake timers 1 and 2. The file still holds
    // what was written before the close.
    dlg.reset();
    EXPECT_FALSE(link.isOpen());
    EXPECT_FALSE(timers.isActive(1) || timers.isActive(2));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll().count('\n'), 2); // the header and the first reading
}

TEST_F(MoxDialogTest, TheFolderDialogsValuesAreKeptWhenTheDialogGoes)
{
    QTemporaryDir other;
    {
        auto dlg = open();
        // The folder dialog is replaced by a hook. It first checks that it receives the default
        // columns {0, 1, 2, 3}, then returns a new choice and true, as OK would.
        dlg->runFolderDialog = [&](DirectFolderChoice& choice) {
            EXPECT_EQ(choice.columns, (std::array<int, 4>{0, 1, 2, 3}));
            choice.folder = other.path();
            choice.timeUnit = 1;
            choice.columns = {2, 1, 0, 3};
            return true;
        };
        dlg->button(1225)->click();
        EXPECT_TRUE(dlg->button(1048)->isEnabled());
        dlg->button(1048)->click();
        EXPECT_EQ(dlg->monitorFolder(), other.path());
        // The dialog is closed without OK, and the inner scope then destroys it before the profile
        // is read.
        dlg->reject();
    }
    EXPECT_EQ(profile().getInt(QStringLiteral("Config"), QStringLiteral("PassTimeMon"), -1), 1);
    // The columns {2, 1, 0, 3} are stored as m_nCol1Direct 2 and m_nCol3Direct 0. The key numbers
    // count from 1 while the array counts from 0.
    EXPECT_EQ(profile().getInt(QStringLiteral("Config"), QStringLiteral("m_nCol1Direct"), -1), 2);
    EXPECT_EQ(profile().getInt(QStringLiteral("Config"), QStringLiteral("m_nCol3Direct"), -1), 0);
    EXPECT_FALSE(profile().contains(QStringLiteral("Config"), QStringLiteral("MonitorTimeMon"))); // not by Cancel
}

} // namespace
} // namespace ivra::test
