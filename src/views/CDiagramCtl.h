#pragma once
// The step diagram: one column of 120 pixels per step, each step a short line
// at a level that moves by 30 pixels when the value changes, a 30-pixel slope
// for a ramp and a sketch of its AC waveform. Holds the steps and their
// polylines; the image view paints them (DiagramPainter).

#include "views/CDiagram.h"
#include "views/WaveSampleCache.h"

#include <QColor>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <vector>

namespace ivra::views {

class CDiagramCtl {
public:
    static constexpr int kColumns = 1024;

    // Where user-waveform files are found: the folder and the slot titles.
    using SlotTitle = std::function<QString(int slot)>; // slot 1..16

    CDiagramCtl();

    static QColor initialLineColour() { return QColor(0, 255, 0); }

    int AddStep(double level, int rampDir, int waveCode, int ampTrend, int freqTrend, int startJump);
    void Clear();
    int GetMaxLevel() const;
    int GetMinLevel() const;

    int stepCount() const { return static_cast<int>(m_steps.size()); }
    const CDiagram& step(int i) const { return m_steps[static_cast<size_t>(i)]; }
    const QVector<QPoint>& polyline(int i) const { return m_lines[static_cast<size_t>(i)]; }

    void setUserWaveSource(QString folder, SlotTitle title);

    // Problems met while reading user-waveform files since the last call, one
    // text per file; a file whose state did not change is not reported again.
    QStringList takeProblems();
    WaveSampleCache& cache() { return m_cache; }

    int m_nNextLeft = 0;
    int m_nColumnWidth = 120;
    int m_nTopOffset = 5;
    QColor m_colorColumn{0, 0, 255};
    QColor m_colorLine = initialLineColour();
    int m_nColumnLength = 1500;

private:
    std::vector<CDiagram> m_steps;
    std::vector<QVector<QPoint>> m_lines;
    QString m_folder;
    SlotTitle m_title;
    WaveSampleCache m_cache;
    QStringList m_problems;
    QStringList m_reportedTitles; // refused slot titles already reported
};

} // namespace ivra::views
