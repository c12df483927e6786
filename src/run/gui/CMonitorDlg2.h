#pragma once
// The simpler monitor-settings dialog (dialog 194), which no command opens:
// the monitored values, the interval, the graph, the save choice and folder,
// the time unit and the extra samples, without the measurement function,
// the measurement time and the column order, and a series list ("LOM",
// "JOR") of which only the second records power. OK checks only that the
// folder exists.

#include "run/gui/CMonitorDlg.h"

namespace ivra {

class CMonitorDlg2 : public CMonitorDlg {
    Q_OBJECT
public:
    // series: the list's index (0 LOM, 1 JOR).
    CMonitorDlg2(const MonitorDialogValues& values, int machineKind, int series, QWidget* parent = nullptr);

    int seriesIndex() const { return m_series; }
    QComboBox* seriesList() const { return m_seriesList; }

private:
    void seriesChosen(int index);

    int m_series;
    QComboBox* m_seriesList = nullptr;
};

} // namespace ivra
