#pragma once
// The monitor settings every direct-control dialog keeps under the same keys
// of section "Config": the interval, what is measured, whether the monitor
// file is written, the unit of its time column and the order of its columns.

#include "direct/DirectKeys.h"

#include <array>
#include <functional>

namespace ivra {

struct DirectMonitorSettings {
    int MonitorTimeMon = 1000; // interval in ms, 500 to 600000
    int bVoltMon = 1;
    int bCurrMon = 1;
    int bPowerMon = 0; // the dialogs that measure the power
    int bFileMon = 0;
    int PassTimeMon = 0;                 // elapsed time: 0 seconds, 1 h:m:s
    std::array<int, 3> columns{0, 1, 2}; // "m_nCol1Direct" ...: 0 time, 1 voltage, 2 current, 3 power
    int fourthColumn = 3;                // "m_nCol4Direct", of the dialogs whose file has four columns

    // The keys of the settings a dialog keeps: with power, "bPowerMon"; with
    // four columns, "m_nCol4Direct". Column codes another series stored
    // beyond a dialog's own are kept: the file leaves such a column out.
    template <typename S>
    static DirectKeyTable<S> keys(const std::function<DirectMonitorSettings&(S&)>& of, bool power, bool fourColumns)
    {
        using T = DirectKeyTable<S>;
        T table = {
            T::integer("bFileMon", 0, 0, 1, [of](S& s) -> int& { return of(s).bFileMon; }),
            T::integer("MonitorTimeMon", 1000, 500, 600000, [of](S& s) -> int& { return of(s).MonitorTimeMon; }),
            T::integer("bVoltMon", 1, 0, 1, [of](S& s) -> int& { return of(s).bVoltMon; }),
            T::integer("bCurrMon", 1, 0, 1, [of](S& s) -> int& { return of(s).bCurrMon; }),
            T::integer("PassTimeMon", 0, 0, 1, [of](S& s) -> int& { return of(s).PassTimeMon; }),
            T::anyInteger("m_nCol1Direct", 0, [of](S& s) -> int& { return of(s).columns[0]; }),
            T::anyInteger("m_nCol2Direct", 1, [of](S& s) -> int& { return of(s).columns[1]; }),
            T::anyInteger("m_nCol3Direct", 2, [of](S& s) -> int& { return of(s).columns[2]; }),
        };
        if (power) {
            table.append({T::integer("bPowerMon", 0, 0, 1, [of](S& s) -> int& { return of(s).bPowerMon; })});
        }
        if (fourColumns) {
            table.append({T::anyInteger("m_nCol4Direct", 3, [of](S& s) -> int& { return of(s).fourthColumn; })});
        }
        return table;
    }
};

} // namespace ivra
