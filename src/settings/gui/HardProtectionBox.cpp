/*
 * Builds one protection block from its HardBlock description. Each field gets one grid line (an
 * edit with an optional up-down and unit, a check box, or a labelled combo), except a radio group,
 * which gets one line per button. A row with the read and write buttons follows the fields. The
 * box works on m_values, its own copy of the frame's settings: fill() shows it, take() reads the
 * fields back into it, and followChoices() enables the edits that depend on a switch or choice.
 * OnRead shows the instrument's answer. OnWrite takes the fields, lets the row prepare or refuse
 * them, and then writes. Either method stores into the frame at once only when the block asks for
 * that.
 */
#include "settings/gui/HardProtectionBox.h"

#include "controls/ButtonHandler.h"
#include "controls/DialogExchange.h"
#include "controls/UpDownButtons.h"
#include "controls/WaitCursor.h"
#include "platform/Notifier.h"
#include "platform/StringTable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace ivra {
namespace {

enum Label { Increase = 9010, Decrease = 9011 };

} // namespace

// Makes a real field with all other members at their defaults: editable, with no up-down and no
// enabling switch.
HardField HardField::ofReal(int control, double ProtectionSettings::*member, int unit)
{
    HardField f;
    f.controls = {control};
    f.real = member;
    f.unit = unit;
    return f;
}

// The kind must be set here, because Real is the default.
HardField HardField::ofFlag(int control, int ProtectionSettings::*member)
{
    HardField f;
    f.kind = Flag;
    f.controls = {control};
    f.integer = member;
    return f;
}

// m_values starts as a copy of frame, and m_frame keeps the reference for later stores. row is
// also kept by reference, so both frame and row must outlive the box.
HardProtectionBox::HardProtectionBox(HardBlock block, const ProtectionRow& row, ProtectionSettings& frame,
                                     QWidget* parent)
    : QGroupBox(parent), m_block(std::move(block)), m_row(row), m_frame(frame), m_values(frame)
{
    const int dialog = m_block.dialog;
    const auto t = [dialog](int control) { return str(StringTable::dialogKey(dialog, control)); };
    setTitle(t(m_block.title));
    auto* grid = new QGridLayout(this);
    int line = 0;
    for (const HardField& field : m_block.fields) {
        Widgets w;
        // value(0) yields 0 for an empty list. Radios ignore this value and use every entry
        // instead.
        const int control = field.controls.value(0);
        switch (field.kind) {
        case HardField::Real: {
            auto* label = new QLabel(t(control), this);
            w.edit = new QLineEdit(this);
            // Object names ("edit", "check", "combo", "radio" or "button" plus the control number)
            // let the controls be found by name.
            w.edit->setObjectName(QStringLiteral("edit%1").arg(control));
            label->setBuddy(w.edit);
            grid->addWidget(label, line, 0);
            grid->addWidget(w.edit, line, 1);
            // An up-down is made only for a positive maximum, and it steps the edit from 0 to that
            // maximum.
            if (field.upDownMaximum > 0) {
                w.upDown = new UpDownButtons(w.edit, 0, field.upDownMaximum, t(Increase), t(Decrease), this);
                grid->addWidget(w.upDown, line, 2);
            }
            if (field.unit != 0) {
                grid->addWidget(new QLabel(t(field.unit), this), line, 3);
            }
            // An uneditable field starts off, and followChoices never turns it on, since it
            // requires editable.
            w.edit->setEnabled(field.editable);
            break;
        }
        case HardField::Flag:
            w.check = new QCheckBox(t(control), this);
            w.check->setObjectName(QStringLiteral("check%1").arg(control));
            grid->addWidget(w.check, line, 0, 1, 4);
            break;
        case HardField::Combo: {
            auto* label = new QLabel(t(control), this);
            w.combo = new QComboBox(this);
            w.combo->setObjectName(QStringLiteral("combo%1").arg(control));
            for (int item : field.items) {
                w.combo->addItem(t(item));
            }
            label->setBuddy(w.combo);
            grid->addWidget(label, line, 0);
            grid->addWidget(w.combo, line, 1, 1, 3);
            break;
        }
        case HardField::Radios: {
            auto* group = new QButtonGroup(this);
            for (int radio : field.controls) {
                auto* button = new QRadioButton(t(radio), this);
                button->setObjectName(QStringLiteral("radio%1").arg(radio));
                group->addButton(button);
                grid->addWidget(button, line++, 0, 1, 4);
                w.radios << button;
            }
            --line;
            break;
        }
        }
        // m_widgets gets one entry per field in the same order, so index i addresses both lists.
        m_widgets << w;
        ++line;
    }
    m_read = new QPushButton(t(m_block.readButton), this);
    m_read->setObjectName(QStringLiteral("button%1").arg(m_block.readButton));
    m_write = new QPushButton(t(m_block.writeButton), this);
    m_write->setObjectName(QStringLiteral("button%1").arg(m_block.writeButton));
    for (QPushButton* button : {m_read, m_write}) {
        button->setAutoDefault(false);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_read);
    buttons->addWidget(m_write);
    // The buttons share the line after the last field and sit at the right behind a stretch.
    grid->addLayout(buttons, line, 0, 1, 4);
    connect(m_read, &QPushButton::clicked, this, [this] { OnRead(); });
    connect(m_write, &QPushButton::clicked, this, [this] { OnWrite(); });
    // The fields are filled before the handlers are connected, so showing the starting values runs
    // no changed().
    fill();
    for (int i = 0; i < m_widgets.size(); ++i) {
        if (QCheckBox* check = m_widgets[i].check) {
            ButtonHandler::onToggled(check, this, [this, i, check](bool on) { changed(i, check, on); });
        }
        for (QRadioButton* radio : m_widgets[i].radios) {
            // A radio reports only being checked, so it always passes true.
            ButtonHandler::onChecked(radio, this, [this, i, radio] { changed(i, radio, true); });
        }
    }
}

void HardProtectionBox::changed(int field, QAbstractButton* button, bool on)
{
    // Only a field marked takesValues asks the dialog first, and only when a taker is set.
    if (m_block.fields.at(field).takesValues && m_takeValues && !m_takeValues()) {
        button->setChecked(!on); // an edit holds no number: nothing changes
        return;
    }
    followChoices();
    Q_EMIT choiceChanged();
}

void HardProtectionBox::fill()
{
    const ControlRefresh refresh(this);
    for (int i = 0; i < m_block.fields.size(); ++i) {
        const HardField& field = m_block.fields[i];
        const Widgets& w = m_widgets[i];
        switch (field.kind) {
        case HardField::Real:
            DialogExchange::writeReal(w.edit, m_values.*field.real);
            break;
        case HardField::Flag:
            // A flag shows on only for exactly 1; any other stored number shows off.
            w.check->setChecked(m_values.*field.integer == 1);
            break;
        case HardField::Combo:
            // A stored index outside the list is clamped: 7 in a list of 3 shows item 2, and -1
            // shows item 0.
            w.combo->setCurrentIndex(std::clamp(m_values.*field.integer, 0, int(w.combo->count()) - 1));
            break;
        case HardField::Radios: {
            const int choice = m_values.*field.integer;
            for (int r = 0; r < w.radios.size(); ++r) {
                w.radios[r]->setChecked(r == choice);
            }
            break;
        }
        }
    }
    // Every fill, including those after a read and before a write, updates the dependent edits and
    // emits the signal.
    followChoices();
    Q_EMIT choiceChanged();
}

// Finds the field bound to member and reads its widget: a check gives 1 or 0, a combo its index,
// radios the index of the checked one. With no such field, or no radio checked, it falls back to
// m_values.
int HardProtectionBox::shownChoice(int ProtectionSettings::*member) const
{
    for (int i = 0; i < m_block.fields.size(); ++i) {
        const HardField& field = m_block.fields[i];
        const Widgets& w = m_widgets[i];
        if (field.integer != member) {
            continue;
        }
        if (w.check) {
            return w.check->isChecked() ? 1 : 0;
        }
        if (w.combo) {
            return w.combo->currentIndex();
        }
        for (int r = 0; r < w.radios.size(); ++r) {
            if (w.radios[r]->isChecked()) {
                return r;
            }
        }
    }
    return m_values.*member;
}

void HardProtectionBox::followChoices()
{
    for (int i = 0; i < m_block.fields.size(); ++i) {
        const HardField& field = m_block.fields[i];
        if (field.kind != HardField::Real || !field.enabledBy) {
            continue;
        }
        // Example: when the enabling switch shows 0, the edit and its up-down go off. An
        // uneditable edit stays off whatever the switch shows.
        const bool on = field.editable && shownChoice(field.enabledBy) != 0;
        m_widgets[i].edit->setEnabled(on);
        if (m_widgets[i].upDown) {
            m_widgets[i].upDown->setEnabled(on);
        }
    }
}

bool HardProtectionBox::take()
{
    // Works on a copy, so a wrong edit partway through leaves m_values as it was; only a full pass
    // replaces it.
    ProtectionSettings taken = m_values;
    for (int i = 0; i < m_block.fields.size(); ++i) {
        const HardField& field = m_block.fields[i];
        const Widgets& w = m_widgets[i];
        if (field.kind == HardField::Real) {
            if (!DialogExchange::readReal(w.edit, taken.*field.real)) {
                return false;
            }
        } else {
            // Switches and choices take what their widgets show, through shownChoice.
            taken.*field.integer = shownChoice(field.integer);
        }
    }
    m_values = taken;
    return true;
}

void HardProtectionBox::OnRead()
{
    ProtectionOutcome outcome;
    {
        // The wait cursor lasts only for the exchange with the instrument, not for the messages
        // after it.
        const WaitCursor wait;
        outcome = m_row.Read(m_values);
    }
    if (!outcome.ok()) {
        ShowProtectionFailure(outcome);
        return;
    }
    // The fields show the values read before they are stored, so the frame and the fields agree.
    fill();
    if (m_block.storedAtOnce) {
        m_row.Store(m_values, m_frame);
    }
    Notifier::instance().information(str(m_block.readMessage));
}

void HardProtectionBox::OnWrite()
{
    if (!take()) {
        return;
    }
    // Prepare returns a message key to refuse with, or 0 to go on.
    const int refused = m_row.Prepare(m_values);
    fill(); // the values as they go out
    // After a refusal, the prepared values stay shown and in m_values, but nothing is written or
    // stored.
    if (refused != 0) {
        Notifier::instance().warning(str(refused));
        return;
    }
    ProtectionOutcome outcome;
    {
        const WaitCursor wait;
        outcome = m_row.Write(m_values);
    }
    if (!outcome.ok()) {
        ShowProtectionFailure(outcome);
        return;
    }
    // The frame is stored into only after the write succeeded.
    if (m_block.storedAtOnce) {
        m_row.Store(m_values, m_frame);
    }
    Notifier::instance().information(str(m_block.writeMessage));
}

// Stores m_values rather than what the fields show now, so take() must run first for unsaved edits
// to count.
void HardProtectionBox::storeInto(ProtectionSettings& settings) const
{
    m_row.Store(m_values, settings);
}

} // namespace ivra
