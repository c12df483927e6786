#pragma once
// More step tables for the program writers' tests, beside tableOf.

#include "document/StepTable.h"
#include "instrument-exchange/QStringPrint.h"
#include "instrument/roles/StepSource.h"
#include "support/StepRows.h"

#include <QString>

namespace ivra::test {

// n copies of one row.
inline StepTable repeated(const Row& row, int n)
{
    StepTable table;
    for (int r = 0; r < n; ++r) {
        for (const auto& [column, text] : row) {
            table.setCell(r, column, QString::fromUtf8(text));
        }
    }
    table.setStepCount(n);
    return table;
}

// count rows that each hold text in every column (more than a table holds).
inline StepSource uniformSteps(int count, const char* text)
{
    return {count, [text](int, int) { return QString::fromLatin1(text); }};
}

} // namespace ivra::test
