#pragma once
// The monitor graph's scale dialog: fixed or automatic maxima and minima of
// current and voltage (and power where the series shows it), the time range
// and how the time axis follows a run (roll mode, normal mode, a scrolling
// window). Each edit has an up-down control beside it that steps whole
// numbers. It edits a copy; the graph takes request() back after Accepted.

#include "charts/ChartHosts.h"
#include "controls/OkButtonDialog.h"

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace ivra {

class UpDownButtons;

class CMonitorScaleDlg : public OkButtonDialog {
    Q_OBJECT
public:
    // showMinimumAuto: the automatic-minimum checks are shown; showPower: the
    // power row is shown (not for the Mox).
    CMonitorScaleDlg(const MonitorScaleRequest& request, bool showMinimumAuto, bool showPower,
                     QWidget* parent = nullptr);

    const MonitorScaleRequest& request() const { return m_request; }

    // Edits: current, voltage, power maximum; current, voltage, power
    // minimum; time maximum, time minimum, scroll width.
    enum Edit { CurrMax, VoltMax, PowerMax, CurrMin, VoltMin, PowerMin, TimeMax, TimeMin, ScrollWidth };
    QLineEdit* edit(Edit e) const { return m_edits[static_cast<std::size_t>(e)]; }
    UpDownButtons* upDown(Edit e) const { return m_upDowns[static_cast<std::size_t>(e)]; }
    QCheckBox* autoTimeCheck() const { return m_autoMax[3]; }
    QCheckBox* scrollCheck() const { return m_scroll; }
    QRadioButton* rollRadio() const { return m_roll; }
    QRadioButton* normalRadio() const { return m_normal; }

protected:
    void okRequested(bool okHasFocus) override;

private:
    void build(bool showMinimumAuto);
    void toControls();
    bool readBack(MonitorScaleRequest& r) const;
    void onAutoTime();
    // The scroll width's edit and its up-down control go together.
    void enableScrollWidth(bool on);

    MonitorScaleRequest m_request;
    bool m_showPower;
    std::array<QCheckBox*, 4> m_autoMax{}; // current, voltage, power, time
    std::array<QCheckBox*, 3> m_autoMin{};
    std::array<QLineEdit*, 9> m_edits{};
    std::array<UpDownButtons*, 9> m_upDowns{};
    QCheckBox* m_scroll = nullptr;
    QRadioButton* m_roll = nullptr;
    QRadioButton* m_normal = nullptr;
};

// The maximum number of points each trace of the monitor graph keeps
// (10000 to 1000000), with an up-down control beside the edit. While a run
// is in progress it can only be cancelled.
class CMonGraphCountDlg : public OkButtonDialog {
    Q_OBJECT
public:
    CMonGraphCountDlg(int count, bool runLock, QWidget* parent = nullptr);
    int count() const { return m_count; }
    QLineEdit* countEdit() const;
    UpDownButtons* countUpDown() const { return m_upDown; }

protected:
    void okRequested(bool okHasFocus) override;

private:
    int m_count;
    QLineEdit* m_edit = nullptr;
    UpDownButtons* m_upDown = nullptr;
};

} // namespace ivra
