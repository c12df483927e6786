#include "settings/gui/CSeqModeDlg3.h"

#include "controls/CEditTips.h"
#include "controls/DialogExchange.h"
#include "settings/SeriesDialogTexts.h"
#include "settings/gui/ModeDialogParts.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ivra {
namespace {

namespace text = seriesdlg;

enum Label {
    ModeGroup = 9001,
    UnitLabel = 9003,
    Amperes = 9005,
    Volts = 9006,
    OkText = 9007,
    CancelText = 9008,
    PowerGroup = 9011,
    Watts = 9012,
    OvpGroup = 9013,
    Percent = 9014,
    PercentName = 9015,
    FixedName = 9016,
};

QString t(int control)
{
    return text::dialogText(text::ZokModeDialog, control);
}

} // namespace

CSeqModeDlg3::CSeqModeDlg3(const seriesmode::LimitValues& values, std::function<int()> stepCount, QWidget* parent)
    : OkButtonDialog(parent), m_values(values)
{
    setWindowTitle(t(0));
    const auto radios = [this](QGroupBox* group, std::initializer_list<int> controls, int& member) {
        auto* buttons = new QButtonGroup(this);
        auto* layout = new QVBoxLayout(group);
        int id = 0;
        for (int control : controls) {
            QRadioButton* button = modeparts::radio(control, t(control), group);
            button->setChecked(member == id);
            buttons->addButton(button, id++);
            layout->addWidget(button);
        }
        connect(buttons, &QButtonGroup::idClicked, this, [this, &member](int chosen) {
            member = chosen;
            follow();
        });
        return layout;
    };
    auto* mode = new QGroupBox(t(ModeGroup), this);
    radios(mode, {1020, 1021}, m_values.Mode);

    const seriesmode::Range limit = seriesmode::kLimitRange;
    const seriesmode::Range power = seriesmode::kLimitPowerRange;
    auto* grid = new QGridLayout;
    const auto row = [this, grid](int line, int labelText, QWidget* field, int unit) {
        auto* label = new QLabel(t(labelText), this);
        label->setBuddy(field);
        grid->addWidget(label, line, 0);
        grid->addWidget(field, line, 1);
        if (unit) {
            grid->addWidget(new QLabel(t(unit), this), line, 2);
        }
    };
    m_unit =
        modeparts::guardedCombo(1017, seriesmode::secondsUnitNames(), m_values.UnitIndex, std::move(stepCount), this);
    row(0, UnitLabel, m_unit, 0);
    m_current = modeparts::edit(1025, limit.low, limit.high, text::text(text::LimitTip), this);
    row(1, 1025, m_current, Amperes);
    m_voltage = modeparts::edit(1026, limit.low, limit.high, text::text(text::LimitTip), this);
    row(2, 1026, m_voltage, Volts);

    auto* powerGroup = new QGroupBox(t(PowerGroup), this);
    auto* powerLayout = new QHBoxLayout(powerGroup);
    m_power = modeparts::edit(1116, power.low, power.high, text::text(text::PowerLimitTip), powerGroup);
    auto* powerLabel = new QLabel(t(1116), powerGroup);
    powerLabel->setBuddy(m_power);
    powerLayout->addWidget(powerLabel);
    powerLayout->addWidget(m_power);
    powerLayout->addWidget(new QLabel(t(Watts), powerGroup));

    auto* ovp = new QGroupBox(t(OvpGroup), this);
    QVBoxLayout* ovpLayout = radios(ovp, {1027, 1028}, m_values.nOvp);
    m_percent = modeparts::edit(1114, 1, 100, text::text(text::PercentTip), ovp);
    m_percent->setAccessibleName(t(PercentName));
    m_fixed = modeparts::edit(1115, limit.low, limit.high, text::text(text::LimitTip), ovp);
    m_fixed->setAccessibleName(t(FixedName));
    auto* ovpValues = new QGridLayout;
    ovpValues->addWidget(m_percent, 0, 0);
    ovpValues->addWidget(new QLabel(t(Percent), ovp), 0, 1);
    ovpValues->addWidget(m_fixed, 1, 0);
    ovpValues->addWidget(new QLabel(t(Volts), ovp), 1, 1);
    ovpLayout->insertLayout(1, ovpValues);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mode);
    layout->addLayout(grid);
    layout->addWidget(powerGroup);
    layout->addWidget(ovp);
    layout->addLayout(addOkCancelRow(t(OkText), t(CancelText)));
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
    m_percent->setEnabled(m_values.nOvp == 0);
    m_fixed->setEnabled(m_values.nOvp == 1);
}

QRadioButton* CSeqModeDlg3::radio(int control) const
{
    return findChild<QRadioButton*>(QStringLiteral("radio%1").arg(control));
}

QLineEdit* CSeqModeDlg3::edit(int control) const
{
    return findChild<QLineEdit*>(QStringLiteral("edit%1").arg(control));
}

void CSeqModeDlg3::okRequested(bool okHasFocus)
{
    if (!okHasFocus) {
        return;
    }
    seriesmode::LimitValues v = m_values;
    const seriesmode::Range limit = seriesmode::kLimitRange;
    const seriesmode::Range power = seriesmode::kLimitPowerRange;
    if (!DialogExchange::readReal(m_current, v.LimitCurr, limit.low, limit.high) ||
        !DialogExchange::readReal(m_voltage, v.LimitVolt, limit.low, limit.high) ||
        !DialogExchange::readReal(m_power, v.LimitPower, power.low, power.high) ||
        !DialogExchange::readInt(m_percent, v.PersentOvp, 1, 100) ||
        !DialogExchange::readReal(m_fixed, v.ConstOvp, limit.low, limit.high)) {
        return;
    }
    seriesmode::roundZokLimits(v);
    m_values = v;
    fill();
    accept();
}

} // namespace ivra
