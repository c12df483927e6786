/*
 * Builds the columns of a monitor file. The constructor keeps the stored column codes the series
 * offers. titles and fields then walk those codes in the same order, so a record's fields line up
 * with the header's titles. monitorTimeText formats the elapsed time that fills the time field.
 */
#include "run/MonitorColumns.h"

#include "platform/NumberText.h"
#include "platform/StringTable.h"

#include <charconv>

namespace ivra {

MonitorColumns::MonitorColumns(const QList<int>& codes, const QList<int>& offered, int passTime) : m_passTime(passTime)
{
    for (int code : codes) {
        // Keeps the file order and any repeated code, and drops only the codes not offered.
        if (offered.contains(code)) {
            m_codes.append(code);
        }
    }
}

QString MonitorColumns::title(int code, int passTime)
{
    switch (code) {
    case MC_TIME:
        // Titles come from string-table texts 195, 180, 181 and 183, with a unit suffix; the time
        // unit depends on passTime.
        return str(195) + (passTime == 1 ? QStringLiteral("[h:m:s]") : QStringLiteral("[s]"));
    case MC_VOLT:
        return str(180) + QStringLiteral("[V]");
    case MC_CURR:
        return str(181) + QStringLiteral("[A]");
    case MC_POWER:
        return str(183) + QStringLiteral("[W]");
    default:
        return QString();
    }
}

QStringList MonitorColumns::titles() const
{
    QStringList out;
    out.reserve(m_codes.size());
    for (int code : m_codes) {
        out.append(title(code, m_passTime));
    }
    return out;
}

// Returns a reference into values, so the result is valid only while values lives. Any code other
// than time, voltage or current yields the power text.
const QString& MonitorColumns::field(const MonitorValues& values, int code)
{
    switch (code) {
    case MC_TIME:
        return values.time;
    case MC_VOLT:
        return values.volt;
    case MC_CURR:
        return values.curr;
    default:
        return values.power;
    }
}

QStringList MonitorColumns::fields(const MonitorValues& values) const
{
    QStringList out;
    out.reserve(m_codes.size());
    for (int code : m_codes) {
        out.append(field(values, code));
    }
    return out;
}

QString monitorTimeText(std::int64_t elapsedMs, int passTime)
{
    if (passTime != 1) {
        // "%.3f" of whole milliseconds in seconds, made from the integers.
        char buf[32];
        char* p = buf;
        std::int64_t ms = elapsedMs;
        // The sign is written by hand and the digits are taken from the absolute value. For
        // example, -1500 ms gives "-1.500", and 65250 ms gives "65.250".
        if (ms < 0) {
            *p++ = '-';
            ms = -ms;
        }
        // Four bytes of the buffer are held back for the point and the three fraction digits that
        // follow.
        p = std::to_chars(p, buf + sizeof buf - 4, ms / 1000).ptr;
        const int frac = static_cast<int>(ms % 1000);
        *p++ = '.';
        *p++ = static_cast<char>('0' + frac / 100);
        *p++ = static_cast<char>('0' + frac / 10 % 10);
        *p++ = static_cast<char>('0' + frac % 10);
        return QString::fromLatin1(buf, p - buf);
    }
    // Hours are not reduced, so a run of 26 h shows "26:...". For example, 3725500 ms gives 1 h, 2
    // min and 5.5 s, which prints as "1:02:5.500".
    const std::int64_t hours = elapsedMs / 3600000;
    const std::int64_t minutes = (elapsedMs % 3600000) / 60000;
    const double seconds = static_cast<double>(elapsedMs % 60000) / 1000.0;
    return num::sprintf("%d:%02d:%02.3f", static_cast<long long>(hours), static_cast<long long>(minutes), seconds);
}

} // namespace ivra
