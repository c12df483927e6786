/*
 * Builds the load mode dialog: repeat and unit rows, CC/CR/CP radios with a limit row for each
 * mode, and the resistance range combo. A mode click is refused while the sequence has steps, and
 * showMode() then puts the radios back. Otherwise the click sets m_values.Mode and follow()
 * enables only that mode's fields. take() reads all four limits into a copy and stores it, with
 * the combo's index, once every read passes.
 */
#include "settings/gui/CSeqModeDlg5.h"

#include "controls/ButtonHandler.h"
#include "controls/CEditTips.h"
#include "controls/DialogExchange.h"
#include "settings/SeriesDialogTexts.h"
#include "settings/gui/ModeDialogParts.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QRadioButton>

namespace ivra {
namespace {

namespace text = seriesdlg;
using seriesmode::kLoadCurrentRange;
using seriesmode::kLoadPowerRange;

enum Label {
    ModeGroup = 9001,
    Watts = 9004,
    Amperes = 9005,
    LowItem = 9009,
    HighItem = 9010,
};

// The mode radios in the order of their values: CC, CR, CP.
constexpr int kModes[] = {1208, 1207, 1023};

} // namespace

// m_stepCount is copied from stepCount in the initializer list before the body moves stepCount
// into the unit row. Reversing that order would leave m_stepCount holding a moved-from function.
CSeqModeDlg5::CSeqModeDlg5(const seriesmode::LoadModeValues& values, std::function<int()> stepCount, QWidget* parent)
    : FieldModeDialog(text::LoadModeDialog, false, parent), m_values(values), m_stepCount(stepCount)
{
    addRepeatRow(m_values.Repeat, false);
    addUnitRow(m_values.UnitIndex, std::move(stepCount));

    auto* mode = new QGroupBox(t(ModeGroup), this);
    QButtonGroup* modes = radios(mode, {kModes[0], kModes[1], kModes[2]}, -1);
    ButtonHandler::onChosen(modes, this, [this](int m) {
        // Only a different mode is checked against the step count; clicking the radio already
        // chosen just reruns follow().
        if (m != m_values.Mode && !modeparts::changeAllowed(m_stepCount)) {
            showMode();
            return;
        }
        m_values.Mode = m;
        follow();
    });

    addRealRow(1209, kLoadPowerRange.low, kLoadPowerRange.high, text::LoadPowerTip, m_values.CcPower, Watts);
    addRealRow(1210, kLoadPowerRange.low, kLoadPowerRange.high, text::LoadPowerTip, m_values.CrPower, Watts);
    addRealRow(1027, kLoadCurrentRange.low, kLoadCurrentRange.high, text::LoadCurrentTip, m_values.CrCurrent, Amperes);
    addRealRow(1028, kLoadCurrentRange.low, kLoadCurrentRange.high, text::LoadCurrentTip, m_values.CpCurrent, Amperes);
    auto* range = new QComboBox(this);
    range->setObjectName(QStringLiteral("combo1211"));
    range->addItems({t(LowItem), t(HighItem)});
    // Any ResistRange other than 1 shows the low item, so a stored 2 is shown as low and take()
    // writes back 0.
    range->setCurrentIndex(m_values.ResistRange == 1 ? 1 : 0);
    addRow(1211, range);

    layOut(mode);
    showMode();
}

void CSeqModeDlg5::showMode()
{
    const ControlRefresh refresh(this);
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

bool CSeqModeDlg5::take()
{
    seriesmode::LoadModeValues v = m_values;
    // Disabled limits are read and range-checked as well, so a bad value in another mode's field
    // still stops OK.
    if (!readRepeat(v.Repeat) ||
        !DialogExchange::readReal(edit(1209), v.CcPower, kLoadPowerRange.low, kLoadPowerRange.high) ||
        !DialogExchange::readReal(edit(1210), v.CrPower, kLoadPowerRange.low, kLoadPowerRange.high) ||
        !DialogExchange::readReal(edit(1027), v.CrCurrent, kLoadCurrentRange.low, kLoadCurrentRange.high) ||
        !DialogExchange::readReal(edit(1028), v.CpCurrent, kLoadCurrentRange.low, kLoadCurrentRange.high)) {
        return false;
    }
    v.ResistRange = combo(1211)->currentIndex();
    m_values = v;
    return true;
}

} // namespace ivra
