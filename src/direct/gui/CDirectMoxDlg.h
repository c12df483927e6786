#pragma once
// The direct-control dialog of the Mox series: it shows what its control
// (MoxDirectControl) holds and reports, exchanges its edits into the
// control's settings with the dialog framework's checks before each command,
// and keeps the keyboard and closing rules: Return in a value edit sends that
// value, the close button closes only when it has the focus, nothing closes
// the dialog while monitoring runs, and closing with the output on asks first.
// Controls are reached by their numbers (control(1026) ...).

#include "controls/OkButtonDialog.h"
#include "direct/DirectFolderChoice.h"
#include "direct/MoxDirectControl.h"
#include "platform/Timers.h"

#include <QString>

#include <array>
#include <functional>
#include <map>
#include <memory>

class QAbstractButton;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;

namespace ivra {

class CEditTips;
class CProgBar;
class CStatusEdit;
class CTickScale;

// What the dialog takes from the main frame.
struct DirectMoxContext {
    CommandRole* commands = nullptr;
    DirectRole* direct = nullptr;
    DriverLink* link = nullptr;
    Profile* profile = nullptr;
    MoxDirectControl::Environment environment;
    std::array<QString, 16> userWaveNames; // the names of the user-waveform slots
    Timers* timers = nullptr;              // null: the dialog's own window timers
};

class CDirectMoxDlg : public OkButtonDialog {
    Q_OBJECT
public:
    explicit CDirectMoxDlg(const DirectMoxContext& context, QWidget* parent = nullptr);
    // Writes the time unit and column order of the monitor file.
    ~CDirectMoxDlg() override;

    MoxDirectControl& core() { return *m_core; }
    // The monitor folder, for the frame to keep when the dialog has gone.
    QString monitorFolder() const { return m_core->monitorFolder(); }

    QWidget* control(int id) const;
    QLineEdit* edit(int id) const;
    QAbstractButton* button(int id) const;
    QComboBox* combo(int id) const;
    CProgBar* bar(int id) const;
    CTickScale* scale(int id) const;

    // ---- Handlers (each exchanges the controls first).
    void OnSetDcValue() { setPoint(MoxDirectControl::Group::Dc); }
    void OnSetAcValue() { setPoint(MoxDirectControl::Group::Ac); }
    void OnSetFrequency() { setPoint(MoxDirectControl::Group::Frequency); }
    void OnStep(MoxDirectControl::Group group, bool up);
    void OnSetPolarity();
    void OnSetCvCc();
    void OnSetAcState();
    void OnSetResponse();
    void OnModelChange();
    void OnWaveformChange();
    void OnSetWaveform();
    void OnSetMeasurement();
    void OnAlarmClear();
    void OnOutputOn();
    void OnOutputOff();
    void OnMonitorStart();
    void OnMonitorStop();
    void OnFolder();

    // Copies the controls into the settings with the range checks; false
    // (the message shown, the focus on the edit) when one fails.
    bool exchangeFromControls();
    // Shows the settings and the control's state.
    void exchangeToControls();

    // The folder dialog, replaceable by tests.
    std::function<bool(DirectFolderChoice&)> runFolderDialog;

protected:
    void okRequested(bool okHasFocus) override;
    // Escape and the close box: nothing while monitoring runs; with the
    // output on, only after the question. (reject() itself, as the program
    // uses it to close its dialogs, closes: monitoring ends with the dialog.)
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void setPoint(MoxDirectControl::Group group);
    // Runs a command of the control under the wait cursor after the exchange.
    template <typename Command> void run(Command&& command);
    void showState();
    void updateEnables();
    void relabelRange();
    void fillCurrentResponses();
    QString waveName(int wave) const;
    void rangeEditLeft(int id);
    void monitorCheck(int id);
    bool askOutputStillOn();
    // Whether the user may close the dialog now (asks when the output is on).
    bool userMayClose();

    template <typename W> W* add(int id, W* widget);

    DirectMoxContext m_context;
    std::unique_ptr<QtTimers> m_ownTimers;
    std::unique_ptr<MoxDirectControl> m_core;
    std::map<int, QWidget*> m_controls;
    std::map<int, int> m_spinOf; // an up-down control and its edit
    QButtonGroup* m_polarity = nullptr;
    QButtonGroup* m_cvcc = nullptr;
    QButtonGroup* m_acMode = nullptr;
    QButtonGroup* m_measure = nullptr;
    QButtonGroup* m_monitorBoxes = nullptr;
    QString m_caption;
    int m_shownModel = -1;
};

} // namespace ivra
