/*
 * Builds the Zok's mode dialog on the FieldModeDialog rows, adding a power-limit group and an OVP
 * group whose choice picks the percentage or the fixed value. fill() writes the held values into
 * the five edits, and follow() enables the edits that the mode and the OVP choice use. take()
 * reads all five into a copy, rounds it with roundZokLimits, stores it and writes it back through
 * fill().
 */
#include "settings/gui/CSeqModeDlg3.h"

#include "controls/CEditTips.h"
#include "controls/DialogExchange.h"
#include "settings/SeriesDialogTexts.h"
#include "settings/gui/ModeDialogParts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace ivra {
namespace {

namespace text = seriesdlg;

enum Label {
    ModeGroup = 9001,
    Amperes = 9005,
    Volts = 9006,
    PowerGroup = 9011,
    Watts = 9012,
    OvpGroup = 9013,
    Percent = 9014,
    PercentName = 9015,
    FixedName = 9016,
};

} // namespace

CSeqModeDlg3::CSeqModeDlg3(const seriesmode::LimitValues& values, std::function<int()> stepCount, QWidget* parent)
    : FieldModeDialog(text::ZokModeDialog, false, parent), m_values(values)
{
    auto* mode = new QGroupBox(t(ModeGroup), this);
    choice(mode, {1020, 1021}, m_values.Mode);

    const seriesmode::Range limit = seriesmode::kLimitRange;
    const seriesmode::Range power = seriesmode::kLimitPowerRange;
    addUnitRow(m_values.UnitIndex, std::move(stepCount));
    m_current = addRealRow(1025, limit.low, limit.high, text::LimitTip, m_values.LimitCurr, Amperes);
    m_voltage = addRealRow(1026, limit.low, limit.high, text::LimitTip, m_values.LimitVolt, Volts);

    auto* powerGroup = new QGroupBox(t(PowerGroup), this);
    auto* powerLayout = new QHBoxLayout(powerGroup);
    // The power edit sits in its own group, with a label buddied to it so that the label's
    // mnemonic moves the focus to the edit.
    m_power = modeparts::edit(1116, power.low, power.high, text::text(text::PowerLimitTip), powerGroup);
    auto* powerLabel = new QLabel(t(1116), powerGroup);
    powerLabel->setBuddy(m_power);
    powerLayout->addWidget(powerLabel);
    powerLayout->addWidget(m_power);
    powerLayout->addWidget(new QLabel(t(Watts), powerGroup));

    auto* ovp = new QGroupBox(t(OvpGroup), this);
    choice(ovp, {1027, 1028}, m_values.nOvp);
    // The percentage is a whole number from 1 to 100, while the fixed value shares the limit
    // range. Both get accessible names because the only labels beside them are the unit texts.
    m_percent = modeparts::edit(1114, 1, 100, text::text(text::PercentTip), ovp);
    m_percent->setAccessibleName(t(PercentName));
    m_fixed = modeparts::edit(1115, limit.low, limit.high, text::text(text::LimitTip), ovp);
    m_fixed->setAccessibleName(t(FixedName));
    auto* ovpValues = new QGridLayout;
    ovpValues->addWidget(m_percent, 0, 0);
    ovpValues->addWidget(new QLabel(t(Percent), ovp), 0, 1);
    ovpValues->addWidget(m_fixed, 1, 0);
    ovpValues->addWidget(new QLabel(t(Volts), ovp), 1, 1);
    // Relies on choice() having given the OVP group a QVBoxLayout; index 1 puts the value grid
    // right after that layout's first item.
    static_cast<QVBoxLayout*>(ovp->layout())->insertLayout(1, ovpValues);

    layOut(mode, {powerGroup, ovp});
    fill();
    follow();
}

void CSeqModeDlg3::fill()
{
    DialogExchange::writeReal(m_current, m_values.LimitCurr);
    DialogExchange::writeReal(m_voltage, m_values.LimitVolt);
    DialogExchange::writeReal(m_power, m_values.LimitPower);
    DialogExchange::writeInt(m_percent, m_values.PersentOvp);
    DialogExchange::writeReal(m_fixed, m_values.ConstOvp);
}

void CSeqModeDlg3::follow()
{
    m_current->setEnabled(m_values.Mode == 0);
    m_voltage->setEnabled(m_values.Mode == 1);
    // nOvp 0 enables the percentage and 1 the fixed value; both are still read, range-checked and
    // kept at OK.
    m_percent->setEnabled(m_values.nOvp == 0);
    m_fixed->setEnabled(m_values.nOvp == 1);
}

bool CSeqModeDlg3::take()
{
    seriesmode::LimitValues v = m_values;
    const seriesmode::Range limit = seriesmode::kLimitRange;
    const seriesmode::Range power = seriesmode::kLimitPowerRange;
    if (!DialogExchange::readReal(m_current, v.LimitCurr, limit.low, limit.high) ||
        !DialogExchange::readReal(m_voltage, v.LimitVolt, limit.low, limit.high) ||
        !DialogExchange::readReal(m_power, v.LimitPower, power.low, power.high) ||
        !DialogExchange::readInt(m_percent, v.PersentOvp, 1, 100) ||
        !DialogExchange::readReal(m_fixed, v.ConstOvp, limit.low, limit.high)) {
        return false;
    }
    // Rounding happens only after every field has passed its range, and fill() then writes the
    // rounded values back so each field shows what is kept.
    seriesmode::roundZokLimits(v);
    m_values = v;
    fill();
    return true;
}

} // namespace ivra
