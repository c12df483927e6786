// libFuzzer target: any bytes as a sequence file. The first byte picks the
// machine kind (low four bits, modulo 9), the separator setting (bit 4) and
// the reader (bit 5); the rest is the file. The file is either loaded, saved,
// loaded again and saved again, or read by both chain loaders. Nothing may
// crash, leak or trip a sanitizer, and a saved file must load again and save
// to the same bytes. The folder, the catalogue and the default settings of
// every machine kind are made once; each input makes only its documents.

#include "config/ConfigSettings.h"
#include "document/CMainDoc.h"
#include "document/WaveMismatchList.h"
#include "document/WaveNames.h"
#include "platform/TextFile.h"
#include "support/FuzzSupport.h"
#include "support/SilentNotifier.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <array>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kKinds = 9;

struct Workspace {
    Workspace() : dir(ivra::test::fuzzFolderTemplate())
    {
        QDir().mkpath(dir.filePath(QStringLiteral("mox")));
        ivra::text::writeLines(dir.filePath(QStringLiteral("mox/Arbitray.mox")),
                               {QStringLiteral("1\tIvx1\tOne\tone.arb"), QStringLiteral("0"),
                                QStringLiteral("1\tIvx3\tThree\tthree.arb")});
        for (int kind = 0; kind < kKinds; ++kind) {
            for (int ivx = 0; ivx < 2; ++ivx) {
                ivra::ConfigSettings& s = settings[static_cast<size_t>(kind * 2 + ivx)];
                s = ivra::ConfigSettings::defaults(kind, dir.path() + QStringLiteral("/"));
                s.environment.Ivx = ivx;
            }
        }
        in = dir.filePath(QStringLiteral("in.ivx"));
        out = dir.filePath(QStringLiteral("out.ivx"));
        twice = dir.filePath(QStringLiteral("twice.ivx"));
        userWaveFolder = dir.filePath(QStringLiteral("mox"));
    }
    QTemporaryDir dir;
    ivra::test::SilentNotifier notifier;
    std::array<ivra::ConfigSettings, kKinds * 2> settings;
    QString in, out, twice, userWaveFolder;
    const QStringList waveNames = ivra::WaveNames::MoxWaveNames();
};

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

Workspace& workspace()
{
    static Workspace w;
    return w;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) {
        return 0;
    }
    Workspace& w = workspace();
    const int kind = (data[0] & 0x0F) % kKinds;
    // A copy: reading a file sets the frame's settings its header carries.
    ivra::ConfigSettings settings = w.settings[static_cast<size_t>(kind * 2 + ((data[0] >> 4) & 1))];
    ivra::WaveMismatchList mismatches;
    ivra::DocumentContext ctx;
    ctx.machineKind = kind;
    ctx.settings = &settings;
    ctx.mismatches = &mismatches;
    ctx.userWaveFolder = w.userWaveFolder;
    ctx.waveNames = w.waveNames;
    ctx.postCommand = [](int) {};
    ivra::CMainDoc doc(ctx);

    const QString& in = w.in;
    const QString& out = w.out;
    ivra::test::writeInput(in, data + 1, size - 1);
    if (data[0] & 0x20) {
        ivra::ChainSequence entry;
        doc.file().messageFlag = 1;
        doc.file().LoadForChainEdit(in, entry);
        doc.file().LoadForChainRun(in, entry, w.waveNames);
    } else if (doc.OnOpenDocument(in) && doc.stepCount() > 0 && doc.OnSaveDocument(out)) {
        // (a sequence without steps writes no file)
        ivra::CMainDoc again(ctx);
        if (!again.OnOpenDocument(out)) {
            std::abort(); // the program must read back what it wrote
        }
        // and write it out again byte for byte
        if (!again.OnSaveDocument(w.twice) || readAll(w.twice) != readAll(out)) {
            std::abort();
        }
    }
    return 0;
}
