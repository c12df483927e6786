#pragma once
// One step of the step diagram: where its column starts, the levels at which it
// starts and ends, its ramp direction, AC waveform and sweep trends, and the
// polyline that draws it. Levels are pixel rows growing downwards.

#include <QPoint>
#include <QVector>

#include <array>
#include <memory>

namespace ivra::views {

using WaveSamples = std::array<double, 1024>;

class CDiagram {
public:
    double m_dLeft = 20.0;
    double m_dStart = 100.0;
    double m_dRight = 120.0;
    double m_dEnd = 100.0;
    double m_dValue = 0.0;
    int m_nRampDir = 0;
    int m_nAmpTrend = 0;
    int m_nFreqTrend = 0;
    int m_nWaveCode = 0; // 0 DC, 1 sine, 2 triangle, 3 square, 4..19 user waveforms 1..16
    // Samples of a user waveform (-32768..32767); shared between the steps that use one file.
    std::shared_ptr<const WaveSamples> m_samples;

    // Computes the polyline by the waveform code and sets the drawn end level and
    // right edge; the polyline starts at the step's start point.
    QVector<QPoint> Draw();

    // Level the drawing ends at (after Draw).
    double drawnEnd() const { return m_dDrawnEnd; }

private:
    QVector<QPoint> DrawDcLine();
    QVector<QPoint> DrawShape();
    QVector<QPoint> DrawSamples();

    double m_dDrawnEnd = 100.0;
};

} // namespace ivra::views
