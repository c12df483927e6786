#pragma once
// A document wired to settings, a mismatch list, a catalogue folder and a
// recording notifier of its own, as the main frame wires the real one.

#include "config/ConfigSettings.h"
#include "document/CMainDoc.h"
#include "document/WaveMismatchList.h"
#include "document/WaveNames.h"
#include "platform/TextFile.h"
#include "support/RecordingNotifier.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace ivra::test {

class DocumentFixture {
public:
    explicit DocumentFixture(int kind = MachineKind::Mox) { reset(kind); }

    void reset(int kind)
    {
        settings = ConfigSettings::defaults(kind, dir.path() + QStringLiteral("/"));
        mismatches.clear();
        posted.clear();
        activeCleared = false;
        DocumentContext ctx;
        ctx.machineKind = kind;
        ctx.settings = &settings;
        ctx.mismatches = &mismatches;
        ctx.userWaveFolder = dir.filePath(QStringLiteral("mox"));
        ctx.waveNames = WaveNames::MoxWaveNames();
        ctx.postCommand = [this](int command) { posted.append(command); };
        ctx.setActiveSeqDoc = [this](CMainDoc* d) { activeCleared = d == nullptr; };
        doc = std::make_unique<CMainDoc>(ctx);
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    // Writes lines joined by CR LF (UTF-8 unless told otherwise) and returns the path.
    QString writeFile(const QString& name, const QStringList& lines)
    {
        const QString p = path(name);
        EXPECT_TRUE(text::writeLines(p, lines).ok);
        return p;
    }

    void writeCatalog(const QStringList& lines)
    {
        QDir().mkpath(dir.filePath(QStringLiteral("mox")));
        EXPECT_TRUE(text::writeLines(dir.filePath(QStringLiteral("mox/Arbitray.mox")), lines).ok);
    }

    QByteArray bytes(const QString& p) const
    {
        QFile f(p);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    RecordingNotifier notifier;
    ConfigSettings settings;
    WaveMismatchList mismatches;
    QList<int> posted;
    bool activeCleared = false;
    std::unique_ptr<CMainDoc> doc;
};

} // namespace ivra::test
