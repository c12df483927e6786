#pragma once
// The run's samples into the monitor graph: widens the time axis when a
// sample passes its end (roll mode moves it on by 2 units, normal mode
// stretches it by MonAutoSet or to a tidy limit, or scrolls a window of
// MonTimeScale), widens a trace's value range when a sample reaches an
// automatic end, and appends the sample. Works on the graph's logic
// (MonGraph), so it runs without a window.

#include "run/RunController.h"

namespace ivra {

class MonGraph;

class MonitorGraphFeed {
public:
    explicit MonitorGraphFeed(MonGraph& graph) : m_graph(graph) {}

    // The dialog opens: the automatic maxima (minima) take the setting
    // graph's value maximum (minimum), the time axis starts at 0.
    void open(double sequenceMax, double sequenceMin);
    // A run starts: no traces, the time axis from 0 to its stored maximum.
    void clear();
    void add(const RunSample& sample);

    // A change of axis since the last call: the whole graph must be painted.
    bool takeRepaint()
    {
        const bool r = m_repaint;
        m_repaint = false;
        return r;
    }

private:
    void widenTime(double g, int firstSampleFlag);
    void widenValues(const RunSample& sample);
    MonGraph& m_graph;
    bool m_repaint = false;
};

} // namespace ivra
