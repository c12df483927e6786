// The editors' slot buttons against the simulated instrument: a saved
// waveform written into the slot chosen, and a slot read back as an edited
// waveform named from the slot's title; the first-generation editor's write
// under the same rule for the catalogue.

#include "document/UserWaveCatalog.h"
#include "instrument-exchange/SimSession.h"
#include "instrument/mox/CMox.h"
#include "platform/TextFile.h"
#include "support/RecordingNotifier.h"
#include "waveforms/UserWaveSlots.h"
#include "waveforms/WaveTexts.h"
#include "waveforms/gui/CArbitrayDlg.h"
#include "waveforms/gui/CArbitrayDlg1.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

using namespace ivra;
using namespace ivra::test;

namespace {

class SavingEditor : public CArbitrayDlg1 {
public:
    using CArbitrayDlg1::CArbitrayDlg1;
    QString saveAnswer;

protected:
    QString askSavePath(const QString&, const QString&) override { return saveAnswer; }
};

class EditorTransfer : public ::testing::Test {
protected:
    void SetUp() override
    {
        session.start({});
        UserWaveCatalog().fillTables(titles, names);
    }
    void TearDown() override { session.stop(); }

    QString folder() const { return dir.filePath(QStringLiteral("mox")); }
    // The editor's context with the slots on the simulated instrument over the link chosen.
    ArbEditorContext context(int interfaceChoice)
    {
        ArbEditorContext c;
        c.waveFolder = dir.filePath(QStringLiteral("data"));
        c.userWaveFolder = folder();
        c.slots = [this, interfaceChoice] {
            UserWaveSlotsContext s;
            s.mox = &mox;
            s.userWaveFolder = folder();
            s.interfaceChoice = interfaceChoice;
            s.bArbMsg = 0;
            s.titles = &titles;
            s.names = &names;
            return UserWaveSlots(s);
        };
        return c;
    }

    RecordingNotifier notifier;
    SimSession session;
    CMox mox{session.wire};
    QTemporaryDir dir;
    std::array<QString, 16> titles;
    std::array<QString, 16> names;
};

TEST_F(EditorTransfer, WriteThenReadBack)
{
    const ArbEditorContext c = context(1);
    SavingEditor d(c);
    d.show();
    ASSERT_TRUE(d.transferButton()->isEnabled());

    // A square without a file is refused; saved, it goes into slot 12.
    d.kindRadio(CArbitrayDlg1::SquareRadio)->click();
    d.nameEdit()->setText(QStringLiteral("Sq"));
    d.slotCombo()->setCurrentIndex(11);
    d.transferButton()->click();
    EXPECT_EQ(notifier.texts(), QStringList{str(wavetext::SaveFileFirst)});
    QDir().mkpath(c.waveFolder);
    d.saveAnswer = QDir(c.waveFolder).filePath(QStringLiteral("sq.arb"));
    d.saveButton()->click();
    ASSERT_EQ(d.m_strFileName, QStringLiteral("sq.arb"));
    notifier.clear();
    d.transferButton()->click();
    EXPECT_EQ(notifier.texts(), QStringList{str(wavetext::SlotWritten)});
    UserWaveCatalog catalog;
    catalog.read(folder());
    EXPECT_EQ(catalog.slot(12).name, QStringLiteral("Sq"));
    EXPECT_EQ(catalog.slot(12).source, QStringLiteral("sq.arb"));
    EXPECT_EQ(titles[11], catalog.slot(12).title);
    const wave::WavePoints square = d.points();

    // Read back: an edited waveform with the slot's name, no file, not modified.
    notifier.clear();
    notifier.script({MessageAnswer::Yes}); // the kind change drops the file
    d.kindRadio(CArbitrayDlg1::HarmonicsRadio)->click();
    for (QRadioButton* r : d.findChildren<QRadioButton*>()) {
        if (r->text() == str(StringTable::dialogKey(218, 1129))) {
            r->click();
        }
    }
    ASSERT_NE(d.points(), square);
    d.transferButton()->click();
    EXPECT_EQ(d.m_nKind, ArbWaveKind::Edited);
    EXPECT_TRUE(d.kindRadio(CArbitrayDlg1::EditedRadio)->isChecked());
    EXPECT_EQ(d.points(), square);
    EXPECT_EQ(d.nameEdit()->text(), QStringLiteral("Sq"));
    EXPECT_TRUE(d.m_strFileName.isEmpty());
    EXPECT_EQ(d.m_bModified, 0);
    EXPECT_EQ(d.windowTitle(), str(wavetext::EditorCaption));
    d.reject();
}

// The first-generation editor writes the block on every link, keeps a copy in
// its own layout and a catalogue line of three fields; a link lost before the
// title leaves the catalogue line as it was.
TEST_F(EditorTransfer, FirstGenerationWriteFollowsTheCatalogueRule)
{
    const ArbEditorContext c = context(3); // LAN: the block all the same
    CArbitrayDlg d(c);
    d.show();
    d.slotCombo()->setCurrentIndex(2);
    d.nameEdit()->setText(QStringLiteral("Square"));
    d.writeButton()->click();
    EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.texts().join(u'|').toStdString();
    EXPECT_TRUE(session.received().contains(QStringLiteral("USER3:DATA:FORM:BORD SWAP")));
    UserWaveCatalog catalog;
    catalog.read(folder());
    const QString title = catalog.slot(3).title;
    ASSERT_TRUE(title.startsWith(QLatin1String("Ivx")));
    EXPECT_EQ(catalog.line(3), "1\t" + title + "\tSquare");
    EXPECT_EQ(text::readLines(QDir(folder()).filePath(title + ".mox")).lines, QStringList{"0\t50.0"});

    // Read back into the table; the kind stays a square.
    d.kindRadio(ArbWaveKind::Triangle)->click();
    d.readButton()->click();
    EXPECT_EQ(d.points()[511], 32767);
    EXPECT_EQ(d.points()[512], -32768);
    EXPECT_EQ(d.m_nKind, ArbWaveKind::Triangle);

    // The link drops before the title: nothing of the record changes.
    sim::FaultPlan plan;
    plan.dropOn = {true, "USER3:TITL"};
    session.simulator().instrument().setFaults(plan);
    d.nameEdit()->setText(QStringLiteral("Other"));
    d.writeButton()->click();
    catalog.read(folder());
    EXPECT_EQ(catalog.line(3), "1\t" + title + "\tSquare");
    EXPECT_EQ(QDir(folder()).entryList({"Ivx*"}, QDir::Files).size(), 1);
    EXPECT_FALSE(notifier.texts().isEmpty());
    d.reject();
}

} // namespace
