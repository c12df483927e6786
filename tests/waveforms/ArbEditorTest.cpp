// The waveform editor on screen (offscreen): kinds and parameters, save and
// open, broken files, the synthesis, the point table's keys and clipboard,
// default shapes and the profile.

#include "charts/ChartEnvironment.h"
#include "charts/gui/CPicCtl3.h"
#include "controls/CEditTips.h"
#include "document/WaveNames.h"
#include "platform/NumberText.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/TextFile.h"
#include "support/ButtonToggles.h"
#include "support/DialogAccess.h"
#include "support/FileDialogProbe.h"
#include "support/RecordingNotifier.h"
#include "waveforms/ArbWaveFile.h"
#include "waveforms/DefaultShapes.h"
#include "waveforms/HarmonicTableModel.h"
#include "waveforms/PointTableModel.h"
#include "waveforms/gui/CArbitrayDlg1.h"
#include "waveforms/gui/CConvertDlg.h"
#include "waveforms/gui/WaveTableView.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace ivra;

namespace {

// Drives the editor from the test without modal windows: the file questions are answered from
// queued lists and the converter runs scripted actions. An empty answer stands for a dismissed
// dialog, so a save answered with nothing leaves the editor as it was.
class TestEditor : public CArbitrayDlg1 {
public:
    using CArbitrayDlg1::CArbitrayDlg1;
    // Paths for the open questions, taken front first, one per question; once the list is empty
    // each further question gets an empty string.
    QStringList openAnswers;
    QStringList saveAnswers;
    // Every path the editor proposed to the save question, in order. It stays empty when the
    // editor refuses a save before asking for a file, which is how the name tests tell a refusal
    // from a cancelled dialog.
    QStringList saveProposals;
    // Left empty, the converter is only shown and left; the editor then gets no conversion.
    std::function<void(CConvertDlg&)> converterActions; // what the user does in the converter
    // When set, both questions go to the base class and so to real file dialogs, which the dialog
    // probe test inspects.
    bool fileDialogs = false;                           // Qt's file dialogs instead of the answers

protected:
    // Shows the converter, runs the scripted actions only if loading the chosen file succeeded,
    // then leaves through the back button. It reports Rejected in every case, yet the import test
    // still finds the converted points in the editor afterwards.
    int runConverter(CConvertDlg& c) override
    {
        c.show();
        if (c.LoadAndShow() && converterActions) {
            converterActions(c);
        }
        c.backButton()->click();
        return QDialog::Rejected;
    }
    // Takes the next queued open answer; the folder and filter are ignored unless real dialogs are
    // wanted.
    QString askOpenPath(const QString& folder, const QString& filter) override
    {
        if (fileDialogs) {
            return CArbitrayDlg1::askOpenPath(folder, filter);
        }
        return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    }
    // Records the proposed path before taking an answer, so a proposal is kept even when no answer
    // is queued.
    QString askSavePath(const QString& proposed, const QString& filter) override
    {
        if (fileDialogs) {
            return CArbitrayDlg1::askSavePath(proposed, filter);
        }
        saveProposals.append(proposed);
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }
};

// The value the graph shows for point k.
double graphPoint(const CArbitrayDlg1& d, int k)
{
    // Layer 0 of the editor's graph holds one step per waveform point, 1024 in all, so step k
    // carries the value of point k; at() throws for k past the last step.
    return d.graph()->layer(0).steps.at(static_cast<std::size_t>(k))->value;
}

// What the editor shows, to compare before and after a command.
struct Shown {
    int kind;
    int radio;
    QString name;
    QString fileName;
    QString caption;
    int modified;
    wave::WavePoints points;
    // Square, triangle, the three trapezoid shares and the crest value, in that order.
    double params[6];
    QList<wave::HarmonicRow> harmonics;
    double graphValue;

    // The graph is sampled at point 300 only, enough to see whether a command redrew it with other
    // points.
    explicit Shown(const CArbitrayDlg1& d)
        : kind(d.m_nKind), radio(d.m_nKindRadio), name(d.nameEdit()->text()), fileName(d.m_strFileName),
          caption(d.windowTitle()), modified(d.m_bModified),
          points(d.points()), params{d.m_dSqu, d.m_dTri, d.m_dD1, d.m_dD2, d.m_dD3, d.m_dClip},
          harmonics(d.harmonicModel()->rows()), graphValue(graphPoint(d, 300))
    {
    }
    // Raw arrays have no ==, hence std::equal for the parameters; exact double equality is
    // intended, since an unchanged editor holds the very same values.
    bool operator==(const Shown& o) const
    {
        return kind == o.kind && radio == o.radio && name == o.name && fileName == o.fileName && caption == o.caption &&
               modified == o.modified && points == o.points &&
               std::equal(std::begin(params), std::end(params), std::begin(o.params)) && harmonics == o.harmonics &&
               graphValue == o.graphValue;
    }
};

// Each test gets a fresh temporary folder with the profile file, the waveform folder and the user
// folder inside it, a notifier that records every message, and a chart environment held for the
// test's duration.
class ArbEditor : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The editor is given these folders, and tests write and look for files there, so they
        // have to exist first.
        QDir().mkpath(waveFolder());
        QDir().mkpath(userFolder());
        // Paste tests read the clipboard; clearing it keeps a value from an earlier test out.
        QGuiApplication::clipboard()->clear();
    }

    QString waveFolder() const { return dir.filePath(QStringLiteral("data")); }
    QString userFolder() const { return dir.filePath(QStringLiteral("mox")); }
    QString path(const QString& name) const { return dir.filePath(name); }

    // ivx is handed to the editor as is: with 0 it writes TAB-separated files, with 1 it refuses a
    // comma in the name as the file's separator, as the name test shows.
    std::unique_ptr<TestEditor> open(int ivx = 0)
    {
        ArbEditorContext c;
        c.profile = &profile;
        c.ivx = ivx;
        c.waveFolder = waveFolder();
        c.userWaveFolder = userFolder();
        auto d = std::make_unique<TestEditor>(c);
        // A fixed size keeps the visible rows, and so the scroll positions and cell rectangles
        // tests use, the same on every run.
        d->resize(1000, 700);
        d->show();
        return d;
    }

    // Creates the parent folders, so names such as "mox/Arb2.mox" work. EXPECT rather than ASSERT
    // because gtest's ASSERT only works in functions returning void; a failed open is recorded and
    // the path still returned.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString p = path(name);
        QDir().mkpath(QFileInfo(p).path());
        QFile f(p);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return p;
    }

    // Commits a value the way a user does: the text is set, then Return makes the editor read and
    // check it.
    static void enter(QWidget* w, const QString& text)
    {
        auto* edit = qobject_cast<QLineEdit*>(w);
        edit->setText(text);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    QTemporaryDir dir;
    // Declared after dir, so the folder exists when the path is built and outlives the profile on
    // teardown.
    Profile profile{dir.filePath(QStringLiteral("ivra.ini"))};
    test::RecordingNotifier notifier;
    // Charts in the editor see a default environment for this test only.
    ScopedChartEnvironment env{ChartEnvironment{}};
};

TEST_F(ArbEditor, OpensShowingTheStoredHarmonicsAndClosesWithoutAQuestion)
{
    auto d = open();
    // An empty profile opens the harmonic kind with its stored rows, and the points and graph
    // agree.
    EXPECT_EQ(d->windowTitle(), QStringLiteral("任意波形"));
    EXPECT_EQ(d->m_nKind, ArbWaveKind::Harmonics);
    EXPECT_TRUE(d->kindRadio(CArbitrayDlg1::HarmonicsRadio)->isChecked());
    EXPECT_EQ(d->points()[0], 0);
    EXPECT_EQ(d->points()[259], 32767);
    EXPECT_EQ(d->points()[765], -32768);
    // The graph holds the same points, one step each, on the full sample range.
    EXPECT_EQ(d->graph()->layer(0).GetStepCount(), 1024);
    EXPECT_EQ(graphPoint(*d, 259), 32767.0);
    EXPECT_EQ(d->graph()->layer(0).range.valueMin, -32768.0);
    // The time axis ends at the last point index, 1023, so the 1024 points fill it from 0.
    EXPECT_EQ(d->graph()->layer(0).texts.timeMax, QStringLiteral("1023"));
    // The transfer waits for the frame's slot writer; the import is usable in its kind.
    EXPECT_FALSE(d->transferButton()->isEnabled());
    EXPECT_FALSE(d->importButton()->isEnabled());
    d->kindRadio(CArbitrayDlg1::ImportRadio)->click();
    EXPECT_TRUE(d->importButton()->isEnabled());
    // Nothing was changed, so closing asks nothing and no message is recorded.
    d->closeButton()->click();
    EXPECT_FALSE(d->isVisible());
    EXPECT_TRUE(notifier.texts().isEmpty());
    // Closing writes the current settings to the profile; the default 0 in each read would show a
    // value that was never written.
    EXPECT_EQ(profile.getInt(QStringLiteral("Config"), QStringLiteral("m_nHarmoStep"), 0), 2);
    EXPECT_EQ(profile.getInt(QStringLiteral("Graph2"), QStringLiteral("GridX2"), 0), 8);
}

TEST_F(ArbEditor, EveryKindSavedAndReopenedShowsTheSamePoints)
{
    // Each case picks a kind, changes one of its parameters through the editor's own controls,
    // saves, and compares a fresh editor's opened points with the points made.
    struct Case {
        const char* file;
        int radio;
        std::function<void(TestEditor&)> set;
    };
    const Case cases[] = {
        {"square.arb", CArbitrayDlg1::SquareRadio, [](TestEditor& d) { enter(d.squareEdit(), "25"); }},
        {"triangle.arb", CArbitrayDlg1::TriangleRadio, [](TestEditor& d) { enter(d.triangleEdit(), "12.5"); }},
        {"trapezoid.arb", CArbitrayDlg1::TrapezoidRadio,
         [](TestEditor& d) {
             // d2 gets its text without Return; the single Return on the d1 box is the one commit
             // step.
             d.d2Edit()->setText("10");
             enter(d.d1Edit(), "20");
         }},
        {"clip.arb", CArbitrayDlg1::PeakClipRadio, [](TestEditor& d) { enter(d.crestEdit(), "1.2"); }},
        {"harmonics.arb", CArbitrayDlg1::HarmonicsRadio,
         [](TestEditor& d) {
             HarmonicTableModel* m = d.harmonicModel();
             // Row 2's degree becomes 3, changing the synthesized points.
             m->setData(m->index(2, HarmonicTableModel::DegreeColumn), QStringLiteral("3"));
         }},
        {"edited.arb", CArbitrayDlg1::EditedRadio,
         [](TestEditor& d) {
             PointTableModel* m = d.pointModel();
             // Sample row 10 gets -1234, the point the reopened graph is checked at.
             m->setData(m->index(10, PointTableModel::SampleColumn), QStringLiteral("-1234"));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto d = open();
        d->kindRadio(c.radio)->click();
        c.set(*d);
        // A Japanese name with a space checks that non-ASCII names survive the file's round trip.
        d->nameEdit()->setText(QStringLiteral("名前 ") + QString::fromLatin1(c.file));
        const wave::WavePoints made = d->points();
        const QString file = path(QString::fromLatin1(c.file));
        d->saveAnswers = {file};
        d->saveButton()->click();
        EXPECT_EQ(d->windowTitle(), QStringLiteral("任意波形 - ") + QString::fromLatin1(c.file));
        // A save clears the modified flag and adds the file name to the caption.
        EXPECT_EQ(d->m_bModified, 0);
        d->close();

        auto again = open();
        again->openAnswers = {file};
        again->openButton()->click();
        EXPECT_EQ(again->points(), made);
        // d was only closed, not destroyed, so its kind can still be read.
        EXPECT_EQ(again->m_nKind, d->m_nKind);
        EXPECT_TRUE(again->kindRadio(c.radio)->isChecked());
        EXPECT_EQ(again->nameEdit()->text(), QStringLiteral("名前 ") + QString::fromLatin1(c.file));
        EXPECT_EQ(graphPoint(*again, 10), made[10]);
        again->close();
    }
    // No case may raise a message; joining them puts any that appear in the failure text.
    EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.texts().join(u'|').toStdString();
}

TEST_F(ArbEditor, AKindChosenThroughTheAccessibilityActionIsTheKindMadeAndSaved)
{
    auto d = open();
    ASSERT_EQ(d->m_nKind, ArbWaveKind::Harmonics);
    // Toggles the triangle radio through its accessibility action rather than a mouse click; the
    // kind has to follow it the same way.
    ASSERT_TRUE(test::toggleByAccessibility(d->kindRadio(CArbitrayDlg1::TriangleRadio)));
    EXPECT_EQ(d->m_nKind, ArbWaveKind::Triangle);
    d->nameEdit()->setText(QStringLiteral("chosen"));
    const wave::WavePoints made = d->points();
    const QString file = path(QStringLiteral("chosen.arb"));
    d->saveAnswers = {file};
    d->saveButton()->click();
    d->close();

    auto again = open();
    again->openAnswers = {file};
    again->openButton()->click();
    EXPECT_EQ(again->m_nKind, ArbWaveKind::Triangle);
    EXPECT_TRUE(again->kindRadio(CArbitrayDlg1::TriangleRadio)->isChecked());
    EXPECT_EQ(again->points(), made);
    EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.texts().join(u'|').toStdString();
}

TEST_F(ArbEditor, ABrokenFileOfEachKindChangesNothing)
{
    // Header of the edited kind followed by only 1023 sample lines, one short of 1024, so the
    // reader names the 1024th point as bad.
    QByteArray shortEdited = "4\tE\r\n";
    for (int i = 0; i < 1023; ++i) {
        shortEdited += "1\r\n";
    }
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* message;
    };
    const Case cases[] = {
        {"empty", "", "データがありません。"},
        {"square", "0\t50\r\n", "1行目の3番目のデータが不正です。"},
        {"square duty", "0\t0.005\tS\r\n", "0.1以上を指定してください。"},
        {"triangle", "1\r\n", "1行目の2番目のデータが不正です。"},
        {"triangle duty", "1\t150\tT\r\n", "0 から 100 までの数値を入力してください。"},
        {"trapezoid", "2\t30\t40\r\n", "1行目の4番目のデータが不正です。"},
        {"trapezoid shares", "2\t60\t70\tZ\r\n", "デューティー比の設定が、100を超えています。"},
        {"peak clip", "3\t1.5\tP\r\n", "1.1 から 1.41 までの数値を入力してください。"},
        {"edited", shortEdited, "1024番目の任意波形データは、不正です。"},
        {"harmonics", "5\t2\tH\r\n1\t100\t0\r\n", "2番目の任意波形データは、不正です。"},
        {"harmonics without rows", "5\t0\tH\r\n", "1行目の2番目のデータが不正です。"},
        {"default shape", "6\tD\r\n40000\r\n", "1番目の任意波形データは、不正です。"},
    };
    // One editor for all cases, so each broken file is opened over the same state.
    auto d = open();
    // Something to keep: a file that was opened.
    d->openAnswers = {QStringLiteral(IVRA_TEST_DIR "/fixtures/harmonics.arb")};
    d->openButton()->click();
    ASSERT_EQ(d->m_strFileName, QStringLiteral("harmonics.arb"));
    const Shown before(*d);
    for (const Case& c : cases) {
        // Cleared per case, so each case must raise exactly its own one message.
        notifier.clear();
        // The same file name is rewritten for each case, so only the bytes differ between cases.
        d->openAnswers = {writeFile(QStringLiteral("broken.arb"), c.bytes)};
        d->openButton()->click();
        EXPECT_EQ(notifier.texts(), QStringList{QString::fromUtf8(c.message)}) << c.what;
        EXPECT_TRUE(Shown(*d) == before) << c.what;
    }
}

TEST_F(ArbEditor, TheSynthesisReadsTheFilesThatWerePicked)
{
    // A file of the same name lies in the waveform folder and elsewhere; the
    // user picks the other one.
    ArbWaveRecord square;
    // The triangle copies the square, name "sq" included, and changes only its kind and duty, so
    // the two files named same.arb differ only in shape.
    square.kind = ArbWaveKind::Square;
    square.squareDuty = 50;
    square.name = QStringLiteral("sq");
    ArbWaveRecord triangle = square;
    triangle.kind = ArbWaveKind::Triangle;
    triangle.triangleDuty = 50;
    const QString inFolder = QDir(waveFolder()).filePath(QStringLiteral("same.arb"));
    const QString elsewhere = path(QStringLiteral("other/same.arb"));
    QDir().mkpath(path(QStringLiteral("other")));
    // The folder copy is a square and the picked copy a triangle; the expected result uses a
    // triangle, which shows which one was read.
    ASSERT_TRUE(ArbWaveFile::write(inFolder, square, u'\t').ok);
    ASSERT_TRUE(ArbWaveFile::write(elsewhere, triangle, u'\t').ok);
    const QString second = path(QStringLiteral("other/sq.arb"));
    ASSERT_TRUE(ArbWaveFile::write(second, square, u'\t').ok);

    auto d = open();
    // With synthesis on, the open button is disabled.
    d->synthesisCheck()->click();
    EXPECT_FALSE(d->openButton()->isEnabled());
    d->openAnswers = {elsewhere};
    // The browse handlers are called directly; each takes the next queued open answer.
    d->OnBrowseSynthFile(0);
    d->openAnswers = {second};
    d->OnBrowseSynthFile(1);
    ASSERT_TRUE(d->synthesizeButton()->isEnabled());
    d->synthesizeButton()->click();

    // The expected points come from the same waveform functions, triangle first and square second
    // like the two picks, with the same false flag.
    const wave::WavePoints expected = *wave::Synthesize(wave::MakeTriangle(256), wave::MakeSquare(512), false);
    EXPECT_EQ(d->points(), expected);
    // A synthesized result counts as a new edited waveform: modified, no file in the caption, no
    // name.
    EXPECT_EQ(d->m_nKind, ArbWaveKind::Edited);
    EXPECT_EQ(d->m_bModified, 1);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("任意波形"));
    EXPECT_TRUE(d->nameEdit()->text().isEmpty());

    // The difference of a file with itself is too small: the editor keeps what it shows.
    d->m_strSynthPath1 = d->m_strSynthPath2 = second;
    d->synthOpCombo()->setCurrentIndex(1);
    // Taken after the paths and operation are set, so only the refused synthesis is compared.
    const Shown before(*d);
    notifier.clear();
    d->synthesizeButton()->click();
    EXPECT_EQ(notifier.last(), QStringLiteral("合成した最大振幅値が小さすぎるため、処理を中止します。"));
    EXPECT_TRUE(Shown(*d) == before);
}

TEST_F(ArbEditor, ANameHoldingTheSeparatorIsRefusedOnSave)
{
    // With ivx 1 the comma is refused before any file is asked for: nothing proposed, nothing
    // written.
    auto d = open(/*ivx=*/1);
    d->nameEdit()->setText(QStringLiteral("left,right"));
    d->saveAnswers = {path(QStringLiteral("comma.arb"))};
    d->saveButton()->click();
    EXPECT_EQ(notifier.texts(),
              QStringList{QStringLiteral("波形名称に、カンマは使用できません（ファイルの区切り文字です）。")});
    EXPECT_TRUE(d->saveProposals.isEmpty());
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("comma.arb"))));

    // With TAB files the comma is part of the name and comes back whole.
    auto tab = open(/*ivx=*/0);
    tab->nameEdit()->setText(QStringLiteral("left,right"));
    tab->saveAnswers = {path(QStringLiteral("tab.arb"))};
    tab->saveButton()->click();
    // The proposal is the waveform folder plus the name and ".arb"; the comma stays in it
    // unchanged.
    EXPECT_EQ(tab->saveProposals, QStringList{QDir(waveFolder()).filePath(QStringLiteral("left,right.arb"))});
    EXPECT_EQ(ArbWaveFile::read(path(QStringLiteral("tab.arb"))).record.name, QStringLiteral("left,right"));

    // A name that would leave the waveform folder proposes no file.
    notifier.clear();
    // A name with a path part is refused before a file is proposed.
    auto slash = open();
    slash->nameEdit()->setText(QStringLiteral("../up"));
    slash->saveButton()->click();
    EXPECT_EQ(notifier.texts(), QStringList{QStringLiteral("波形名称に、ファイル名に使用できない文字があります。")});
    EXPECT_TRUE(slash->saveProposals.isEmpty());
    // An empty name is asked for.
    notifier.clear();
    // A name of spaces only counts as empty.
    slash->nameEdit()->setText(QStringLiteral("   "));
    slash->saveButton()->click();
    EXPECT_EQ(notifier.texts(), QStringList{QStringLiteral("波形名称を入力してください。")});
}

TEST_F(ArbEditor, PastingMoreRowsThanTheTableHoldsKeepsTheFirst1024)
{
    auto d = open();
    d->kindRadio(CArbitrayDlg1::EditedRadio)->click();
    // 1100 values from -550 to 549; only rows 0..1023 exist, so the last kept is -550 + 1023 =
    // 473.
    QStringList lines;
    for (int i = 0; i < 1100; ++i) {
        lines.append(QString::number(i - 550));
    }
    QGuiApplication::clipboard()->setText(lines.join(u'\n'));
    // Paste starts at the current cell, row 0 here.
    d->pointTable()->setCurrentIndex(d->pointModel()->index(0, PointTableModel::SampleColumn));
    QTest::keyClick(d->pointTable(), Qt::Key_V);
    EXPECT_EQ(d->points()[0], -550);
    EXPECT_EQ(d->points()[1023], 473);
    EXPECT_EQ(graphPoint(*d, 1023), 473.0);
    EXPECT_EQ(d->m_bModified, 1);
    // Paste leaves the current cell where it was.
    EXPECT_EQ(d->pointTable()->currentIndex().row(), 0);

    // Copy of rows 1 to 3 and fill of a selection go the same way.
    d->pointTable()->setCurrentIndex(d->pointModel()->index(0, PointTableModel::SampleColumn));
    d->pointTable()->selectionModel()->select(
        QItemSelection(d->pointModel()->index(0, 0), d->pointModel()->index(2, 0)), QItemSelectionModel::Select);
    // Copy writes each selected value followed by a newline, the last one included.
    QTest::keyClick(d->pointTable(), Qt::Key_C);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("-550\n-549\n-548\n"));
    // Fill writes row 0's value -550 down to row 2 and makes the last filled row current.
    QTest::keyClick(d->pointTable(), Qt::Key_S);
    EXPECT_EQ(d->points()[2], -550);
    EXPECT_EQ(d->pointTable()->currentIndex().row(), 2);

    // Outside an edited waveform the keys do nothing.
    d->kindRadio(CArbitrayDlg1::SquareRadio)->click(); // modified: asks first
    EXPECT_EQ(notifier.last(), QStringLiteral("画面は、初期化されますがよろしいですか?"));
    // Taken after the switch, so the next key is compared against the square's own points.
    const wave::WavePoints square = d->points();
    QTest::keyClick(d->pointTable(), Qt::Key_V);
    EXPECT_EQ(d->points(), square);
}

// Rows 1 to 10 selected with the mouse from row 1 (the anchor), the far end
// current: fill copies the anchor's value into every row, and paste writes
// from the anchor.
TEST_F(ArbEditor, FillAndPasteWorkFromTheCellTheSelectionStartedAt)
{
    // The kind switch makes the point table editable before the mouse selection.
    auto d = open();
    d->kindRadio(CArbitrayDlg1::EditedRadio)->click();
    d->show();
    WaveTableView* table = d->pointTable();
    // Two values pasted at row 0 give rows 0 and 1 different values, so the fill below must
    // overwrite row 1's 9703.
    QGuiApplication::clipboard()->setText(QStringLiteral("100\n9703\n"));
    table->setCurrentIndex(d->pointModel()->index(0, PointTableModel::SampleColumn));
    QTest::keyClick(table, Qt::Key_V);
    ASSERT_EQ(d->points()[1], 9703);

    // Scrolls first, so the cell's rectangle lies in the viewport before the mouse is sent there.
    const auto cellCentre = [&](int row) {
        const QModelIndex i = d->pointModel()->index(row, PointTableModel::SampleColumn);
        table->scrollTo(i);
        return table->visualRect(i).center();
    };
    // Plain click on row 0 sets the anchor; the shift click extends to row 9 and makes it current.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::ShiftModifier, cellCentre(9));
    ASSERT_EQ(table->currentIndex().row(), 9);
    // Every row 0..9 gets row 0's 100, though row 9 is current.
    QTest::keyClick(table, Qt::Key_S);
    for (int r = 0; r < 10; ++r) {
        EXPECT_EQ(d->points()[static_cast<std::size_t>(r)], 100) << r;
    }
    EXPECT_EQ(table->currentIndex().row(), 9);

    // Dragged from row 20 up to row 18: paste starts at row 20.
    QTest::mousePress(table->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(20));
    QTest::mouseMove(table->viewport(), cellCentre(18));
    QTest::mouseRelease(table->viewport(), Qt::LeftButton, Qt::NoModifier, cellCentre(18));
    QGuiApplication::clipboard()->setText(QStringLiteral("7\n"));
    QTest::keyClick(table, Qt::Key_V);
    EXPECT_EQ(d->points()[20], 7);
    EXPECT_NE(d->points()[18], 7);
}

// The point and harmonic tables show their headers whole in both languages
// ("Amplitude [%]", "Phase [deg]").
TEST_F(ArbEditor, TableHeadersFitTheirColumnsInBothLanguages)
{
    // Japanese first, then English loaded from the build folder.
    for (const bool english : {false, true}) {
        if (english) {
            ASSERT_TRUE(StringTable::loadEnglish(QStringLiteral(IVRA_BIN_DIR "/IvraOpt")));
        }
        auto d = open();
        for (WaveTableView* table : {static_cast<WaveTableView*>(d->pointTable()), d->harmonicTable()}) {
            const QHeaderView* header = table->horizontalHeader();
            // The header margin counts on both sides of the text.
            const int margin = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            for (int c = 0; c < table->model()->columnCount(); ++c) {
                const QString text = table->model()->headerData(c, Qt::Horizontal).toString();
                EXPECT_GE(table->columnWidth(c), header->fontMetrics().horizontalAdvance(text) + margin)
                    << (english ? "English " : "Japanese ") << text.toStdString();
            }
        }
    }
    // Later tests expect the Japanese messages, so the language is switched back.
    StringTable::useJapanese();
}

// The in-place editor open on a table, if any (a closed one is hidden first).
QLineEdit* cellEditor(WaveTableView* t)
{
    // Editors that were closed can stay as hidden children of the viewport; only a visible one
    // counts.
    for (QLineEdit* e : t->viewport()->findChildren<QLineEdit*>()) {
        if (e->isVisible()) {
            return e;
        }
    }
    return nullptr;
}

TEST_F(ArbEditor, PointCellsAreTypedInPlace)
{
    auto d = open();
    // Typing into a cell needs the keyboard focus, which only an active window gets.
    d->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(d.get()));
    d->kindRadio(CArbitrayDlg1::EditedRadio)->click();
    WaveTableView* t = d->pointTable();
    t->setFocus();
    t->setCurrentIndex(d->pointModel()->index(4, PointTableModel::SampleColumn));
    // A digit key opens the in-place box holding that digit, with the cursor after it.
    QTest::keyClick(t, Qt::Key_5);
    QLineEdit* box = cellEditor(t);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->text(), QStringLiteral("5"));
    EXPECT_EQ(box->cursorPosition(), 1);
    QTest::keyClick(box, Qt::Key_Return);
    QCoreApplication::processEvents(); // the view commits the edit from its queue
    EXPECT_EQ(d->points()[4], 5);
    EXPECT_EQ(graphPoint(*d, 4), 5.0);
    // Out of range, and an edit dropped with Escape, leave the cell.
    for (const auto& [typed, key] : {std::pair{"-40000", Qt::Key_Return}, std::pair{"7", Qt::Key_Escape}}) {
        // The minus key opens the box; its text is then replaced whole. -40000 lies below -32768
        // and is refused; the Escape case drops "7".
        QTest::keyClick(t, Qt::Key_Minus);
        box = cellEditor(t);
        ASSERT_NE(box, nullptr);
        box->setText(QString::fromLatin1(typed));
        QTest::keyClick(box, key);
        QCoreApplication::processEvents();
        EXPECT_EQ(d->points()[4], 5) << typed;
    }
    EXPECT_TRUE(d->isVisible()); // Escape in the box does not close the editor
    // The computed columns open no box.
    t->setCurrentIndex(d->pointModel()->index(4, PointTableModel::PercentColumn));
    QTest::keyClick(t, Qt::Key_5);
    EXPECT_EQ(cellEditor(t), nullptr);
}

TEST_F(ArbEditor, KindChangeAfterAnOpenAsksAndNoKeepsTheFile)
{
    auto d = open();
    d->openAnswers = {QStringLiteral(IVRA_TEST_DIR "/fixtures/trapezoid.arb")};
    d->openButton()->click();
    ASSERT_EQ(d->m_nKind, ArbWaveKind::Trapezoid);
    const Shown before(*d);
    // No to the question keeps the trapezoid: the radio goes back and nothing else moves.
    notifier.script({MessageAnswer::No});
    d->kindRadio(CArbitrayDlg1::SquareRadio)->click();
    EXPECT_TRUE(d->kindRadio(CArbitrayDlg1::TrapezoidRadio)->isChecked());
    EXPECT_TRUE(Shown(*d) == before);
    // Yes discards the opened file: square kind, caption without the file name.
    notifier.script({MessageAnswer::Yes});
    d->kindRadio(CArbitrayDlg1::SquareRadio)->click();
    EXPECT_EQ(d->m_nKind, ArbWaveKind::Square);
    EXPECT_EQ(d->windowTitle(), QStringLiteral("任意波形"));
    // The radio applies no duty limit of its own: duty 0 makes every point -32768.
    d->squareEdit()->setText(QStringLiteral("0"));
    d->kindRadio(CArbitrayDlg1::SquareRadio)->click();
    EXPECT_EQ(d->points()[0], -32768);
    EXPECT_EQ(d->points()[1023], -32768);
    notifier.clear();
    // Return in the box runs the duty check the radio skips, with one message.
    QTest::keyClick(d->squareEdit(), Qt::Key_Return);
    EXPECT_EQ(notifier.texts(), QStringList{QStringLiteral("0.1以上を指定してください。")});
}

TEST_F(ArbEditor, DefaultShapesComeFromTheUserWaveformFolder)
{
    // Writes every default shape file into the user folder, where the editor looks for them.
    ASSERT_TRUE(DefaultShapes::writeAll(userFolder()));
    auto d = open();
    d->kindRadio(CArbitrayDlg1::DefaultRadio)->click();
    EXPECT_EQ(d->m_nKind, ArbWaveKind::DefaultShape);
    // Combo index i shows shape i + 1, so index 2 below gives shape 3.
    EXPECT_EQ(d->points(), *DefaultShapes::shape(1));
    EXPECT_EQ(d->nameEdit()->text(), WaveNames::DefaultWaveNames().first());
    // A default shape is not written to a slot, so the slot choice is off.
    EXPECT_FALSE(d->slotCombo()->isEnabled());
    d->defaultShapeCombo()->setCurrentIndex(2);
    // The handler is called directly after the index is set.
    d->OnSelchangeDefaultWave();
    EXPECT_EQ(d->points(), *DefaultShapes::shape(3));
    // With Arb4.mox gone, index 3 fails with two messages and the shape 3 points stay.
    QFile::remove(QDir(userFolder()).filePath(QStringLiteral("Arb4.mox")));
    d->defaultShapeCombo()->setCurrentIndex(3);
    d->OnSelchangeDefaultWave();
    EXPECT_EQ(notifier.texts(), (QStringList{QStringLiteral("ファイルが存在しないため、開けませんでした。"),
                                             QStringLiteral("ファイルの読み込みに失敗しました。")}));
    EXPECT_EQ(d->points(), *DefaultShapes::shape(3));
    // Saved, a default shape becomes an edited waveform.
    d->defaultShapeCombo()->setCurrentIndex(0);
    d->OnSelchangeDefaultWave();
    d->saveAnswers = {path(QStringLiteral("ramp.arb"))};
    d->saveButton()->click();
    // Saving a default shape stores it as an edited waveform, not as its own kind.
    EXPECT_EQ(ArbWaveFile::read(path(QStringLiteral("ramp.arb"))).record.kind, ArbWaveKind::Edited);
}

TEST_F(ArbEditor, ShapeFilesAreCopiedWhereMissing)
{
    const QString shipped = path(QStringLiteral("shipped"));
    ASSERT_TRUE(DefaultShapes::writeAll(shipped));
    // A file the user already has stays as it is.
    const QString own = writeFile(QStringLiteral("mox/Arb2.mox"), "4\tmine\r\n");
    const QStringList copied = DefaultShapes::installMissing(shipped, userFolder());
    // 18 files copied, Arb2.mox not among them.
    EXPECT_EQ(copied.size(), 18);
    EXPECT_FALSE(copied.contains(QStringLiteral("Arb2.mox")));
    QFile f(own);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("4\tmine\r\n"));
    // A second run finds every file in place and copies none.
    EXPECT_TRUE(DefaultShapes::installMissing(shipped, userFolder()).isEmpty());
    const ArbWaveFile::ReadResult one = ArbWaveFile::read(QDir(userFolder()).filePath(QStringLiteral("Arb1.mox")));
    EXPECT_EQ(one.record.kind, ArbWaveKind::DefaultShape);
    EXPECT_EQ(one.record.name, QStringLiteral("RAMP(POSI)"));
}

TEST_F(ArbEditor, SpinsStepTheirParameterWithinItsRange)
{
    auto d = open();
    d->kindRadio(CArbitrayDlg1::TriangleRadio)->click();
    d->triangleEdit()->setText(QStringLiteral("0.5"));
    qobject_cast<QAbstractButton*>(d->spinDown(d->triangleEdit()))->click();
    EXPECT_EQ(d->m_dTri, 0.5); // (int)0.5 - 1 = -1 lies outside 0..100
    d->triangleEdit()->setText(QStringLiteral("50.7"));
    // Up from 50.7 works on the whole part: (int)50.7 + 1 = 51.
    qobject_cast<QAbstractButton*>(d->spinUp(d->triangleEdit()))->click();
    EXPECT_EQ(d->triangleEdit()->text(), QStringLiteral("51"));
    d->kindRadio(CArbitrayDlg1::PeakClipRadio)->click();
    d->crestEdit()->setText(QStringLiteral("1.41"));
    // 1.41 is the top of the crest range, so up leaves it; down subtracts 0.01 and shows 1.4.
    qobject_cast<QAbstractButton*>(d->spinUp(d->crestEdit()))->click();
    EXPECT_EQ(d->crestEdit()->text(), QStringLiteral("1.41"));
    qobject_cast<QAbstractButton*>(d->spinDown(d->crestEdit()))->click();
    EXPECT_EQ(d->crestEdit()->text(), QStringLiteral("1.4"));
}

TEST_F(ArbEditor, HarmonicRowsAreDeletedWithAQuestionAndNeverAll)
{
    auto d = open();
    WaveTableView* t = d->harmonicTable();
    // Both default rows 0 and 1 are selected, so deleting them would leave none and is refused.
    t->setCurrentIndex(d->harmonicModel()->index(0, 0));
    t->selectionModel()->select(QItemSelection(d->harmonicModel()->index(0, 0), d->harmonicModel()->index(1, 2)),
                                QItemSelectionModel::Select);
    QTest::keyClick(t, Qt::Key_Delete);
    EXPECT_EQ(notifier.texts(), QStringList{QStringLiteral("すべてのステップは、削除できません。")});
    notifier.clear();
    t->selectionModel()->clearSelection();
    // Only row 1 current: one question naming it as row 2, counting from 1, and Yes deletes it.
    t->setCurrentIndex(d->harmonicModel()->index(1, 0));
    notifier.script({MessageAnswer::Yes});
    QTest::keyClick(t, Qt::Key_Delete);
    EXPECT_EQ(notifier.texts(), QStringList{QStringLiteral("2行目を削除しますか？")});
    // A period has 1024 points, so a degree 1 sine peaks a quarter in, at point 256.
    EXPECT_EQ(d->harmonicModel()->rows().size(), 1);
    // One row of degree 1: the plain sine.
    EXPECT_EQ(d->points()[256], 32767);
}

TEST_F(ArbEditor, AGraphDoubleClickSelectsThePointsRow)
{
    auto d = open();
    // Graph steps count from 1 and table rows from 0.
    d->SelectGridRow(301); // step 301 is point 300
    EXPECT_EQ(d->pointTable()->currentIndex().row(), 300);
    EXPECT_EQ(d->pointTable()->verticalScrollBar()->value(), 290);
    d->SelectGridRow(12);
    EXPECT_EQ(d->pointTable()->currentIndex().row(), 11);
    // Row 11 is already in view at the top, so the scroll bar stays at 0.
    EXPECT_EQ(d->pointTable()->verticalScrollBar()->value(), 0);
}

TEST_F(ArbEditor, ModifiedWaveformsAskBeforeClosing)
{
    auto d = open();
    d->nameEdit()->setFocus();
    // Typing in the name box marks the waveform modified.
    QTest::keyClicks(d->nameEdit(), QStringLiteral("x"));
    ASSERT_EQ(d->m_bModified, 1);
    notifier.script({MessageAnswer::Cancel});
    d->closeButton()->click();
    EXPECT_TRUE(d->isVisible());
    // Yes with a save dialog that is cancelled keeps the editor open.
    notifier.script({MessageAnswer::Yes});
    d->closeButton()->click();
    EXPECT_TRUE(d->isVisible());
    // No closes without saving.
    notifier.script({MessageAnswer::No});
    d->closeButton()->click();
    EXPECT_FALSE(d->isVisible());
}

TEST_F(ArbEditor, StoredValuesOutOfRangeDoNotBlockTheEditor)
{
    // Both stored values lie outside their ranges: crest 1.5 above 1.41, and 80 harmonic rows.
    profile.writeString(QStringLiteral("Config"), QStringLiteral("m_dClip"), QStringLiteral("1.5"));
    profile.writeInt(QStringLiteral("Config"), QStringLiteral("m_nHarmoStep"), 80);
    auto d = open();
    EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.texts().join(u'|').toStdString();
    // 80 rows are held to 50.
    EXPECT_EQ(d->harmonicModel()->rows().size(), 50);
    EXPECT_TRUE(d->Generate());
}

// The import passes the start line and column the editor offers, and a
// conversion becomes an edited waveform without a name or a file; the import
// controls stay usable for the next import.
TEST_F(ArbEditor, TextImportThroughTheConverter)
{
    // Points the per-user data location into the temporary folder, so files stored there stay out
    // of the real home.
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("xdg")).toUtf8());
    // A header line and 1024 rows alternating 4 and -4 in the second column.
    QStringList lines{"header,value"};
    for (int i = 0; i < 1024; ++i) {
        lines << num::sprintf("%d,%d", i, i % 2 == 0 ? 4 : -4);
    }
    const QString csv = path(QStringLiteral("in.csv"));
    ASSERT_TRUE(text::writeLines(csv, lines).ok);
    auto d = open();
    d->kindRadio(CArbitrayDlg1::ImportRadio)->click();
    // Every option except synthesis is ticked, and every editable combo set to 2, the start line
    // and column the converter should receive.
    for (QCheckBox* check : d->findChildren<QCheckBox*>()) {
        if (check->text() != d->synthesisCheck()->text()) {
            check->setChecked(true);
        }
    }
    for (QComboBox* combo : d->findChildren<QComboBox*>()) {
        if (combo->isEditable()) {
            combo->setEditText(QStringLiteral("2"));
        }
    }
    int startLine = 0;
    int column = 0;
    d->openAnswers << csv;
    // Records what the converter was given, then converts points 0..1023.
    d->converterActions = [&](CConvertDlg& c) {
        startLine = c.m_nStartLine;
        column = c.m_nColumn;
        c.startEdit()->setText(QStringLiteral("0"));
        c.endEdit()->setText(QStringLiteral("1023"));
        c.convertButton()->click();
    };
    d->importButton()->click();
    EXPECT_EQ(startLine, 2);
    EXPECT_EQ(column, 2);
    EXPECT_EQ(d->m_nKind, ArbWaveKind::Edited);
    EXPECT_TRUE(d->kindRadio(CArbitrayDlg1::EditedRadio)->isChecked());
    // The values 4 and -4 fill the range -4..4: full scale both ways.
    EXPECT_EQ(d->points()[0], 32767);
    EXPECT_EQ(d->points()[1], -32768);
    EXPECT_EQ(d->points()[1023], -32768);
    EXPECT_EQ(d->m_bModified, 1);
    EXPECT_TRUE(d->m_strFileName.isEmpty());
    EXPECT_TRUE(d->nameEdit()->text().isEmpty());
    EXPECT_TRUE(d->importButton()->isEnabled());
    // The converter's converted flag is reset, so the next import starts afresh.
    EXPECT_EQ(d->converter()->m_bConverted, 0);
    EXPECT_EQ(notifier.texts().size(), 1) << notifier.texts().join(u'|').toStdString(); // the convert question

    // A converter left without a conversion changes nothing.
    const Shown before(*d);
    // The second import skips the converter's actions, so no conversion arrives; No answers the
    // save question.
    d->openAnswers << csv;
    d->converterActions = {};
    notifier.script({MessageAnswer::No}); // do not save the imported points
    d->importButton()->click();
    EXPECT_EQ(d->points(), before.points);
}

// Each file dialog of the editor lists the files its filters name, and all
// files under its last filter: the open and save dialogs the waveform files,
// the text import the text and CSV files.
TEST_F(ArbEditor, FileDialogsListTheFilesOfTheirFilters)
{
    const QString folder = path(QStringLiteral("files"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // One file of each extension the filters could name, plus one with none.
    const QStringList all{"a.arb", "b.txt", "c.csv", "d.ivx", "e"};
    test::FileDialogProbe::makeFiles(folder, all);
    auto d = open();
    d->fileDialogs = true;
    d->nameEdit()->setText(QStringLiteral("w"));
    struct Case {
        const char* name;
        std::function<void()> open;
        QStringList first;
    };
    const Case cases[] = {
        {"open", [&] { d->openButton()->click(); }, {"a.arb"}},
        {"save", [&] { d->saveButton()->click(); }, {"a.arb"}},
        {"text import",
         [&] {
             d->kindRadio(CArbitrayDlg1::ImportRadio)->click();
             d->importButton()->click();
         },
         {"b.txt", "c.csv"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh probe for each case, made before the dialog opens so it sees it.
        const test::FileDialogProbe probe(folder);
        c.open();
        ASSERT_TRUE(probe.seen());
        // Two filters: the kind's own, then all files.
        ASSERT_EQ(probe.filters().size(), 2) << probe.filters().join(u'|').toStdString();
        QStringList first = c.first;
        // Compared sorted, as the probe lists them.
        first.sort();
        EXPECT_EQ(probe.listed(0), first);
        EXPECT_EQ(probe.listed(1), all);
    }
}

TEST_F(ArbEditor, ControlsAreNamedInBothLanguages)
{
    // Each factory builds a fresh widget, so both languages are checked on new controls; the
    // editor gets only the profile.
    test::expectNamedInBothLanguages({{"waveform editor",
                                       [this]() -> std::unique_ptr<QWidget> {
                                           ArbEditorContext c;
                                           c.profile = &profile;
                                           auto d = std::make_unique<TestEditor>(c);
                                           d->show();
                                           return d;
                                       }},
                                      {"converter", []() -> std::unique_ptr<QWidget> {
                                           auto d = std::make_unique<CConvertDlg>(nullptr, 0);
                                           d->show();
                                           return d;
                                       }}});
}

} // namespace
