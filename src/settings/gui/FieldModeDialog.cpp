/*
 * Provides the shared parts of the field-style mode dialogs: texts by control number from the
 * dialog's table, radio groups whose choice is written straight into a member of the subclass, a
 * grid of labelled rows, and the OK and Cancel row. Subclasses add rows with the add helpers in
 * display order, since each call takes the next grid line, and then call layOut. Controls are
 * found again later by object names made of "radio", "edit" or "combo" plus the control number. OK
 * runs the subclass's take() before accepting.
 */
#include "settings/gui/FieldModeDialog.h"

#include "controls/ButtonHandler.h"
#include "controls/CEditTips.h"
#include "controls/DialogExchange.h"
#include "controls/UpDownButtons.h"
#include "settings/SeriesDialogTexts.h"
#include "settings/SeriesModeRules.h"
#include "settings/gui/ModeDialogParts.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ivra {
namespace {

namespace text = seriesdlg;

// The labels every dialog of this kind numbers alike.
enum Label {
    UnitLabel = 9003,
    OkText = 9007,
    CancelText = 9008,
    Increase = 9009,
    Decrease = 9010,
    RepeatControl = 1022,
    UnitControl = 1017,
};

// One bound shared by the repeat edit, its up-down and readRepeat, so all three accept the same
// range.
constexpr int kMostRepeats = 9999;

} // namespace

// The unit label goes in column 3 when column 2 is kept for up-downs, and in column 2 otherwise.
// The grid is created here but placed in the dialog only by layOut.
FieldModeDialog::FieldModeDialog(int dialog, bool upDownColumn, QWidget* parent)
    : OkButtonDialog(parent), m_dialog(dialog), m_rows(new QGridLayout), m_unitColumn(upDownColumn ? 3 : 2)
{
    setWindowTitle(t(0));
}

QString FieldModeDialog::t(int control) const
{
    return text::dialogText(m_dialog, control);
}

QButtonGroup* FieldModeDialog::radios(QGroupBox* box, std::initializer_list<int> controls, int checked)
{
    auto* buttons = new QButtonGroup(this);
    auto* layout = new QVBoxLayout(box);
    int id = 0;
    for (int control : controls) {
        QRadioButton* button = modeparts::radio(control, t(control), box);
        // With checked at -1, no button is touched. Otherwise only the button whose id equals
        // checked is turned on.
        if (checked >= 0) {
            button->setChecked(checked == id);
        }
        // Ids count from 0 in the order of controls; these ids are the values a choice stores.
        buttons->addButton(button, id++);
        layout->addWidget(button);
    }
    return buttons;
}

QButtonGroup* FieldModeDialog::choice(QGroupBox* box, std::initializer_list<int> controls, int& member)
{
    QButtonGroup* buttons = radios(box, controls, member);
    // member is captured by reference, so it must outlive the buttons. Each pick stores the chosen
    // value, then lets the subclass update what its choices enable.
    ButtonHandler::onChosen(buttons, this, [this, &member](int chosen) {
        member = chosen;
        follow();
    });
    return buttons;
}

void FieldModeDialog::addRow(int labelText, QWidget* field, int unit, QWidget* upDown)
{
    auto* label = new QLabel(t(labelText), this);
    label->setBuddy(field);
    // Each call fills grid line m_rowCount and then advances it, so rows appear in the order they
    // were added.
    m_rows->addWidget(label, m_rowCount, 0);
    m_rows->addWidget(field, m_rowCount, 1);
    if (upDown) {
        m_rows->addWidget(upDown, m_rowCount, 2);
    }
    if (unit) {
        // Every unit text goes in the same column, so units line up whether or not a row has an
        // up-down.
        m_rows->addWidget(new QLabel(t(unit), this), m_rowCount, m_unitColumn);
    }
    ++m_rowCount;
}

CEditTips* FieldModeDialog::addRealRow(int control, double low, double high, int tip, double value, int unit)
{
    // The edit carries its range and tip, and it shows value before the row is added.
    CEditTips* e = modeparts::edit(control, low, high, text::text(tip), this);
    DialogExchange::writeReal(e, value);
    addRow(control, e, unit);
    return e;
}

QComboBox* FieldModeDialog::addUnitRow(int& index, std::function<int()> stepCount)
{
    // stepCount is handed to the combo so it can check the sequence's steps before a change; index
    // is the member in which the choice is kept.
    QComboBox* unit =
        modeparts::guardedCombo(UnitControl, seriesmode::secondsUnitNames(), index, std::move(stepCount), this);
    addRow(UnitLabel, unit);
    return unit;
}

CEditTips* FieldModeDialog::addRepeatRow(int repeat, bool withUpDown)
{
    CEditTips* e = modeparts::edit(RepeatControl, 1, kMostRepeats, text::text(text::RepeatTip), this);
    DialogExchange::writeInt(e, repeat);
    if (withUpDown) {
        // Without withUpDown, m_repeatUpDown stays null and the row gets no up-down.
        m_repeatUpDown = new UpDownButtons(e, 1, kMostRepeats, t(Increase), t(Decrease), this);
    }
    addRow(RepeatControl, e, 0, m_repeatUpDown);
    return e;
}

bool FieldModeDialog::readRepeat(int& repeat) const
{
    // Finds the edit by its number, so it works only after addRepeatRow has made it. The value
    // must lie between 1 and 9999.
    return DialogExchange::readInt(edit(RepeatControl), repeat, 1, kMostRepeats);
}

void FieldModeDialog::layOut(QWidget* top, std::initializer_list<QWidget*> below)
{
    // Top to bottom: the radio box, the grid of rows, the boxes in below in the given order, then
    // OK and Cancel.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addLayout(m_rows);
    for (QWidget* w : below) {
        layout->addWidget(w);
    }
    layout->addLayout(addOkCancelRow(t(OkText), t(CancelText)));
}

QRadioButton* FieldModeDialog::radio(int control) const
{
    return findChild<QRadioButton*>(QStringLiteral("radio%1").arg(control));
}

QLineEdit* FieldModeDialog::edit(int control) const
{
    return findChild<QLineEdit*>(QStringLiteral("edit%1").arg(control));
}

QComboBox* FieldModeDialog::combo(int control) const
{
    return findChild<QComboBox*>(QStringLiteral("combo%1").arg(control));
}

QComboBox* FieldModeDialog::unitCombo() const
{
    return combo(UnitControl);
}

// A request without the focus on OK is ignored. take() runs only with the focus on OK, and when it
// returns false the dialog stays open.
void FieldModeDialog::okRequested(bool okHasFocus)
{
    if (okHasFocus && take()) {
        accept();
    }
}

} // namespace ivra
