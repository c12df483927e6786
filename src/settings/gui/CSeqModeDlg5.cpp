#include "settings/gui/CSeqModeDlg5.h"

#include "controls/CEditTips.h"
#include "controls/DialogExchange.h"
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
using seriesmode::kLoadCurrentRange;
using seriesmode::kLoadPowerRange;

enum Label {
    ModeGroup = 9001,
    UnitLabel = 9003,
    Watts = 9004,
    Amperes = 9005,
    OkText = 9007,
    CancelText = 9008,
    LowItem = 9009,
    HighItem = 9010,
};

QString t(int control)
{
    return text::dialogText(text::LoadModeDialog, control);
}

// The mode radios in the order of their values: CC, CR, CP.
constexpr int kModes[] = {1208, 1207, 1023};

} // namespace

CSeqModeDlg5::CSeqModeDlg5(const seriesmode::LoadModeValues& values, std::function<int()> stepCount, QWidget* parent)
    : OkButtonDialog(parent), m_values(values), m_stepCount(stepCount)
{
    setWindowTitle(t(0));
    auto* grid = new QGridLayout;
    int line = 0;
    const auto row = [this, grid, &line](int labelText, QWidget* field, int unit) {
        auto* label = new QLabel(t(labelText), this);
        label->setBuddy(field);
        grid->addWidget(label, line, 0);
        grid->addWidget(field, line, 1);
        if (unit) {
            grid->addWidget(new QLabel(t(unit), this), line, 2);
        }
        ++line;
    };
    CEditTips* repeat = modeparts::edit(1022, 1, 9999, text::text(text::RepeatTip), this);
    DialogExchange::writeInt(repeat, m_values.Repeat);
    row(1022, repeat, 0);
    row(UnitLabel,
        modeparts::guardedCombo(1017, seriesmode::secondsUnitNames(), m_values.UnitIndex, std::move(stepCount), this),
        0);

    auto* mode = new QGroupBox(t(ModeGroup), this);
    auto* modeLayout = new QVBoxLayout(mode);
    auto* modes = new QButtonGroup(this);
    for (int m = 0; m < 3; ++m) {
        QRadioButton* button = modeparts::radio(kModes[m], t(kModes[m]), mode);
        modes->addButton(button, m);
        modeLayout->addWidget(button);
    }
    connect(modes, &QButtonGroup::idClicked, this, [this](int m) {
        if (m != m_values.Mode && !modeparts::changeAllowed(m_stepCount)) {
            showMode();
            return;
        }
        m_values.Mode = m;
        follow();
    });

    const auto limit = [&](int control, seriesmode::Range range, int tip, double value, int unit) {
        CEditTips* e = modeparts::edit(control, range.low, range.high, text::text(tip), this);
        DialogExchange::writeReal(e, value);
        row(control, e, unit);
    };
    limit(1209, kLoadPowerRange, text::LoadPowerTip, m_values.CcPower, Watts);
    limit(1210, kLoadPowerRange, text::LoadPowerTip, m_values.CrPower, Watts);
    limit(1027, kLoadCurrentRange, text::LoadCurrentTip, m_values.CrCurrent, Amperes);
    limit(1028, kLoadCurrentRange, text::LoadCurrentTip, m_values.CpCurrent, Amperes);
    auto* range = new QComboBox(this);
    range->setObjectName(QStringLiteral("combo1211"));
    range->addItems({t(LowItem), t(HighItem)});
    range->setCurrentIndex(m_values.ResistRange == 1 ? 1 : 0);
    row(1211, range, 0);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mode);
    layout->addLayout(grid);
    layout->addLayout(addOkCancelRow(t(OkText), t(CancelText)));
    showMode();
}

void CSeqModeDlg5::showMode()
{
    for (int m = 0; m < 3; ++m) {
        radio(kModes[m])->setChecked(m_values.Mode == m);
    }
    follow();
}

void CSeqModeDlg5::follow()
{
    const int m = m_values.Mode;
    edit(1209)->setEnabled(m == 0);
    edit(1210)->setEnabled(m == 1);
    edit(1027)->setEnabled(m == 1);
    combo(1211)->setEnabled(m == 1);
    edit(1028)->setEnabled(m == 2);
}

QRadioButton* CSeqModeDlg5::radio(int control) const
{
    return findChild<QRadioButton*>(QStringLiteral("radio%1").arg(control));
}

QLineEdit* CSeqModeDlg5::edit(int control) const
{
    return findChild<QLineEdit*>(QStringLiteral("edit%1").arg(control));
}

QComboBox* CSeqModeDlg5::combo(int control) const
{
    return findChild<QComboBox*>(QStringLiteral("combo%1").arg(control));
}

void CSeqModeDlg5::okRequested(bool okHasFocus)
{
    if (!okHasFocus) {
        return;
    }
    seriesmode::LoadModeValues v = m_values;
    if (!DialogExchange::readInt(edit(1022), v.Repeat, 1, 9999) ||
        !DialogExchange::readReal(edit(1209), v.CcPower, kLoadPowerRange.low, kLoadPowerRange.high) ||
        !DialogExchange::readReal(edit(1210), v.CrPower, kLoadPowerRange.low, kLoadPowerRange.high) ||
        !DialogExchange::readReal(edit(1027), v.CrCurrent, kLoadCurrentRange.low, kLoadCurrentRange.high) ||
        !DialogExchange::readReal(edit(1028), v.CpCurrent, kLoadCurrentRange.low, kLoadCurrentRange.high)) {
        return;
    }
    v.ResistRange = combo(1211)->currentIndex();
    m_values = v;
    accept();
}

} // namespace ivra
