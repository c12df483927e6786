/*
 * Gives clamped, grow-on-demand access to the step rows of eight slots and to one list of AC flags
 * that all slots share. Every slot and step index is clamped first, and reaching a step past the
 * end creates empty rows up to it.
 */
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
    // Rows are made as they are reached; a deque keeps the rows handed out
    // where they are when it grows.
    auto& rows = m_rows[static_cast<std::size_t>(clampSlot(slot))];
    const auto at = static_cast<std::size_t>(clampStep(step));
    if (rows.size() <= at) {
        rows.resize(at + 1);
    }
    return rows[at];
}

const GraphStepRow& GraphStepTable::row(int slot, int step) const
{
    // The const form reuses the growing one, which is why the containers are mutable: a const read
    // of step 5 on an empty slot still creates rows 0 to 5.
    return const_cast<GraphStepTable*>(this)->row(slot, step);
}

QString& GraphStepTable::acFlag(int step)
{
    const auto at = static_cast<std::size_t>(clampStep(step));
    if (m_acFlags.size() <= at) {
        m_acFlags.resize(at + 1);
    }
    return m_acFlags[at];
}

const QString& GraphStepTable::acFlag(int step) const
{
    return const_cast<GraphStepTable*>(this)->acFlag(step);
}

int GraphStepTable::count(int slot) const
{
    // stepCount is a public field that any caller can set, so a stored 3000 comes back as 2048 and
    // -1 comes back as 0.
    return std::clamp(stepCount[static_cast<std::size_t>(clampSlot(slot))], 0, kMaxSteps);
}

} // namespace ivra
