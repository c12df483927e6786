/*
 * Keeps a list of series rows for each command. For a given series, find returns the row added
 * most recently whose set contains that series.
 */
#include "shell/core/SeriesCommands.h"

#include <utility>

namespace ivra {

void SeriesCommandTable::add(int command, SeriesSet series, Open open, Rule rule, int text)
{
    m_rows[command].push_back(Row{series, std::move(open), std::move(rule), text});
}

const SeriesCommandTable::Row* SeriesCommandTable::find(int command, Series series) const
{
    auto it = m_rows.find(command);
    if (it == m_rows.end()) {
        return nullptr;
    }
    // The last row added wins.
    for (auto row = it->second.rbegin(); row != it->second.rend(); ++row) {
        // A later row shadows an earlier one only for the series they share; the earlier row still
        // serves its other series.
        if (row->series.contains(series)) {
            return &*row;
        }
    }
    return nullptr;
}

} // namespace ivra
