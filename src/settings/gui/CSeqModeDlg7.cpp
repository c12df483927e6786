#include "settings/gui/CSeqModeDlg7.h"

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
using seriesmode::kFrequencyRange;

enum Label {
    OperationGroup = 9001,
    UnitLabel = 9003,
    Hertz = 9004,
    Volts = 9005,
    OkText = 9007,
    CancelText = 9008,
    Increase = 9009,
    Decrease = 9010,
};

QString t(int control)
{
    return text::dialogText(text::AcModeDialog, control);
}

} // namespace

CSeqModeDlg7::CSeqModeDlg7(const seriesmode::AcModeValues& values, std::function<int()> stepCount, QWidget* parent)
    : OkButtonDialog(parent), m_values(values)
{
    setWindowTitle(t(0));
    auto* operation = new QGroupBox(t(OperationGroup), this);
    auto* operationLayout = new QVBoxLayout(operation);
    auto* operations = new QButtonGroup(this);
    for (int op = 0; op < 3; ++op) {
        QRadioButton* button = modeparts::radio(1286 + op, t(1286 + op), operation);
        button->setChecked(m_values.Operation == op);
        operations->addButton(button, op);
        operationLayout->addWidget(button);
    }
    connect(operations, &QButtonGroup::idClicked, this, [this](int op) {
        m_values.Operation = op;
        follow();
    });

    auto* grid = new QGridLayout;
    int line = 0;
    const auto row = [this, grid, &line](int labelText, QWidget* field, QWidget* extra, int unit) {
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
        ++line;
    };
    CEditTips* frequency =
        modeparts::edit(1025, kFrequencyRange.low, kFrequencyRange.high, text::text(text::FrequencyTip), this);
    DialogExchange::writeReal(frequency, m_values.Frequency);
    row(1025, frequency, nullptr, Hertz);
    auto* dc = new QLineEdit(this);
    dc->setObjectName(QStringLiteral("edit1026"));
    DialogExchange::writeReal(dc, m_values.DcValue);
    row(1026, dc, nullptr, Volts);
    CEditTips* repeat = modeparts::edit(1022, 1, 9999, text::text(text::RepeatTip), this);
    DialogExchange::writeInt(repeat, m_values.Repeat);
    m_repeatUpDown = new UpDownButtons(repeat, 1, 9999, t(Increase), t(Decrease), this);
    row(1022, repeat, m_repeatUpDown, 0);
    row(UnitLabel,
        modeparts::guardedCombo(1017, seriesmode::secondsUnitNames(), m_values.UnitIndex, std::move(stepCount), this),
        nullptr, 0);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(operation);
    layout->addLayout(grid);
    layout->addLayout(addOkCancelRow(t(OkText), t(CancelText)));
    follow();
}

void CSeqModeDlg7::follow()
{
    edit(1025)->setEnabled(m_values.Operation != 1);
    edit(1026)->setEnabled(m_values.Operation != 0);
}

QRadioButton* CSeqModeDlg7::radio(int control) const
{
    return findChild<QRadioButton*>(QStringLiteral("radio%1").arg(control));
}

QLineEdit* CSeqModeDlg7::edit(int control) const
{
    return findChild<QLineEdit*>(QStringLiteral("edit%1").arg(control));
}

void CSeqModeDlg7::okRequested(bool okHasFocus)
{
    if (!okHasFocus) {
        return;
    }
    seriesmode::AcModeValues v = m_values;
    if (!DialogExchange::readReal(edit(1025), v.Frequency, kFrequencyRange.low, kFrequencyRange.high) ||
        !DialogExchange::readReal(edit(1026), v.DcValue) || !DialogExchange::readInt(edit(1022), v.Repeat, 1, 9999)) {
        return;
    }
    m_values = v;
    accept();
}

} // namespace ivra
