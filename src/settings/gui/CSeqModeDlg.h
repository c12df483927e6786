#pragma once
// The sequence mode of the series other than the Mox, Lom and Zok: the speed
// (normal or fast; the judge layout adds a third), the time unit, the fast
// interval with its up-down, the operation mode and the options of the kind
// (the Narla's AC, DC and AC+DC with frequency, transition, DC value and
// AC-S; the Sov's and Kev's limit that goes with CV or CC). One body on the
// layouts of the kinds: CSeqModeDlg (Duv3w, Narla, Kev), CSeqModeDlg1
// (Duv4w), CSeqModeDlg6 (Sov, Tiv), CSeqModeDlg4 (the judge layout, which no
// series offers). The speed, the unit (and the Narla's mode) change only
// while the sequence has no steps. OK at the fast speed offers to give every
// step the interval when the first step's differs.

#include "controls/OkButtonDialog.h"
#include "settings/SeriesModeRules.h"

#include <QList>

#include <functional>
#include <map>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace ivra {

class CEditTips;
class UpDownButtons;

class CSeqModeDlg : public OkButtonDialog {
    Q_OBJECT
public:
    // What the dialog reads and changes of the open sequence.
    struct Context {
        std::function<int()> stepCount;              // the step count now
        std::function<QString()> firstInterval;      // the first step's interval cell
        std::function<void(double)> setAllIntervals; // every step's interval, views and modified flag
    };

    // The kind's layout (Duv3w, Narla, Kev; the others through their classes).
    CSeqModeDlg(int machineKind, const seriesmode::ModeValues& values, Context context, QWidget* parent = nullptr);

    // The values as the controls hold them (after OK: as accepted).
    const seriesmode::ModeValues& values() const { return m_values; }
    int machineKind() const { return m_kind; }

    // The up-downs' clicks (up or down).
    void OnIntervalSpin(bool up);
    void OnFrequencySpin(bool up);

    QRadioButton* radio(int control) const;
    QCheckBox* check(int control) const;
    QLineEdit* edit(int control) const;
    QComboBox* combo(int control) const;
    UpDownButtons* upDown(int control) const;
    // Shown and enabled as the dialog shows them (for a control of the rules).
    bool isShown(int control) const;
    bool isOn(int control) const;

protected:
    CSeqModeDlg(int machineKind, seriesmode::Layout layout, const seriesmode::ModeValues& values, Context context,
                QWidget* parent);
    void okRequested(bool okHasFocus) override;

private:
    void build();
    void fillControls();
    void applyStates();
    // A change of speed, unit or (Narla) mode: refused with message 335
    // while the sequence has steps.
    bool changeAllowed();
    void OnSpeed(int speed);
    void OnMode(int mode);
    void OnUnit(int index);
    // Takes the fields into values; false after the message.
    bool take(seriesmode::ModeValues& values);

    int m_kind;
    seriesmode::Layout m_layout;
    seriesmode::ModeValues m_values;
    Context m_context;
    std::map<int, QList<QWidget*>> m_controls; // each control with its label and unit
};

// The Duv4w's layout (dialog 200): no frequency group; intervals from 0.025 ms.
class CSeqModeDlg1 : public CSeqModeDlg {
    Q_OBJECT
public:
    CSeqModeDlg1(const seriesmode::ModeValues& values, Context context, QWidget* parent = nullptr);
};

// The Sov's and Tiv's layout (dialog 201): CV and CC only.
class CSeqModeDlg6 : public CSeqModeDlg {
    Q_OBJECT
public:
    CSeqModeDlg6(int machineKind, const seriesmode::ModeValues& values, Context context, QWidget* parent = nullptr);
};

// The judge layout (dialog 186): a third speed with its own unit, held by
// the dialog (values().JudgeUnit). No series offers it.
class CSeqModeDlg4 : public CSeqModeDlg {
    Q_OBJECT
public:
    CSeqModeDlg4(int machineKind, const seriesmode::ModeValues& values, Context context, QWidget* parent = nullptr);
};

} // namespace ivra
