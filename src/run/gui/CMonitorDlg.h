#pragma once
// The monitor-settings dialog: what a run samples and at which interval,
// whether and where the monitor file goes, its time unit, extra samples and
// column order, the monitor graph, and the instrument's measurement function.
// The frame passes its settings in and takes values() back after Accepted.
// CMonitorDlg2 is its simpler variant.

#include "controls/OkButtonDialog.h"
#include "run/MonitorDialogValues.h"

#include <array>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ivra {

class CEditTips;

class CMonitorDlg : public OkButtonDialog {
    Q_OBJECT
public:
    CMonitorDlg(const MonitorDialogValues& values, int machineKind, QWidget* parent = nullptr);

    // The values as they stood when the dialog closed with OK.
    const MonitorDialogValues& values() const { return m_values; }

    QCheckBox* currCheck() const { return m_curr; }
    QCheckBox* voltCheck() const { return m_volt; }
    QCheckBox* powerCheck() const { return m_power; }
    QLineEdit* intervalEdit() const;
    QLineEdit* folderEdit() const { return m_folder; }
    QPushButton* browseButton() const { return m_browse; }
    QButtonGroup* saveGroup() const { return m_save; }
    QComboBox* columnList(int i) const { return m_columns[static_cast<std::size_t>(i)]; }
    QCheckBox* measTimeCheck() const { return m_measTime; }
    QLineEdit* measTimeEdit() const;
    QGroupBox* optionsGroup() const { return m_options; }

protected:
    // dialog: the dialog's number (its texts' keys); simple: without the
    // measurement function, the measurement time and the column order, and
    // OK checks the folder only.
    CMonitorDlg(int dialog, const MonitorDialogValues& values, int machineKind, bool simple, QWidget* parent);

    void okRequested(bool okHasFocus) override;
    // Asks for a folder starting at start; empty when the user cancels.
    virtual QString browseForFolder(const QString& start);

    QString ownText(int control) const;
    // Reads the controls back and enables them by the flags again.
    void refresh();
    MonitorDialogValues& work() { return m_work; }
    void setValuesToControls() { toControls(m_work); }

private:
    void build();
    void toControls(const MonitorDialogValues& v);
    // Reads the controls back into m_work; false after a range prompt (the
    // fields after the failing one keep their values).
    bool readBack();
    // Enables the controls by the monitor flags, the save choice and the
    // measurement-time flag; false when nothing is monitored.
    bool UpdateControlStates();
    void enableFileControls(bool on);
    void browse();

    int m_dialog;
    bool m_simple;
    int m_kind;
    MonitorDialogValues m_values;
    MonitorDialogValues m_work;

    QCheckBox* m_curr = nullptr;
    QCheckBox* m_volt = nullptr;
    QCheckBox* m_power = nullptr;
    QLabel* m_intervalLabel = nullptr;
    CEditTips* m_interval = nullptr;
    QLabel* m_intervalUnit = nullptr;
    QCheckBox* m_graph = nullptr;
    QGroupBox* m_saveBox = nullptr;
    QButtonGroup* m_save = nullptr;
    QLabel* m_folderLabel = nullptr;
    QLineEdit* m_folder = nullptr;
    QPushButton* m_browse = nullptr;
    QGroupBox* m_timeUnitBox = nullptr;
    QButtonGroup* m_timeUnit = nullptr;
    QGroupBox* m_options = nullptr;
    QCheckBox* m_monStart = nullptr;
    QCheckBox* m_monEnd = nullptr;
    QGroupBox* m_columnBox = nullptr;
    std::array<QLabel*, 4> m_columnLabels{};
    std::array<QComboBox*, 4> m_columns{};
    QGroupBox* m_measureBox = nullptr;
    QButtonGroup* m_measMode = nullptr;
    QCheckBox* m_measTime = nullptr;
    CEditTips* m_measTimeEdit = nullptr;
    QLabel* m_measTimeUnit = nullptr;
};

} // namespace ivra
