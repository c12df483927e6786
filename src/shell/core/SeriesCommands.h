#pragma once
// The frame's commands by series: one row per command and set of series,
// with what the command opens for them and, where it has one, the rule that
// enables it. The router runs a command through the row of the series in use,
// the update handlers read the same row, and the menus offer a command only
// where it has one; a command without a row for the series is disabled.

#include "config/CommandTarget.h"
#include "config/SeriesChoice.h"

#include <functional>
#include <map>
#include <vector>

namespace ivra {

class SeriesCommandTable {
public:
    using Open = std::function<void()>;
    using Rule = std::function<void(CommandState&)>;

    struct Row {
        SeriesSet series;
        Open open;
        Rule rule; // refines the frame's rule for the command; may be empty
        int text;  // the command's menu text for these series (a text number), 0 for its own
    };

    // Adds a row. For a series that an earlier row of the command serves too,
    // the later row takes its place.
    void add(int command, SeriesSet series, Open open, Rule rule = {}, int text = 0);

    // The row of the command for the series, or null.
    const Row* find(int command, Series series) const;
    bool serves(int command, Series series) const { return find(command, series) != nullptr; }
    // True when the command has a row for any series.
    bool has(int command) const { return m_rows.count(command) != 0; }

private:
    std::map<int, std::vector<Row>> m_rows;
};

} // namespace ivra
