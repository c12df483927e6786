#pragma once
// The base of every series' direct-control dialog: what they share, built
// once. It holds the controls by their numbers (control(1026) ...) and
// builds the shared parts from the dialog's own texts: the set-point groups
// (limits, level bar and tick scale, value with its set button, step buttons
// and step), the monitor readings (check box, reading, limits, bar), the
// monitor settings (interval, file, folder, state, elapsed time, start and
// stop), the output box, the result row and the closing buttons. It runs
// what they share on its control (DirectControl): the data exchange of those
// parts with the dialog framework's checks, the range edits, Return in a
// value edit, the step buttons, the monitor check boxes, the folder dialog,
// monitoring, the displays of the result, output and monitoring, and the
// closing rules: the close button closes only when it has the focus, nothing
// closes the dialog while monitoring runs, and closing with the output on
// asks first.
//
// The output ON and OFF and the alarm clear buttons run the control's
// commands of those names; a button whose command the series has not reports
// NG like any other (DirectControl).
//
// A series' dialog derives from it, makes its control on timers(), builds
// its own controls with the helpers and the shared parts (the set-point
// groups at their places, the standard readings, the output, result, monitor
// and closing rows, the columns), and adds its controls' exchange, displays
// and enabling through the hooks.

#include "controls/OkButtonDialog.h"
#include "direct/DirectBarColors.h"
#include "direct/DirectControl.h"
#include "direct/DirectFolderChoice.h"
#include "platform/ColorRef.h"
#include "platform/Timers.h"

#include <QAbstractButton>
#include <QColor>
#include <QString>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <variant>
#include <vector>

class QButtonGroup;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QHBoxLayout;
class QLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QCheckBox;

namespace ivra {

class CEditTips;
class CProgBar;
class CStatusEdit;
class CTickScale;
class SetPointGroup;

// What every direct-control dialog takes from the main frame; each series'
// context adds its driver.
struct DirectContext {
    DriverLink* link = nullptr;
    Profile* profile = nullptr;
    DirectControl::Environment environment;
    Timers* timers = nullptr; // null: the dialog's own window timers
};

class CDirectDialog : public OkButtonDialog {
    Q_OBJECT
public:
    // The numbers of the controls every direct-control dialog has.
    enum SharedControl : int {
        OutputBox = 1019,
        MonitorBox = 1020,
        ElapsedBox = 1028,
        Result = 1218,
        VoltReading = 1132,
        CurrReading = 1113,
        PowerReading = 1114,
        Interval = 1049,
        IntervalSpin = 1120,
        FileCheck = 1225,
        Folder = 1048,
        Start = 1014,
        Stop = 1015,
        On = 1178,
        Off = 1179,
        AlarmClear = 1068,
        CloseButton = 1,
        CancelButton = 2,
    };
    // The controls of the set-point groups by their place, from the left:
    // every dialog numbers them alike and puts its own quantities there.
    enum SetGroupControl : int {
        Max1 = 1004,
        Min1 = 1002,
        Bar1 = 1229,
        Scale1 = 1242,
        Value1 = 1026,
        Set1 = 1176,
        Up1 = 1160,
        Down1 = 1152,
        Step1 = 1023,
        Max2 = 1005,
        Min2 = 1003,
        Bar2 = 1230,
        Scale2 = 1243,
        Value2 = 1025,
        Set2 = 1174,
        Up2 = 1161,
        Down2 = 1153,
        Step2 = 1024,
        Max3 = 1012,
        Min3 = 1013,
        Bar3 = 1248,
        Scale3 = 1251,
        Value3 = 1027,
        Set3 = 1175,
        Up3 = 1162,
        Down3 = 1154,
        Step3 = 1029,
    };

    QWidget* control(int id) const;
    QLineEdit* edit(int id) const;
    QAbstractButton* button(int id) const;
    QComboBox* combo(int id) const;
    CProgBar* bar(int id) const;
    CTickScale* scale(int id) const;

    // The monitor folder, for the frame to keep when the dialog has gone.
    QString monitorFolder() const { return m_core->monitorFolder(); }

    // Copies the controls into the control's values with the range checks;
    // false (the message shown, the focus on the edit) when one fails.
    bool exchangeFromControls();
    // Shows the values and the control's state.
    void exchangeToControls();

    void OnOutputOn();
    void OnOutputOff();
    void OnAlarmClear();
    void OnMonitorStart();
    void OnMonitorStop();
    void OnFolder();

    // The folder dialog, replaceable by tests.
    std::function<bool(DirectFolderChoice&)> runFolderDialog;

protected:
    // dialog: the dialog's number, whose texts (StringTable::dialogKey) it
    // shows. timers: the dialog's timers, or null for its own window timers.
    CDirectDialog(int dialog, Timers* timers, QWidget* parent);
    ~CDirectDialog() override;

    Timers& timers() { return m_timers ? *m_timers : *m_ownTimers; }
    // The series' control, made by the derived dialog on timers(); the base
    // follows its changed() from then on.
    void setCore(DirectControl& core);
    DirectControl& directCore() { return *m_core; }

    // ---- Texts and building.
    // The dialog's own text: caption (0) or a label.
    QString ownText(int key) const;
    template <typename W> W* add(int id, W* widget)
    {
        m_controls[id] = widget;
        return widget;
    }
    QLabel* label(const QString& text, QWidget* buddy, int id = 0);
    QLabel* unit(const QString& text, int id = 0);
    QPushButton* pushButton(int id, int textKey);
    QRadioButton* radio(int id, int textKey, QButtonGroup* group, int index);
    QCheckBox* check(int id, int textKey);
    QLineEdit* plainEdit(int id);
    CEditTips* tipEdit(int id, int tip, double minimum, double maximum);
    CStatusEdit* status(int id, int tenths);
    // An edit with its up-down buttons beside it.
    QWidget* spinned(QLineEdit* e, int spinId, int minimum, int maximum);

    // A set-point group: its controls and where its values live.
    struct SetGroupLayout {
        int box = 0;   // the group box's number (0: none)
        QString title; // the group box's text
        int maxEdit = 0, minEdit = 0, scaleId = 0, barId = 0;
        int valueLabel = 0; // the value label's number (0: none)
        QString valueText;  // the value label's text
        int valueEdit = 0, valueSpin = 0, valueSpinMin = 0, valueSpinMax = 0;
        // A value edit with a range of its own (a CEditTips with its tip).
        bool valueRanged = false;
        int valueTip = 0;
        double valueMin = 0.0, valueMax = 0.0;
        int setButton = 0, setTextKey = 0;
        int stepBoxTextKey = 0;
        int up = 0, upTextKey = 0, down = 0, downTextKey = 0;
        int stepEdit = 0, stepTextKey = 0, stepSpin = 0, stepSpinMax = 0;
        // The unit labels beside the maximum, the minimum, the value and the
        // step, and their numbers (0: none).
        QString unitText;
        std::array<int, 4> unitIds{};
        ColorRef barLine = 0, barArea = 0; // the bar's colours
        // The text of the quantity the group sets (180 voltage, 119 AC
        // voltage ...), which names its value and step edits for a screen
        // reader.
        int quantity = 0;
        std::function<SetPointGroup&()> group;
        // The group's set (the exchange and the command); the step buttons
        // step the value and run it.
        std::function<void()> set;
    };
    // The set-point group at a place (0, 1 or 2 from the left) with the
    // place's controls, texts and up-down ranges, its bar in the place's
    // colour (voltage, current, then power or frequency) over the set-point
    // background. The dialog adds the title or box, the value's label, the
    // units, the values and the set, and changes what its group does
    // otherwise.
    SetGroupLayout setGroupAt(int place, const DirectBarColors& colors) const;
    // Builds the group's box and registers the group.
    QGroupBox* buildSetGroup(const SetGroupLayout& layout);
    // Names the value and step edits of the group whose value edit is
    // valueEdit after the quantity it now sets (a text as for quantity).
    void nameSetGroup(int valueEdit, int quantity);

    // The limits of the monitored quantities the dialog keeps: voltage and
    // current, and the power when the series measures it.
    struct ReadingLimits {
        double* voltMax = nullptr;
        double* voltMin = nullptr;
        double* currMax = nullptr;
        double* currMin = nullptr;
        double* powerMax = nullptr; // null: no power reading
        double* powerMin = nullptr;
    };
    // The monitor group with the readings side by side (check box, reading,
    // limits, bar in the quantity's colour).
    QGroupBox* buildReadings(const DirectBarColors& colors, const ReadingLimits& limits);
    // The texts of the monitor settings: interval, file, folder, state,
    // elapsed time, start and stop.
    using MonitorTextKeys = std::array<int, 7>;
    static constexpr MonitorTextKeys kMonitorTextKeys = {9057, 9058, 9059, 9060, 9061, 9062, 9063};
    // The monitor settings into a grid from its row.
    void buildMonitorControls(QGridLayout* grid, int row, const MonitorTextKeys& textKeys = kMonitorTextKeys);
    // The monitor group of the readings with the monitor settings below
    // them, and between the two the row seriesRow builds (none when empty).
    QGroupBox* buildMonitorGroup(const DirectBarColors& colors, const ReadingLimits& limits,
                                 const std::function<QLayout*()>& seriesRow = {},
                                 const MonitorTextKeys& textKeys = kMonitorTextKeys);
    // The output group with its title: the state box and the ON and OFF
    // buttons below it (rows 0 and 1 of its grid).
    QGroupBox* buildOutputGroup(int titleKey);
    // The alarm clear button with its text.
    QPushButton* alarmClearButton(int textKey);
    // The alarm note and the clear button into a grid's row.
    void addAlarmRow(QGridLayout* grid, int row);
    // The result box with its label.
    QHBoxLayout* buildResultRow();
    // The closing buttons at the right of their row: OK (closes only with
    // the focus on it) with its text, and Cancel (hidden unless withCancel);
    // Cancel, as Escape and the close box, asks first while the output is on
    // and does nothing while monitoring runs.
    QHBoxLayout* buildClosingRow(int okTextKey, bool withCancel);

    // The dialog's columns side by side, each from the top: boxes, rows and
    // Stretch, which takes the room left.
    struct Stretch {};
    using ColumnPart = std::variant<QWidget*, QLayout*, Stretch>;
    void layOutColumns(std::initializer_list<std::initializer_list<ColumnPart>> columns);

    template <typename Handler> void onClick(int id, Handler handler)
    {
        connect(button(id), &QAbstractButton::clicked, this, handler);
    }
    // A radio group's choice, or current when none is checked; checks the
    // group's button of an index.
    static int checkedOr(const QButtonGroup* group, int current);
    static void checkIndex(QButtonGroup* group, int index);
    // A list's choice, or current when it has none.
    int indexOr(int comboId, int current) const;
    // A real without a range of its own (a limit, step or set value) with
    // the framework's checks, in the range its profile key is held to.
    static bool readLimited(QLineEdit* edit, double& value);

    // ---- The series' hooks.
    // The controls of the series beyond the shared parts: read into staged
    // values (false when a check failed), then taken over; shown.
    virtual bool readSeriesControls() { return true; }
    virtual void commitSeriesControls() {}
    virtual void writeSeriesControls() {}
    // The displays and enabling of the series beyond the shared parts.
    virtual void showSeriesState() {}
    virtual void updateSeriesEnables() {}
    // The keys the close button writes.
    virtual void writeClosingKeys() = 0;
    // How many of the monitor file's columns the folder dialog edits: 0 (the
    // series lays its columns out itself: only the folder and the time
    // unit), 3 (the fourth keeps its default) or 4.
    virtual int folderColumns() const { return 3; }
    // The question before closing while the output is on.
    virtual QString outputStillOnQuestion() const;
    // The monitor state box's colours.
    virtual QColor alarmColor() const;

    // Runs a command of the control under the wait cursor after the exchange.
    template <typename Command> void run(Command&& command)
    {
        if (!exchangeFromControls()) {
            return;
        }
        waitCursor(true);
        command();
        waitCursor(false);
        exchangeToControls();
    }
    static void waitCursor(bool on);
    // Shows the control's state.
    void showState();
    void updateEnables();
    // Enables the controls; their up-down buttons follow their edits.
    void enable(std::initializer_list<int> ids, bool on);
    void setCaption(const QString& caption) { m_caption = caption; }

    void okRequested(bool okHasFocus) override;
    // Escape and the close box: nothing while monitoring runs; with the
    // output on, only after the question. (reject() itself, as the program
    // uses it to close its dialogs, closes: monitoring ends with the dialog.)
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    std::map<int, QWidget*> m_controls;

private:
    // A monitored quantity.
    enum Quantity { VoltQuantity, CurrQuantity, PowerQuantity };
    struct ReadingSpec {
        Quantity quantity = VoltQuantity;
        int maxEdit = 0, minEdit = 0, scaleId = 0, barId = 0;
        int checkId = 0, checkTextKey = 0, readingId = 0, readingNameKey = 0;
        QString unitText;
        double* maximum = nullptr;
        double* minimum = nullptr;
        ColorRef line = 0, area = 0; // the bar's colours
    };
    void setClosingButtons(QPushButton* ok, QPushButton* cancel);
    void step(const SetGroupLayout& layout, bool up);
    void rangeEditLeft(int id);
    void monitorCheck(int id);
    bool askOutputStillOn();
    bool userMayClose();
    int idOf(const QObject* widget) const;

    int m_dialog;
    Timers* m_timers;
    std::unique_ptr<QtTimers> m_ownTimers;
    DirectControl* m_core = nullptr;
    std::map<int, int> m_spinOf; // an up-down control and its edit
    std::vector<SetGroupLayout> m_groups;
    std::vector<ReadingSpec> m_readings;
    QString m_caption;
};

} // namespace ivra
