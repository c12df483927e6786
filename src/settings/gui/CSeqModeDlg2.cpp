/*
 * Builds the Lom's mode dialog on the FieldModeDialog rows: a two-way mode choice, the unit and
 * repeat rows and two limit rows. The constructor ends with follow() so the limit edits start
 * enabled to match the held mode; take() reads the fields into a copy and stores it only when
 * every read passes.
 */
#include "settings/gui/CSeqModeDlg2.h"

#include "controls/CEditTips.h"
#include "controls/DialogExchange.h"
#include "settings/SeriesDialogTexts.h"

#include <QGroupBox>

namespace ivra {
namespace {

namespace text = seriesdlg;

enum Label {
    ModeGroup = 9001,
    Amperes = 9005,
    Volts = 9006,
};

} // namespace

CSeqModeDlg2::CSeqModeDlg2(const seriesmode::LimitValues& values, std::function<int()> stepCount, QWidget* parent)
    : FieldModeDialog(text::LomModeDialog, true, parent), m_values(values)
{
    auto* mode = new QGroupBox(t(ModeGroup), this);
    choice(mode, {1020, 1021}, m_values.Mode);
    addUnitRow(m_values.UnitIndex, std::move(stepCount));
    m_repeat = addRepeatRow(m_values.Repeat, true);
    const seriesmode::Range limit = seriesmode::kLimitRange;
    m_current = addRealRow(1025, limit.low, limit.high, text::LimitTip, m_values.LimitCurr, Amperes);
    m_voltage = addRealRow(1026, limit.low, limit.high, text::LimitTip, m_values.LimitVolt, Volts);
    layOut(mode);
    follow();
}

void CSeqModeDlg2::follow()
{
    // Mode 0 enables only the current limit and mode 1 only the voltage limit; the disabled one
    // keeps its value and is still read at OK.
    m_current->setEnabled(m_values.Mode == 0);
    m_voltage->setEnabled(m_values.Mode == 1);
}

bool CSeqModeDlg2::take()
{
    // Working on a copy means a field that fails its read leaves m_values exactly as it was, and
    // the reads stop at the first failure.
    seriesmode::LimitValues v = m_values;
    const seriesmode::Range limit = seriesmode::kLimitRange;
    if (!readRepeat(v.Repeat) || !DialogExchange::readReal(m_current, v.LimitCurr, limit.low, limit.high) ||
        !DialogExchange::readReal(m_voltage, v.LimitVolt, limit.low, limit.high)) {
        return false;
    }
    m_values = v;
    return true;
}

} // namespace ivra
