/*
 * Builds two dialogs: the monitor graph's scale dialog and its point-count dialog. The scale
 * dialog lays out a grid of rows (a name, an edit, an up-down control and a unit), then the mode
 * radios and the scroll width, and fills them from its own copy of the request with toControls.
 * The auto-time check, the mode radios, the scroll check and the width enable one another in that
 * chain. On OK, readBack fills a second copy, MonitorScaleCheck::accept judges it, and only then
 * does m_request take it.
 */
#include "run/gui/CMonitorScaleDlg.h"

#include "controls/ButtonHandler.h"
#include "controls/CEditTips.h"
#include "controls/DialogExchange.h"
#include "controls/UpDownButtons.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "run/MonitorScaleCheck.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ivra {

namespace {

constexpr int kScaleDialog = 170;
constexpr int kCountDialog = 193;
// The names of an up-down control's buttons ("%sを増やす", "%sを減らす"),
// texts of each dialog without a control of their own.
constexpr int kIncrease = 9005;
constexpr int kDecrease = 9006;
// The largest value the up-down controls step to.
constexpr int kSpinTop = 999999999;

QString scaleText(int control)
{
    return str(StringTable::dialogKey(kScaleDialog, control));
}

// Strips every '&' and ':' and the surrounding blanks from a label text, so "&Width :" becomes
// "Width". The result serves as an edit's accessible name and as the name put into its up-down
// buttons' texts.
QString plain(QString text)
{
    return text.remove(u'&').remove(u':').trimmed();
}

// The up-down control of an edit of the dialog, its buttons named after the
// edit's name.
UpDownButtons* upDownFor(int dialog, QLineEdit* edit, int minimum, int maximum, const QString& name, QWidget* parent)
{
    // Formats the dialog's increase or decrease text with the edit's name as its one argument;
    // num::format takes a C string, hence the UTF-8 conversion.
    const auto named = [dialog, &name](int control) {
        return num::format(str(StringTable::dialogKey(dialog, control)).toUtf8().constData(), {name});
    };
    return new UpDownButtons(edit, minimum, maximum, named(kIncrease), named(kDecrease), parent);
}

} // namespace

CMonitorScaleDlg::CMonitorScaleDlg(const MonitorScaleRequest& request, bool showMinimumAuto, bool showPower,
                                   QWidget* parent)
    : OkButtonDialog(parent), m_request(request), m_showPower(showPower)
{
    build(showMinimumAuto);
    toControls();
}

void CMonitorScaleDlg::build(bool showMinimumAuto)
{
    setWindowTitle(scaleText(0));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    auto* autoLabel = new QLabel(scaleText(1212), this);
    autoLabel->setVisible(showMinimumAuto);
    grid->addWidget(autoLabel, 0, 0);
    struct Row {
        Edit edit;
        int check; // the check box naming the row, 0: a label
        int label; // its text
        const char* unit;
        int trace;      // sampled flag that enables the row, -1: always
        int spinBottom; // the up-down control's lowest value
    };
    // Trace 0, 1 and 2 pick the sampled flag and the slot of m_autoMax or m_autoMin for current,
    // voltage and power. The time rows have trace -1, so no sampled flag disables them. Only the
    // current and voltage minima step below zero, to -100, and TimeMin has no check, so a label
    // names it.
    const Row rows[] = {
        {CurrMax, 1101, 1101, "[A]", 0, 0},    {VoltMax, 1102, 1102, "[V]", 1, 0},
        {PowerMax, 1103, 1103, "[W]", 2, 0},   {CurrMin, 1105, 1105, "[A]", 0, -100},
        {VoltMin, 1106, 1106, "[V]", 1, -100}, {PowerMin, 1107, 1107, "[W]", 2, 0},
        {TimeMax, 1104, 1104, "[s]", -1, 0},   {TimeMin, 0, 1117, "[s]", -1, 0},
    };
    int line = 1;
    for (const Row& r : rows) {
        QWidget* name = nullptr;
        if (r.check != 0) {
            auto* box = new QCheckBox(scaleText(r.label), this);
            name = box;
            // TimeMax is tested first because its trace is -1, which as an index would fall
            // outside m_autoMax; its check takes slot 3, the auto-time check. The <= PowerMax test
            // relies on the three maxima coming first in Edit.
            if (r.edit == TimeMax) {
                m_autoMax[3] = box;
            } else if (r.edit <= PowerMax) {
                m_autoMax[static_cast<std::size_t>(r.trace)] = box;
            } else {
                m_autoMin[static_cast<std::size_t>(r.trace)] = box;
            }
        } else {
            name = new QLabel(scaleText(r.label), this);
        }
        auto* edit = new QLineEdit(this);
        const QString editName = plain(scaleText(r.label));
        edit->setAccessibleName(editName);
        // Only a label gets the edit as buddy; a check box names itself.
        if (auto* label = qobject_cast<QLabel*>(name)) {
            label->setBuddy(edit);
        }
        m_edits[static_cast<std::size_t>(r.edit)] = edit;
        auto* spin = upDownFor(kScaleDialog, edit, r.spinBottom, kSpinTop, editName, this);
        m_upDowns[static_cast<std::size_t>(r.edit)] = spin;
        auto* unit = new QLabel(QString::fromLatin1(r.unit), this);
        grid->addWidget(name, line, 0);
        grid->addWidget(edit, line, 1);
        grid->addWidget(spin, line, 2);
        grid->addWidget(unit, line, 3);
        const bool powerRow = r.trace == 2;
        const bool rowShown = !powerRow || m_showPower;
        edit->setVisible(rowShown);
        spin->setVisible(rowShown);
        unit->setVisible(rowShown);
        // The minimum checks only when asked for; the power minimum's never.
        const bool minimumCheck = r.edit == CurrMin || r.edit == VoltMin || r.edit == PowerMin;
        // Example: CurrMin with showMinimumAuto false gives minimumCheck true, so its check is
        // hidden while its edit stays visible; PowerMin's check is hidden in every case.
        name->setVisible(rowShown && (!minimumCheck || (showMinimumAuto && r.edit != PowerMin)));
        // A row whose sampled flag is not 1 is disabled whole: sampled[1] = 0 disables both
        // voltage rows.
        if (r.trace >= 0 && m_request.sampled[r.trace] != 1) {
            name->setEnabled(false);
            edit->setEnabled(false);
            spin->setEnabled(false);
        }
        ++line;
    }
    layout->addLayout(grid);
    ButtonHandler::onToggled(m_autoMax[3], this, [this](bool) { onAutoTime(); });

    auto* modes = new QGroupBox(this);
    auto* modeLayout = new QVBoxLayout(modes);
    auto* radios = new QHBoxLayout;
    m_roll = new QRadioButton(scaleText(1224), modes);
    m_normal = new QRadioButton(scaleText(1016), modes);
    radios->addWidget(m_roll);
    radios->addWidget(m_normal);
    radios->addStretch();
    modeLayout->addLayout(radios);
    auto* scrollRow = new QHBoxLayout;
    m_scroll = new QCheckBox(scaleText(1171), modes);
    auto* width = new QLineEdit(modes);
    const QString widthName = plain(scaleText(1171));
    width->setAccessibleName(widthName);
    m_edits[ScrollWidth] = width;
    m_upDowns[ScrollWidth] = upDownFor(kScaleDialog, width, 4, kSpinTop, widthName, modes);
    scrollRow->addWidget(m_scroll);
    scrollRow->addWidget(width);
    scrollRow->addWidget(m_upDowns[ScrollWidth]);
    scrollRow->addWidget(new QLabel(QStringLiteral("[s]"), modes));
    scrollRow->addStretch();
    modeLayout->addLayout(scrollRow);
    layout->addWidget(modes);
    ButtonHandler::onToggled(m_scroll, this, [this](bool on) { enableScrollWidth(on); });
    // Normal mode enables the scroll check; the width's state comes from m_request.scroll, the
    // flag stored in the request, not from the check box.
    ButtonHandler::onChecked(m_normal, this, [this] {
        m_scroll->setEnabled(true);
        enableScrollWidth(m_request.scroll == 1);
    });
    ButtonHandler::onChecked(m_roll, this, [this] {
        m_scroll->setEnabled(false);
        enableScrollWidth(false);
    });

    layout->addLayout(addOkCancelRow(QStringLiteral("OK"), scaleText(2)));
}

// Writes the request into the controls. A flag of 1 checks its box and any other value clears it;
// rollMode 1 selects the normal radio and any other value selects roll.
void CMonitorScaleDlg::toControls()
{
    const ControlRefresh refresh(this);
    const MonitorScaleRequest& r = m_request;
    for (int i = 0; i < 4; ++i) {
        m_autoMax[static_cast<std::size_t>(i)]->setChecked(r.autoMax[i] == 1);
    }
    for (int i = 0; i < 3; ++i) {
        m_autoMin[static_cast<std::size_t>(i)]->setChecked(r.autoMin[i] == 1);
        // The three maxima and the three minima are consecutive in Edit, so i = 1 gives VoltMax
        // and CurrMin + 2 gives PowerMin.
        const int maxEdit = CurrMax + i;
        const int minEdit = CurrMin + i;
        DialogExchange::writeReal(m_edits[static_cast<std::size_t>(maxEdit)], r.max[i]);
        DialogExchange::writeReal(m_edits[static_cast<std::size_t>(minEdit)], r.min[i]);
    }
    DialogExchange::writeReal(m_edits[TimeMax], r.timeMax);
    DialogExchange::writeReal(m_edits[TimeMin], r.timeMin);
    DialogExchange::writeReal(m_edits[ScrollWidth], r.timeScale);
    m_scroll->setChecked(r.scroll == 1);
    (r.rollMode == 1 ? m_normal : m_roll)->setChecked(true);
    // Normal mode: the scroll check, and its width while scrolling; roll
    // mode: neither. The mode radios stay enabled whatever AutoTime says.
    m_scroll->setEnabled(r.rollMode == 1);
    enableScrollWidth(r.rollMode == 1 && r.scroll == 1);
}

// Reads the controls back in the encoding toControls uses. It stops at the first edit readReal
// rejects and returns false with r only partly filled; okRequested hands it a copy, so m_request
// is untouched then. The && chain reads the time edits in order and skips the rest after a
// failure.
bool CMonitorScaleDlg::readBack(MonitorScaleRequest& r) const
{
    for (int i = 0; i < 4; ++i) {
        r.autoMax[i] = m_autoMax[static_cast<std::size_t>(i)]->isChecked() ? 1 : 0;
    }
    for (int i = 0; i < 3; ++i) {
        r.autoMin[i] = m_autoMin[static_cast<std::size_t>(i)]->isChecked() ? 1 : 0;
        const int maxEdit = CurrMax + i;
        const int minEdit = CurrMin + i;
        if (!DialogExchange::readReal(m_edits[static_cast<std::size_t>(maxEdit)], r.max[i]) ||
            !DialogExchange::readReal(m_edits[static_cast<std::size_t>(minEdit)], r.min[i])) {
            return false;
        }
    }
    r.scroll = m_scroll->isChecked() ? 1 : 0;
    r.rollMode = m_normal->isChecked() ? 1 : 0;
    return DialogExchange::readReal(m_edits[TimeMax], r.timeMax) &&
           DialogExchange::readReal(m_edits[TimeMin], r.timeMin) &&
           DialogExchange::readReal(m_edits[ScrollWidth], r.timeScale);
}

// The mode radios are enabled only while auto time is checked. The scroll check also needs the
// normal radio, and the width needs the scroll check as well. Example: auto on with roll checked
// leaves the radios enabled and both scroll controls disabled.
void CMonitorScaleDlg::onAutoTime()
{
    const bool on = m_autoMax[3]->isChecked();
    m_roll->setEnabled(on);
    m_normal->setEnabled(on);
    const bool normal = on && m_normal->isChecked();
    m_scroll->setEnabled(normal);
    enableScrollWidth(normal && m_scroll->isChecked());
}

void CMonitorScaleDlg::enableScrollWidth(bool on)
{
    m_edits[ScrollWidth]->setEnabled(on);
    m_upDowns[ScrollWidth]->setEnabled(on);
}

// The reading and the check run whatever has focus, but the request is stored and the dialog
// closed only when OK has focus. A failed read or check keeps the dialog open and m_request
// unchanged.
void CMonitorScaleDlg::okRequested(bool okHasFocus)
{
    MonitorScaleRequest r = m_request;
    if (!readBack(r) || !MonitorScaleCheck::accept(r, m_showPower, Notifier::instance())) {
        return;
    }
    if (okHasFocus) {
        m_request = r;
        accept();
    }
}

CMonGraphCountDlg::CMonGraphCountDlg(int count, bool runLock, QWidget* parent) : OkButtonDialog(parent), m_count(count)
{
    const auto text = [](int control) { return str(StringTable::dialogKey(kCountDialog, control)); };
    setWindowTitle(text(0));
    auto* layout = new QVBoxLayout(this);
    auto* group = new QGroupBox(text(1), this);
    auto* row = new QHBoxLayout(group);
    auto* label = new QLabel(text(1024), group);
    auto* edit = CEditTips::withRange(group, 10000, 1000000, str(142));
    label->setBuddy(edit);
    m_edit = edit;
    m_upDown = upDownFor(kCountDialog, edit, 10000, 1000000, plain(text(1024)), group);
    row->addWidget(label);
    row->addWidget(edit);
    row->addWidget(m_upDown);
    layout->addWidget(group);
    DialogExchange::writeInt(m_edit, count);
    layout->addLayout(addOkCancelRow(QStringLiteral("OK"), text(2)));
    // While runLock holds, OK stays disabled and okRequested refuses as well, so no path through
    // it can accept.
    okButton()->setEnabled(!runLock);
}

QLineEdit* CMonGraphCountDlg::countEdit() const
{
    return m_edit;
}

void CMonGraphCountDlg::okRequested(bool okHasFocus)
{
    if (!okHasFocus || !okButton()->isEnabled()) {
        return;
    }
    // count starts as m_count, and m_count takes the read value only after readInt accepts it
    // within 10000 to 1000000, so a rejected entry leaves the stored count as it was.
    int count = m_count;
    if (!DialogExchange::readInt(m_edit, count, 10000, 1000000)) {
        return;
    }
    m_count = count;
    accept();
}

} // namespace ivra
