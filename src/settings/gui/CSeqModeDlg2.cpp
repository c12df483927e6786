#include "settings/gui/CSeqModeDlg2.h"

#include "controls/CEditTips.h"
#include "controls/DialogExchange.h"
#include "controls/UpDownButtons.h"
#include "settings/SeriesDialogTexts.h"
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

enum Label {
    ModeGroup = 9001,
    UnitLabel = 9003,
    Amperes = 9005,
    Volts = 9006,
    OkText = 9007,
    CancelText = 9008,
    Increase = 9009,
    Decrease = 9010,
};

QString t(int control)
{
    return text::dialogText(text::LomModeDialog, control);
}

} // namespace

CSeqModeDlg2::CSeqModeDlg2(const seriesmode::LimitValues& values, std::function<int()> stepCount, QWidget* parent)
    : OkButtonDialog(parent), m_values(values)
{
    setWindowTitle(t(0));
    auto* mode = new QGroupBox(t(ModeGroup), this);
    auto* modes = new QButtonGroup(this);
    auto* modeLayout = new QVBoxLayout(mode);
    for (int m = 0; m < 2; ++m) {
        QRadioButton* button = modeparts::radio(1020 + m, t(1020 + m), mode);
        button->setChecked(m_values.Mode == m);
        modes->addButton(button, m);
        modeLayout->addWidget(button);
    }
    connect(modes, &QButtonGroup::idClicked, this, [this](int m) {
        m_values.Mode = m;
        followMode();
    });

    auto* grid = new QGridLayout;
    const auto row = [this, grid](int line, int labelText, QWidget* field, QWidget* extra, int unit) {
        auto* label = new QLabel(t(labelText), this);
        label->setBuddy(field);
        grid->addWidget(label, line, 0);
        grid->addWidget(field, line, 1);
        if (extra) {
            grid->addWidget(extra, line, 2);
        }
        if (unit) {
            grid->addWidget(new QLabel(t(unit), this), line, 3);
        }
    };
    m_unit =
        modeparts::guardedCombo(1017, seriesmode::secondsUnitNames(), m_values.UnitIndex, std::move(stepCount), this);
    row(0, UnitLabel, m_unit, nullptr, 0);
    m_repeat = modeparts::edit(1022, 1, 9999, text::text(text::RepeatTip), this);
    DialogExchange::writeInt(m_repeat, m_values.Repeat);
    m_repeatUpDown = new UpDownButtons(m_repeat, 1, 9999, t(Increase), t(Decrease), this);
    row(1, 1022, m_repeat, m_repeatUpDown, 0);
    const seriesmode::Range limit = seriesmode::kLimitRange;
    m_current = modeparts::edit(1025, limit.low, limit.high, text::text(text::LimitTip), this);
    DialogExchange::writeReal(m_current, m_values.LimitCurr);
    row(2, 1025, m_current, nullptr, Amperes);
    m_voltage = modeparts::edit(1026, limit.low, limit.high, text::text(text::LimitTip), this);
    DialogExchange::writeReal(m_voltage, m_values.LimitVolt);
    row(3, 1026, m_voltage, nullptr, Volts);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mode);
    layout->addLayout(grid);
    layout->addLayout(addOkCancelRow(t(OkText), t(CancelText)));
    followMode();
}

void CSeqModeDlg2::followMode()
{
    m_current->setEnabled(m_values.Mode == 0);
    m_voltage->setEnabled(m_values.Mode == 1);
}

QRadioButton* CSeqModeDlg2::radio(int control) const
{
    return findChild<QRadioButton*>(QStringLiteral("radio%1").arg(control));
}

QLineEdit* CSeqModeDlg2::edit(int control) const
{
    return findChild<QLineEdit*>(QStringLiteral("edit%1").arg(control));
}

void CSeqModeDlg2::okRequested(bool okHasFocus)
{
    if (!okHasFocus) {
        return;
    }
    seriesmode::LimitValues v = m_values;
    const seriesmode::Range limit = seriesmode::kLimitRange;
    if (!DialogExchange::readInt(m_repeat, v.Repeat, 1, 9999) ||
        !DialogExchange::readReal(m_current, v.LimitCurr, limit.low, limit.high) ||
        !DialogExchange::readReal(m_voltage, v.LimitVolt, limit.low, limit.high)) {
        return;
    }
    m_values = v;
    accept();
}

} // namespace ivra
