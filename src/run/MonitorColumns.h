#pragma once
// The columns of a monitor file (the run's and direct control's): which
// quantity each column holds, its title, and the fields of one record. The
// codes are the ones the monitor settings store (m_nCol1 ...): 0 elapsed
// time, 1 voltage, 2 current, 3 power. A series records only the codes it
// offers; a stored code it does not offer is left out (no title, no field),
// and every record still ends its line.

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace ivra {

enum MonitorColumn : int { MC_TIME = 0, MC_VOLT = 1, MC_CURR = 2, MC_POWER = 3 };

// The texts of one sample, one per quantity.
struct MonitorValues {
    QString time; // monitorTimeText of the elapsed time
    QString volt;
    QString curr;
    QString power;
};

class MonitorColumns {
public:
    // codes: the column codes in file order; offered: the codes the series
    // records (Mox and direct control: time, voltage, current); passTime 1:
    // the time column counts hours, minutes and seconds.
    MonitorColumns(const QList<int>& codes, const QList<int>& offered, int passTime);

    // The codes kept, in file order.
    const QList<int>& codes() const { return m_codes; }
    QStringList titles() const;
    QStringList fields(const MonitorValues& values) const;
    // The text of one code's column.
    static const QString& field(const MonitorValues& values, int code);

    // "時間[s]" or "時間[h:m:s]", "電圧[V]", "電流[A]", "電力[W]"; empty for
    // any other code.
    static QString title(int code, int passTime);

private:
    QList<int> m_codes;
    int m_passTime = 0;
};

// The elapsed time of a record: "%.3f" seconds, or with passTime 1
// "%d:%02d:%02.3f" of hours, minutes and seconds (65.25 s: "0:01:5.250").
QString monitorTimeText(std::int64_t elapsedMs, int passTime);

} // namespace ivra
