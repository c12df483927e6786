/*
 * Builds the initial-value dialogs as a grid of four rows, each a check box, an edit, an optional
 * up-down control and a unit label, starting from a copy of the given settings. Toggling a row's
 * check box runs follow, which turns the row's edit and up-down on only when the row is offered
 * and checked. OK works on a further copy and returns on the first edit that fails to read, so
 * m_settings changes only when every row has been taken. CInitOrgDlg is the same dialog with the
 * short dialog's texts and no up-down controls.
 */
#include "settings/gui/CInitDlg.h"

#include "config/ConfigSettings.h"
#include "controls/ButtonHandler.h"
#include "controls/CEditTips.h"
#include "controls/DialogExchange.h"
#include "controls/UpDownButtons.h"
#include "settings/SeriesOptions.h"
#include "settings/SeriesTexts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

namespace ivra {
namespace {

namespace text = seriestext;

// Text numbers passed to dialogText. FirstUnit and FirstName are bases to which the row index is
// added: Power (row 2) takes unit text 9005 and name text 9013.
enum Label {
    ValuesGroup = 9001,
    RampNote = 9002,
    FirstUnit = 9003, // [A], [V], [W], [Ω]
    Increase = 9007,
    Decrease = 9008,
    FirstName = 9011, // the edits' names
};

// The check boxes' texts, indexed by row in the order Current, Voltage, Power, Resistance.
constexpr std::array<int, 4> kChecks = {1100, 1099, 1101, 1103};
constexpr double kMostValue = limitrange::kMostValue;

// Pointers to one row's flag and value inside a settings object, so one loop can both show and
// take all four rows.
struct Fields {
    int* on;
    double* value;
};

// The pointers are valid only while s lives. okRequested passes a local copy here, so nothing
// reaches m_settings before every read succeeds.
std::array<Fields, 4> fieldsOf(InitialValueSettings& s)
{
    return {{{&s.bInitCurr, &s.InitCurr},
             {&s.bInitVolt, &s.InitVolt},
             {&s.bInitPower, &s.InitPower},
             {&s.bInitRes, &s.InitRes}}};
}

} // namespace

CInitDlg::CInitDlg(int machineKind, const InitialValueSettings& settings, QWidget* parent)
    : CInitDlg(text::InitialDialog, true, machineKind, settings, parent)
{
}

CInitDlg::CInitDlg(int dialog, bool upDowns, int machineKind, const InitialValueSettings& settings, QWidget* parent)
    : OkButtonDialog(parent), m_settings(settings)
{
    build(dialog, upDowns, machineKind);
}

void CInitDlg::build(int dialog, bool upDowns, int machineKind)
{
    const auto t = [dialog](int control) { return text::dialogText(dialog, control); };
    setWindowTitle(t(0));
    auto* box = new QGroupBox(t(ValuesGroup), this);
    auto* grid = new QGridLayout(box);
    const bool powerAndResistance = initialPowerAndResistance(machineKind);
    // Only the long dialog keeps unoffered rows visible and shows the ramp note.
    const bool full = dialog == text::InitialDialog;
    const std::array<Fields, 4> fields = fieldsOf(m_settings);
    for (size_t i = 0; i < m_checks.size(); ++i) {
        const int row = static_cast<int>(i);
        auto* check = new QCheckBox(t(kChecks[i]), box);
        auto* edit = new CEditTips(box);
        edit->SetRange(0, kMostValue);
        edit->setAccessibleName(t(FirstName + row));
        const double value = *fields[i].value;
        // A stored value that is NaN, infinite, negative or above kMostValue is shown as 0. For
        // example, -1.5 is shown as 0.
        DialogExchange::writeReal(edit, std::isfinite(value) && value >= 0.0 && value <= kMostValue ? value : 0.0);
        // Only a stored flag of exactly 1 checks the box.
        check->setChecked(*fields[i].on == 1);
        grid->addWidget(check, row, 0);
        grid->addWidget(edit, row, 1);
        if (upDowns) {
            // The up-down control's range is kMostValue cast to int.
            m_upDowns[i] = new UpDownButtons(edit, 0, static_cast<int>(kMostValue), t(Increase), t(Decrease), box);
            grid->addWidget(m_upDowns[i], row, 2);
        }
        grid->addWidget(new QLabel(t(FirstUnit + row), box), row, 3);
        // Power and resistance are the loads' (and the Duv3w's); the short
        // dialog shows them only where they are offered.
        m_offered[i] = i < Power || powerAndResistance;
        // An unoffered row's check box is disabled in both dialogs. In the short dialog its check
        // box, edit and unit label are also hidden, and the row keeps its place in the grid.
        // itemAtPosition(row, 3) is the unit label added above.
        if (!m_offered[i]) {
            check->setEnabled(false);
            if (!full) {
                check->setVisible(false);
                edit->setVisible(false);
                grid->itemAtPosition(row, 3)->widget()->setVisible(false);
            }
        }
        m_checks[i] = check;
        m_edits[i] = edit;
        // The row is captured by value for the toggle handler. The follow call straight after
        // makes the row's first enabled state match the stored flag.
        ButtonHandler::onToggled(check, this, [this, row](bool) { follow(static_cast<Row>(row)); });
        follow(static_cast<Row>(row));
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    if (full) {
        layout->addWidget(new QLabel(t(RampNote), this));
    }
    layout->addLayout(addOkCancelRow(t(1), t(2)));
}

QLineEdit* CInitDlg::edit(Row row) const
{
    // at() throws std::out_of_range for a row outside 0..3.
    return m_edits.at(row);
}

void CInitDlg::follow(Row row)
{
    // An unoffered row stays disabled even when its box is checked.
    const bool on = m_offered.at(row) && m_checks.at(row)->isChecked();
    m_edits.at(row)->setEnabled(on);
    // Null when the dialog was built without up-down controls.
    if (m_upDowns.at(row)) {
        m_upDowns.at(row)->setEnabled(on);
    }
}

void CInitDlg::okRequested(bool okHasFocus)
{
    if (!okHasFocus) {
        return;
    }
    InitialValueSettings s = m_settings;
    const std::array<Fields, 4> fields = fieldsOf(s);
    for (size_t i = 0; i < m_checks.size(); ++i) {
        if (!m_offered[i]) {
            continue; // kept as stored
        }
        *fields[i].on = m_checks[i]->isChecked() ? 1 : 0;
        // A disabled edit is not read, so its stored value is kept. A failed read returns with the
        // dialog open and m_settings untouched, even though earlier rows' flags were already
        // written into the copy.
        if (m_edits[i]->isEnabled() && !DialogExchange::readReal(m_edits[i], *fields[i].value, 0.0, kMostValue)) {
            return;
        }
    }
    m_settings = s;
    accept();
}

// The short dialog: it passes false, so no row gets up-down controls.
CInitOrgDlg::CInitOrgDlg(int machineKind, const InitialValueSettings& settings, QWidget* parent)
    : CInitDlg(text::InitialOrgDialog, false, machineKind, settings, parent)
{
}

} // namespace ivra
