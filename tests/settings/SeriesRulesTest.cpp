// The other series' transfer rules without an instrument: the settings their
// dialogs take from the profile held to the dialogs' lists, what the options
// give back, the chain transfer's checks and what it claims, a kind without
// a transfer refused, and what a transfer hands the run.

#include "config/MachineKind.h"
#include "document/CMainDoc.h"
#include "document/WaveMismatchList.h"
#include "instrument/roles/ProgramRole.h"
#include "platform/Profile.h"
#include "settings/ChainTransfer.h"
#include "settings/PreparedRun.h"
#include "settings/SeriesOptions.h"
#include "settings/SeriesTransfer.h"
#include "support/RecordingNotifier.h"
#include "support/StepRows.h"

#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace ivra::test {
namespace {

// Records what a transfer reports to its view: the range given to each transferStarted, each
// status number shown and how many times transferEnded ran. Text, detail and progress calls are
// dropped, so the tests judge a transfer by these three alone.
class View final : public TransferView {
public:
    void transferStarted(int range) override { ranges << range; }
    void transferEnded() override { ++ended; }
    void showStatus(int message) override { statuses << message; }
    void showStatusText(const QString&) override {}
    void showDetail(const QString&) override {}
    void restartProgress(int) override {}
    void setPosition(int) override {}
    void pump() override {}
    QList<int> ranges;
    QList<int> statuses;
    int ended = 0;
};

// Builds a document of the given kind. The context holds pointers to config and mismatches, not
// copies, so both must outlive the document. Command posting and active-document switching are
// no-ops.
std::unique_ptr<CMainDoc> documentOf(int kind, ConfigSettings& config, WaveMismatchList& mismatches)
{
    DocumentContext context;
    context.machineKind = kind;
    context.settings = &config;
    context.mismatches = &mismatches;
    context.postCommand = [](int) {};
    context.setActiveSeqDoc = [](CMainDoc*) {};
    return std::make_unique<CMainDoc>(context);
}

// n steps of one second.
StepTable steps(int n)
{
    // Column 1 gets 1.000 and column 2, the step time, gets 1.0000 in every row. The count is set
    // after the cells, so n = 0 leaves an empty table with a step count of zero.
    StepTable t;
    for (int r = 0; r < n; ++r) {
        t.setCell(r, 1, QStringLiteral("1.000"));
        t.setCell(r, 2, QStringLiteral("1.0000"));
    }
    t.setStepCount(n);
    return t;
}

// Writes raw values under the Config group of an INI file and loads them for the Duv4w. Values
// outside their list must come back as a default-constructed ConfigSettings' values rather than be
// clamped. ResistPlace 1 and PowerPlace 2 lie inside their lists and survive as stored.
TEST(SeriesSettings, AStoredListIndexOutsideItsListReadsAsItsDefault)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Mox2.ini"));
    {
        // The QSettings lives in its own block so that its destructor writes the file before
        // Profile opens the same path.
        QSettings raw(path, QSettings::IniFormat);
        for (const auto& [key, value] :
             {std::pair{"WriteProgNo", "17"}, std::pair{"ReadProgNo", "0"}, std::pair{"RunProgNo", "40"},
              std::pair{"CurrPlace", "4"}, std::pair{"VoltPlace", "5"}, std::pair{"Node", "37"},
              std::pair{"CurrRange", "9"}, std::pair{"nVoltRange", "3"}, std::pair{"WaveType2", "2"},
              std::pair{"ResistPlace", "1"}, std::pair{"PowerPlace", "2"}}) {
            raw.setValue(QStringLiteral("Config/") + QLatin1String(key), QString::fromLatin1(value));
        }
    }
    // Profile reads the values back from the INI file written above, under the Config keys.
    Profile profile(path);
    ConfigSettings s;
    s.load(profile, MachineKind::Duv4w, QStringLiteral("/data/"));
    const ConfigSettings d;
    EXPECT_EQ(s.transfer.WriteProgNo, d.transfer.WriteProgNo); // not 16, the nearest
    EXPECT_EQ(s.transfer.ReadProgNo, d.transfer.ReadProgNo);
    EXPECT_EQ(s.run.RunProgNo, d.run.RunProgNo);
    EXPECT_EQ(s.display.CurrPlace, d.display.CurrPlace);
    EXPECT_EQ(s.display.VoltPlace, d.display.VoltPlace);
    EXPECT_EQ(s.iface.Node, d.iface.Node);
    EXPECT_EQ(s.series.CurrRange, d.series.CurrRange);
    EXPECT_EQ(s.series.nVoltRange, d.series.nVoltRange);
    // The stored 2 for the third wave type reads back as 1.
    EXPECT_EQ(s.series.WaveType[2], 1);
    EXPECT_EQ(s.display.ResistPlace, 1); // in their lists: as stored
    EXPECT_EQ(s.display.PowerPlace, 2);
}

TEST(SeriesSettings, TheOptionsOfferTheSeriesProgramsAndSetTheRunProgram)
{
    ConfigSettings c;
    c.transfer.WriteProgNo = 10;
    c.transfer.ReadProgNo = 9;
    c.run.RunProgNo = 4;
    // The Sov's list ends at 8: a program beyond it shows as the first.
    EXPECT_EQ(ProgramOptions::of(c, MachineKind::Sov).WriteProgNo, 1);
    EXPECT_EQ(ProgramOptions::of(c, MachineKind::Sov).ReadProgNo, 1);
    const ProgramOptions zok = ProgramOptions::of(c, MachineKind::Zok);
    EXPECT_EQ(zok.WriteProgNo, 10);
    EXPECT_EQ(zok.ReadProgNo, 9);

    zok.storeIn(c, MachineKind::Zok);
    EXPECT_EQ(c.run.RunProgNo, 4); // the Zok's run dialog picks its own program
    // In this aggregate the first value, 6, becomes the run program and the third, 1, becomes the
    // memory.
    ProgramOptions sov{6, 2, 1};
    sov.storeIn(c, MachineKind::Sov);
    EXPECT_EQ(c.run.RunProgNo, 6);
    EXPECT_EQ(c.series.Memory, 1);

    c.display.CurrPlace = 3;
    c.display.VoltPlace = 2; // no such item
    // DecimalPlaces gives 1 for that voltage item and keeps CurrPlace 3, which is in its list.
    const DecimalPlaces places = DecimalPlaces::of(c);
    EXPECT_EQ(places.CurrPlace, 3);
    EXPECT_EQ(places.VoltPlace, 1);
    // Only the Duv3w of the two starts with power and resistance shown.
    EXPECT_TRUE(initialPowerAndResistance(MachineKind::Duv3w));
    EXPECT_FALSE(initialPowerAndResistance(MachineKind::Sov));
}

// Fixture for ChainTransfer: a Sov document with three one-second steps, a writer that logs its
// input instead of talking to an instrument, and the prepared run that a successful write updates.
class ChainRules : public ::testing::Test {
protected:
    ChainRules() { document->cells() = steps(3); }

    // A chain writer that records what it was given.
    ChainTransfer::WriteChain writer(int result)
    {
        // The writer logs how many sequences it got and the Repeat[0] the settings hold at call
        // time, then returns result. The tests below treat 1 as success and 0 as failure.
        return [this, result](const QList<StepSource>& sequences, const ConfigSettings& c, TransferProgress*) {
            written << int(sequences.size());
            repeats << c.series.Repeat[0];
            return result;
        };
    }

    RecordingNotifier notifier;
    ConfigSettings config;
    WaveMismatchList mismatches;
    PreparedRun prepared;
    std::unique_ptr<CMainDoc> document = documentOf(MachineKind::Sov, config, mismatches);
    View view;
    QList<int> written;
    QList<int> repeats;
};

TEST_F(ChainRules, TheChainChecksItsStepsBySpeedAndSendsNothingWhenRefused)
{
    struct Case {
        int steps;
        int speed;
        QString message;
    };
    // One transfer serves every case. Its writer would log into written if a refused write ever
    // reached it.
    ChainTransfer transfer(config, writer(1), prepared);
    for (const Case& c : {Case{0, 0, QStringLiteral("シーケンス１に、データがありません。")},
                          Case{257, 0, QStringLiteral("シーケンスデータは、合計で最大256までです。")},
                          Case{300, 0, QStringLiteral("シーケンスデータは、合計で最大256までです。")}}) {
        SCOPED_TRACE(c.steps);
        notifier.clear();
        document->cells() = steps(c.steps);
        config.series.SeqMode = c.speed;
        // Write stores its third and fourth arguments as Repeat[0] and ChainLoop before any check.
        // That is why they hold 7 and 1 even when the write is refused.
        EXPECT_EQ(transfer.Write(*document, 7, 1, view), TransferOutcome::Refused);
        EXPECT_EQ(notifier.texts(), QStringList{c.message});
        EXPECT_EQ(config.series.Repeat[0], 7); // stored whatever follows
        EXPECT_EQ(config.series.ChainLoop, 1);
    }
    // No refused case reached the writer, started the view or advanced the prepared run's serial.
    EXPECT_TRUE(written.isEmpty());
    EXPECT_TRUE(view.ranges.isEmpty());
    EXPECT_EQ(prepared.serial, 0);

    // At the limits: 256 at normal speed, 1024 fast.
    for (const auto& [n, speed] : {std::pair{256, 0}, std::pair{1024, 1}}) {
        document->cells() = steps(n);
        config.series.SeqMode = speed;
        // The step limit depends on SeqMode: 256 steps pass at 0 and 1024 at 1, while 257 and 300
        // at 0 were refused above.
        EXPECT_EQ(transfer.Write(*document, 1, 0, view), TransferOutcome::Done);
    }
}

TEST_F(ChainRules, ItClaimsWhatItWroteAndNothingWhenTheWriteFails)
{
    ChainTransfer failing(config, writer(0), prepared);
    // A writer returning 0 fails the transfer. Status 209 is the last one shown, the transfer adds
    // no message of its own, no sequence counts as chained and the serial stays 0.
    EXPECT_EQ(failing.Write(*document, 4, 0, view), TransferOutcome::Failed);
    EXPECT_EQ(view.statuses.last(), 209);
    EXPECT_TRUE(notifier.texts().isEmpty()); // the driver showed why
    EXPECT_EQ(document->chainedSequenceCount(), 0);
    EXPECT_EQ(prepared.serial, 0);

    ChainTransfer transfer(config, writer(1), prepared);
    // A writer returning 1 is handed one sequence, with Repeat[0] set to the call's 4. The
    // transfer then shows an information message, counts one chained sequence and sets totals of
    // one sequence, four loops and the fixture's three steps.
    ASSERT_EQ(transfer.Write(*document, 4, 0, view), TransferOutcome::Done);
    EXPECT_EQ(written.last(), 1);
    EXPECT_EQ(repeats.last(), 4);
    EXPECT_EQ(notifier.texts(), QStringList{QStringLiteral("シーケンス1のデータを書き込みました。")});
    EXPECT_EQ(notifier.icons(), QList<MessageIcon>{MessageIcon::Information});
    EXPECT_EQ(document->chainedSequenceCount(), 1);
    EXPECT_EQ(prepared.sequenceTotal, QStringLiteral("/ 1"));
    EXPECT_EQ(prepared.loopTotal, QStringLiteral("/ 4"));
    EXPECT_EQ(prepared.stepTotal, QStringLiteral("/ 3"));
    EXPECT_EQ(view.statuses.last(), 210);

    // A series without a chain writer is refused, never told it was written.
    notifier.clear();
    // An empty WriteChain stands for a series without a chain transfer. The serial stays at the 1
    // that the successful write above gave it.
    ChainTransfer none(config, {}, prepared);
    EXPECT_EQ(none.Write(*document, 4, 0, view), TransferOutcome::Refused);
    EXPECT_EQ(notifier.texts(), QStringList{QStringLiteral("この機種では、この転送はできません。")});
    EXPECT_EQ(prepared.serial, 1);
}

// A driver that counts every call. Both methods raise calls, so any write or read that reaches the
// driver shows up in the count.
class NoProgram final : public ProgramRole {
public:
    int WriteProgram(const StepSource&, const ConfigSettings&, TransferProgress*) override { return ++calls; }
    int ReadProgram(const ConfigSettings&, ProgramReadBack&) override { return ++calls; }
    int calls = 0;
};

TEST(SeriesTransferRules, AKindWithoutThisTransferIsRefusedWithNothingSent)
{
    RecordingNotifier notifier;
    ConfigSettings config;
    WaveMismatchList mismatches;
    PreparedRun prepared;
    NoProgram driver;
    View view;
    auto document = documentOf(MachineKind::Lom, config, mismatches);
    document->cells() = steps(2);
    // Lom, Mox and the bare kind number 12 are each refused on write and on read. Each refusal
    // gives its own message, hence two texts per kind.
    for (const int kind : {MachineKind::Lom, MachineKind::Mox, 12}) {
        SCOPED_TRACE(kind);
        notifier.clear();
        SeriesTransfer transfer(kind, config, driver, prepared);
        EXPECT_EQ(transfer.Write(*document, view), TransferOutcome::Refused);
        DocumentHost host;
        // The host agrees to close documents, so a refused read comes from the transfer and not
        // from the host.
        host.closeDocuments = [] { return true; };
        EXPECT_EQ(transfer.Read(host, view), TransferOutcome::Refused);
        EXPECT_EQ(notifier.texts().size(), 2);
    }
    // No kind reached the driver, advanced the serial or showed a status.
    EXPECT_EQ(driver.calls, 0);
    EXPECT_EQ(prepared.serial, 0);
    EXPECT_TRUE(view.statuses.isEmpty());
}

TEST(SeriesTransferRules, TheRunIsHandedTheRowsWithTheSeriesTotals)
{
    MoxModeSettings mode;
    mode.Repeat = 3;
    mode.Unit = 2;
    mode.bInf = 1;   // a Mox setting the other series have no use for
    mode.bGroup = 1; // nor this
    PreparedSeries series;
    series.mode = mode;
    series.currentRange = 2;
    series.voltageRange = 1;
    // forSeries takes the rows, the series settings, the automatic-range flag and the previous
    // serial, and returns a run whose serial is one higher: 5 gives 6.
    const PreparedRun written = PreparedRun::forSeries(steps(4), series, false, 5);
    EXPECT_EQ(written.serial, 6);
    EXPECT_EQ(written.loopTotal, QStringLiteral("/ 3"));
    EXPECT_EQ(written.stepTotal, QStringLiteral("/ 4"));
    EXPECT_TRUE(written.sequenceTotal.isEmpty());
    // bGroup set to 1 in the mode does not reach group(), which stays 0.
    EXPECT_EQ(written.group(), 0);
    EXPECT_EQ(written.currentRange, 2);
    EXPECT_EQ(written.voltageRange, 1);
    // With four steps of 1.0000 each, Repeat 3 and Unit 2, the pass comes to 240 seconds.
    EXPECT_DOUBLE_EQ(written.passSeconds, 240.0);
    EXPECT_FALSE(written.automaticRange);
    EXPECT_TRUE(PreparedRun::forSeries(steps(4), series, true, 6).automaticRange);

    // emptied only advances the serial, 7 to 8, and leaves no program steps and single-space
    // totals in place of the "/ n" text.
    const PreparedRun emptied = PreparedRun::emptied(mode, 7);
    EXPECT_EQ(emptied.serial, 8);
    EXPECT_EQ(emptied.programSteps, 0);
    EXPECT_EQ(emptied.loopTotal, QStringLiteral(" "));
    EXPECT_EQ(emptied.stepTotal, QStringLiteral(" "));
}

} // namespace
} // namespace ivra::test
