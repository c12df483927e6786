#include "charts/GraphStepTable.h"

#include <algorithm>

namespace ivra {

int GraphStepTable::clampSlot(int slot)
{
    return std::clamp(slot, 0, kSlots - 1);
}

int GraphStepTable::clampStep(int step)
{
    return std::clamp(step, 0, kMaxSteps - 1);
}

GraphStepRow& GraphStepTable::row(int slot, int step)
{
    auto& rows = m_rows[static_cast<std::size_t>(clampSlot(slot))];
    if (rows.empty()) {
        rows.resize(kMaxSteps);
    }
    return rows[static_cast<std::size_t>(clampStep(step))];
}

const GraphStepRow& GraphStepTable::row(int slot, int step) const
{
    return const_cast<GraphStepTable*>(this)->row(slot, step);
}

QString& GraphStepTable::acFlag(int step)
{
    if (m_acFlags.empty()) {
        m_acFlags.resize(kMaxSteps);
    }
    return m_acFlags[static_cast<std::size_t>(clampStep(step))];
}

const QString& GraphStepTable::acFlag(int step) const
{
    return const_cast<GraphStepTable*>(this)->acFlag(step);
}

int GraphStepTable::count(int slot) const
{
    return std::clamp(stepCount[static_cast<std::size_t>(clampSlot(slot))], 0, kMaxSteps);
}

} // namespace ivra
