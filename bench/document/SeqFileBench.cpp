// Load plus Save of a 1024-step Mox sequence with every AC column, against
// reading and writing the same bytes with plain file I/O (QFile read, QFile
// write, same folder), and against the same bytes written the way every save
// of the program writes (temporary file, flushed to the disk, renamed).
//
// Both are measured in two places. On a disk, as sequence files are kept: a
// folder beside this program, on the file system of the build; these runs
// wait for the disk, so they are repeated and count with their median. In
// memory (/dev/shm, else $XDG_RUNTIME_DIR): there plain I/O is a bare copy of
// cached pages, and the ratio is the program's own work against a copy.
//
// Two floors, in memory: the program's own text path with no check and no
// formatting (split and store), and a bare loop over the bytes that any
// program looking at every field does at the least (byte loop).

#include "config/ConfigSettings.h"
#include "document/CMainDoc.h"
#include "document/SeqStepLine.h"
#include "document/StepColumn.h"
#include "document/WaveMismatchList.h"
#include "document/WaveNames.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "platform/TextFile.h"
#include "support/Figures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

using namespace ivra;

namespace {

class SilentNotifier final : public Notifier {
public:
    MessageAnswer show(const QString&, MessageIcon, MessageButtons, MessageAnswer answer) override { return answer; }
};

// A folder in memory when the machine has one, else the ordinary temporary folder.
QString memoryFolder()
{
    for (const QString& candidate : {QStringLiteral("/dev/shm"), qEnvironmentVariable("XDG_RUNTIME_DIR")}) {
        const QFileInfo info(candidate);
        if (!candidate.isEmpty() && info.isDir() && info.isWritable()) {
            return candidate;
        }
    }
    return QDir::tempPath();
}

// The folder of this program, on the file system of the build.
QString diskFolder()
{
    const QString here = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    return here.isEmpty() ? QDir::tempPath() : here;
}

struct Setup {
    Setup()
        : dir(memoryFolder() + QStringLiteral("/ivra-bench-XXXXXX")),
          diskDir(diskFolder() + QStringLiteral("/ivra-bench-XXXXXX"))
    {
        Notifier::setInstance(&notifier);
        settings = ConfigSettings::defaults(MachineKind::Mox, dir.path() + QStringLiteral("/"));
        settings.mode.bAc = 1;
        separator = settings.environment.Ivx == 1 ? QChar(u',') : QChar(u'\t');
        context.settings = &settings;
        context.mismatches = &mismatches;
        context.userWaveFolder = dir.filePath(QStringLiteral("mox"));
        context.waveNames = WaveNames::MoxWaveNames();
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
        t.setStepCount(StepTable::RowCount);
        source = dir.filePath(QStringLiteral("source.ivx"));
        target = dir.filePath(QStringLiteral("target.ivx"));
        if (!doc.OnSaveDocument(source)) {
            std::abort();
        }
        diskSource = diskDir.filePath(QStringLiteral("source.ivx"));
        diskTarget = diskDir.filePath(QStringLiteral("target.ivx"));
        if (!QFile::copy(source, diskSource)) {
            std::abort();
        }
    }

    QTemporaryDir dir;
    QTemporaryDir diskDir;
    SilentNotifier notifier;
    ConfigSettings settings;
    WaveMismatchList mismatches;
    DocumentContext context;
    QString source;
    QString target;
    QString diskSource;
    QString diskTarget;
    QChar separator;
};

Setup& setup()
{
    static Setup s;
    return s;
}

// A run on the disk waits for it: five of them, counted with their median.
void onDisk(benchmark::internal::Benchmark* b)
{
    b->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);
}

void loadSave(benchmark::State& state, const QString& source, const QString& target)
{
    Setup& s = setup();
    CMainDoc doc(s.context);
    for (auto _ : state) {
        if (!doc.OnOpenDocument(source) || !doc.OnSaveDocument(target) || doc.stepCount() != state.range(0)) {
            state.SkipWithError("load or save failed");
            break;
        }
    }
}

void BM_LoadSave(benchmark::State& state)
{
    loadSave(state, setup().source, setup().target);
}
BENCHMARK(BM_LoadSave)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadSaveOnDisk(benchmark::State& state)
{
    loadSave(state, setup().diskSource, setup().diskTarget);
}
BENCHMARK(BM_LoadSaveOnDisk)->Apply(onDisk);

void BM_Load(benchmark::State& state)
{
    Setup& s = setup();
    CMainDoc doc(s.context);
    for (auto _ : state) {
        doc.OnOpenDocument(s.source);
    }
}
BENCHMARK(BM_Load)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_Save(benchmark::State& state)
{
    Setup& s = setup();
    CMainDoc doc(s.context);
    doc.OnOpenDocument(s.source);
    for (auto _ : state) {
        doc.OnSaveDocument(s.target);
    }
}
BENCHMARK(BM_Save)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime();

void plainIo(benchmark::State& state, const QString& source, const QString& target)
{
    for (auto _ : state) {
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly)) {
            state.SkipWithError("open failed");
            break;
        }
        const QByteArray bytes = in.readAll();
        QFile out(target);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size()) {
            state.SkipWithError("write failed");
            break;
        }
        benchmark::DoNotOptimize(bytes.size());
    }
}

void BM_PlainFileIo(benchmark::State& state)
{
    plainIo(state, setup().source, setup().target);
}
BENCHMARK(BM_PlainFileIo)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainFileIoOnDisk(benchmark::State& state)
{
    plainIo(state, setup().diskSource, setup().diskTarget);
}
BENCHMARK(BM_PlainFileIoOnDisk)->Apply(onDisk);

// The least that a reader and writer keeping the cells does: the plain read,
// the fields split out of the lines and stored in the step table, the lines
// made again from the cells and written with a plain write.
void BM_SplitStoreFloor(benchmark::State& state)
{
    Setup& s = setup();
    StepTable table;
    QByteArray out;
    const char separator = static_cast<char>(s.separator.unicode());
    for (auto _ : state) {
        QFile in(s.source);
        if (!in.open(QIODevice::ReadOnly)) {
            state.SkipWithError("open failed");
            break;
        }
        const QString text = text::decode(in.readAll());
        const QList<QStringView> lines = text::lineViews(text);
        table.clearAll();
        int rows = 0;
        for (qsizetype i = 1; i < lines.size() && rows < StepTable::RowCount && !lines.at(i).isEmpty(); ++i, ++rows) {
            const SeqStepLine::Fields fields = SeqStepLine::fieldsOf(lines.at(i), s.separator);
            for (qsizetype f = 0; f < fields.size() && f < StepTable::ColumnCount; ++f) {
                table.setCell(rows, static_cast<int>(f), fields[f]);
            }
        }
        out.resize(0);
        out.append(lines.value(0).toLatin1()).append("\r\n");
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < StepTable::ColumnCount && !table.isEmpty(row, column); ++column) {
                if (column > 0) {
                    out.append(separator);
                }
                out.append(table.at(row, column).inlineBytes());
            }
            out.append("\r\n");
        }
        QFile file(s.target);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(out) != out.size()) {
            state.SkipWithError("write failed");
            break;
        }
    }
}
BENCHMARK(BM_SplitStoreFloor)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime();

// The bytes split at the line ends and separators into cells of 16 bytes, each
// field's characters checked to be digits, points or signs, and the cells
// joined again and written: no text conversion, no table, no formatting.
void BM_ByteLoopFloor(benchmark::State& state)
{
    Setup& s = setup();
    struct Cell {
        char bytes[16];
        int size;
    };
    std::vector<Cell> cells(static_cast<size_t>(StepTable::RowCount) * StepTable::ColumnCount);
    std::vector<int> counts(StepTable::RowCount);
    QByteArray out;
    const char separator = static_cast<char>(s.separator.unicode());
    const auto numeric = [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-'; };
    for (auto _ : state) {
        QFile in(s.source);
        if (!in.open(QIODevice::ReadOnly)) {
            state.SkipWithError("open failed");
            break;
        }
        const QByteArray bytes = in.readAll();
        const char* p = bytes.constData();
        const char* const end = p + bytes.size();
        const char* header = p;
        p = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p))) + 1;
        const qsizetype headerSize = p - header;
        int rows = 0;
        int odd = 0;
        while (p < end && rows < StepTable::RowCount) {
            const char* lineEnd = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
            lineEnd = lineEnd ? lineEnd : end;
            const char* stop = lineEnd > p && lineEnd[-1] == '\r' ? lineEnd - 1 : lineEnd;
            if (stop == p) {
                break;
            }
            int column = 0;
            while (p < stop && column < StepTable::ColumnCount) {
                const char* field = p;
                while (p < stop && *p != separator) {
                    odd += numeric(*p) ? 0 : 1;
                    ++p;
                }
                Cell& cell = cells[static_cast<size_t>(rows * StepTable::ColumnCount + column++)];
                cell.size = static_cast<int>(std::min<qsizetype>(p - field, 16));
                std::memcpy(cell.bytes, field, static_cast<size_t>(cell.size));
                p += p < stop ? 1 : 0;
            }
            counts[static_cast<size_t>(rows++)] = column;
            p = lineEnd + 1;
        }
        out.resize(headerSize + static_cast<qsizetype>(rows) * (StepTable::ColumnCount * 17 + 2));
        char* w = out.data();
        std::memcpy(w, header, static_cast<size_t>(headerSize));
        w += headerSize;
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < counts[static_cast<size_t>(row)]; ++column) {
                const Cell& cell = cells[static_cast<size_t>(row * StepTable::ColumnCount + column)];
                std::memcpy(w, cell.bytes, sizeof cell.bytes); // a whole cell; the next write covers the rest
                w += cell.size;
                *w++ = separator;
            }
            w[-1] = '\r';
            *w++ = '\n';
        }
        out.resize(w - out.data());
        benchmark::DoNotOptimize(odd);
        QFile file(s.target);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(out) != out.size()) {
            state.SkipWithError("write failed");
            break;
        }
    }
}
BENCHMARK(BM_ByteLoopFloor)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same bytes written the way every save of the program writes: a temporary
// file, flushed to the disk, renamed over the old one.
void atomicIo(benchmark::State& state, const QString& source, const QString& target)
{
    for (auto _ : state) {
        QFile in(source);
        if (!in.open(QIODevice::ReadOnly)) {
            state.SkipWithError("open failed");
            break;
        }
        if (!text::writeBytes(target, in.readAll()).ok) {
            state.SkipWithError("write failed");
            break;
        }
    }
}

void BM_PlainFileIoAtomic(benchmark::State& state)
{
    atomicIo(state, setup().source, setup().target);
}
BENCHMARK(BM_PlainFileIoAtomic)->Arg(1024)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainFileIoAtomicOnDisk(benchmark::State& state)
{
    atomicIo(state, setup().diskSource, setup().diskTarget);
}
BENCHMARK(BM_PlainFileIoAtomicOnDisk)->Apply(onDisk);

} // namespace

int main(int argc, char** argv)
{
    return ivra::bench::runAndReport(
        argc, argv,
        {{"seqfile_on_disk_load_save_vs_plain_io", "BM_LoadSaveOnDisk/1024/repeats:5/real_time",
          "BM_PlainFileIoOnDisk/1024/repeats:5/real_time"},
         {"seqfile_on_disk_load_save_vs_plain_io_atomic_write", "BM_LoadSaveOnDisk/1024/repeats:5/real_time",
          "BM_PlainFileIoAtomicOnDisk/1024/repeats:5/real_time"},
         {"seqfile_in_memory_load_save_vs_plain_io", "BM_LoadSave/1024/real_time", "BM_PlainFileIo/1024/real_time"},
         {"seqfile_in_memory_load_save_vs_plain_io_atomic_write", "BM_LoadSave/1024/real_time",
          "BM_PlainFileIoAtomic/1024/real_time"},
         {"seqfile_in_memory_split_store_floor_vs_plain_io", "BM_SplitStoreFloor/1024/real_time",
          "BM_PlainFileIo/1024/real_time"},
         {"seqfile_in_memory_byte_loop_floor_vs_plain_io", "BM_ByteLoopFloor/1024/real_time",
          "BM_PlainFileIo/1024/real_time"}});
}
