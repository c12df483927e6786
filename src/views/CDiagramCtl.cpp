/*
 * Appends steps one column at a time. Each new step's start is derived from the previous step's
 * end, its value and the start jump; then a copy is drawn and its polyline is stored beside the
 * step. User-waveform codes load samples through the cache and collect problem texts without
 * repeats until takeProblems empties them. Clear resets the columns but keeps the cache, the
 * source, the problems and the reported titles.
 */
#include "views/CDiagramCtl.h"

#include "platform/StringTable.h"

#include <algorithm>
#include <climits>

namespace ivra::views {

CDiagramCtl::CDiagramCtl()
{
    m_steps.reserve(kColumns);
    m_lines.reserve(kColumns);
}

void CDiagramCtl::setUserWaveSource(QString folder, SlotTitle title)
{
    m_folder = std::move(folder);
    m_title = std::move(title);
}

int CDiagramCtl::AddStep(double level, int rampDir, int waveCode, int ampTrend, int freqTrend, int startJump)
{
    CDiagram d;
    d.m_dValue = level;
    d.m_nRampDir = rampDir;
    d.m_nWaveCode = waveCode;
    d.m_nAmpTrend = ampTrend;
    d.m_nFreqTrend = freqTrend;
    d.m_dLeft = m_nNextLeft;
    if (m_steps.empty()) {
        // The first step starts 100 pixels below the top offset.
        d.m_dStart = m_nTopOffset + 100;
        d.m_dEnd = m_nTopOffset + (rampDir == 0 ? 100 : rampDir > 0 ? 70 : 130);
    } else {
        const CDiagram& p = m_steps.back();
        double s = p.m_dEnd;
        // Only a flat step follows the value: a lower value starts 30 lower (larger y). For
        // example, a previous end of 105 with a lower value gives 135, and a negative jump then
        // gives 165.
        if (rampDir == 0) {
            if (level < p.m_dValue)
                s += 30;
            else if (level > p.m_dValue)
                s -= 30;
        }
        if (startJump < 0)
            s += 30;
        else if (startJump > 0)
            s -= 30;
        d.m_dStart = s;
        d.m_dEnd = rampDir == 0 ? s : rampDir > 0 ? s - 30 : s + 30;
    }
    m_nNextLeft += m_nColumnWidth;

    // Codes 4 to 19 map to slots 1 to 16.
    if (waveCode > 3 && waveCode <= 19) {
        const QString title = m_title ? m_title(waveCode - 3) : QString();
        const QString path = userWavePath(m_folder, title);
        if (path.isEmpty()) {
            const QString text = str(707) + title;
            // A missing file is reported once per title for this object's life, since
            // m_reportedTitles is never cleared.
            if (!m_problems.contains(text) && !m_reportedTitles.contains(title)) {
                m_problems << text;
                m_reportedTitles << title;
            }
        } else {
            WaveSampleCache::Result r = m_cache.load(path);
            d.m_samples = r.samples;
            // Problems are reported only for a freshly read result, so a cached file is not
            // reported again.
            if (!r.problem.isEmpty() && r.fresh) {
                const QString text = path + QStringLiteral(": ") + r.problem;
                if (!m_problems.contains(text))
                    m_problems << text;
            }
        }
    }
    // Drawing runs on a copy and only m_dRight is taken back; the stored m_dEnd keeps the level
    // logic's value, not the drawn end.
    CDiagram drawn = d;
    m_lines.push_back(drawn.Draw());
    d.m_dRight = drawn.m_dRight;
    m_steps.push_back(d);
    return 0;
}

void CDiagramCtl::Clear()
{
    m_steps.clear();
    m_lines.clear();
    m_nNextLeft = 0;
    m_nTopOffset = 5;
}

int CDiagramCtl::GetMaxLevel() const
{
    // Starts at 0, so the result is never below 0; GetMinLevel starts at 100, so its result is
    // never above 100.
    double m = 0;
    for (size_t i = 0; i < m_steps.size(); ++i) {
        m = std::max({m, m_steps[i].m_dStart, m_steps[i].m_dEnd});
    }
    return static_cast<int>(m);
}

int CDiagramCtl::GetMinLevel() const
{
    double m = 100;
    for (size_t i = 0; i < m_steps.size(); ++i) {
        m = std::min({m, m_steps[i].m_dStart, m_steps[i].m_dEnd});
    }
    return static_cast<int>(m);
}

QStringList CDiagramCtl::takeProblems()
{
    QStringList p;
    // Swapping leaves m_problems empty for the next round.
    p.swap(m_problems);
    return p;
}

} // namespace ivra::views
