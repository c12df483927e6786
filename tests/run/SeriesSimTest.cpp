// Whole runs of every series other than the Mox against the simulated
// instrument of its dialect, through the run controller and the series'
// own driver on the program's VISA layer: a run to its end with the monitor
// file byte for byte in the series' columns, an alarm of the instrument, a
// PC-side limit and a link that drops in the middle. The process and the
// instrument share one fake clock; programs run twice as fast.
#include "RunFixture.h"
#include "config/MachineKind.h"
#include "instrument-exchange/SimSession.h"
#include "instrument-sim/DialectRegistry.h"
#include "instrument/duv4w/CDuv4w.h"
#include "instrument/legacy/CDuv.h"
#include "instrument/legacy/CKev.h"
#include "instrument/legacy/CLom.h"
#include "instrument/legacy/CSov.h"
#include "instrument/legacy/CTiv.h"
#include "instrument/narla/CNarla.h"
#include "instrument/zok/CZok.h"
#include "platform/TextFile.h"
#include "run/RunDevices.h"
#include "support/StepRows.h"

#include <memory>

namespace ivra::test {
namespace {

namespace K = MachineKind;

// What a series' run looks like against its simulator.
struct Series {
    int kind;
    const char* name;
    const char* dialect;
    const char* model;
    const char* fileName;
    const char* header;
    // The fields after the time column of the start sample, of a sample
    // while the step runs, and of the end sample once the output is off.
    const char* startFields;
    const char* runFields;
    const char* endFields;
    int alarmBits;           // raised in the instrument during the run
    const char* alarmStatus; // what the run ends with
    double ovpSoft;          // a PC-side OVP below the running voltage
    const char* stopLine;    // what the limit's stop sends first
    const char* offLines;    // what the OFF button sends ("|" between lines); null: no button
};

// (The Narla write paces its lines: its run starts a second later.)
const Series kSeries[] = {
    {K::Sov, "Sov", "legacy", "SOV20-5", "CV_N_26年01月01日09時00分00秒.txt", "時間[s],電圧[V],電流[A]", "0.000,0.000",
     "5.000,0.500", "0.000,0.000", 0x02, "OCP", 4.0, "STOP", "OUT OFF"},
    {K::Tiv, "Tiv", "legacy", "TIV35-3", "CV_N_26年01月01日09時00分00秒.txt", "時間[s],電圧[V],電流[A]", "0.000,0.000",
     "5.000,0.500", "0.000,0.000", 0x02, "終了", 4.0, "STOP", "OUT OFF"},
    {K::Duv3w, "Duv3w", "legacy", "DUV300-3W", "CC_N_26年01月01日09時00分00秒.txt", "時間[s],電流[A],電圧[V],電力[W]",
     "0.000,0.000,0.000", "1.000,10.000,10.000", "0.000,0.000,0.000", 0x02, "終了", 9.0, "STOP", "LOAD OFF"},
    {K::Narla, "Narla", "narla", "NARLA500-3P", "AC_26年01月01日09時00分01秒.txt",
     "時間[s],U[A],V[A],W[A],U[V],V[V],W[V],U[W],V[W],W[W],U+V+W[W]", "0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,",
     "10.00,10.00,10.00,100.00,100.00,100.00,1000.00,1000.00,1000.00,", "0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,0.00,",
     0x01, "ALARM", 90.0, "SEQSTOP", "OUT OFF"},
    {K::Kev, "Kev", "legacy", "KEV20-10", "CV_N_26年01月01日09時00分00秒.txt", "時間[s],電流[A],電圧[V]", "0.000,0.000",
     "0.500,5.000", "0.000,0.000", 0x02, "終了", 4.0, "STOP", "OUT OFF"},
    {K::Duv4w, "Duv4w", "duv4w", nullptr, "CC_N_26年01月01日09時00分00秒.txt", "時間[s],電圧[V],電流[A],電力[W]",
     "10.00000,0.00000,0.00000", "9.50000,1.00000,9.50000", "10.00000,0.00000,0.00000", 0x02, "OCP", 9.0,
     "PROG:STAT STOP", nullptr},
    {K::Lom, "Lom", "legacy", "LOM20-10", "CV_26年01月01日09時00分00秒.txt", "時間[s],電流[A],電圧[V]", "0.000,0.000",
     "0.500,5.000", "0.000,0.000", 0x10, "OCP", 4.0, "OUT 0", "NODE 5|OUT 0"},
    {K::Zok, "Zok", "zok", nullptr, "CV_N_26年01月01日09時00分00秒.txt", "時間[s],電流[A],電圧[V],電力[W]",
     "0.0000,0.0000,0.0000", "0.5000,5.0000,2.5000", "0.0000,0.0000,0.0000", 0x02, "ALARM", 4.0, "PROG:STAT STOP",
     "OUTP OFF"},
};

class SeriesSim : public ::testing::TestWithParam<Series> {
protected:
    void SetUp() override
    {
        const Series& s = GetParam();
        sim::SimulatorOptions o = sim::optionsFor(QString::fromLatin1(s.dialect));
        if (s.model != nullptr) {
            o.identity.model = QString::fromLatin1(s.model);
        }
        o.identity.firmware = QStringLiteral("2.20");
        o.narla.options = 2; // three phases
        o.clock = &clock;
        o.speed = 2.0;
        session.start(o);

        config.monitor.Folder = folder.path();
        config.monitor.Txt = 1;
        config.monitor.MonitorTime = 600;
        config.monitor.Power = 1;
        config.run.OutOff = 1;
        config.run.RunProgNo = config.transfer.WriteProgNo = 2;
        config.transfer.AllDel = 0;
        config.mode.Unit = 1;
        config.mode.Repeat = repeat;
        config.protection.ProtectStop = 1; // the Zok asks for its shutdown protection
        config.iface.Node = 5;
        config.iface.Interface = 2;
        makeDriverAndWrite(s.kind);
        controller =
            std::make_unique<RunController>(device(s.kind), config, timers, listener, RunSeries::forKind(s.kind));
        controller->setFrameFlags(&outputOn, nullptr);
        controller->setHoldingFolder(folder.path());
        controller->prepare(PreparedRun::afterWrite(table, config.mode, 0));
        controller->open();
        session.clearTranscript();
    }
    void TearDown() override
    {
        controller.reset();
        session.stop();
    }

    // Steps of 7.8 s (3.9 s here), written where the series keeps programs.
    void makeDriverAndWrite(int kind)
    {
        makeTable(kind);
        for (int row = 1; row < steps; ++row) {
            for (int column = 0; column < StepTable::ColumnCount; ++column) {
                table.setCell(row, column, table.cell(0, column));
            }
        }
        table.setStepCount(steps);
        writeTable(kind);
    }
    void makeTable(int kind)
    {
        switch (kind) {
        case K::Narla:
            table = tableOf({{{1, "100.000"},
                              {2, "7.800"},
                              {3, "0"},
                              {4, "50.000"},
                              {5, "0"},
                              {6, "0"},
                              {7, "1"},
                              {10, "正弦波"}}});
            break;
        case K::Duv3w:
        case K::Duv4w:
            config.mode.Mode = 1; // CC: 1 A from the 10 V source
            table = tableOf({{{1, "1.000"}, {2, "7.8000"}, {3, "0"}, {6, "0"}, {7, "1"}}});
            break;
        case K::Zok:
            table = tableOf({{{1, "5.000"}, {2, "7.8000"}, {6, "6.000"}, {8, "1.000"}}});
            break;
        default:
            table = tableOf({{{1, "5.000"}, {2, "7.8000"}, {3, "0"}, {6, "1"}, {7, "1"}}});
            break;
        }
    }
    void writeTable(int kind)
    {
        const auto write = [this](ProgramRole& role) {
            ASSERT_EQ(role.WriteProgram(stepsOf(table), config, nullptr), 1)
                << notifier.texts().join(u'|').toStdString();
        };
        switch (kind) {
        case K::Sov:
            sov = std::make_unique<CSov>(session.wire);
            write(*sov);
            break;
        case K::Tiv:
            tiv = std::make_unique<CTiv>(session.wire);
            write(*tiv);
            break;
        case K::Duv3w:
            duv = std::make_unique<CDuv>(session.wire);
            write(*duv);
            break;
        case K::Kev:
            kev = std::make_unique<CKev>(session.wire);
            write(*kev);
            break;
        case K::Narla:
            narla = std::make_unique<CNarla>(session.wire);
            narla->setFrameSettings(&config);
            narla->setStepWaves(&waves);
            narla->setOutputOnFlag(&outputOn);
            write(*narla);
            break;
        case K::Duv4w:
            duv4w = std::make_unique<CDuv4w>(session.wire);
            duv4w->setFrameSettings(&config);
            write(*duv4w);
            break;
        case K::Lom:
            lom = std::make_unique<CLom>(session.wire);
            lom->setOutputOnFlag(&outputOn);
            break;
        case K::Zok:
            zok = std::make_unique<CZok>(session.wire);
            zok->setFrameSettings(&config);
            write(*zok);
            break;
        default:
            FAIL();
        }
    }
    RunDevice device(int kind)
    {
        switch (kind) {
        case K::Sov:
            return runDeviceOf(*sov);
        case K::Tiv:
            return runDeviceOf(*tiv);
        case K::Duv3w:
            return runDeviceOf(*duv);
        case K::Kev:
            return runDeviceOf(*kev);
        case K::Narla:
            return runDeviceOf(*narla);
        case K::Duv4w:
            return runDeviceOf(*duv4w);
        case K::Lom:
            return runDeviceOf(*lom, config);
        default:
            return runDeviceOf(*zok);
        }
    }

    void start()
    {
        t0 = clock.monotonicMs();
        controller->start();
        ASSERT_EQ(controller->state(), RunState::Running) << notifier.texts().join(u'|').toStdString();
    }
    bool runToEnd(std::int64_t limitMs = 60000)
    {
        return timers.runUntil(
            [this] { return controller->state() == RunState::Ended && !timers.isActive(RunController::SaveTimer); },
            limitMs);
    }
    QStringList fileLines()
    {
        const QStringList files = filesIn(folder.path());
        if (files.size() != 1) {
            return {QStringLiteral("<files: ") + files.join(u'|') + u'>'};
        }
        const QByteArray bytes = fileBytes(folder.filePath(files[0]));
        EXPECT_TRUE(bytes.endsWith("\r\n"));
        return text::decode(bytes).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    }
    static QString record(double seconds, const char* fields)
    {
        return num::sprintf("%.3f,", seconds) + QString::fromUtf8(fields);
    }
    bool linkOpen() const { return session.link.isOpen(); }

    FakeClock clock;
    ScopedClock scoped{&clock};
    FakeTimers timers{clock};
    RecordingNotifier notifier;
    QTemporaryDir folder;
    ConfigSettings config;
    RunRecorder listener;
    StepWaveTables waves;
    StepTable table;
    int steps = 1;  // of the program written
    int repeat = 1; // its passes
    int outputOn = 0;
    std::int64_t t0 = 0;
    SimSession session;
    std::unique_ptr<CSov> sov;
    std::unique_ptr<CTiv> tiv;
    std::unique_ptr<CDuv> duv;
    std::unique_ptr<CKev> kev;
    std::unique_ptr<CNarla> narla;
    std::unique_ptr<CDuv4w> duv4w;
    std::unique_ptr<CLom> lom;
    std::unique_ptr<CZok> zok;
    std::unique_ptr<RunController> controller;
};

TEST_P(SeriesSim, RunToItsEndWithTheMonitorFileInTheSeriesColumns)
{
    const Series& s = GetParam();
    start();
    ASSERT_TRUE(runToEnd()) << listener.view.status.toStdString();
    EXPECT_EQ(controller->endCode(), EndFinished);
    EXPECT_EQ(listener.view.status, QStringLiteral("終了")) << notifier.texts().join(u'|').toStdString();
    EXPECT_FALSE(linkOpen());
    EXPECT_EQ(filesIn(folder.path()), QStringList{QString::fromUtf8(s.fileName)});

    // Samples each 0.6 s while the step runs (3.9 s here); the poll at 4 s
    // finds the end and the end sample follows (the Narla's after its 100 ms
    // before the self test). The Lom's PC plays the step at its own pace:
    // it ends at the tick at 8 s, the end sample 500 ms after the stop.
    QStringList expected{QString::fromUtf8(s.header), record(0, s.startFields)};
    const int end = s.kind == K::Lom ? 8000 : 3900;
    for (int ms = 600; ms < end; ms += 600) {
        expected << record(ms / 1000.0, s.runFields);
    }
    expected << record(s.kind == K::Lom ? 8.5 : s.kind == K::Narla ? 4.1 : 4.0, s.endFields);
    EXPECT_EQ(fileLines(), expected);
    EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.texts().join(u'|').toStdString();
}

TEST_P(SeriesSim, AnAlarmOfTheInstrumentEndsTheRun)
{
    const Series& s = GetParam();
    start();
    timers.advanceMs(1000);
    session.simulator().instrument().raiseAlarm(s.alarmBits);
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(listener.view.status, QString::fromUtf8(s.alarmStatus));
    EXPECT_FALSE(linkOpen());
    // The poll at 2 s finds it: header, start, three samples, end.
    EXPECT_EQ(fileLines().size(), 6) << fileLines().join(u'|').toStdString();
}

TEST_P(SeriesSim, APcSideLimitStopsTheInstrument)
{
    const Series& s = GetParam();
    config.protection.OvpOnSoft = 1;
    config.protection.OvpSoft = s.ovpSoft;
    controller->open();
    start();
    session.clearTranscript();
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(controller->endCode(), EndOvp);
    EXPECT_EQ(listener.view.status, QStringLiteral("OVP"));
    EXPECT_EQ(listener.view.statusBack, runcolor::kYellow);
    EXPECT_FALSE(linkOpen()); // the link goes after a limit stop too
    const QStringList heard = session.received();
    ASSERT_FALSE(heard.isEmpty());
    EXPECT_TRUE(heard.contains(QString::fromLatin1(s.stopLine))) << heard.join(u'|').toStdString();
    EXPECT_EQ(fileLines().mid(0, 3),
              (QStringList{QString::fromUtf8(s.header), record(0, s.startFields), record(0.6, s.runFields)}));
}

TEST_P(SeriesSim, ALinkDroppedMidRunEndsItWithEverySampleBeforeSaved)
{
    const Series& s = GetParam();
    start();
    timers.advanceMs(1000);
    sim::FaultPlan drop;
    drop.dropAfterLines = 1;
    session.simulator().instrument().setFaults(drop);
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(controller->endCode(), EndCommError);
    EXPECT_EQ(listener.view.status, QStringLiteral("エラー"));
    EXPECT_FALSE(linkOpen());
    EXPECT_EQ(fileLines(),
              (QStringList{QString::fromUtf8(s.header), record(0, s.startFields), record(0.6, s.runFields)}));
}

TEST_P(SeriesSim, TheOffButtonSwitchesTheOutputOffWithTheSeriesOwnCommand)
{
    const Series& s = GetParam();
    if (s.offLines == nullptr) {
        EXPECT_FALSE(listener.view.outOffVisible); // the Duv4w has no such button
        return;
    }
    outputOn = 1;
    controller->outputOff();
    EXPECT_EQ(outputOn, 0);
    EXPECT_FALSE(linkOpen());
    const QStringList heard = session.received();
    const QStringList expected = QString::fromLatin1(s.offLines).split(u'|');
    // On a link of its own: the identity first, the error query after.
    EXPECT_EQ(heard.mid(heard.indexOf(expected.first()), expected.size()), expected) << heard.join(u'|').toStdString();
    EXPECT_TRUE(notifier.texts().isEmpty()) << notifier.texts().join(u'|').toStdString();
}

// A program of three steps run twice.
class SeriesEndCounters : public SeriesSim {
protected:
    SeriesEndCounters()
    {
        steps = 3;
        repeat = 2;
    }
};

TEST_P(SeriesEndCounters, ANormalEndShowsTheRepeatAndTheDocumentsStepCount)
{
    // The program was written before the dialog was made (an earlier
    // session): nothing is prepared, the counters come from the settings
    // and the open document, never from the last poll.
    const Series& s = GetParam();
    controller.reset(); // before the new one takes the timers
    controller = std::make_unique<RunController>(device(s.kind), config, timers, listener, RunSeries::forKind(s.kind));
    controller->setFrameFlags(&outputOn, nullptr);
    controller->setHoldingFolder(folder.path());
    int documentSteps = 3;
    controller->setDocumentSteps([&documentSteps] { return documentSteps; });
    controller->open();
    start();
    ASSERT_TRUE(runToEnd(120000)) << listener.view.status.toStdString();
    ASSERT_EQ(controller->endCode(), EndFinished) << notifier.texts().join(u'|').toStdString();
    EXPECT_EQ(listener.view.loop, "2");
    EXPECT_EQ(listener.view.step, "3");

    // The document has grown since the write, then none is open at all.
    documentSteps = 5;
    start();
    ASSERT_TRUE(runToEnd(120000));
    EXPECT_EQ(listener.view.step, "5");
    documentSteps = -1;
    start();
    ASSERT_TRUE(runToEnd(120000));
    EXPECT_EQ(listener.view.loop, "2");
    EXPECT_EQ(listener.view.step, "--");
}

INSTANTIATE_TEST_SUITE_P(Supplies, SeriesEndCounters, ::testing::Values(kSeries[0], kSeries[1], kSeries[7]),
                         [](const ::testing::TestParamInfo<Series>& p) { return std::string(p.param.name); });

INSTANTIATE_TEST_SUITE_P(EverySeries, SeriesSim, ::testing::ValuesIn(kSeries),
                         [](const ::testing::TestParamInfo<Series>& p) { return std::string(p.param.name); });

} // namespace
} // namespace ivra::test
