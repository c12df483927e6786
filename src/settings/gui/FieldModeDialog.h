#pragma once
// The base of the mode dialogs that are a group of radios above rows of
// labelled fields: the Lom's (CSeqModeDlg2), the Zok's (CSeqModeDlg3), the
// load's (CSeqModeDlg5) and the AC source's (CSeqModeDlg7). It takes the
// caption and the texts from the dialog's table, makes the radios of a
// choice the dialog holds, the rows (label with its field as buddy, field,
// the up-down where the dialog has a column for it, unit), the time unit
// (changed only while the sequence has no steps) and the repeat count (1 to
// 9999), lays the dialog out above OK and Cancel, and finds the controls by
// number. OK counts only with the focus on it: the dialog takes its fields
// (take()) and closes when they passed.

#include "controls/OkButtonDialog.h"

#include <functional>
#include <initializer_list>

class QButtonGroup;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace ivra {

class CEditTips;
class UpDownButtons;

class FieldModeDialog : public OkButtonDialog {
    Q_OBJECT
public:
    QRadioButton* radio(int control) const;
    QLineEdit* edit(int control) const;
    QComboBox* combo(int control) const;
    QComboBox* unitCombo() const;
    // The repeat count's up-down (null where the dialog has none).
    UpDownButtons* repeatUpDown() const { return m_repeatUpDown; }

protected:
    // dialog: the number of the dialog's texts (seriesdlg); upDownColumn:
    // whether the rows have a column for up-downs before the unit.
    FieldModeDialog(int dialog, bool upDownColumn, QWidget* parent);

    // The dialog's text of a control or label (0: the caption).
    QString t(int control) const;
    // The radios of the controls in the box, one above the other, their ids
    // 0, 1 ... in order; the one of checked is on (-1: none).
    QButtonGroup* radios(QGroupBox* box, std::initializer_list<int> controls, int checked);
    // A choice the dialog holds in member: a click takes it and follow()s.
    QButtonGroup* choice(QGroupBox* box, std::initializer_list<int> controls, int& member);
    // The next row: the label of labelText, the field, the up-down, the
    // unit's text (0: none).
    void addRow(int labelText, QWidget* field, int unit = 0, QWidget* upDown = nullptr);
    // A row of an edit that holds a real within low and high, with its tip,
    // labelled with its own text.
    CEditTips* addRealRow(int control, double low, double high, int tip, double value, int unit);
    // The time unit's row: index is the choice the dialog holds.
    QComboBox* addUnitRow(int& index, std::function<int()> stepCount);
    // The repeat count's row, with its up-down when withUpDown.
    CEditTips* addRepeatRow(int repeat, bool withUpDown);
    // The repeat count as the edit holds it; false after the message.
    bool readRepeat(int& repeat) const;
    // Lays the dialog out: the box of radios, the rows, the boxes below
    // them, OK and Cancel.
    void layOut(QWidget* top, std::initializer_list<QWidget*> below = {});

    // What the choices enable.
    virtual void follow() = 0;
    // Takes the fields into the dialog's values; false after the message.
    virtual bool take() = 0;

private:
    void okRequested(bool okHasFocus) final;

    int m_dialog;
    QGridLayout* m_rows;
    int m_unitColumn;
    int m_rowCount = 0;
    UpDownButtons* m_repeatUpDown = nullptr;
};

} // namespace ivra
