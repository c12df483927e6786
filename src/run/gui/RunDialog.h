#pragma once
// The run dialog every series shows: the setting graph with its run line,
// the live monitor graph, the counters, the elapsed time, the measured
// values and the state of the run with its colours, and the buttons that
// start, stop, continue, clear and switch off. The run itself is the
// RunController's, driven by the series' row; this dialog shows its RunView,
// feeds its samples to the monitor graph and hosts the graph's scale and
// point-count dialogs. CSeqRunDlg1 (the Mox, dialog 211) and CSeqRunDlg (the
// other series, dialog 139) differ in their texts and what the series shows.
//
// The frame makes it once per series and runs it modally from its run
// command:
//   dlg.m_bOutOff = OutOff; dlg.m_nRunTab = nRunTab; dlg.takePrepared(prepared);
//   dlg.DoModal(); nRunTab = dlg.m_nRunTab;

#include "charts/ChartHosts.h"
#include "controls/CResizeDlg.h"
#include "run/MonitorGraphFeed.h"
#include "run/RunController.h"

#include <array>
#include <functional>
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

class RunDialog : public CResizeDlg, public RunListener, public MonitorGraphHost {
    Q_OBJECT
public:
    ~RunDialog() override;

    RunController& controller() { return *m_controller; }
    // The frame's output and self-test flags.
    void setFrameFlags(int* outputOn, int* selfTestAlarm) { m_controller->setFrameFlags(outputOn, selfTestAlarm); }

    // The open document's rows (null when none is open), whose step count
    // every normal end shows (and which a Lom run plays).
    void setActiveRows(std::function<const StepTable*()> rows);

    // Takes what the last write or read prepared, when it is new.
    void takePrepared(const PreparedRun& prepared);
    // What was prepared up to serial is not this dialog's program (it was
    // written for another series, before the dialog was made).
    void ignorePreparedUpTo(int serial) { m_preparedSerial = serial; }
    // Opens the dialog as the frame's run command does and runs it modally.
    int DoModal();
    // The steps of opening (each time the dialog is shown modally).
    void OnInitDialog();

    int m_bOutOff = 1;
    int m_nRunTab = 2;

    int dialogId() const { return m_dialog; }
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
    QLabel* programLabel() const { return m_programLabel; }
    QLineEdit* loopBox() const { return m_loop; }
    QLineEdit* stepBox() const { return m_step; }
    QLineEdit* programBox() const { return m_program; }
    QLineEdit* elapsedBox() const { return m_elapsed; }
    QLineEdit* voltBox() const { return m_volt; }
    QLineEdit* currBox() const { return m_curr; }
    QLineEdit* powerBox() const { return m_power; }
    QLineEdit* rangeBox() const { return m_range; }
    QLineEdit* outputModeBox() const { return m_outputMode; }
    QLineEdit* restBox() const { return m_rest; }
    QLabel* restEndLabel() const { return m_restEnd; }
    CStatusStaic* cvLamp() const { return m_cvLamp; }
    CStatusStaic* ccLamp() const { return m_ccLamp; }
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
    // dialog: the dialog's number (its texts' keys); series: the run's row;
    // profile: where the placement and the monitor graph's settings live
    // (null: nowhere); bPos 1 restores the stored placement; timers: the
    // run's timers (null: the dialog's own).
    RunDialog(int dialog, RunDevice device, RunSeries series, ConfigSettings& config, Profile* profile, int bPos,
              QWidget* parent, Timers* timers);

    // What a series shows of its own when the dialog opens, and the
    // sequence it loads itself (the Lom's); the default: nothing.
    virtual void setUpSeries() {}
    // Whether Escape closes the idle dialog (never during a run).
    virtual bool escapeCloses() const { return true; }
    // Whether the dialog opens on the tab it had (else on the first).
    virtual bool restoresTab() const { return true; }

    QString ownText(int control) const;
    // The open document's rows; null when none is open.
    const StepTable* activeRows() const { return m_activeRows ? m_activeRows() : nullptr; }
    void loadSettingGraph(const PreparedRun& prepared, const StepTable& rows);

    void okRequested(bool okHasFocus) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    ConfigSettings& m_config;

    QLabel* m_programLabel = nullptr;
    QLabel* m_loopLabel = nullptr;
    QLabel* m_stepLabel = nullptr;
    QLabel* m_powerLabel = nullptr;
    QLabel* m_cvLabel = nullptr;
    QLabel* m_ccLabel = nullptr;
    QLabel* m_restLabel = nullptr;
    QLineEdit* m_power = nullptr;
    QLineEdit* m_range = nullptr;
    QLineEdit* m_outputMode = nullptr;
    QLineEdit* m_rest = nullptr;
    QLabel* m_restEnd = nullptr;
    CStatusStaic* m_cvLamp = nullptr;
    CStatusStaic* m_ccLamp = nullptr;
    QPushButton* m_outputOff = nullptr;
    QCheckBox* m_outOffCheck = nullptr;

private:
    void build();
    void selectTab(int index);
    void LayoutGraphs();
    double lastRowValue() const;
    double initialValue() const;
    // A button acts only while the dialog is shown and not closing: nothing
    // that comes in while it is being closed (a late key, a queued click)
    // reaches the instrument.
    void onButton(const std::function<void()>& action);

    int m_dialog;
    Profile* m_profile;
    int m_bPos;
    std::unique_ptr<QtTimers> m_ownTimers;
    std::unique_ptr<RunController> m_controller;
    std::unique_ptr<MonitorGraphFeed> m_feed;
    int m_preparedSerial = -1;
    std::function<const StepTable*()> m_activeRows;
    bool m_arrange = false;
    bool m_opened = false;
    bool m_closing = false;
    bool m_waitCursor = false;
    bool m_frozen = false;
    QSize m_minimum;
    QSize m_maximum;

    QTabBar* m_tabs = nullptr;
    QWidget* m_frame = nullptr;
    CPicCtl* m_graphSeq = nullptr;
    CPicMonCtl* m_graphMon = nullptr;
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
    std::array<CStatusStaic*, 3> m_lamps{};
    std::array<QLabel*, 3> m_legend{};
    QPushButton* m_protectionClear = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace ivra
