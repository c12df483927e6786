/*
 * Builds a box of four limit rows, each with a switch, an edit and a unit, plus the
 * first-monitor-value switch. Values move between the box and ProtectionSettings through member
 * pointers held per row. Each switch's toggle goes through switched, which may first ask
 * m_takeValues.
 */
#include "settings/gui/SoftLimitsBox.h"

#include "controls/ButtonHandler.h"
#include "controls/DialogExchange.h"
#include "platform/StringTable.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace ivra {
namespace {

enum Label { Title = 9001, Volts = 9006, Amperes = 9007 };

} // namespace

SoftLimitsBox::SoftLimitsBox(int dialog, QWidget* parent) : QGroupBox(parent)
{
    const auto t = [dialog](int control) { return str(StringTable::dialogKey(dialog, control)); };
    setTitle(t(Title));
    using P = ProtectionSettings;
    // Each row pairs its switch and edit control numbers with its on flag and value in
    // ProtectionSettings. The first two rows get the volts label and the last two the amperes
    // label.
    m_rows = {Row{1092, 1223, &P::OvpOnSoft, &P::OvpSoft}, Row{1085, 1089, &P::UvpOn, &P::Uvp},
              Row{1094, 1095, &P::OcpOnSoft, &P::OcpSoft}, Row{1086, 1090, &P::UcpOn, &P::Ucp}};
    auto* layout = new QGridLayout(this);
    int line = 0;
    for (Row& row : m_rows) {
        row.check = new QCheckBox(t(row.checkControl), this);
        row.check->setObjectName(QStringLiteral("check%1").arg(row.checkControl));
        row.edit = new QLineEdit(this);
        row.edit->setObjectName(QStringLiteral("edit%1").arg(row.editControl));
        // The edit is named after its switch's text with the '&' mnemonic marker removed.
        row.edit->setAccessibleName(t(row.checkControl).remove(u'&'));
        layout->addWidget(row.check, line, 0);
        layout->addWidget(row.edit, line, 1);
        layout->addWidget(new QLabel(t(line < 2 ? Volts : Amperes), this), line, 2);
        ++line;
    }
    m_monFirst = new QCheckBox(t(1091), this);
    m_monFirst->setObjectName(QStringLiteral("check1091"));
    layout->addWidget(m_monFirst, line, 0, 1, 3);
    for (const Row& row : m_rows) {
        // The lambda keeps a reference into m_rows, which lives as long as the box does.
        ButtonHandler::onToggled(row.check, this, [this, &row](bool on) { switched(row, on); });
    }
}

void SoftLimitsBox::switched(const Row& row, bool on)
{
    if (m_takeValues && !m_takeValues()) {
        row.check->setChecked(!on); // the edit holds no number: nothing changes
        return;
    }
    row.edit->setEnabled(on);
}

void SoftLimitsBox::fill(const ProtectionSettings& settings)
{
    const ControlRefresh refresh(this);
    for (const Row& row : m_rows) {
        // Only a flag of exactly 1 counts as on; a flag of 2, for instance, shows the switch off.
        const bool on = settings.*row.on == 1;
        row.check->setChecked(on);
        row.edit->setEnabled(on);
        DialogExchange::writeReal(row.edit, settings.*row.value);
    }
    m_monFirst->setChecked(settings.MonFirst == 1);
}

bool SoftLimitsBox::read(ProtectionSettings& settings) const
{
    // Works on a copy so that settings stays untouched when any edit fails to read.
    ProtectionSettings read = settings;
    for (const Row& row : m_rows) {
        read.*row.on = row.check->isChecked() ? 1 : 0;
        if (!DialogExchange::readReal(row.edit, read.*row.value)) {
            return false;
        }
    }
    read.MonFirst = m_monFirst->isChecked() ? 1 : 0;
    settings = read;
    return true;
}

QCheckBox* SoftLimitsBox::check(int control) const
{
    // Looks the control up by the object name the constructor set; for example, check(1091) finds
    // the first-monitor-value switch.
    return findChild<QCheckBox*>(QStringLiteral("check%1").arg(control));
}

QLineEdit* SoftLimitsBox::edit(int control) const
{
    return findChild<QLineEdit*>(QStringLiteral("edit%1").arg(control));
}

} // namespace ivra
