// The continuous-sequence dialogs offscreen: the list editor with its list
// file and its close questions, the waveform-bank transfer and the runner
// against the simulated Narla (the banks, a whole run, Escape while it runs).
#include "ContinuousFixture.h"
#include "charts/gui/CPicCtl.h"
#include "controls/CEditTips.h"
#include "controls/CHistoryCombo.h"
#include "controls/CStatusEdit.h"
#include "instrument-exchange/SimSession.h"
#include "instrument-sim/DialectRegistry.h"
#include "instrument-sim/NarlaDialect.h"
#include "instrument/narla/CNarla.h"
#include "platform/NumberText.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/TextFile.h"
#include "run/gui/CArbitrayTransDlg.h"
#include "run/gui/CSeqsData.h"
#include "run/gui/CSeqsRun.h"
#include "run/gui/SeqListView.h"
#include "support/DialogAccess.h"
#include "support/FakeClock.h"
#include "support/FileDialogProbe.h"
#include "waveforms/CArbitray.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace ivra::test {
namespace {

// Gives the marker "<missing>" when the file cannot be opened, so a comparison with expected bytes
// fails and shows that the file was absent instead of comparing an empty array.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The menu item with the text key (a dialog key of the editor for 9000 and up).
QAction* actionNamed(QMenu& menu, int key)
{
    // Keys from 9000 up are control numbers in dialog 176 and are turned into its dialog key; for
    // example 9002 becomes StringTable::dialogKey(176, 9002). Lower keys are message numbers used
    // as they are.
    const QString text = str(key >= 9000 ? StringTable::dialogKey(176, key) : key);
    for (QAction* a : menu.actions()) {
        // A key without text gives an empty string, and this check stops it from matching items
        // that have no text.
        if (!text.isEmpty() && a->text() == text) {
            return a;
        }
    }
    // With no match, a failure is recorded and a static placeholder action is returned, so callers
    // that go on to call isEnabled() or trigger() do not dereference null.
    ADD_FAILURE() << "no menu item " << key;
    static QAction none;
    return &none;
}

// Sequence files of two AC steps naming the given waveform ("" the sine).
class SequenceFiles {
public:
    // Writes a header "AC\tN\t<unit>" and two step rows. A non-empty wave name is appended as an
    // extra tab-separated field on each step. Returns the full path, which is what the editor
    // shows in its path column.
    QString make(const QString& name, const QString& wave = QString(), const QString& unit = QStringLiteral("s"))
    {
        const QString path = m_dir.filePath(name);
        const QString w = wave.isEmpty() ? QString() : u'\t' + wave;
        EXPECT_TRUE(
            text::writeLines(path, {"AC\tN\t" + unit, "100\t1\t0\t50\t0\t0\t1" + w, "80\t1\t0\t60\t0\t0\t1" + w}).ok);
        return path;
    }
    QString path(const QString& name) const { return m_dir.filePath(name); }

private:
    // Each SequenceFiles owns its own temporary folder, and the files in it are removed when the
    // object is destroyed.
    QTemporaryDir m_dir;
};

// ------------------------------------------------------------ list editor

class ScriptedSeqsData final : public CSeqsData {
public:
    using CSeqsData::CSeqsData;
    // Each askSequenceFile call takes the next path. When the list runs out, an empty string
    // stands for a cancelled dialog.
    QStringList sequences; // answers of the open dialog, in turn
    QString listToOpen;
    QString listToSave;
    // The paths the editor proposes to its open and save dialogs, in the order they were asked.
    QStringList proposed;
    // These call the base-class versions, so a test can reach the real file dialogs while the
    // overrides below script every answer the editor asks for itself.
    QString programsSaveDialog(const QString& p) { return CSeqsData::askListToSave(p); }
    QString programsOpenDialog(const QString& p) { return CSeqsData::askListToOpen(p); }
    QString programsSequenceDialog() { return CSeqsData::askSequenceFile(); }

protected:
    QString askSequenceFile() override { return sequences.isEmpty() ? QString() : sequences.takeFirst(); }
    QString askListToOpen(const QString& p) override
    {
        proposed << p;
        return listToOpen;
    }
    QString askListToSave(const QString& p) override
    {
        proposed << p;
        return listToSave;
    }
};

class SeqsDataTest : public ::testing::Test {
protected:
    SeqsDataTest()
    {
        // The first name is text 400, the waveform that makes an empty wave field. w1 and w2 let
        // addThree give its files distinct waveforms.
        waves = QStringList{str(400), QStringLiteral("w1"), QStringLiteral("w2")};
        dlg = std::make_unique<ScriptedSeqsData>(CSeqsData::Context{&config, &profile, 0, waves});
        // OnInitDialog must run before show so that the controls exist and the list view is
        // filled.
        dlg->OnInitDialog();
        dlg->show();
    }
    QStringList column(int c) const
    {
        QStringList out;
        for (int row = 0; row < dlg->listView()->rowCount(); ++row) {
            out << dlg->listView()->text(row, c);
        }
        return out;
    }
    void addThree()
    {
        // a.ivx uses the default waveform, b.ivx uses w1 and c.ivx uses w2. Each OnAddSequence
        // takes the next path from sequences.
        dlg->sequences = {files.make("a.ivx"), files.make("b.ivx", "w1"), files.make("c.ivx", "w2")};
        dlg->OnAddSequence();
        dlg->OnAddSequence();
        dlg->OnAddSequence();
    }

    QTemporaryDir dir;
    // profile is built from dir, so dir must stay declared above it: members are constructed in
    // declaration order.
    Profile profile{dir.filePath(QStringLiteral("Mox2.ini"))};
    ConfigSettings config;
    QStringList waves;
    SequenceFiles files;
    ThisThreadNotifier notifier;
    // Declared last, the dialog is destroyed first, while the notifier, files, profile and
    // temporary folder it was given are still alive.
    std::unique_ptr<ScriptedSeqsData> dlg;
};

TEST_F(SeqsDataTest, RowsNumbersButtonsAndTheGraph)
{
    EXPECT_TRUE(unnamedControls(*dlg).isEmpty()) << unnamedControls(*dlg).join(u' ').toStdString();
    EXPECT_FALSE(dlg->saveButton()->isEnabled());
    EXPECT_FALSE(dlg->deleteButton()->isEnabled());
    dlg->sequences = {files.make("a.ivx")};
    dlg->OnAddSequence();
    EXPECT_TRUE(dlg->saveButton()->isEnabled());
    EXPECT_FALSE(dlg->upButton()->isEnabled());
    // Two, for the two step rows that make writes.
    EXPECT_EQ(dlg->graph().table.count(0), 2) << "the added sequence is drawn";
    dlg->sequences = {files.make("b.ivx", "w1"), files.make("c.ivx", "w2")};
    dlg->OnAddSequence();
    dlg->OnAddSequence();
    EXPECT_TRUE(dlg->upButton()->isEnabled());
    EXPECT_EQ(column(CSeqsData::RunNumberColumn), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(column(CSeqsData::JudgementColumn), (QStringList{"OK", "OK", "OK"}));
    EXPECT_EQ(column(CSeqsData::PathColumn),
              (QStringList{files.path("a.ivx"), files.path("b.ivx"), files.path("c.ivx")}));

    // Deleting the second leaves 1 and 3; the next one added is 4.
    dlg->listView()->selectOnly(1);
    dlg->OnDeleteEntry();
    EXPECT_EQ(column(CSeqsData::RunNumberColumn), (QStringList{"1", "3"}));
    // b.ivx already exists from the earlier make, so its path is enough.
    dlg->sequences = {files.path("b.ivx")};
    dlg->OnAddSequence();
    EXPECT_EQ(column(CSeqsData::RunNumberColumn), (QStringList{"1", "3", "4"}));

    // Moving keeps the numbers with the rows and the selection with the entry.
    dlg->listView()->selectOnly(2);
    // The rows were a(1), c(3), b(4). After b moves up, row 1 holds b.ivx but still reads 3, so
    // the numbers stay with positions while the selection follows the entry.
    dlg->OnMoveUp();
    EXPECT_EQ(dlg->listView()->selectedRow(), 1);
    EXPECT_EQ(column(CSeqsData::RunNumberColumn), (QStringList{"1", "3", "4"}));
    EXPECT_EQ(dlg->list().entry(1).name, "b.ivx");

    // File names instead of paths.
    dlg->OnShowFileNames();
    EXPECT_EQ(column(CSeqsData::PathColumn), (QStringList{"a.ivx", "b.ivx", "c.ivx"}));

    // Without a selection delete says so and the judgement items are grey.
    dlg->listView()->clearSelection();
    dlg->OnDeleteEntry();
    // The only message so far, so nothing before this raised one.
    EXPECT_EQ(notifier.texts, QStringList{str(3134)});
    const std::unique_ptr<QMenu> menu = dlg->BuildContextMenu();
    // Item 9001 is disabled when nothing is selected. Item 3137 is checked because file names are
    // now shown.
    EXPECT_FALSE(actionNamed(*menu, 9001)->isEnabled());
    EXPECT_TRUE(actionNamed(*menu, 3137)->isChecked());

    // A sequence without steps is not added.
    const QString empty = files.path("empty.ivx");
    // A header with no step rows.
    ASSERT_TRUE(text::writeLines(empty, {"AC\tN\ts"}).ok);
    dlg->sequences = {empty};
    dlg->OnAddSequence();
    EXPECT_EQ(dlg->list().size(), 3);
    EXPECT_EQ(notifier.texts.last(), str(3110));
}

TEST_F(SeqsDataTest, SavedListReadsBackAndANewNameIsTaken)
{
    addThree();
    dlg->listView()->selectOnly(1);
    const std::unique_ptr<QMenu> menu = dlg->BuildContextMenu();
    // Row 1 is still OK, so item 9001 is checked. Triggering 9002 marks it NG in the orange (255,
    // 128, 64).
    EXPECT_TRUE(actionNamed(*menu, 9001)->isChecked());
    actionNamed(*menu, 9002)->trigger();
    EXPECT_EQ(dlg->listView()->text(1, CSeqsData::JudgementColumn), "NG");
    EXPECT_EQ(dlg->listView()->item(1, CSeqsData::JudgementColumn)->foreground().color(), QColor(255, 128, 64));

    // The save dialog takes a name that does not exist yet.
    const QString list = dir.filePath(QStringLiteral("new list.seq"));
    ASSERT_FALSE(QFile::exists(list));
    dlg->listToSave = list;
    dlg->OnSaveList();
    EXPECT_TRUE(notifier.texts.isEmpty()) << notifier.texts.join(u'\n').toStdString();
    // One line per row: judgement, tab, full path, CRLF. It is compared with the CP932 encoding of
    // the same text.
    const QString want =
        "OK\t" + files.path("a.ivx") + "\r\nNG\t" + files.path("b.ivx") + "\r\nOK\t" + files.path("c.ivx") + "\r\n";
    EXPECT_EQ(bytesOf(list), *text::encodeCp932(want));
    EXPECT_FALSE(dlg->list().modified());
    // A successful save puts the path into the history as the current text and as its only entry.
    EXPECT_EQ(dlg->fileCombo()->currentText(), list);
    EXPECT_EQ(dlg->fileCombo()->entries(), QStringList{list});

    // Read back: the same rows.
    dlg->listToOpen = list;
    dlg->OnOpenList();
    EXPECT_EQ(dlg->list().entries().size(), 3);
    EXPECT_EQ(column(CSeqsData::JudgementColumn), (QStringList{"OK", "NG", "OK"}));
    // The sequence drawn after reading, with the two steps make wrote.
    EXPECT_EQ(dlg->shownSequence().cells.stepCount(), 2);
    EXPECT_TRUE(notifier.texts.isEmpty());

    // Closing leaves the display option and the history, with no current text.
    dlg->OnShowFileNames();
    dlg->closeButton()->click();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    // The default 1 differs from the expected 0, so the check proves that a value was written on
    // closing.
    EXPECT_EQ(profile.getInt(QStringLiteral("Config"), QStringLiteral("SeqsDataFile"), 1), 0);
    EXPECT_EQ(profile.getString(QStringLiteral("Settings"), QStringLiteral("SeqsDataFile0"), QString()), list);
}

TEST_F(SeqsDataTest, TheSaveDialogTakesANewNameAndAsksBeforeReplacing)
{
    const QString fresh = dir.filePath(QStringLiteral("fresh.seq"));
    bool seen = false;
    // The timer fires inside the modal file dialog's event loop. A failed ASSERT here only leaves
    // the lambda, which is why seen is checked afterwards.
    QTimer::singleShot(0, [&] {
        auto* fileDialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(fileDialog, nullptr);
        seen = true;
        EXPECT_EQ(fileDialog->acceptMode(), QFileDialog::AcceptSave);
        EXPECT_EQ(fileDialog->fileMode(), QFileDialog::AnyFile);
        // Overwrite confirmation stays on, so the dialog asks before replacing a file.
        EXPECT_FALSE(fileDialog->testOption(QFileDialog::DontConfirmOverwrite));
        fileDialog->selectFile(fresh);
        QMetaObject::invokeMethod(fileDialog, "accept");
    });
    EXPECT_EQ(dlg->programsSaveDialog(dir.filePath(QStringLiteral("proposed.seq"))), fresh);
    EXPECT_TRUE(seen);
}

// The file dialogs of the list editor and the runner (whose list dialog is the
// editor's) list the files their filters name, and all files under the last.
TEST_F(SeqsDataTest, FileDialogsListTheFilesOfTheirFilters)
{
    const QString folder = dir.filePath(QStringLiteral("files"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Five files with different endings. Each case expects only some of them under the first
    // filter and all five under the last.
    const QStringList all{"a.ivx", "b.txt", "c.seq", "d.csv", "e"};
    FileDialogProbe::makeFiles(folder, all);
    struct Case {
        const char* name;
        std::function<void()> open;
        QStringList first;
    };
    const Case cases[] = {
        {"sequence to add", [&] { dlg->programsSequenceDialog(); }, {"a.ivx", "b.txt"}},
        {"list to open", [&] { dlg->programsOpenDialog(QString()); }, {"c.seq"}},
        {"list to save", [&] { dlg->programsSaveDialog(QString()); }, {"c.seq"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new probe for each case, made before the dialog opens.
        const FileDialogProbe probe(folder);
        c.open();
        ASSERT_TRUE(probe.seen());
        ASSERT_EQ(probe.filters().size(), 2) << probe.filters().join(u'|').toStdString();
        EXPECT_EQ(probe.listed(0), c.first);
        EXPECT_EQ(probe.listed(1), all);
    }
}

TEST_F(SeqsDataTest, AChangedJudgementIsNotLostOnClosing)
{
    const QString list = dir.filePath(QStringLiteral("l.seq"));
    ASSERT_TRUE(text::writeLines(list, {"OK\t" + files.make("a.ivx")}).ok);
    dlg->listToOpen = list;
    dlg->OnOpenList();
    ASSERT_EQ(dlg->list().size(), 1);
    dlg->listView()->selectOnly(0);
    dlg->OnJudgeNg();
    EXPECT_TRUE(dlg->list().modified());

    // Escape asks as the close button does: Cancel keeps the dialog.
    notifier.script({MessageAnswer::Cancel});
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(notifier.texts, QStringList{str(3133)});

    // Yes with a cancelled save dialog keeps it too.
    notifier.script({MessageAnswer::Yes});
    // An empty path stands for a cancelled save dialog, so answering Yes saves nothing and the
    // dialog stays.
    dlg->listToSave.clear();
    dlg->closeButton()->click();
    EXPECT_TRUE(dlg->isVisible());

    // Yes and a save closes it with the judgement in the file.
    notifier.script({MessageAnswer::Yes});
    dlg->listToSave = list;
    dlg->closeButton()->click();
    EXPECT_FALSE(dlg->isVisible());
    // The judgement set with OnJudgeNg reached the file before the dialog closed.
    EXPECT_TRUE(bytesOf(list).startsWith("NG\t"));
}

TEST_F(SeqsDataTest, BrokenListsAndTooManyWaveforms)
{
    const QString a = files.make("a.ivx");
    const QString list = dir.filePath(QStringLiteral("broken.seq"));
    ASSERT_TRUE(text::writeLines(list, {"OK\t" + a, "NG\t" + files.path("gone.ivx"), "OK\t" + a}).ok);
    dlg->listToOpen = list;
    dlg->OnOpenList();
    // The message is the broken line as written, a colon, then text 305.
    EXPECT_EQ(notifier.texts, QStringList{"NG\t" + files.path("gone.ivx") + ":" + str(305)});
    EXPECT_EQ(dlg->list().size(), 1) << "the rows before the broken line stay";
    EXPECT_EQ(dlg->fileCombo()->entries(), QStringList{}) << "a list that did not read is not remembered";

    // Fifteen waveforms besides the sine cannot be saved.
    notifier.texts.clear();
    // Sixteen names: text 400 and then w1 to w15. Each of the fifteen sequences names a different
    // one.
    waves.clear();
    waves << str(400);
    QStringList many;
    for (int i = 1; i <= 15; ++i) {
        waves << num::sprintf("w%d", i);
        many << files.make(num::sprintf("s%d.ivx", i), num::sprintf("w%d", i));
    }
    // A second editor on the same profile and config but with the wider waveform table.
    ScriptedSeqsData wide(CSeqsData::Context{&config, &profile, 0, waves});
    wide.OnInitDialog();
    wide.sequences = many;
    for (int i = 0; i < 15; ++i) {
        wide.OnAddSequence();
    }
    wide.listToSave = dir.filePath(QStringLiteral("wide.seq"));
    wide.OnSaveList();
    // Text 3109 is the only message, and no file is created.
    EXPECT_EQ(notifier.texts, QStringList{str(3109)});
    EXPECT_FALSE(QFile::exists(wide.listToSave));
    // Deleting row 14 (w15) leaves fourteen waveforms besides the first, which the save accepts.
    wide.listView()->selectOnly(14);
    wide.OnDeleteEntry();
    wide.OnSaveList();
    EXPECT_TRUE(QFile::exists(wide.listToSave)) << "fourteen fit";
    wide.closeButton()->click(); // saved: nothing to ask
}

// ------------------------------------------------------------ with the instrument

class NarlaDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The simulated instrument runs on the fake clock, so waits in a run follow that clock
        // instead of real time.
        sim::SimulatorOptions o = sim::optionsFor(QStringLiteral("narla"));
        o.clock = &clock;
        session.start(o);
        // The waveform and monitor folders are made inside the temporary folder, so nothing is
        // written outside it.
        config.environment.WaveFolder = dir.filePath(QStringLiteral("waves"));
        ASSERT_TRUE(QDir().mkpath(config.environment.WaveFolder));
        config.monitor.Folder = dir.filePath(QStringLiteral("monitor"));
        ASSERT_TRUE(QDir().mkpath(config.monitor.Folder));
        config.monitor.Power = 1;
    }
    void TearDown() override { session.stop(); }
    QString wave(const QString& name, const QStringList& lines)
    {
        // Bank files are named <name>.arb in the waveform folder.
        const QString path = QDir(config.environment.WaveFolder).filePath(name + QStringLiteral(".arb"));
        EXPECT_TRUE(text::writeLines(path, lines).ok);
        return path;
    }
    template <typename F> void model(F&& f)
    {
        // Runs f on the simulated instrument's model. The ASSERT fails if the simulator is not the
        // Narla dialect, and then returns only from model.
        ASSERT_TRUE(session.simulator().withDialect<sim::NarlaDialect>([&](sim::NarlaDialect& d) { f(d.model()); }));
    }

    QTemporaryDir dir;
    FakeClock clock;
    // Construction follows declaration order: scoped needs clock, link needs session.wire, and
    // frame needs link. Destruction runs the other way, so frame goes before link and link before
    // session.
    ScopedClock scoped{&clock};
    ThisThreadNotifier notifier;
    SimSession session;
    WatchedLink link{session.wire};
    CNarla frame{link};
    ConfigSettings config;
    SequenceFiles files;
};

TEST_F(NarlaDialogTest, BanksAreWrittenFromTheirFilesInTheTablesOrder)
{
    wave("Sq", {"0\t25\tSq"});
    QStringList edited{"4\tEdited"};
    // 1024 samples from -2048 up to 2044 in steps of 4, after the header line "4\tEdited".
    for (int i = 0; i < 1024; ++i) {
        edited << num::sprintf("%d", i * 4 - 2048);
    }
    wave("Ed", edited);
    // A comma-separated file, sent below as WAVEPC 3,1.25.
    wave("Clip", {"3,1.25,Clip"});
    // The banks are numbered in table order after the first name: Sq goes to bank 1, Ed to bank 2
    // and Clip to bank 3.
    CArbitrayTransDlg dlg({&frame, {str(400), "Sq", "Ed", "Clip"}, config.environment.WaveFolder, {}});
    dlg.show();
    EXPECT_TRUE(unnamedControls(dlg).isEmpty());
    // Only the lines the write sends are kept.
    session.clearTranscript();
    dlg.writeButton()->click();
    EXPECT_TRUE(notifier.texts.isEmpty()) << notifier.texts.join(u'\n').toStdString();
    EXPECT_EQ(dlg.statusLabel()->text(), str(210));
    EXPECT_EQ(dlg.m_bWritten, 1);
    EXPECT_TRUE(dlg.writeButton()->isEnabled());

    const QStringList heard = session.received(); // every line has arrived
    // The square is built here from the same kind 0 and 25 as the Sq file, so bank 1 can be
    // compared with it sample by sample.
    CArbitray square;
    square.kind = 0;
    square.d1 = 25;
    square.Generate();
    model([&](sim::NarlaModel& m) {
        ASSERT_EQ(m.bank(1).size(), 1024);
        for (int k = 0; k < 1024; ++k) {
            ASSERT_EQ(m.bank(1)[k], num::toInt(square.samples[k])) << k;
            ASSERT_EQ(m.bank(2)[k], k * 4 - 2048) << k;
        }
        EXPECT_DOUBLE_EQ(m.peakClip(3), 1.25);
        EXPECT_EQ(m.specialMode(), 0);
    });
    EXPECT_EQ(heard.filter(QRegularExpression(QStringLiteral("^WAVE"))),
              (QStringList{"WAVEWRITE 1", "WAVEWRITE 2", "WAVEPC 3,1.25"}));
    EXPECT_EQ(heard.last(), "SPEC 0");
    // At 25 % high, 768 of the 1024 square samples are low, and the edited bank's first sample,
    // -2048, is the one more.
    EXPECT_EQ(heard.count(QStringLiteral("WD #H000")), 768 + 1) << "the square's low part and the edited bank's first";

    // Going on asks nothing now; abandoning after the write does.
    notifier.script({MessageAnswer::No});
    dlg.abortButton()->click();
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_EQ(notifier.texts, QStringList{str(414)});
    dlg.nextButton()->click();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST_F(NarlaDialogTest, ARefusedBankFileSendsNothing)
{
    wave("Good", {"1\t50"});
    struct Case {
        const char* name;
        QStringList file;
        int text;
    };
    const Case cases[] = {
        {"square above 100 %", {"0\t150"}, 3101},
        {"trapezoid beyond the half", {"2\t60\t50"}, 3102},
        {"triangle above 100 %", {"1\t100.1"}, 3101},
        {"kind 5", {"5\t1\t100\t0"}, 3100},
        {"empty", {}, 342},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notifier.texts.clear();
        const QString bad = wave("Bad", c.file);
        // A fresh dialog for each case, with one good and one refused file.
        CArbitrayTransDlg dlg({&frame, {str(400), "Good", "Bad"}, config.environment.WaveFolder, {}});
        dlg.show();
        session.clearTranscript();
        dlg.writeButton()->click();
        // The message is the native path of the refused file, a line break, then the case's text.
        EXPECT_EQ(notifier.texts, QStringList{QDir::toNativeSeparators(bad) + u'\n' + str(c.text)});
        EXPECT_EQ(dlg.statusLabel()->text(), str(209));
        EXPECT_TRUE(session.received().isEmpty()) << session.received().join(u' ').toStdString();
        // Nothing written: going on asks first; No stays.
        notifier.script({MessageAnswer::No});
        dlg.nextButton()->click();
        EXPECT_TRUE(dlg.isVisible());
        EXPECT_EQ(notifier.texts.last(), str(409));
        dlg.abortButton()->click();
        EXPECT_EQ(dlg.result(), QDialog::Rejected);
    }
    // A name that would lead out of the waveform folder is no file name.
    notifier.texts.clear();
    // The name is refused with text 3135 before anything is read or sent.
    CArbitrayTransDlg dlg({&frame, {str(400), "../Good"}, config.environment.WaveFolder, {}});
    dlg.writeButton()->click();
    EXPECT_EQ(notifier.texts, QStringList{"../Good:" + str(3135)});
    EXPECT_TRUE(session.received().isEmpty());
}

TEST_F(NarlaDialogTest, ALinkDroppedDuringABankLeavesTheDialogUsable)
{
    wave("Sq", {"0\t50"});
    // On the first "WAVEWRITE 1", the instrument is set to drop the link after ten more lines,
    // which is partway through the bank.
    link.when(QStringLiteral("WAVEWRITE 1"), 1, [this] {
        sim::FaultPlan plan;
        plan.dropAfterLines = 10;
        session.simulator().instrument().setFaults(plan);
    });
    CArbitrayTransDlg dlg({&frame, {str(400), "Sq"}, config.environment.WaveFolder, {}});
    dlg.show();
    dlg.writeButton()->click();
    EXPECT_EQ(dlg.statusLabel()->text(), str(209));
    // m_bWritten stays 0, next stays enabled and the frame has left special mode, so the dialog
    // can be used again.
    EXPECT_EQ(dlg.m_bWritten, 0);
    EXPECT_TRUE(dlg.nextButton()->isEnabled());
    ASSERT_EQ(notifier.texts.size(), 1) << "the driver says why";
    EXPECT_FALSE(frame.InSpecialMode());
}

// ------------------------------------------------------------ the runner

class ScriptedSeqsRun final : public CSeqsRun {
public:
    using CSeqsRun::CSeqsRun;
    QString listToOpen;
    // Returned as it is when writeBanks is false. Rejected means the bank step is abandoned.
    int bankAnswer = QDialog::Rejected;
    bool writeBanks = false; // the bank dialog writes, then goes on
    int bankDialogs = 0;
    QStringList bankNames;

protected:
    QString askListToOpen(const QString&) override { return listToOpen; }
    // With writeBanks set, the real dialog is shown, written and gone on from, and its own result
    // is returned.
    int runBankTransfer(CArbitrayTransDlg& dialog) override
    {
        ++bankDialogs;
        if (!writeBanks) {
            return bankAnswer;
        }
        dialog.show();
        dialog.writeButton()->click();
        dialog.nextButton()->click();
        return dialog.result();
    }
};

class SeqsRunTest : public NarlaDialogTest {
protected:
    void SetUp() override
    {
        // The base runs first, so the session and the waveform and monitor folders exist before
        // the runner's context takes them.
        NarlaDialogTest::SetUp();
        config.environment.Folders = dir.filePath(QStringLiteral("results"));
        ASSERT_TRUE(QDir().mkpath(config.environment.Folders));
        CSeqsRun::Context c;
        c.config = &config;
        c.profile = &profile;
        c.link = &link;
        c.frameNarla = &frame;
        c.waveNames = {str(400), QStringLiteral("w1")};
        c.holdingFolder = dir.filePath(QStringLiteral("holding"));
        dlg = std::make_unique<ScriptedSeqsRun>(c);
        dlg->m_strResultFolder = config.environment.Folders;
        // The counter is connected before OnInitDialog, so no finished signal is missed.
        QObject::connect(&dlg->runner(), &ContinuousRunner::finished, dlg.get(), [this] { ++finishedRuns; });
        dlg->OnInitDialog();
        dlg->show();
    }
    void TearDown() override
    {
        // The dialog is destroyed before the base stops the session, while the link is still
        // served.
        dlg.reset();
        NarlaDialogTest::TearDown();
    }
    void openList(const QStringList& lines)
    {
        const QString list = dir.filePath(QStringLiteral("run.seq"));
        ASSERT_TRUE(text::writeLines(list, lines).ok);
        dlg->listToOpen = list;
        dlg->OnOpenList();
    }
    // Until the dialog has heard of the run's end (the controls unlocked).
    bool runToEnd()
    {
        const int before = finishedRuns;
        QElapsedTimer timer;
        timer.start();
        // Spins the event loop for up to 60 s of real time. It succeeds only if finished arrived
        // and the dialog no longer reports running.
        while (finishedRuns == before && timer.elapsed() < 60000) {
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return finishedRuns > before && !dlg->running();
    }
    QStringList states() const
    {
        QStringList out;
        for (int row = 0; row < dlg->listView()->rowCount(); ++row) {
            out << dlg->listView()->text(row, CSeqsRun::StateColumn);
        }
        return out;
    }

    Profile profile{dir.filePath(QStringLiteral("Mox2.ini"))};
    std::unique_ptr<ScriptedSeqsRun> dlg;
    int finishedRuns = 0;
};

TEST_F(SeqsRunTest, ARunOfThreeShowsEachJudgementAndUnlocks)
{
    EXPECT_TRUE(unnamedControls(*dlg).isEmpty()) << unnamedControls(*dlg).join(u' ').toStdString();
    EXPECT_EQ(dlg->statusBox()->text(), str(205));
    EXPECT_FALSE(dlg->runButton()->isEnabled());
    openList(
        {"OK\t" + files.make("a.ivx"), "NG\t" + files.make("b.ivx", QString(), "ms"), "OK\t" + files.make("c.ivx")});
    ASSERT_TRUE(notifier.texts.isEmpty()) << notifier.texts.join(u'\n').toStdString();
    EXPECT_EQ(states(), (QStringList{"--", "--", "--"}));
    ASSERT_TRUE(dlg->runButton()->isEnabled());
    // Checking the result file enables the folder button.
    dlg->resultFileCheck()->setChecked(true);
    EXPECT_TRUE(dlg->folderButton()->isEnabled());

    dlg->runButton()->click();
    ASSERT_TRUE(dlg->running());
    EXPECT_FALSE(dlg->runButton()->isEnabled());
    EXPECT_TRUE(dlg->stopButton()->isEnabled());
    EXPECT_FALSE(dlg->closeButton()->isEnabled());
    EXPECT_FALSE(dlg->openButton()->isEnabled());
    ASSERT_TRUE(runToEnd());
    EXPECT_TRUE(notifier.texts.isEmpty()) << notifier.texts.join(u'\n').toStdString();
    EXPECT_EQ(states(), (QStringList{"NG", "OK", "NG"}));
    EXPECT_EQ(dlg->statusBox()->text(), "NG");
    // The overall status shows NG in the same orange used for NG in the editor.
    EXPECT_EQ(dlg->statusBox()->bkColor(), QColor(255, 128, 64));
    EXPECT_EQ(dlg->runNumberBox()->text(), "3");
    EXPECT_TRUE(dlg->runButton()->isEnabled());
    EXPECT_FALSE(dlg->stopButton()->isEnabled());
    EXPECT_TRUE(dlg->closeButton()->isEnabled());
    EXPECT_TRUE(dlg->windowTitle().contains(QLatin1String("Seq_")));
    EXPECT_EQ(dlg->bankDialogs, 0) << "the sine alone needs no bank";
    // One result file for the whole run and one monitor file for each of the three sequences.
    const QStringList results = QDir(config.environment.Folders).entryList(QDir::Files);
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(QDir(config.monitor.Folder).entryList(QDir::Files).size(), 3);
}

TEST_F(SeqsRunTest, EscapeDuringARunStopsItBeforeTheDialogGoes)
{
    // a.ivx uses the unit "h", so the run is surely still going when Escape is pressed.
    openList({"OK\t" + files.make("a.ivx", QString(), "h"), "OK\t" + files.make("b.ivx")});
    bool started = false;
    QObject::connect(&dlg->runner(), &ContinuousRunner::sequenceStarted, dlg.get(), [&] { started = true; });
    dlg->runButton()->click();
    QElapsedTimer timer;
    timer.start();
    while (!started && timer.elapsed() < 30000) {
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ASSERT_TRUE(started);
    QTest::keyClick(dlg.get(), Qt::Key_Escape);
    EXPECT_FALSE(dlg->running());
    EXPECT_FALSE(dlg->isVisible());
    // Text 207 is the stopped state of the row that was running.
    EXPECT_EQ(states().first(), str(207));
    const QStringList heard = session.received();
    const QStringList tail = heard.mid(heard.size() - 2);
    EXPECT_EQ(tail, (QStringList{"SEQSTOP", "OUT OFF"}));
    model([](sim::NarlaModel& m) {
        EXPECT_FALSE(m.running());
        EXPECT_FALSE(m.output());
    });
    // The default -1 differs from the expected 0, so the check proves that the value was written.
    EXPECT_EQ(profile.getInt(QStringLiteral("Config"), QStringLiteral("SeqsRunTime"), -1), 0);
}

TEST_F(SeqsRunTest, StartAtTheSelectedEntryAndTheChecksBeforeAnythingIsSent)
{
    openList({"OK\t" + files.make("a.ivx"), "OK\t" + files.make("b.ivx"), "NG\t" + files.make("c.ivx")});
    dlg->fromSelectionCheck()->setChecked(true);
    session.clearTranscript();

    // No selection, a wait out of range, a missing result folder: nothing goes out.
    dlg->listView()->clearSelection();
    // With the start-at-selection option on and nothing selected, the run refuses with text 3131.
    dlg->runButton()->click();
    EXPECT_EQ(notifier.texts.last(), str(3131));
    dlg->listView()->selectOnly(2);
    // 601 is refused, and the run does not start.
    dlg->waitEdit()->setText(QStringLiteral("601"));
    dlg->runButton()->click();
    EXPECT_FALSE(dlg->running());
    dlg->waitEdit()->setText(QStringLiteral("0"));
    dlg->resultFileCheck()->setChecked(true);
    dlg->m_strResultFolder = dir.filePath(QStringLiteral("nowhere"));
    dlg->runButton()->click();
    // A result folder that does not exist is refused with text 3129, and nothing has been sent to
    // the instrument.
    EXPECT_EQ(notifier.texts.last(), str(3129));
    EXPECT_TRUE(session.received().isEmpty());
    dlg->resultFileCheck()->setChecked(false);

    notifier.texts.clear();
    dlg->runButton()->click();
    EXPECT_EQ(states(), (QStringList{"--", "--", "--"}));
    ASSERT_TRUE(runToEnd());
    // Only row 2 ran. Its list judgement is NG, but its state shows OK.
    EXPECT_EQ(states(), (QStringList{"--", "--", "OK"}));
    // One CLR, sent for the one sequence that ran.
    EXPECT_EQ(session.received().count(QStringLiteral("CLR")), 1);
}

TEST_F(SeqsRunTest, WaveformsGoToTheBanksFirstAndAbortingThereSendsNothing)
{
    openList({"OK\t" + files.make("a.ivx", "w1")});
    EXPECT_EQ(dlg->waveTable(), (QStringList{str(400), "w1"}));
    session.clearTranscript();
    dlg->runButton()->click();
    // The default Rejected abandons the run at the bank dialog, before any line is sent.
    EXPECT_EQ(dlg->bankDialogs, 1);
    EXPECT_FALSE(dlg->running());
    EXPECT_TRUE(session.received().isEmpty());
}

TEST_F(SeqsRunTest, AWaveformWithoutItsFileIsNamedAndItsSequenceIsNotRun)
{
    // The second sequence names a waveform whose file is not in the
    // waveform folder: its bank cannot be written, and the sequence would
    // play whatever the bank holds.
    openList({"OK\t" + files.make("a.ivx"), "OK\t" + files.make("b.ivx", "gone")});
    ASSERT_TRUE(notifier.texts.isEmpty()) << notifier.texts.join(u'\n').toStdString();
    EXPECT_EQ(dlg->waveTable(), (QStringList{str(400), "gone"}));
    const QString missing =
        QDir::toNativeSeparators(QDir(config.environment.WaveFolder).filePath(QStringLiteral("gone.arb"))) + u'\n' +
        str(305);
    session.clearTranscript();
    dlg->writeBanks = true;
    // Ok dismisses the bank dialog's missing-file message, and Yes goes on without the banks (text
    // 409).
    notifier.script({MessageAnswer::Ok, MessageAnswer::Yes}); // the bank's message; going on without the banks
    dlg->runButton()->click();
    EXPECT_EQ(dlg->bankDialogs, 1);
    EXPECT_EQ(notifier.texts, (QStringList{missing, str(409)}));
    ASSERT_TRUE(runToEnd());
    // The run itself reports the missing file again when it reaches the second sequence.
    EXPECT_EQ(notifier.texts, (QStringList{missing, str(409), missing}));
    // The first row has its state, and the skipped second row stays "--". The overall status shows
    // text 209.
    EXPECT_EQ(states(), (QStringList{"NG", "--"}));
    EXPECT_EQ(dlg->statusBox()->text(), str(209));
    const QStringList heard = session.received();
    EXPECT_EQ(heard.count(QStringLiteral("CLR")), 1) << "nothing of the second sequence is sent";
    EXPECT_EQ(heard.filter(QRegularExpression(QStringLiteral("^WAVE"))), QStringList()) << "no bank was written";
}

} // namespace
} // namespace ivra::test
