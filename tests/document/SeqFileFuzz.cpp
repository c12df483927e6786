// libFuzzer target: any bytes as a sequence file. The first byte picks the
// machine kind and the separator setting; the rest is the file. Each input is
// loaded, saved, loaded again and read by both chain loaders; nothing may
// crash, leak or trip a sanitizer, and a saved file must load again and save
// to the same bytes.

#include "config/ConfigSettings.h"
#include "document/CMainDoc.h"
#include "document/WaveMismatchList.h"
#include "document/WaveNames.h"
#include "platform/Notifier.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

class SilentNotifier final : public ivra::Notifier {
public:
    ivra::MessageAnswer show(const QString&, ivra::MessageIcon, ivra::MessageButtons,
                             ivra::MessageAnswer defaultAnswer) override
    {
        return defaultAnswer;
    }
};

// Files go to memory when /dev/shm exists, so that the save's flush costs nothing.
QString workFolder()
{
    const QString shm = QStringLiteral("/dev/shm");
    return QDir(shm).exists() ? shm + QStringLiteral("/ivra-fuzz-XXXXXX")
                              : QDir::tempPath() + QStringLiteral("/ivra-fuzz-XXXXXX");
}

struct Workspace {
    Workspace() : dir(workFolder())
    {
        ivra::Notifier::setInstance(&notifier);
        QDir().mkpath(dir.filePath(QStringLiteral("mox")));
        ivra::text::writeLines(dir.filePath(QStringLiteral("mox/Arbitray.mox")),
                               {QStringLiteral("1\tIvx1\tOne\tone.arb"), QStringLiteral("0"),
                                QStringLiteral("1\tIvx3\tThree\tthree.arb")});
    }
    QTemporaryDir dir;
    SilentNotifier notifier;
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
    const int kind = data[0] % 9;
    ivra::ConfigSettings settings = ivra::ConfigSettings::defaults(kind, w.dir.path() + QStringLiteral("/"));
    settings.environment.Ivx = (data[0] >> 4) & 1;
    ivra::WaveMismatchList mismatches;
    ivra::DocumentContext ctx;
    ctx.machineKind = kind;
    ctx.settings = &settings;
    ctx.mismatches = &mismatches;
    ctx.userWaveFolder = w.dir.filePath(QStringLiteral("mox"));
    ctx.waveNames = ivra::WaveNames::MoxWaveNames();
    ctx.postCommand = [](int) {};
    ivra::CMainDoc doc(ctx);

    const QString in = w.dir.filePath(QStringLiteral("in.ivx"));
    const QString out = w.dir.filePath(QStringLiteral("out.ivx"));
    {
        QFile file(in);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            std::abort();
        }
        file.write(reinterpret_cast<const char*>(data + 1), static_cast<qint64>(size - 1));
    }
    // A sequence without steps writes no file.
    if (doc.OnOpenDocument(in) && doc.stepCount() > 0 && doc.OnSaveDocument(out)) {
        ivra::CMainDoc again(ctx);
        if (!again.OnOpenDocument(out)) {
            std::abort(); // the program must read back what it wrote
        }
        // and write it out again byte for byte
        const QString twice = w.dir.filePath(QStringLiteral("twice.ivx"));
        if (!again.OnSaveDocument(twice) || readAll(twice) != readAll(out)) {
            std::abort();
        }
    }
    ivra::ChainSequence entry;
    doc.file().messageFlag = 1;
    doc.file().LoadForChainEdit(in, entry);
    doc.file().LoadForChainRun(in, entry, ivra::WaveNames::MoxWaveNames());
    return 0;
}
