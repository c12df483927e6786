#pragma once
// Sheet rows for the Narla family's driver tests: each row a map of column to
// cell text; missing cells are empty.

#include "document/StepColumn.h"
#include "instrument/roles/StepSource.h"

#include <QList>
#include <QString>

#include <map>

namespace ivra::test {

struct Sheet {
    QList<std::map<int, QString>> rows;

    StepSource source() const
    {
        return {int(rows.size()), [this](int row, int column) {
                    const auto& cells = rows[row];
                    const auto it = cells.find(column);
                    return it == cells.end() ? QString() : it->second;
                }};
    }
    QString cell(int row, int column) const { return source().cell(row, column); }
};

namespace col = StepColumn;

// An AC step as the sheet writes it: value, time (s), frequency, waveform.
inline std::map<int, QString> acStep(const char* value, const char* time, const char* frequency, const QString& wave,
                                     const char* ramp = "0", const char* sweep = "0")
{
    return {{col::Value, QString::fromLatin1(value)},     {col::Interval, QString::fromLatin1(time)},
            {col::Transition, QString::fromLatin1(ramp)}, {col::Frequency, QString::fromLatin1(frequency)},
            {col::Sweep, QString::fromLatin1(sweep)},     {col::Trigger, QStringLiteral("0")},
            {col::Output, QStringLiteral("1")},           {col::Wave, wave}};
}

} // namespace ivra::test
