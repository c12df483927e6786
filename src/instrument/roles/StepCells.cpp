/*
 * Checks and formats sheet cells for the program writers. A RowReader wraps one row of a
 * StepSource. Each of its getters returns a usable default on a bad cell and records only the
 * first failing column. The caller reads all the cells it needs, then calls ok() to get the
 * message. The free functions turn numbers and step times into the texts that commands carry.
 */
#include "instrument/roles/StepCells.h"

#include "platform/NumberText.h"
#include "platform/StringTable.h"

#include <cmath>

namespace ivra::stepcells {
namespace {

// An optional minus, digits and at most one point with digits on both sides.
bool isPlainDecimal(const QString& text)
{
    // "-12.50" passes, while ".5", "5.", "+1", "-" and "1e3" all fail, because a point needs
    // digits on both sides and only a leading minus is taken.
    qsizetype i = text.startsWith(u'-') ? 1 : 0;
    qsizetype digits = 0;
    bool point = false;
    qsizetype afterPoint = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            ++(point ? afterPoint : digits);
        } else if (c == u'.' && !point) {
            point = true;
        } else {
            return false;
        }
    }
    return digits > 0 && (!point || afterPoint > 0);
}

// Up to four decimals without trailing zeros.
QString shortDecimals(double v)
{
    // 90.25 gives "90.2500" and then "90.25"; 90.0 gives "90.", which becomes "90" once the lone
    // point is dropped.
    QString text = num::fixed(v, 4);
    while (text.endsWith(u'0')) {
        text.chop(1);
    }
    if (text.endsWith(u'.')) {
        text.chop(1);
    }
    return text;
}

} // namespace

RowReader::RowReader(const StepSource& source, int row, ColumnName names)
    : m_source(source), m_row(row), m_names(std::move(names))
{
}

QString RowReader::text(int column) const
{
    return m_source.cell(m_row, column).trimmed();
}

double RowReader::number(int column)
{
    const QString cell = text(column);
    if (cell.isEmpty()) {
        return 0.0;
    }
    const double v = num::toDouble(cell);
    // Both checks are needed: the whole text must be a number, and a text that reads as an
    // infinite or NaN value is refused as well.
    if (!num::isNumber(cell) || !std::isfinite(v)) {
        fail(column);
        return 0.0;
    }
    return v;
}

double RowReader::number(int column, const StepBounds::Range& range)
{
    const double v = number(column);
    // The range check also applies to the 0 of an empty cell, so an empty cell fails whenever 0
    // lies outside the range.
    if (!range.contains(v)) {
        fail(column);
        return 0.0;
    }
    return v;
}

QString RowReader::fixed(int column, int decimals)
{
    return num::fixed(number(column), decimals);
}

QString RowReader::fixed(int column, int decimals, const StepBounds::Range& range)
{
    return num::fixed(number(column, range), decimals);
}

QString RowReader::decimal(int column, int decimals)
{
    const QString cell = text(column);
    // An empty cell gives a formatted zero without marking the column bad.
    if (cell.isEmpty()) {
        return num::fixed(0.0, decimals);
    }
    QString out = decimalText(cell, decimals);
    if (out.isEmpty()) {
        fail(column);
        return num::fixed(0.0, decimals);
    }
    return out;
}

QString RowReader::written(int column, const StepBounds::Range& range, int decimals)
{
    QString cell = text(column);
    if (cell.isEmpty()) {
        return cell;
    }
    QString out = decimalText(cell, decimals);
    // The range is checked against the value of the cell itself, not against the formatted output.
    if (out.isEmpty() || !range.contains(num::toDouble(cell))) {
        fail(column);
        return {};
    }
    return out;
}

double RowReader::stepTime(int column, const StepBounds::Range& range, QString* out)
{
    // Unlike written(), an empty time cell is a failure. On any failure, out gets an empty text
    // and the result is 0.
    if (empty(column)) {
        fail(column);
        return 0.0;
    }
    const QString written = this->written(column, range, 4);
    if (out) {
        *out = written;
    }
    return written.isEmpty() ? 0.0 : num::toDouble(written);
}

int RowReader::integer(int column, int low, int high)
{
    const double v = number(column);
    // "2.0" gives 2. "0.5", or any out-of-range value, marks the column and returns low. An empty
    // cell reads as 0, so it fails whenever low is above 0.
    if (v != std::floor(v) || v < low || v > high) {
        fail(column);
        return low;
    }
    return int(v);
}

void RowReader::fail(int column)
{
    // The message names the first failing column in the order the caller read the cells, which
    // need not be the leftmost one.
    if (m_badColumn < 0) {
        m_badColumn = column;
    }
}

bool RowReader::ok(QString& error) const
{
    if (m_badColumn < 0) {
        return true;
    }
    // The row index is 0-based and the step in the message is 1-based. Without a names function,
    // the column's name is empty.
    error = badCell(m_row + 1, m_names ? m_names(m_badColumn) : QString());
    return false;
}

QString decimalText(const QString& text, int decimals)
{
    const QString t = text.trimmed();
    const double v = num::toDouble(t);
    if (!num::isNumber(t) || !std::isfinite(v)) {
        return {};
    }
    // "-12.50" is returned as it stands; "1e3" with 3 decimals becomes "1000.000".
    return isPlainDecimal(t) ? t : num::fixed(v, decimals);
}

QString stepSeconds(double value, int unit)
{
    // Written as a negated comparison so that NaN is refused together with negative times.
    if (!(value >= 0.0)) {
        return {};
    }
    switch (unit) {
    case 0: {
        // The value is in ms, times 10 gives tenths of a millisecond, rounded: 50.5 ms gives 505,
        // which becomes "0.0505", and 1500 ms gives 15000, which becomes "1.5000".
        const long long tenths = num::toLongLong(num::format("%.0f", {value * 10.0}));
        return num::format("%lld.%04lld", {tenths / 10000, tenths % 10000});
    }
    case 1:
        return num::fixed(value, 4);
    case 2:
    case 3: {
        const double seconds = value * (unit == 2 ? 60.0 : 3600.0);
        // The rounding through "%.4f" absorbs float noise: 0.1 h gives 360.00000000000006 s, which
        // rounds to 360 and prints "360"; 0.01 min gives 0.6 s, which prints "0.6".
        const double rounded = num::roundThrough(seconds, "%.4f");
        return rounded == std::floor(rounded) ? num::format("%.0f", {seconds}) : shortDecimals(seconds);
    }
    default:
        return {};
    }
}

QString wholeSeconds(double value, int unit)
{
    if (unit != 2 && unit != 3) {
        return {};
    }
    // Example: 0.5 h gives "1800".
    return num::format("%.0f", {value * (unit == 2 ? 60.0 : 3600.0)});
}

QString millisecondsAsSeconds(double ms)
{
    // The fraction of a millisecond is dropped, not rounded, so 999.9 ms gives "0.999".
    const long long whole = static_cast<long long>(std::trunc(ms));
    return num::format("%lld.%03lld", {whole / 1000, whole % 1000});
}

QString badCell(int step, const QString& columnName)
{
    return num::format(str(630).toUtf8().constData(), {step, columnName});
}

} // namespace ivra::stepcells
