#pragma once
// The waveforms a continuous sequence needs in the AC source's banks: the
// sine (bank 0) and every other waveform name its sequences' steps use, in
// list order. A bank number is a name's place in this table, so at most 14
// names besides the sine fit.

#include <QString>
#include <QStringList>

namespace ivra {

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
    // waveform; a step without a name, or with one that available lacks (the
    // waveform files of the waveform folder), uses the sine. settings: the
    // frame's (the files' separator).
    static Result collect(const QStringList& paths, const ConfigSettings& settings, const QStringList& available);
};

} // namespace ivra
