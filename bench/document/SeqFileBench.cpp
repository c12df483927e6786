// Load plus Save of the largest sequence: 1024 Mox steps with every AC column.
// A loose guard: the pair should stay well under 5 ms, which no user notices.
// The files are kept in a folder in memory (/dev/shm, else $XDG_RUNTIME_DIR),
// so that the figures are the program's own work, not the wait for a disk
// that other programs share.

#include "config/ConfigSettings.h"
#include "document/CMainDoc.h"
#include "document/StepColumn.h"
#include "document/WaveMismatchList.h"
#include "document/WaveNames.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "support/Figures.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace ivra;

namespace {

class SilentNotifier final : public Notifier {
public:
    // It returns the answer it was given as the default, so a message raised during load or save
    // neither waits nor asks anyone.
    MessageAnswer show(const QString&, MessageIcon, MessageButtons, MessageAnswer answer) override { return answer; }
};

// A folder in memory when the machine has one, else the ordinary temporary folder.
QString memoryFolder()
{
    // /dev/shm is tried first. An unset XDG_RUNTIME_DIR yields an empty string, which the isEmpty
    // test skips.
    for (const QString& candidate : {QStringLiteral("/dev/shm"), qEnvironmentVariable("XDG_RUNTIME_DIR")}) {
        const QFileInfo info(candidate);
        if (!candidate.isEmpty() && info.isDir() && info.isWritable()) {
            return candidate;
        }
    }
    return QDir::tempPath();
}

struct Setup {
    // QTemporaryDir replaces the XXXXXX with a unique suffix and by default removes the folder and
    // its files when destroyed.
    Setup() : dir(memoryFolder() + QStringLiteral("/ivra-bench-XXXXXX"))
    {
        // Setup lives in a static until exit, so the notifier registered here stays valid for
        // every benchmark.
        Notifier::setInstance(&notifier);
        settings = ConfigSettings::defaults(MachineKind::Mox, dir.path() + QStringLiteral("/"));
        settings.mode.bAc = 1;
        context.settings = &settings;
        context.mismatches = &mismatches;
        context.userWaveFolder = dir.filePath(QStringLiteral("mox"));
        context.waveNames = WaveNames::MoxWaveNames();
        // This document only builds the source file. Each benchmark makes its own CMainDoc on the
        // same context.
        CMainDoc doc(context);
        StepTable& t = doc.cells();
        for (int r = 0; r < StepTable::RowCount; ++r) {
            using namespace StepColumn;
            t.setCell(r, Value, num::fixed(r * 0.125 - 10.0, 3));
            t.setCell(r, Interval, num::fixed(0.5 + r % 7, 4));
            t.setCell(r, Transition, r % 2 ? "1" : "0");
            t.setCell(r, Trigger, r % 3 ? "0" : "1");
            t.setCell(r, Output, "1");
            t.setCell(r, Pause, "0");
            t.setCell(r, RampStart, num::fixed(r * 0.1, 3));
            t.setCell(r, AcOn, "1");
            t.setCell(r, Wave, num::sprintf("%d", r % 19));
            t.setCell(r, AmplitudeStart, num::fixed(1.5, 2));
            t.setCell(r, AmplitudeEnd, num::fixed(2.5, 2));
            t.setCell(r, Frequency, num::fixed(50.0 + r % 400, 2));
            t.setCell(r, FrequencyEnd, num::fixed(60.0 + r % 400, 2));
            t.setCell(r, Sweep, r % 5 ? "0" : "1");
            t.setCell(r, Phase, num::sprintf("%d", r % 360));
            t.setCell(r, Duty, num::fixed(10.0 + r % 80, 1));
            t.setCell(r, Program, num::sprintf("%d", 1 + r % 16));
        }
        // Every row is counted. BM_LoadSave compares the loaded count with its argument 1024, so
        // that check holds only when RowCount is 1024.
        t.setStepCount(StepTable::RowCount);
        source = dir.filePath(QStringLiteral("source.ivx"));
        target = dir.filePath(QStringLiteral("target.ivx"));
        if (!doc.OnSaveDocument(source)) {
            // No benchmark can run without the source file, so a failed save ends the program.
            std::abort();
        }
    }

    // dir is declared first, so it is constructed before the constructor body uses its path.
    QTemporaryDir dir;
    SilentNotifier notifier;
    ConfigSettings settings;
    WaveMismatchList mismatches;
    DocumentContext context;
    QString source;
    QString target;
};

Setup& setup()
{
    // The file is built once, by whichever benchmark runs first, and shared by all three. This
    // happens before any timing loop.
    static Setup s;
    return s;
}

void BM_LoadSave(benchmark::State& state)
{
    Setup& s = setup();
    CMainDoc doc(s.context);
    for (auto _ : state) {
        // Saving goes to a separate target, so the source read on the next iteration never
        // changes.
        if (!doc.OnOpenDocument(s.source) || !doc.OnSaveDocument(s.target) || doc.stepCount() != state.range(0)) {
            state.SkipWithError("load or save failed");
            break;
        }
    }
}
// With UseRealTime, wall time is measured, so waits on the file system count too.
BENCHMARK(BM_LoadSave)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Load(benchmark::State& state)
{
    Setup& s = setup();
    CMainDoc doc(s.context);
    for (auto _ : state) {
        // Failures are not checked here. BM_LoadSave is the benchmark that reports them.
        doc.OnOpenDocument(s.source);
    }
}
BENCHMARK(BM_Load)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Save(benchmark::State& state)
{
    Setup& s = setup();
    CMainDoc doc(s.context);
    // The file is loaded once before the loop, so each iteration times only the save of the same
    // content.
    doc.OnOpenDocument(s.source);
    for (auto _ : state) {
        doc.OnSaveDocument(s.target);
    }
}
BENCHMARK(BM_Save)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // No comparison pairs are given. Each figure names one benchmark's result, with the /real_time
    // suffix that UseRealTime adds to its name.
    return ivra::bench::runAndReport(argc, argv, {},
                                     {{"seqfile_load_save_1024_ms", "BM_LoadSave/1024/real_time"},
                                      {"seqfile_load_1024_ms", "BM_Load/1024/real_time"},
                                      {"seqfile_save_1024_ms", "BM_Save/1024/real_time"}});
}
