// The waveform view against the simulated instrument: its slot list, the
// check of the slots' titles, the reset to factory that the check offers, and
// its previews.

#include "charts/gui/CPicCtl3.h"
#include "document/UserWaveCatalog.h"
#include "document/WaveMismatchList.h"
#include "document/WaveNames.h"
#include "instrument-exchange/SimSession.h"
#include "instrument-sim/MoxDialect.h"
#include "instrument/mox/CMox.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/TextFile.h"
#include "support/DialogAccess.h"
#include "support/RecordingNotifier.h"
#include "waveforms/ArbWaveFile.h"
#include "waveforms/DefaultShapes.h"
#include "waveforms/UserWaveSlots.h"
#include "waveforms/WaveTexts.h"
#include "waveforms/gui/CWaveChk.h"
#include "waveforms/gui/CWaveVwDlg.h"

#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace ivra;
using namespace ivra::test;

namespace {

// Each test gets a started simulated instrument, a CMox driver on its wire, a temporary folder
// holding the default shapes, a profile file there, and the frame's title and name tables for a
// waveform view to read and update.
class WaveView : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The session starts before any view talks over the wire; TearDown stops it.
        session.start({});
        folder = dir.filePath(QStringLiteral("mox"));
        // The previews and the reset to factory read the default shape files from this folder, so
        // the test stops here if they cannot be written.
        ASSERT_TRUE(DefaultShapes::writeAll(folder));
        // A catalogue with no lines set fills both tables, so each test starts from the tables of
        // an unwritten catalogue.
        UserWaveCatalog().fillTables(titles, names);
    }
    void TearDown() override { session.stop(); }

    std::unique_ptr<CWaveVwDlg> open()
    {
        // The context points at the fixture's own profile and tables, so a test can check what the
        // view writes into them after the view acts.
        WaveViewContext c;
        c.profile = &profile;
        c.userWaveFolder = folder;
        c.titles = &titles;
        c.names = &names;
        // A factory rather than an object: each call builds a fresh UserWaveSlots on the fixture's
        // driver.
        c.slots = [this] {
            UserWaveSlotsContext s;
            s.mox = &mox;
            return UserWaveSlots(s);
        };
        auto v = std::make_unique<CWaveVwDlg>(c);
        v->FillCombo(WaveNames::MoxWaveNames());
        v->show();
        return v;
    }
    // Changes only the title the simulated instrument reports for the slot; the catalogue and
    // files in the folder stay as they are, which is what makes the check find differences.
    void setSlotTitle(int slot, const QString& title)
    {
        session.simulator().withDialect<sim::MoxDialect>(
            [&](sim::MoxDialect& d) { d.model().slotTitle(slot) = title; });
    }
    // Value of step k on the graph's first layer; at() throws if the graph holds fewer than k + 1
    // steps.
    double graphPoint(const CWaveVwDlg& v, int k) { return v.graph()->layer(0).steps.at(std::size_t(k))->value; }

    RecordingNotifier notifier;
    SimSession session;
    // Members are built in declaration order: the driver takes session.wire, so session must stay
    // declared before mox.
    CMox mox{session.wire};
    QTemporaryDir dir;
    // The profile file lies inside dir, so dir must stay declared before profile.
    Profile profile{dir.filePath(QStringLiteral("p.ini"))};
    QString folder;
    std::array<QString, 16> titles;
    std::array<QString, 16> names;
};

TEST_F(WaveView, CheckMarksTheSlotsAndOffersTheReset)
{
    UserWaveCatalog c;
    // The first four slots are unwritten ("0"); slots 5 and 6 carry a title, a name and a file,
    // and the rest are left out of the list.
    c.setLines({"0", "0", "0", "0", "1\tIvx240131235959\tPulse\tpulse.arb", "1\tIvx240131235958\tSaw\tsaw.arb"});
    ASSERT_TRUE(c.write(folder));
    ArbWaveRecord sq;
    sq.kind = ArbWaveKind::Square;
    sq.squareDuty = 75.0;
    sq.name = QStringLiteral("Pulse");
    // The preview of a written slot reads the .mox file named after its title, so each written
    // slot needs one in the folder.
    ASSERT_TRUE(ArbWaveFile::write(QDir(folder).filePath("Ivx240131235959.mox"), sq, u'\t').ok);
    ASSERT_TRUE(ArbWaveFile::write(QDir(folder).filePath("Ivx240131235958.mox"), sq, u'\t').ok);

    const auto v = open();
    EXPECT_TRUE(unnamedControls(*v).isEmpty()) << unnamedControls(*v).join(u'|').toStdString();
    EXPECT_EQ(titles[4], QStringLiteral("Ivx240131235959")); // the frame's tables follow the catalogue
    QTreeWidgetItem* five = v->slotList()->topLevelItem(4);
    EXPECT_EQ(five->text(1), QStringLiteral("Pulse"));
    // The title's digits show as the slot's time, as yy/mm/dd hh:mm:ss.
    EXPECT_EQ(five->text(3), QStringLiteral("24/01/31 23:59:59"));

    // Clicking a slot's row previews what the slot holds: 768 points high.
    v->slotList()->itemClicked(five, 0);
    EXPECT_EQ(v->combo()->currentIndex(), 7);
    EXPECT_EQ(v->captionLabel()->text(), QStringLiteral("Pulse"));
    // The duty-75 square stays high through point 767 and drops at point 768, the same count the
    // slot holds.
    EXPECT_EQ(graphPoint(*v, 767), 32767.0);
    EXPECT_EQ(graphPoint(*v, 768), -32768.0);

    // Slot 5 holds a factory waveform again, slot 6 something unknown.
    setSlotTitle(5, QStringLiteral("RAMP(POSI)"));
    setSlotTitle(6, QStringLiteral("Foreign"));
    // Until a check has run, no differences are reported.
    EXPECT_FALSE(v->checkFoundDifferences());
    v->checkButton()->click();
    EXPECT_EQ(five->text(3), str(wavetext::MarkFactory));
    EXPECT_EQ(v->slotList()->topLevelItem(5)->text(3), str(wavetext::MarkUnknown));
    EXPECT_EQ(v->slotList()->topLevelItem(0)->text(3), QStringLiteral("--"));
    EXPECT_TRUE(v->checkFoundDifferences());
    EXPECT_TRUE(v->resultLabel()->text().endsWith(str(wavetext::NotMatched)));
    // The check also stores its result text in the profile, key SyncTime in the unnamed section.
    EXPECT_EQ(profile.getString(QString(), QStringLiteral("SyncTime"), QString()), v->resultLabel()->text());

    // The reset records factory waveforms: the copies go, the default shapes stay.
    notifier.script({MessageAnswer::Ok});
    v->OnResetToDefault();
    // After the reset all 16 catalogue lines read "0": no slot is written any more.
    EXPECT_EQ(text::readLines(UserWaveCatalog::pathIn(folder)).lines, QStringList(16, QStringLiteral("0")));
    EXPECT_TRUE(QDir(folder).entryList({"Ivx*"}, QDir::Files).isEmpty());
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath("Arb5.mox")));
    EXPECT_TRUE(QFile::exists(QDir(folder).filePath("ArbSqu.mox")));
    EXPECT_EQ(v->slotList()->topLevelItem(4)->text(1), WaveNames::DefaultWaveNames().at(4)); // the list anew
    // The frame's title table follows the reset too: row 4 now holds its factory title instead of
    // the Ivx one checked earlier.
    EXPECT_EQ(titles[4], QStringLiteral("Arb5"));
    EXPECT_FALSE(v->checkFoundDifferences());

    // A check that finds the slots as recorded says so.
    setSlotTitle(5, WaveNames::DefaultWaveTitles().at(4));
    setSlotTitle(6, WaveNames::DefaultWaveTitles().at(5));
    v->checkButton()->click();
    EXPECT_TRUE(v->resultLabel()->text().endsWith(str(wavetext::Matched)));
    EXPECT_FALSE(v->checkFoundDifferences());
}

TEST_F(WaveView, AFailedCheckChangesNothing)
{
    const auto v = open();
    v->resultLabel()->setText(QStringLiteral("before"));
    sim::FaultPlan plan;
    // The link closes when the check queries the title of slot 3, so the check fails part way.
    plan.dropOn = {true, "USER3:TITL?"};
    session.simulator().instrument().setFaults(plan);
    v->checkButton()->click();
    // The failed check clears the result to "--" instead of keeping the earlier text, marks no row
    // and reports no differences.
    EXPECT_EQ(v->resultLabel()->text(), QStringLiteral("--"));
    EXPECT_FALSE(v->checkFoundDifferences());
    EXPECT_EQ(v->slotList()->topLevelItem(0)->text(3), QStringLiteral("--"));
    EXPECT_FALSE(notifier.texts().isEmpty()); // the driver showed the link's failure
}

TEST_F(WaveView, PreviewFailuresKeepThePicture)
{
    const auto v = open();
    v->ShowWave(2); // the square preview file
    const double before = graphPoint(*v, 600);
    // Without the triangle file, showing entry 1 cannot open its data.
    ASSERT_TRUE(QFile::remove(QDir(folder).filePath("ArbTri.mox")));
    v->ShowWave(1);
    // The only message is CannotOpen; the graph keeps the square's value at point 600 while the
    // combo still moves to entry 1.
    EXPECT_EQ(notifier.texts(), QStringList{str(wavetext::CannotOpen)});
    EXPECT_EQ(graphPoint(*v, 600), before);
    EXPECT_EQ(v->combo()->currentIndex(), 1);
}

// The tab labels end in no blank, the full-width one of the Japanese text
// included.
TEST_F(WaveView, TabLabelsEndInNoBlank)
{
    // Japanese runs first with the table already loaded; the English run loads the English table
    // from the build folder first.
    for (const bool english : {false, true}) {
        if (english) {
            ASSERT_TRUE(StringTable::loadEnglish(QStringLiteral(IVRA_BIN_DIR "/IvraOpt")));
        }
        const auto v = open();
        ASSERT_EQ(v->tabs()->count(), 2);
        for (int i = 0; i < 2; ++i) {
            const QString label = v->tabs()->tabText(i);
            // trimmed() removes every Unicode space, U+3000 the full-width blank included, so a
            // label passes only if it starts and ends with no blank.
            EXPECT_EQ(label, label.trimmed()) << english << " " << i;
        }
        EXPECT_EQ(v->tabs()->tabText(0), english ? QStringLiteral("Arbitrary Waveform") : QStringLiteral("任意波形"));
    }
    // Puts the Japanese table back so tests that follow see the default language.
    StringTable::useJapanese();
}

TEST_F(WaveView, ViewAndMismatchDialogAreNamedInBothLanguages)
{
    WaveMismatchList list;
    // One entry, so the mismatch dialog has a row whose texts are checked too.
    list.append({"3", "Saw", "saw.arb", WaveMismatch::UserFile});
    const auto slots = [this] {
        UserWaveSlotsContext s;
        s.mox = &mox;
        return UserWaveSlots(s);
    };
    expectNamedInBothLanguages({{"waveform view",
                                 [&]() -> std::unique_ptr<QWidget> {
                                     // WaveNames is set to the language StringTable has at each
                                     // build, so the view's waveform names match its other texts;
                                     // it is reset to Japanese after the run.
                                     WaveNames::setEnglish(StringTable::isEnglish());
                                     return open();
                                 }},
                                {"mismatch dialog", [&]() -> std::unique_ptr<QWidget> {
                                     // The dialog gets the fixture's slot factory and an empty
                                     // callback.
                                     auto d = std::make_unique<CWaveChk>(list, slots, std::function<void()>());
                                     d->show();
                                     return d;
                                 }}});
    WaveNames::setEnglish(false);
}

} // namespace
