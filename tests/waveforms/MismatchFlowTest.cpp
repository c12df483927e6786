// The mismatch flow against the simulated instrument: a sequence file that
// names two user waveforms the slots lack is opened, the dialog lists them,
// one button writes both, and the slots, the catalogue and the list follow.

#include "config/CommandIds.h"
#include "config/ConfigSettings.h"
#include "document/CMainDoc.h"
#include "document/UserWaveCatalog.h"
#include "document/WaveMismatchList.h"
#include "document/WaveNames.h"
#include "instrument-exchange/SimSession.h"
#include "instrument-sim/MoxDialect.h"
#include "instrument/mox/CMox.h"
#include "platform/TextFile.h"
#include "support/DialogAccess.h"
#include "support/RecordingNotifier.h"
#include "waveforms/ArbWaveFile.h"
#include "waveforms/UserWaveSlots.h"
#include "waveforms/WaveShapes.h"
#include "waveforms/WaveTexts.h"
#include "waveforms/gui/CWaveChk.h"

#include <QDir>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace ivra;
using namespace ivra::test;

namespace {

class MismatchFlow : public ::testing::Test {
protected:
    void SetUp() override
    {
        session.start({});
        QDir().mkpath(waveFolder());
        settings = ConfigSettings::defaults(MachineKind::Mox, dir.path() + QStringLiteral("/"));
        DocumentContext ctx;
        ctx.machineKind = MachineKind::Mox;
        ctx.settings = &settings;
        ctx.mismatches = &mismatches;
        ctx.userWaveFolder = userFolder();
        ctx.waveNames = WaveNames::MoxWaveNames();
        ctx.postCommand = [this](int command) { posted << command; };
        ctx.setActiveSeqDoc = [](CMainDoc*) {};
        doc = std::make_unique<CMainDoc>(ctx);
    }
    void TearDown() override { session.stop(); }

    QString waveFolder() const { return dir.filePath(QStringLiteral("data")); }
    QString userFolder() const { return dir.filePath(QStringLiteral("mox")); }

    UserWaveSlots slots()
    {
        UserWaveSlotsContext c;
        c.mox = &mox;
        c.userWaveFolder = userFolder();
        c.waveFolder = waveFolder();
        c.interfaceChoice = interfaceChoice;
        c.bArbMsg = 0;
        c.titles = &titles;
        c.names = &names;
        c.mismatches = &mismatches;
        return UserWaveSlots(c);
    }
    QList<qint16> slotData(int slot)
    {
        QList<qint16> data;
        session.simulator().withDialect<sim::MoxDialect>([&](sim::MoxDialect& d) { data = d.model().slotData(slot); });
        return data;
    }
    QString slotTitle(int slot)
    {
        QString title;
        session.simulator().withDialect<sim::MoxDialect>(
            [&](sim::MoxDialect& d) { title = d.model().slotTitle(slot); });
        return title;
    }

    RecordingNotifier notifier;
    SimSession session;
    CMox mox{session.wire};
    QTemporaryDir dir;
    ConfigSettings settings;
    WaveMismatchList mismatches;
    QList<int> posted;
    std::unique_ptr<CMainDoc> doc;
    std::array<QString, 16> titles;
    std::array<QString, 16> names;
    int interfaceChoice = 2; // USB: the block form
};

TEST_F(MismatchFlow, TwoWaveformsTheSlotsLackAreListedAndWritten)
{
    // Two waveform files in the waveform folder: an edited ramp and a triangle.
    ArbWaveRecord ramp;
    ramp.kind = ArbWaveKind::Edited;
    ramp.name = QStringLiteral("Ramp");
    for (int k = 0; k < wave::PointCount; ++k) {
        ramp.samples[static_cast<std::size_t>(k)] = k * 64 - 32768;
    }
    ASSERT_TRUE(ArbWaveFile::write(QDir(waveFolder()).filePath("ramp.arb"), ramp, u'\t').ok);
    ArbWaveRecord tri;
    tri.kind = ArbWaveKind::Triangle;
    tri.triangleDuty = 50.0;
    tri.name = QStringLiteral("Tri");
    ASSERT_TRUE(ArbWaveFile::write(QDir(waveFolder()).filePath("tri.arb"), tri, u'\t').ok);

    // A sequence whose steps use user waveforms 3 and 12 (numbers 5 and 14)
    // and whose table names those files; the slots hold their factory waves.
    const QString seq = dir.filePath("two.ivx");
    ASSERT_TRUE(text::writeLines(seq, {"CV\tB\ts", "1\t1\t1\t0\t1\t0\t0\t1\t5", "2\t1\t1\t0\t1\t0\t0\t1\t14", "",
                                       "5\tramp.arb\tRamp", "14\ttri.arb\tTri"})
                    .ok);
    ASSERT_TRUE(doc->OnOpenDocument(seq));
    EXPECT_EQ(posted, QList<int>{cmd::WaveMismatch});
    ASSERT_EQ(mismatches.count(), 2);

    CWaveChk dlg(mismatches, [this] { return slots(); }, {});
    dlg.show();
    EXPECT_TRUE(unnamedControls(dlg).isEmpty()) << unnamedControls(dlg).join(u'|').toStdString();
    ASSERT_EQ(dlg.list()->topLevelItemCount(), 2);
    const QTreeWidgetItem* first = dlg.list()->topLevelItem(0);
    EXPECT_EQ((QStringList{first->text(0), first->text(1), first->text(2)}), (QStringList{"3", "Ramp", "ramp.arb"}));
    const QTreeWidgetItem* second = dlg.list()->topLevelItem(1);
    EXPECT_EQ((QStringList{second->text(0), second->text(1), second->text(2)}), (QStringList{"12", "Tri", "tri.arb"}));
    EXPECT_TRUE(dlg.transferButton()->isEnabled());

    dlg.transferButton()->click();
    EXPECT_EQ(notifier.texts(), QStringList{str(wavetext::SlotWritten)});
    EXPECT_EQ(dlg.list()->topLevelItemCount(), 0);
    EXPECT_FALSE(dlg.transferButton()->isEnabled());
    EXPECT_TRUE(mismatches.isEmpty());

    // The slots hold the ramp as read and the triangle made from its duty.
    QList<qint16> rampData;
    QList<qint16> triData;
    for (int k = 0; k < wave::PointCount; ++k) {
        rampData << static_cast<qint16>(ramp.samples[static_cast<std::size_t>(k)]);
        triData << static_cast<qint16>(wave::MakeTriangle(256)[static_cast<std::size_t>(k)]);
    }
    EXPECT_EQ(slotData(3), rampData);
    EXPECT_EQ(slotData(12), triData);
    EXPECT_TRUE(slotTitle(3).startsWith(QLatin1String("Ivx")));
    EXPECT_TRUE(slotTitle(12).startsWith(QLatin1String("Ivx")));
    UserWaveCatalog catalog;
    ASSERT_EQ(catalog.read(userFolder()), UserWaveCatalog::Status::Read);
    EXPECT_EQ(catalog.line(3), "1\t" + slotTitle(3) + "\tRamp\tramp.arb");
    EXPECT_EQ(catalog.line(12), "1\t" + slotTitle(12) + "\tTri\ttri.arb");
    EXPECT_EQ(titles[11], slotTitle(12));

    // Opened again, the sequence matches what the slots hold now.
    posted.clear();
    ASSERT_TRUE(doc->OnOpenDocument(seq));
    EXPECT_TRUE(mismatches.isEmpty());
    EXPECT_TRUE(posted.isEmpty());
}

// A listed file that is missing writes nothing, also for the entries before
// it; a failure on the way keeps the entries not yet written, and only those.
TEST_F(MismatchFlow, MissingFilesAndFailuresOnTheWay)
{
    mismatches.append({"3", "Here", "here.arb", WaveMismatch::UserFile});
    mismatches.append({"4", "Gone", "gone.arb", WaveMismatch::UserFile});
    ArbWaveRecord sq;
    sq.kind = ArbWaveKind::Square;
    sq.name = QStringLiteral("Here");
    ASSERT_TRUE(ArbWaveFile::write(QDir(waveFolder()).filePath("here.arb"), sq, u'\t').ok);
    CWaveChk dlg(mismatches, [this] { return slots(); }, {});
    dlg.show();
    dlg.transferButton()->click();
    EXPECT_EQ(notifier.texts(),
              QStringList{num::sprintf(str(wavetext::NotInWaveFolder).toUtf8().constData(), "gone.arb")});
    EXPECT_TRUE(session.received().isEmpty());
    EXPECT_EQ(dlg.list()->topLevelItemCount(), 2);

    // The second entry now exists, but the instrument refuses its title.
    ASSERT_TRUE(ArbWaveFile::write(QDir(waveFolder()).filePath("gone.arb"), sq, u'\t').ok);
    sim::FaultPlan plan;
    plan.errors << sim::FaultPlan::CommandError{"USER4:TITL", -200};
    session.simulator().instrument().setFaults(plan);
    notifier.clear();
    interfaceChoice = 0; // RS-232C: value by value, with the dialog's progress bar
    session.clearTranscript();
    dlg.transferButton()->click();
    // The mismatch dialog sets the byte order for the block form only.
    EXPECT_FALSE(session.received().contains(QStringLiteral("USER4:DATA:FORM:BORD SWAP")));
    EXPECT_EQ(session.received().filter(QStringLiteral("USER4:DATA:VAL ")).size(), 1024);
    EXPECT_FALSE(notifier.texts().contains(str(wavetext::SlotWritten)));
    EXPECT_EQ(mismatches.entries(), (QList<WaveMismatch>{{"4", "Gone", "gone.arb", WaveMismatch::UserFile}}));
    EXPECT_EQ(dlg.list()->topLevelItemCount(), 1);
    EXPECT_TRUE(dlg.transferButton()->isEnabled());
    EXPECT_FALSE(dlg.progressBar()->isVisible());
    UserWaveCatalog catalog;
    catalog.read(userFolder());
    EXPECT_TRUE(catalog.slot(3).holdsUserWave());
    EXPECT_FALSE(catalog.slot(4).holdsUserWave());
}

} // namespace
