#pragma once
// The sixteen factory user waveforms of the instrument as this program makes
// them, and the files that carry them: "Arb1.mox" to "Arb16.mox" (kind 6) and
// the waveform view's preview files "ArbSin.mox", "ArbTri.mox" and
// "ArbSqu.mox". The build writes the files with a small program into the
// program's shape folder; at first use they are copied into the user-waveform
// folder where they are missing.

#include "waveforms/ArbWaveRecord.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace ivra {

class DefaultShapes {
public:
    static constexpr int Count = 16;

    // The samples of factory waveform n (1..16, in the order of the titles:
    // rising and falling ramp, exponential rise and fall, positive and
    // negative half-wave and full-wave rectified sine, positive and negative
    // half period of a sine, step responses and impulse responses of a second
    // order system with damping 0.1, 0.2 and 0.7). Empty for another n.
    static std::optional<wave::WavePoints> shape(int n);

    // "Arb%d.mox".
    static QString fileName(int n);

    struct ShapeFile {
        QString fileName;
        ArbWaveRecord record;
    };
    // Every file the program brings: the sixteen default shapes and the three
    // preview files.
    static QList<ShapeFile> files();

    // Writes every file into folder (created when missing), TAB-separated.
    // False with the reason in *error when a file cannot be written.
    static bool writeAll(const QString& folder, QString* error = nullptr);

    // Copies each file of sourceFolder that targetFolder lacks (a file already
    // there is left alone, whatever it holds); creates targetFolder. Returns
    // the names copied.
    static QStringList installMissing(const QString& sourceFolder, const QString& targetFolder);
};

} // namespace ivra
