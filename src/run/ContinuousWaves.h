#pragma once
// The waveforms a continuous sequence needs in the AC source's banks: the
// sine (bank 0) and every other waveform name its sequences' steps use, in
// list order. A bank number is a name's place in this table, so at most 14
// names besides the sine fit. A bank is written from the waveform file of its
// name (name + ".arb") in the waveform folder.

#include <QString>
#include <QStringList>

namespace ivra {

struct ChainSequence;
struct ConfigSettings;

class ContinuousWaves {
public:
    static constexpr int kMostNames = 15; // the sine and 14 others

    struct Result {
        bool ok = false;
        QStringList names; // the sine first
    };

    // Reads every listed sequence (the reader shows its own messages). A
    // file that cannot be read, or more than 14 names besides the sine, fails
    // the check; the callers then show text 3109. A DC sequence names no
    // waveform; a step without a name uses the sine. Every other name counts
    // as the file gives it, whether its waveform file is there or not (the
    // bank transfer says which one is missing). settings: the frame's (the
    // files' separator).
    static Result collect(const QStringList& paths, const ConfigSettings& settings);

    // Whether a waveform name can name a file in the waveform folder: no
    // folder of its own, no way out of it.
    static bool namesAFile(const QString& name);
    // The waveform file a bank of the name is written from.
    static QString waveFile(const QString& waveFolder, const QString& name);
    // Why a loaded sequence cannot be run with the banks of its waveforms:
    // a step names a waveform (other than the sine) whose file is not in the
    // waveform folder, so its bank was never written from it (the file's path
    // and text 305), or a name that cannot name a file (text 3135). Empty
    // when every waveform is there.
    static QString missingWaveFile(const ChainSequence& sequence, const QString& waveFolder);
};

} // namespace ivra
