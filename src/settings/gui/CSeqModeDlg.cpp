/*
 * Builds the sequence mode dialog for several machine kinds. The layout comes from layoutFor(kind)
 * in the base constructor, or is fixed by CSeqModeDlg1 (Duv4w), CSeqModeDlg6 (DcSupply) and
 * CSeqModeDlg4 (Judge). Each control is registered in m_controls under its number, together with
 * its label and unit, so applyStates can show, hide, enable or disable whole rows from
 * seriesmode::controlStates. m_values is the working copy. Radio, combo and check handlers change
 * it at once, while numeric edits are read only by take, on a limit toggle or on OK. A speed or
 * unit change, and a mode change where the kind requires it, is refused while the sequence has
 * steps, and the previous choice is then restored.
 */
#include "settings/gui/CSeqModeDlg.h"

#include "controls/ButtonHandler.h"
#include "controls/CEditTips.h"
#include "controls/DialogExchange.h"
#include "controls/UpDownButtons.h"
#include "controls/WaitCursor.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "settings/MoxModeRules.h"
#include "settings/SeriesDialogTexts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ivra {
namespace {

namespace text = seriesdlg;
using seriesmode::Layout;

// Labels of the dialog that carry no control number.
enum Label {
    SpeedGroup = 9001,
    ModeGroup = 9002,
    UnitLabel = 9003,
    IntervalLabel = 9004,
    Milliseconds = 9005,
    Hertz = 9006,
    Volts = 9007,
    Amperes = 9008,
    OkText = 9009,
    CancelText = 9010,
    Increase = 9011,
    Decrease = 9012,
    StepItem = 9013,
    RampItem = 9014,
    VoltageLimitName = 9016,
    CurrentLimitName = 9017,
};

// Looks up a caption for the mode dialog by control number or by Label id.
QString t(int control)
{
    return text::dialogText(text::ModeDialog, control);
}

} // namespace

// Delegates with the layout chosen by seriesmode::layoutFor for the machine kind.
CSeqModeDlg::CSeqModeDlg(int machineKind, const seriesmode::ModeValues& values, Context context, QWidget* parent)
    : CSeqModeDlg(machineKind, seriesmode::layoutFor(machineKind), values, std::move(context), parent)
{
}

// build must come first because it creates the widgets and m_controls that fillControls and
// applyStates use.
CSeqModeDlg::CSeqModeDlg(int machineKind, Layout layout, const seriesmode::ModeValues& values, Context context,
                         QWidget* parent)
    : OkButtonDialog(parent), m_kind(machineKind), m_layout(layout), m_values(values), m_context(std::move(context))
{
    build();
    fillControls();
    applyStates();
}

CSeqModeDlg1::CSeqModeDlg1(const seriesmode::ModeValues& values, Context context, QWidget* parent)
    : CSeqModeDlg(MachineKind::Duv4w, Layout::Duv4w, values, std::move(context), parent)
{
}

CSeqModeDlg6::CSeqModeDlg6(int machineKind, const seriesmode::ModeValues& values, Context context, QWidget* parent)
    : CSeqModeDlg(machineKind, Layout::DcSupply, values, std::move(context), parent)
{
}

CSeqModeDlg4::CSeqModeDlg4(int machineKind, const seriesmode::ModeValues& values, Context context, QWidget* parent)
    : CSeqModeDlg(machineKind, Layout::Judge, values, std::move(context), parent)
{
}

void CSeqModeDlg::build()
{
    setWindowTitle(t(0));
    const bool narla = m_kind == MachineKind::Narla;
    // The input widget goes first in its list, so isShown and isOn judge a row by the input, and
    // its label and unit take the same state.
    const auto labelled = [this](int control, QWidget* widget, QLabel* label, QWidget* unit = nullptr) {
        QList<QWidget*> widgets{widget, label};
        if (unit) {
            widgets << unit;
        }
        m_controls[control] = widgets;
        if (label) {
            label->setBuddy(widget);
        }
    };

    // The speed.
    auto* speed = new QGroupBox(t(SpeedGroup), this);
    auto* speedLayout = new QVBoxLayout(speed);
    auto* speeds = new QButtonGroup(this);
    int index = 0;
    // The button ids 0, 1 and 2 are the SeqMode values, so radio 1025 is SeqMode 1, the speed at
    // which take reads the interval.
    for (int control : {1016, 1025, 1026}) {
        auto* radio = new QRadioButton(t(control), speed);
        radio->setObjectName(QStringLiteral("radio%1").arg(control));
        speeds->addButton(radio, index++);
        speedLayout->addWidget(radio);
        m_controls[control] = {radio};
    }
    ButtonHandler::onChosen(speeds, this, [this](int id) { OnSpeed(id); });

    // The operation mode.
    auto* mode = new QGroupBox(t(ModeGroup), this);
    auto* modeLayout = new QVBoxLayout(mode);
    auto* modes = new QButtonGroup(this);
    const int narlaTexts[] = {text::AcVoltage, text::DcVoltage, text::AcDcVoltage};
    index = 0;
    for (int control : {1020, 1021, 1022, 1023}) {
        // For the Narla the first three mode radios take their captions from narlaTexts, and the
        // fourth keeps its own caption.
        const QString caption = narla && index < 3 ? text::text(narlaTexts[index]) : t(control);
        auto* radio = new QRadioButton(caption, mode);
        radio->setObjectName(QStringLiteral("radio%1").arg(control));
        // The ids 0..3 are the Mode values that OnMode receives.
        modes->addButton(radio, index++);
        modeLayout->addWidget(radio);
        m_controls[control] = {radio};
    }
    ButtonHandler::onChosen(modes, this, [this](int id) { OnMode(id); });

    // Time unit, judge unit, interval.
    auto* grid = new QGridLayout;
    int line = 0;
    auto* unit = new QComboBox(this);
    unit->setObjectName(QStringLiteral("combo1017"));
    unit->addItems(moxmode::unitNames());
    auto* unitLabel = new QLabel(t(UnitLabel), this);
    labelled(1017, unit, unitLabel);
    grid->addWidget(unitLabel, line, 0);
    grid->addWidget(unit, line++, 1);
    // The connection is made after addItems, so adding the items does not reach OnUnit.
    connect(unit, &QComboBox::currentIndexChanged, this, [this](int i) { OnUnit(i); });

    auto* judgeUnit = new QComboBox(this);
    judgeUnit->setObjectName(QStringLiteral("combo1018"));
    // Only the first two names are offered, matching the clamp to 0..1 in fillControls.
    judgeUnit->addItems(seriesmode::secondsUnitNames().mid(0, 2));
    auto* judgeLabel = new QLabel(t(1018), this);
    labelled(1018, judgeUnit, judgeLabel);
    grid->addWidget(judgeLabel, line, 0);
    grid->addWidget(judgeUnit, line++, 1);
    // The judge unit needs no check against the steps and is stored as soon as it changes.
    connect(judgeUnit, &QComboBox::currentIndexChanged, this, [this](int i) { m_values.JudgeUnit = i; });

    const seriesmode::Range interval = seriesmode::intervalRange(m_kind);
    auto* intervalEdit =
        CEditTips::withRange(this, interval.low, interval.high,
                             text::text(m_kind == MachineKind::Duv4w ? text::Duv4wIntervalTip : text::IntervalTip));
    intervalEdit->setObjectName(QStringLiteral("edit1019"));
    auto* intervalLabel = new QLabel(t(IntervalLabel), this);
    auto* intervalUnit = new QLabel(t(Milliseconds), this);
    labelled(1019, intervalEdit, intervalLabel, intervalUnit);
    const int lowMicros = m_kind == MachineKind::Duv4w ? 25 : 100;
    auto* intervalSpin = new UpDownButtons(intervalEdit, lowMicros, 100000, t(Increase), t(Decrease), this);
    intervalSpin->setObjectName(QStringLiteral("spin1121"));
    // Only the sign of delta is used. OnIntervalSpin computes the next value.
    intervalSpin->setStepHandler([this](int delta) { OnIntervalSpin(delta > 0); });
    // The spinner has its own number, so controlStates can hide it apart from the edit.
    m_controls[1121] = {intervalSpin};
    grid->addWidget(intervalLabel, line, 0);
    grid->addWidget(intervalEdit, line, 1);
    grid->addWidget(intervalSpin, line, 2);
    grid->addWidget(intervalUnit, line++, 3);

    // The Narla's frequency, transition and DC value, and AC-S.
    auto* frequency = CEditTips::withRange(this, seriesmode::kFrequencyRange.low, seriesmode::kFrequencyRange.high,
                                           text::text(text::FrequencyTip));
    frequency->setObjectName(QStringLiteral("edit1033"));
    auto* frequencyLabel = new QLabel(t(1033), this);
    auto* hertz = new QLabel(t(Hertz), this);
    labelled(1033, frequency, frequencyLabel, hertz);
    auto* frequencySpin = new UpDownButtons(frequency, 10, 9999, t(Increase), t(Decrease), this);
    frequencySpin->setObjectName(QStringLiteral("spin1122"));
    frequencySpin->setStepHandler([this](int delta) { OnFrequencySpin(delta > 0); });
    m_controls[1122] = {frequencySpin};
    grid->addWidget(frequencyLabel, line, 0);
    grid->addWidget(frequency, line, 1);
    grid->addWidget(frequencySpin, line, 2);
    grid->addWidget(hertz, line++, 3);

    auto* transition = new QComboBox(this);
    transition->setObjectName(QStringLiteral("combo1036"));
    transition->addItems({t(StepItem), t(RampItem)});
    auto* transitionLabel = new QLabel(t(1036), this);
    labelled(1036, transition, transitionLabel);
    grid->addWidget(transitionLabel, line, 0);
    grid->addWidget(transition, line++, 1);

    auto* dcValue = new QLineEdit(this);
    dcValue->setObjectName(QStringLiteral("edit1024"));
    auto* dcLabel = new QLabel(t(1127), this);
    auto* dcUnit = new QLabel(t(Volts), this);
    dcLabel->setBuddy(dcValue);
    // Unlike the labelled rows, the label, edit and unit are registered under three separate
    // numbers, so each can take its own state.
    m_controls[1127] = {dcLabel};
    m_controls[1024] = {dcValue};
    m_controls[1128] = {dcUnit};
    grid->addWidget(dcLabel, line, 0);
    grid->addWidget(dcValue, line, 1);
    grid->addWidget(dcUnit, line++, 3);

    auto* acs = new QCheckBox(t(1101), this);
    acs->setObjectName(QStringLiteral("check1101"));
    m_controls[1101] = {acs};
    grid->addWidget(acs, line++, 0, 1, 4);
    // Acs is stored at once. take also reads it again from the check.
    ButtonHandler::onToggled(acs, this, [this](bool on) { m_values.Acs = on ? 1 : 0; });

    // The limit that goes with the mode (Sov, Kev).
    const auto limitRow = [&](int checkControl, int editControl, int unitControl, int unitText, int name) {
        auto* box = new QCheckBox(t(checkControl), this);
        box->setObjectName(QStringLiteral("check%1").arg(checkControl));
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QStringLiteral("edit%1").arg(editControl));
        edit->setAccessibleName(t(name));
        auto* unitLabelWidget = new QLabel(t(unitText), this);
        m_controls[checkControl] = {box};
        m_controls[editControl] = {edit};
        m_controls[unitControl] = {unitLabelWidget};
        grid->addWidget(box, line, 0);
        grid->addWidget(edit, line, 1);
        grid->addWidget(unitLabelWidget, line++, 3);
        return box;
    };
    QCheckBox* voltageLimit = limitRow(1162, 1113, 1129, Volts, VoltageLimitName);
    QCheckBox* currentLimit = limitRow(1163, 1114, 1130, Amperes, CurrentLimitName);
    // A limit switch takes the values, then enables its edit.
    for (QCheckBox* box : {voltageLimit, currentLimit}) {
        ButtonHandler::onToggled(box, this, [this, box](bool on) {
            seriesmode::ModeValues v = m_values;
            // take parses every numeric field, so a bad value in any edit refuses the toggle.
            if (!take(v)) {
                box->setChecked(!on); // a field holds no valid value: nothing changes
                return;
            }
            // m_values takes the typed values only after take succeeds.
            m_values = v;
            applyStates();
        });
    }

    auto* radios = new QHBoxLayout;
    radios->addWidget(speed);
    radios->addWidget(mode);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(radios);
    layout->addLayout(grid);
    layout->addLayout(addOkCancelRow(t(OkText), t(CancelText)));
}

void CSeqModeDlg::fillControls()
{
    const ControlRefresh refresh(this);
    const int speeds[] = {1016, 1025, 1026};
    for (int s = 0; s < 3; ++s) {
        // A SeqMode outside 0..2 leaves all three speed radios unchecked.
        radio(speeds[s])->setChecked(m_values.SeqMode == s);
    }
    for (int m = 0; m < 4; ++m) {
        radio(1020 + m)->setChecked(m_values.Mode == m);
    }
    {
        // With signals blocked, OnUnit does not run and cannot warn or revert. The index is
        // clamped to 0..3, e.g. Unit 7 shows as 3 while m_values.Unit keeps 7.
        const QSignalBlocker block(combo(1017));
        combo(1017)->setCurrentIndex(std::clamp(m_values.Unit, 0, 3));
    }
    {
        const QSignalBlocker block(combo(1018));
        // Blocking keeps the handler from overwriting m_values.JudgeUnit with the clamped index,
        // e.g. 5 shows as 1 but stays 5.
        combo(1018)->setCurrentIndex(std::clamp(m_values.JudgeUnit, 0, 1));
    }
    DialogExchange::writeReal(edit(1019), m_values.SeqTime);
    DialogExchange::writeReal(edit(1033), m_values.Freq);
    combo(1036)->setCurrentIndex(std::clamp(m_values.State, 0, 1));
    DialogExchange::writeReal(edit(1024), m_values.OffCurr);
    check(1101)->setChecked(m_values.Acs == 1);
    check(1162)->setChecked(m_values.bCc == 1);
    check(1163)->setChecked(m_values.bCv == 1);
    DialogExchange::writeReal(edit(1113), m_values.CcVal);
    DialogExchange::writeReal(edit(1114), m_values.CvVal);
}

void CSeqModeDlg::applyStates()
{
    // Control numbers that the rules return but m_controls lacks are skipped.
    for (const auto& [control, state] : seriesmode::controlStates(m_kind, m_layout, m_values)) {
        const auto found = m_controls.find(control);
        if (found == m_controls.end()) {
            continue;
        }
        for (QWidget* w : found->second) {
            // Each widget of the entry (input, label and unit) gets the same shown and enabled
            // state.
            w->setHidden(!state.shown);
            w->setEnabled(state.enabled);
        }
    }
}

bool CSeqModeDlg::isShown(int control) const
{
    const auto found = m_controls.find(control);
    return found != m_controls.end() && !found->second.first()->isHidden();
}

bool CSeqModeDlg::isOn(int control) const
{
    const auto found = m_controls.find(control);
    // isShown is tested first, so found is dereferenced only when the control was registered.
    return isShown(control) && found->second.first()->isEnabled();
}

bool CSeqModeDlg::changeAllowed()
{
    // Without a stepCount callback, a change is always allowed. A nonzero step count warns and
    // refuses.
    if (m_context.stepCount && m_context.stepCount() != 0) {
        Notifier::instance().warning(text::text(text::ChangeWithoutData));
        return false;
    }
    return true;
}

void CSeqModeDlg::OnSpeed(int speed)
{
    // Choosing the current speed again skips the check. A refusal makes fillControls reset the
    // radios, and it also rewrites every edit from m_values, dropping typed values not yet taken.
    if (speed != m_values.SeqMode && !changeAllowed()) {
        fillControls();
        return;
    }
    m_values.SeqMode = speed;
    applyStates();
}

void CSeqModeDlg::OnMode(int mode)
{
    // The step check applies only to kinds for which modeChangeNeedsEmptySequence is true.
    if (mode != m_values.Mode && seriesmode::modeChangeNeedsEmptySequence(m_kind) && !changeAllowed()) {
        fillControls();
        return;
    }
    m_values.Mode = mode;
    applyStates();
}

void CSeqModeDlg::OnUnit(int index)
{
    if (index != m_values.Unit && !changeAllowed()) {
        // The combo is reverted with signals blocked, so OnUnit does not run a second time.
        const QSignalBlocker block(combo(1017));
        combo(1017)->setCurrentIndex(m_values.Unit);
        return;
    }
    m_values.Unit = index;
}

void CSeqModeDlg::OnIntervalSpin(bool up)
{
    const seriesmode::Range range = seriesmode::intervalRange(m_kind);
    double interval = 0;
    // A non-number or a value outside the kind's range leaves both the edit and SeqTime unchanged.
    if (!DialogExchange::readReal(edit(1019), interval, range.low, range.high)) {
        return;
    }
    // The fixed step is used only for the Judge layout.
    m_values.SeqTime =
        seriesmode::nextInterval(interval, up, m_kind, /*fixedStep=*/m_layout == seriesmode::Layout::Judge);
    DialogExchange::writeReal(edit(1019), m_values.SeqTime);
}

void CSeqModeDlg::OnFrequencySpin(bool up)
{
    double frequency = 0;
    if (!DialogExchange::readReal(edit(1033), frequency, seriesmode::kFrequencyRange.low,
                                  seriesmode::kFrequencyRange.high)) {
        return;
    }
    // An edit that fails the frequency range read returns early above, so Freq is not changed.
    m_values.Freq = seriesmode::nextFrequency(frequency, up);
    DialogExchange::writeReal(edit(1033), m_values.Freq);
}

bool CSeqModeDlg::take(seriesmode::ModeValues& v)
{
    // State is taken as the raw combo index.
    v.State = combo(1036)->currentIndex();
    v.Acs = check(1101)->isChecked() ? 1 : 0;
    v.bCc = check(1162)->isChecked() ? 1 : 0;
    v.bCv = check(1163)->isChecked() ? 1 : 0;
    // The interval counts at the fast speed only, the frequency for the
    // Narla only: each is held to a range of its kind that a value kept for
    // another kind need not meet.
    if (v.SeqMode == 1) {
        const seriesmode::Range range = seriesmode::intervalRange(m_kind);
        if (!DialogExchange::readReal(edit(1019), v.SeqTime, range.low, range.high)) {
            return false;
        }
        if (const int message = seriesmode::intervalMessage(v.SeqTime, m_kind); message != 0) {
            // The step text fills the placeholder of the warning text.
            const char* step = m_kind == MachineKind::Duv4w ? "0.001" : "0.1";
            Notifier::instance().warning(
                num::format(text::text(message).toUtf8().constData(), {QString::fromLatin1(step)}));
            edit(1019)->setFocus();
            return false;
        }
    }
    // The frequency edit is read only for the Narla, so another kind keeps its stored Freq.
    if (m_kind == MachineKind::Narla && !DialogExchange::readReal(edit(1033), v.Freq, seriesmode::kFrequencyRange.low,
                                                                  seriesmode::kFrequencyRange.high)) {
        return false;
    }
    // Reading stops at the first failure, and v may already be partly changed, which is why
    // callers pass a copy.
    return DialogExchange::readReal(edit(1024), v.OffCurr) && DialogExchange::readReal(edit(1114), v.CvVal) &&
           DialogExchange::readReal(edit(1113), v.CcVal);
}

void CSeqModeDlg::okRequested(bool okHasFocus)
{
    if (!okHasFocus) {
        return;
    }
    // Working on a copy means a failed take leaves m_values as it was.
    seriesmode::ModeValues v = m_values;
    if (!take(v)) {
        return;
    }
    m_values = v;
    const int steps = m_context.stepCount ? m_context.stepCount() : 0;
    // For example, a first interval of "0.5" and a SeqTime of 1 raise the question. Answering no
    // keeps the dialog open, with m_values already updated.
    if (v.SeqMode == 1 && steps > 0 && m_context.firstInterval &&
        num::toDouble(m_context.firstInterval()) != v.SeqTime) {
        if (!Notifier::instance().askYesNo(text::text(text::ChangeAllIntervals))) {
            return;
        }
        // The wait cursor stays until setAllIntervals returns.
        const WaitCursor wait;
        if (m_context.setAllIntervals) {
            m_context.setAllIntervals(v.SeqTime);
        }
    }
    accept();
}

QRadioButton* CSeqModeDlg::radio(int control) const
{
    // These lookups find widgets by the object names given in build and yield null when no widget
    // has that name.
    return findChild<QRadioButton*>(QStringLiteral("radio%1").arg(control));
}

QCheckBox* CSeqModeDlg::check(int control) const
{
    return findChild<QCheckBox*>(QStringLiteral("check%1").arg(control));
}

QLineEdit* CSeqModeDlg::edit(int control) const
{
    return findChild<QLineEdit*>(QStringLiteral("edit%1").arg(control));
}

QComboBox* CSeqModeDlg::combo(int control) const
{
    return findChild<QComboBox*>(QStringLiteral("combo%1").arg(control));
}

UpDownButtons* CSeqModeDlg::upDown(int control) const
{
    // This finds the spinners, which build names spin1121 and spin1122.
    return findChild<UpDownButtons*>(QStringLiteral("spin%1").arg(control));
}

} // namespace ivra
