#pragma once
// Step tables written as rows of {column, text} pairs, for the tests that
// write, split or read sequences.

#include "document/StepTable.h"

#include <map>

namespace ivra::test {

using Row = std::map<int, const char*>;

// The rows as steps 0.. of a table whose step count is the number of rows.
inline StepTable tableOf(std::initializer_list<Row> rows)
{
    StepTable table;
    int r = 0;
    for (const Row& row : rows) {
        for (const auto& [column, text] : row) {
            table.setCell(r, column, QString::fromUtf8(text));
        }
        ++r;
    }
    table.setStepCount(r);
    return table;
}

} // namespace ivra::test
