/*
 * Builds the AC source mode dialog: a choice of three operations, a frequency row, a plain DC
 * value edit, and the repeat and unit rows. follow() enables the frequency unless the operation is
 * 1 and the DC value unless it is 0, so operation 2 uses both. take() reads the frequency, the DC
 * value and the repeat into a copy and stores it once all three pass.
 */
#include "settings/gui/CSeqModeDlg7.h"

#include "controls/DialogExchange.h"
#include "settings/SeriesDialogTexts.h"

#include <QGroupBox>
#include <QLineEdit>

namespace ivra {
namespace {

namespace text = seriesdlg;
using seriesmode::kFrequencyRange;

enum Label {
    OperationGroup = 9001,
    Hertz = 9004,
    Volts = 9005,
};

} // namespace

CSeqModeDlg7::CSeqModeDlg7(const seriesmode::AcModeValues& values, std::function<int()> stepCount, QWidget* parent)
    : FieldModeDialog(text::AcModeDialog, true, parent), m_values(values)
{
    auto* operation = new QGroupBox(t(OperationGroup), this);
    choice(operation, {1286, 1287, 1288}, m_values.Operation);

    addRealRow(1025, kFrequencyRange.low, kFrequencyRange.high, text::FrequencyTip, m_values.Frequency, Hertz);
    auto* dc = new QLineEdit(this);
    dc->setObjectName(QStringLiteral("edit1026"));
    DialogExchange::writeReal(dc, m_values.DcValue);
    addRow(1026, dc, Volts);
    addRepeatRow(m_values.Repeat, true);
    addUnitRow(m_values.UnitIndex, std::move(stepCount));

    layOut(operation);
    follow();
}

void CSeqModeDlg7::follow()
{
    edit(1025)->setEnabled(m_values.Operation != 1);
    edit(1026)->setEnabled(m_values.Operation != 0);
}

bool CSeqModeDlg7::take()
{
    seriesmode::AcModeValues v = m_values;
    if (!DialogExchange::readReal(edit(1025), v.Frequency, kFrequencyRange.low, kFrequencyRange.high) ||
        !DialogExchange::readReal(edit(1026), v.DcValue) || !readRepeat(v.Repeat)) {
        return false;
    }
    m_values = v;
    return true;
}

} // namespace ivra
