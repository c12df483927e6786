// libFuzzer target: any bytes as the program's profile. The first byte picks
// the machine kind (low four bits, modulo 9); the rest is the INI file. Every
// group of settings the frame keeps there is read. An input whose length is a
// multiple of eight also writes the keys of section "Config" to a fresh
// profile and reads them again: each must read back as it was written (the
// same number, the same text as its format prints it, the same text). A
// write and a second read cost three reads; chosen by length, they stay one
// input in eight whatever the corpus comes to hold. Nothing may crash, leak
// or trip a sanitizer.

#include "charts/MonitorGraphSettings.h"
#include "config/ConfigSettings.h"
#include "direct/MoxDirectSettings.h"
#include "platform/NumberText.h"
#include "platform/Profile.h"
#include "support/FuzzSupport.h"
#include "views/GraphViewSettings.h"
#include "waveforms/ArbEditorSettings.h"

#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kKinds = 9;

struct Workspace {
    Workspace()
        : dir(ivra::test::fuzzFolderTemplate()), in(dir.filePath(QStringLiteral("in.ini"))),
          written(dir.filePath(QStringLiteral("written.ini"))), dataFolder(dir.path() + QStringLiteral("/"))
    {
    }
    QTemporaryDir dir;
    QString in, written, dataFolder;
};

Workspace& workspace()
{
    static Workspace w;
    return w;
}

// Every group of settings the frame reads from the profile.
struct AllSettings {
    ivra::ConfigSettings config;
    ivra::MoxDirectSettings direct;
    ivra::MonitorGraphSettings monitor;
    ivra::ArbEditorSettings editor;
    ivra::views::GraphViewSettings graph;

    void load(const QString& path, int kind, const QString& dataFolder)
    {
        const ivra::Profile profile(path);
        config.load(profile, kind, dataFolder);
        direct.load(profile);
        monitor.loadGridAndColors(profile);
        monitor.loadRun(profile, kind);
        editor.load(profile);
        graph.load(profile);
    }
};

// Whether every key of section "Config" read back as written: reals as
// their format prints them.
bool readBackAsWritten(ivra::ConfigSettings& written, ivra::ConfigSettings& read, int kind)
{
    for (const ivra::ConfigKey& key : ivra::configKeys()) {
        if (key.writeOnly || !key.appliesTo(kind)) {
            continue;
        }
        switch (key.type) {
        case ivra::ConfigType::Int:
            if (key.intIn(written) != key.intIn(read)) {
                return false;
            }
            break;
        case ivra::ConfigType::Real: {
            const char* format = key.formatFor(kind);
            if (ivra::num::format(format, {key.realIn(written)}) != ivra::num::format(format, {key.realIn(read)})) {
                return false;
            }
            break;
        }
        case ivra::ConfigType::Text:
        case ivra::ConfigType::Digits:
            if (key.textIn(written) != key.textIn(read)) {
                return false;
            }
            break;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) {
        return 0;
    }
    Workspace& w = workspace();
    const int kind = (data[0] & 0x0F) % kKinds;
    ivra::test::writeInput(w.in, data + 1, size - 1);
    AllSettings read;
    read.load(w.in, kind, w.dataFolder);
    if (size % 8 == 0) {
        {
            ivra::Profile written(w.written);
            read.config.save(written, kind);
            if (!written.sync()) {
                std::abort();
            }
        }
        ivra::ConfigSettings again;
        again.load(ivra::Profile(w.written), kind, w.dataFolder);
        if (!readBackAsWritten(read.config, again, kind)) {
            std::abort();
        }
        ivra::test::forgetProfile(w.written);
    }
    ivra::test::forgetProfile(w.in);
    return 0;
}
