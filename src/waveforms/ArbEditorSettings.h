#pragma once
// What the waveform editor keeps in section "Config" of the profile between
// runs: the parameters of the shapes, the default-shape number, the harmonic
// table and the text-import start line and column. Every value read is held to
// the range of the control that shows it, so a profile edited by other means
// cannot block the editor.

#include "waveforms/WaveShapes.h"

#include <QList>

namespace ivra {

class Profile;

struct ArbEditorSettings {
    // The harmonic table of a new profile: the fundamental at 100 % and the
    // 100th at 4.95 %. Out of line: GCC's optimiser takes the padding of an
    // inline initialiser list of these rows for uninitialised memory.
    static QList<wave::HarmonicRow> defaultHarmonics();

    double crest = 1.41;
    double d1 = 30.0;
    double d2 = 40.0;
    double triangleDuty = 50.0;
    double squareDuty = 50.0;
    int arbNo = 0; // default-shape number - 1
    QList<wave::HarmonicRow> harmonics = defaultHarmonics();
    int startPosition = 1;
    int bStartPosition = 0;
    int startPosition2 = 1;
    int bStartPosition2 = 0;

    // d3 as the trapezoid shows it: what d1 and d2 leave of 100.
    double d3() const { return 100.0 - d1 - d2; }

    void load(const Profile& profile);
    // Writes the keys; of the harmonic rows only those in use.
    void save(Profile& profile) const;
};

} // namespace ivra
