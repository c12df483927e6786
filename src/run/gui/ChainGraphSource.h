#pragma once
// A loaded continuous-sequence entry as the sequence graph reads it.

#include "charts/SeqGraph.h"
#include "document/CSeqFile.h"
#include "document/StepColumn.h"

namespace ivra {

class ChainGraphSource final : public ChainStepSource {
public:
    explicit ChainGraphSource(const ChainSequence& sequence) : m_s(sequence) {}
    int stepCount() const override { return m_s.cells.stepCount(); }
    int mode() const override { return m_s.Mode; }
    int speed() const override { return m_s.SeqMode; }
    int timeUnit() const override { return m_s.Unit; }
    QString value(int step) const override { return m_s.cells.cell(step, StepColumn::Value); }
    QString stepTime(int step) const override { return m_s.cells.cell(step, StepColumn::Interval); }
    QString transition(int step) const override { return m_s.cells.cell(step, StepColumn::Transition); }
    QString waveNumber(int step) const override { return m_s.cells.cell(step, StepColumn::Wave); }

private:
    const ChainSequence& m_s;
};

// Shows the entry in the graph (its slot 0), with its own range.
inline void drawChainSequence(SeqGraph& graph, const ChainSequence& sequence)
{
    graph.CopySequenceFromSeqs(ChainGraphSource(sequence));
    graph.LoadSlotFromSeqs(1, 1);
}

} // namespace ivra
