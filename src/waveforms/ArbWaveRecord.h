#pragma once
// A waveform as its text file holds it: the kind, the parameters of that kind,
// the display name, and for the kinds that store them the 1024 samples or the
// harmonic rows. The fields of other kinds keep whatever they hold.

#include "waveforms/ArbWaveKind.h"
#include "waveforms/WaveShapes.h"

#include <QList>
#include <QString>

namespace ivra {

struct ArbWaveRecord {
    static constexpr int MaxHarmonicRows = 50;

    int kind = ArbWaveKind::Harmonics;
    double squareDuty = 50.0;   // percent of the period at +full scale
    double triangleDuty = 50.0; // percent of the half period spent rising
    double d1 = 30.0;           // trapezoid: rise, top and fall, percent of the half period
    double d2 = 40.0;
    double d3 = 30.0; // 100 - d1 - d2; not stored in the file
    double crest = 1.41;
    QList<wave::HarmonicRow> harmonics; // kind 5: at most 50 rows
    QString name;
    wave::WavePoints samples{}; // kinds 4 and 6
};

} // namespace ivra
