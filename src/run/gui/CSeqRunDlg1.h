#pragma once
// The run dialog of the Mox series: the setting graph with its run line, the
// live monitor graph, the counters, the elapsed time, the measured values and
// the state of the run with its colours, and the buttons that start, stop,
// continue and clear. The run itself is the RunController's; this dialog
// shows its RunView, feeds its samples to the monitor graph and hosts the
// graph's scale and point-count dialogs.
//
// The frame makes it once and runs it modally from its run command:
//   dlg.m_bOutOff = OutOff; dlg.m_nRunTab = nRunTab; dlg.takePrepared(prepared);
//   dlg.DoModal(); nRunTab = dlg.m_nRunTab;

#include "charts/ChartHosts.h"
#include "controls/CResizeDlg.h"
#include "run/MonitorGraphFeed.h"
#include "run/RunController.h"

#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;

namespace ivra {

class CPicCtl;
class CPicMonCtl;
class CStatusEdit;
class CStatusStaic;
class Profile;
class QtTimers;
class Timers;

class CSeqRunDlg1 : public CResizeDlg, public RunListener, public MonitorGraphHost {
    Q_OBJECT
public:
    // profile: where the placement and the monitor graph's settings live
    // (null: nowhere); bPos 1 restores the stored placement; timers: the
    // run's timers (null: the dialog's own).
    CSeqRunDlg1(RunDevice device, ConfigSettings& config, Profile* profile, int bPos, QWidget* parent = nullptr,
                Timers* timers = nullptr);
    ~CSeqRunDlg1() override;

    RunController& controller() { return *m_controller; }
    // The frame's output and self-test flags.
    void setFrameFlags(int* outputOn, int* selfTestAlarm) { m_controller->setFrameFlags(outputOn, selfTestAlarm); }

    // Takes what the last write or read prepared, when it is new.
    void takePrepared(const PreparedRun& prepared);
    // Opens the dialog as the frame's run command does and runs it modally.
    int DoModal();
    // The steps of opening (each time the dialog is shown modally).
    void OnInitDialog();

    int m_bOutOff = 1;
    int m_nRunTab = 2;

    CPicCtl& settingGraph() { return *m_graphSeq; }
    CPicMonCtl& monitorGraph() { return *m_graphMon; }
    QTabBar* tabs() const { return m_tabs; }
    CStatusEdit* statusBox() const { return m_status; }
    QPushButton* runButton() const { return m_run; }
    QPushButton* stopButton() const { return m_stop; }
    QPushButton* continueButton() const { return m_continue; }
    QPushButton* closeButton() const { return m_close; }
    QPushButton* outputOffButton() const { return m_outputOff; }
    QPushButton* protectionClearButton() const { return m_protectionClear; }
    QCheckBox* outOffCheck() const { return m_outOffCheck; }
    QLineEdit* loopBox() const { return m_loop; }
    QLineEdit* stepBox() const { return m_step; }
    QLineEdit* programBox() const { return m_program; }
    QLineEdit* elapsedBox() const { return m_elapsed; }
    QLineEdit* voltBox() const { return m_volt; }
    QLineEdit* currBox() const { return m_curr; }
    QLabel* daysLabel() const { return m_days; }
    QLabel* loopTotalLabel() const { return m_loopTotal; }
    QLabel* stepTotalLabel() const { return m_stepTotal; }
    bool arranged() const { return m_arrange; }

    // RunListener
    void viewChanged(const RunView& view) override;
    void tracesCleared() override;
    void sampleTaken(const RunSample& sample) override;
    void runLine(RunLineEvent event, double seconds) override;
    QString chooseFolder(const QString& start) override;

    // MonitorGraphHost
    bool runOn() const override;
    int firstSampleFlag() const override;
    void setLegendColor(int trace, const QColor& color) override;
    void repaintHost() override;
    bool runScaleDialog(MonitorScaleRequest& request) override;
    bool runMaxCountDialog(int& count, bool locked) override;

    void done(int result) override;

protected:
    void okRequested(bool okHasFocus) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void selectTab(int index);
    void LayoutGraphs();
    void loadSettingGraph();
    double lastRowValue() const;
    double initialValue() const;

    ConfigSettings& m_config;
    Profile* m_profile;
    int m_bPos;
    std::unique_ptr<QtTimers> m_ownTimers;
    std::unique_ptr<RunController> m_controller;
    std::unique_ptr<MonitorGraphFeed> m_feed;
    int m_preparedSerial = -1;
    bool m_arrange = false;
    bool m_opened = false;
    bool m_waitCursor = false;
    bool m_frozen = false;
    QSize m_minimum;
    QSize m_maximum;

    QTabBar* m_tabs = nullptr;
    QWidget* m_frame = nullptr;
    CPicCtl* m_graphSeq = nullptr;
    CPicMonCtl* m_graphMon = nullptr;
    QLabel* m_programLabel = nullptr;
    QLabel* m_loopLabel = nullptr;
    QLineEdit* m_program = nullptr;
    QLineEdit* m_loop = nullptr;
    QLabel* m_loopTotal = nullptr;
    QLineEdit* m_step = nullptr;
    QLabel* m_stepTotal = nullptr;
    QLineEdit* m_elapsed = nullptr;
    QLabel* m_days = nullptr;
    QLabel* m_voltLabel = nullptr;
    QLineEdit* m_volt = nullptr;
    QLabel* m_currLabel = nullptr;
    QLineEdit* m_curr = nullptr;
    CStatusEdit* m_status = nullptr;
    QPushButton* m_run = nullptr;
    QPushButton* m_continue = nullptr;
    QPushButton* m_stop = nullptr;
    QCheckBox* m_outOffCheck = nullptr;
    std::array<CStatusStaic*, 3> m_lamps{};
    QPushButton* m_outputOff = nullptr;
    QPushButton* m_protectionClear = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace ivra
