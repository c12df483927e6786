/*
 * Builds the Mox direct-control dialog on CDirectDialog, with every control found by its number.
 * build() lays out and wires the controls, and each Set handler passes one command of the core to
 * run(). readSeriesControls checks the edits and stages every Mox field in m_staged without
 * touching the core. commitSeriesControls later copies the staged fields into the core's settings,
 * keeping the shared groups and monitor limits. writeSeriesControls shows the settings again.
 * showSeriesState and updateSeriesEnables follow the core's soft start and stop countdowns, output
 * and monitoring. The destructor and writeClosingKeys save two different key sets of the settings
 * to the profile.
 */
#include "direct/gui/CDirectMoxDlg.h"

#include "controls/ButtonHandler.h"
#include "controls/CEditTips.h"
#include "controls/CProgBar.h"
#include "controls/CStatusEdit.h"
#include "controls/ControlTexts.h"
#include "controls/DialogExchange.h"
#include "direct/DirectTexts.h"
#include "direct/gui/CTickScale.h"
#include "document/WaveNames.h"
#include "platform/NumberText.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace ivra {

namespace {

using Group = MoxDirectControl::Group;

constexpr int kDialog = 216;

// Control numbers.
enum : int {
    SoftStartTime = 1030,
    SoftStopTime = 1031,
    Phase = 1032,
    Duty = 1033,
    SweepStart = 1034,
    SweepStop = 1035,
    SweepTime = 1036,
    MeasTime = 1037,
    WaveName = 1233,
    Bipolar = 1261,
    Unipolar = 1262,
    SetPolarity = 1184,
    Cv = 1255,
    Cc = 1256,
    SetCvCc = 1180,
    ModeAc = 1110,
    ModeAcs = 1111,
    ModeDc = 1112,
    ModeAcDc = 1115,
    SetAcState = 1177,
    VoltResponse = 1272,
    CurrResponse = 1273,
    Model = 1316,
    SetResponse = 1183,
    Wave = 1257,
    PhaseCheck = 1103,
    DutyCheck = 1104,
    SweepCheck = 1105,
    SweepSpacing = 1269,
    SetWave = 1181,
    // The DC, AC and frequency buttons take the base dialog's first, second and third set numbers,
    // in the order build() makes the groups at positions 0, 1 and 2.
    SetDc = CDirectDialog::Set1,
    DcUp = CDirectDialog::Up1,
    DcDown = CDirectDialog::Down1,
    SetAc = CDirectDialog::Set2,
    AcUp = CDirectDialog::Up2,
    AcDown = CDirectDialog::Down2,
    SetFreq = CDirectDialog::Set3,
    FreqUp = CDirectDialog::Up3,
    FreqDown = CDirectDialog::Down3,
    MeasDc = 1116,
    MeasAc = 1117,
    MeasDcAc = 1118,
    MeasMax = 1123,
    MeasMin = 1124,
    MeasTimeCheck = 1171,
    SetMeasurement = 1182,
    SoftStartCheck = 1101,
    SoftStopCheck = 1102,
    StopMark = 1295,
    StopLabel = 1296,
    StartMark = 1297,
    StartLabel = 1298,
    DcGroup = 53038,
    AcGroup = 53039,
    DcValueLabel = 53000,
    AcValueLabel = 53007,
};

// These are the four unit labels of the DC group and the four of the AC group; relabelRange
// rewrites all of them when CV/CC changes.
const int kDcUnits[] = {53001, 53003, 53004, 53043};
const int kAcUnits[] = {53005, 53006, 53008, 53011};

} // namespace

// ---- Construction.

CDirectMoxDlg::CDirectMoxDlg(const DirectMoxContext& context, QWidget* parent)
    : CDirectDialog(kDialog, context.timers, parent), m_context(context),
      m_core(std::make_unique<MoxDirectControl>(*context.commands, *context.direct, *context.link, *context.profile,
                                                timers(), context.environment))
{
    // The controls must exist before exchangeToControls writes into them, and m_shownModel must be
    // set before fillCurrentResponses reads the model list at that index.
    build();
    setCore(*m_core);
    m_shownModel = m_core->settings().m_nModelResp;
    fillCurrentResponses();
    exchangeToControls();
}

CDirectMoxDlg::~CDirectMoxDlg()
{
    // Only the lasting keys are written here; writeClosingKeys writes the closing keys.
    m_core->settings().write(*m_context.profile, MoxDirectSettings::lastingKeys());
}

void CDirectMoxDlg::build()
{
    MoxDirectSettings& s = m_core->settings();

    // ---- Mode, response, result.
    auto* modeBox = new QGroupBox(ownText(9001), this);
    auto* modeGrid = new QGridLayout(modeBox);
    m_polarity = new QButtonGroup(this);
    m_cvcc = new QButtonGroup(this);
    m_acMode = new QButtonGroup(this);
    // The button ids are the stored values: polarity 0 or 1 goes to nRange2, CV/CC 0 or 1 goes to
    // nRange, and the AC mode 0 to 3 goes to nMode.
    modeGrid->addWidget(radio(Bipolar, 9002, m_polarity, 0), 0, 0);
    modeGrid->addWidget(radio(Unipolar, 9003, m_polarity, 1), 0, 1);
    modeGrid->addWidget(pushButton(SetPolarity, 9004), 0, 3);
    modeGrid->addWidget(radio(Cv, 9005, m_cvcc, 0), 1, 0);
    modeGrid->addWidget(radio(Cc, 9006, m_cvcc, 1), 1, 1);
    modeGrid->addWidget(pushButton(SetCvCc, 9007), 1, 3);
    auto* hidden = new QHBoxLayout;
    hidden->addWidget(radio(ModeAc, 9008, m_acMode, 0));
    hidden->addWidget(radio(ModeAcs, 9009, m_acMode, 1));
    // Both radios stay in the group while hidden, so mode ids 0 and 1 still map to a button.
    control(ModeAc)->hide();
    control(ModeAcs)->hide();
    modeGrid->addLayout(hidden, 2, 0);
    modeGrid->addWidget(radio(ModeDc, 9010, m_acMode, 2), 2, 1);
    modeGrid->addWidget(radio(ModeAcDc, 9011, m_acMode, 3), 2, 2);
    modeGrid->addWidget(pushButton(SetAcState, 9012), 2, 3);

    auto* responseBox = new QGroupBox(ownText(9013), this);
    auto* responseGrid = new QGridLayout(responseBox);
    auto* voltResponse = add(VoltResponse, new QComboBox(this));
    // The list index, 0 to 3, is what m_nVoltResp stores.
    for (const char* item : {"3.5", "10", "35", "100"}) {
        voltResponse->addItem(QString::fromLatin1(item) + str(388));
    }
    auto* currResponse = add(CurrResponse, new QComboBox(this));
    auto* model = add(Model, new QComboBox(this));
    // fillCurrentResponses compares the item text at m_shownModel with "MOX40-10", so that text
    // must stay as written.
    model->addItems({QStringLiteral("MOX20-20"), QStringLiteral("MOX40-10"), QStringLiteral("MOX60-6.7"),
                     QStringLiteral("MOX80-5")});
    responseGrid->addWidget(label(ownText(9014), voltResponse), 0, 0);
    responseGrid->addWidget(voltResponse, 0, 1);
    responseGrid->addWidget(label(ownText(9015), currResponse), 1, 0);
    responseGrid->addWidget(currResponse, 1, 1);
    responseGrid->addWidget(label(ownText(9016), model), 2, 0);
    responseGrid->addWidget(model, 2, 1);
    responseGrid->addWidget(pushButton(SetResponse, 9017), 3, 1);

    auto* resultRow = buildResultRow();

    // ---- AC waveform and frequency options.
    auto* waveBox = new QGroupBox(ownText(9019), this);
    auto* waveGrid = new QGridLayout(waveBox);
    auto* wave = add(Wave, new QComboBox(this));
    wave->addItems(WaveNames::MoxWaveNames());
    wave->setAccessibleName(ControlTexts::labelAsName(ownText(9019)));
    auto* waveName = plainEdit(WaveName);
    waveName->setReadOnly(true);
    waveName->setAccessibleName(ownText(9074));
    waveGrid->addWidget(wave, 0, 0);
    waveGrid->addWidget(waveName, 0, 1, 1, 2);
    // The edit takes 0 to 359, the same range readSeriesControls checks for m_nDeg.
    auto* phase = tipEdit(Phase, 386, 0, 359);
    phase->setAccessibleName(ownText(9020));
    waveGrid->addWidget(check(PhaseCheck, 9020), 1, 0);
    waveGrid->addWidget(spinned(phase, 1264, 0, 359), 1, 1);
    waveGrid->addWidget(unit(QStringLiteral("[deg]")), 1, 2);
    auto* duty = tipEdit(Duty, 387, 0.1, 99.9);
    duty->setAccessibleName(ownText(9021));
    waveGrid->addWidget(check(DutyCheck, 9021), 2, 0);
    waveGrid->addWidget(spinned(duty, 1265, 1, 99), 2, 1);
    waveGrid->addWidget(unit(QStringLiteral("[%]")), 2, 2);
    auto* sweepBox = new QGroupBox(ownText(9022), waveBox);
    auto* sweepGrid = new QGridLayout(sweepBox);
    sweepGrid->addWidget(check(SweepCheck, 9023), 0, 0);
    struct SweepEdit {
        int id, text, spin, maximum;
    };
    const SweepEdit sweepEdits[] = {
        {SweepStart, 9024, 1143, 100000}, {SweepStop, 9025, 1144, 100000}, {SweepTime, 9026, 1268, 1000}};
    // The three sweep edits take rows 1 to 3 and the spacing list takes row 4.
    int row = 1;
    for (const SweepEdit& se : sweepEdits) {
        // The sweep time takes 0.0001 to 1000 s and the two frequencies take 0.01 to 100000 Hz,
        // matching the checks in readSeriesControls.
        CEditTips* e = se.id == SweepTime ? tipEdit(se.id, 384, 0.0001, 1000) : tipEdit(se.id, 383, 0.01, 100000);
        const int id = se.id;
        // The label stands outside the edit's spin container, where a screen
        // reader would not find it as the edit's name.
        e->setAccessibleName(ControlTexts::labelAsName(ownText(se.text)));
        sweepGrid->addWidget(label(ownText(se.text), e), row, 0);
        sweepGrid->addWidget(spinned(e, se.spin, 1, se.maximum), row, 1);
        sweepGrid->addWidget(unit(id == SweepTime ? QStringLiteral("[s]") : QStringLiteral("[Hz]")), row, 2);
        ++row;
    }
    auto* spacing = add(SweepSpacing, new QComboBox(this));
    spacing->addItems({ownText(9028), ownText(9029)});
    sweepGrid->addWidget(label(ownText(9027), spacing), row, 0);
    sweepGrid->addWidget(spacing, row, 1);
    waveGrid->addWidget(sweepBox, 3, 0, 1, 3);
    waveGrid->addWidget(pushButton(SetWave, 9017), 4, 2);

    // ---- The three set-point groups.
    auto* setPoints = new QHBoxLayout;
    SetGroupLayout dc = setGroupAt(0, s);
    dc.box = DcGroup;
    dc.valueLabel = DcValueLabel;
    dc.valueSpinMin = -100000;
    std::copy(std::begin(kDcUnits), std::end(kDcUnits), dc.unitIds.begin());
    dc.group = [this]() -> SetPointGroup& { return m_core->settings().dc; };
    dc.set = [this] { OnSetDcValue(); };
    setPoints->addWidget(buildSetGroup(dc));

    SetGroupLayout ac = setGroupAt(1, s);
    ac.box = AcGroup;
    ac.valueLabel = AcValueLabel;
    ac.valueSpinMin = -100000;
    std::copy(std::begin(kAcUnits), std::end(kAcUnits), ac.unitIds.begin());
    ac.group = [this]() -> SetPointGroup& { return m_core->settings().ac; };
    ac.set = [this] { OnSetAcValue(); };
    setPoints->addWidget(buildSetGroup(ac));

    // The frequency's value has a range of its own.
    SetGroupLayout freq = setGroupAt(2, s);
    freq.title = str(187);
    freq.valueText = ownText(9041);
    freq.valueRanged = true;
    freq.valueTip = 383;
    freq.valueMin = 0.01;
    freq.valueMax = 100000;
    freq.valueSpinMin = 1;
    freq.valueSpinMax = 100000;
    freq.stepSpinMax = 100000;
    freq.unitText = QStringLiteral("[Hz]");
    freq.quantity = 187;
    freq.group = [this]() -> SetPointGroup& { return m_core->settings().frequency; };
    freq.set = [this] { OnSetFrequency(); };
    setPoints->addWidget(buildSetGroup(freq));

    // ---- Monitor readings, measurement, monitoring, output, alarm.
    auto* monitorBox = buildReadings(s, {&s.m_dVoltMonMax, &s.m_dVoltMonMin, &s.m_dCurrMonMax, &s.m_dCurrMonMin});

    auto* measureBox = new QGroupBox(ownText(9049), this);
    auto* measureGrid = new QGridLayout(measureBox);
    m_measure = new QButtonGroup(this);
    // Radio i goes to row i / 3 and column i % 3; for example, Min (i = 4) goes to row 1, column
    // 1, which leaves row 2 free for the measurement time.
    const std::array<std::pair<int, int>, 5> functions{
        {{MeasDc, 9050}, {MeasAc, 9051}, {MeasDcAc, 9052}, {MeasMax, 9053}, {MeasMin, 9054}}};
    for (int i = 0; i < int(functions.size()); ++i) {
        measureGrid->addWidget(radio(functions[std::size_t(i)].first, functions[std::size_t(i)].second, m_measure, i),
                               i / 3, i % 3);
    }
    auto* measTime = tipEdit(MeasTime, 376, 0.0001, 3600);
    measTime->setAccessibleName(ownText(9055));
    measureGrid->addWidget(check(MeasTimeCheck, 9055), 2, 0);
    measureGrid->addWidget(spinned(measTime, 1270, 1, 3600), 2, 1);
    measureGrid->addWidget(unit(QStringLiteral("[s]")), 2, 2);
    measureGrid->addWidget(pushButton(SetMeasurement, 9017), 3, 2);

    auto* settingsBox = new QGroupBox(ownText(9056), this);
    auto* settingsGrid = new QGridLayout(settingsBox);
    buildMonitorControls(settingsGrid, 0);

    auto* outputBox = buildOutputGroup(9064);
    // The cast assumes buildOutputGroup gives its box a grid layout.
    auto* outputGrid = static_cast<QGridLayout*>(outputBox->layout());
    struct Soft {
        int checkId, text, editId, spinId, markId, labelId;
        QStyle::StandardPixmap icon;
    };
    const Soft softs[] = {{SoftStartCheck, 9067, SoftStartTime, 1246, StartMark, StartLabel, QStyle::SP_ArrowUp},
                          {SoftStopCheck, 9068, SoftStopTime, 1263, StopMark, StopLabel, QStyle::SP_ArrowDown}};
    // The soft start takes row 2 and the soft stop takes row 3 of the output grid.
    row = 2;
    for (const Soft& sf : softs) {
        auto* e = tipEdit(sf.editId, 385, 0, 1000);
        e->setAccessibleName(ownText(sf.text));
        outputGrid->addWidget(check(sf.checkId, sf.text), row, 0);
        outputGrid->addWidget(spinned(e, sf.spinId, 0, 1000), row, 1);
        outputGrid->addWidget(unit(QStringLiteral("[s]")), row, 2);
        auto* mark = add(sf.markId, new QLabel(this));
        // The arrow and the seconds label stay hidden until showSeriesState finds the countdown
        // running.
        mark->setPixmap(style()->standardIcon(sf.icon).pixmap(16, 16));
        mark->hide();
        auto* left = add(sf.labelId, new QLabel(this));
        left->hide();
        auto* countdown = new QHBoxLayout;
        countdown->addWidget(mark);
        countdown->addWidget(left);
        outputGrid->addLayout(countdown, row, 3);
        ++row;
    }

    auto* alarmBox = new QGroupBox(ownText(9070), this);
    auto* alarmRow = new QHBoxLayout(alarmBox);
    alarmRow->addWidget(alarmClearButton(9071));

    auto* buttons = buildClosingRow(9072, false);

    layOutColumns({{modeBox, responseBox, waveBox, Stretch()},
                   {setPoints, resultRow, monitorBox},
                   {measureBox, settingsBox, outputBox, alarmBox, Stretch(), buttons}});

    // ---- Wiring.
    onClick(SetPolarity, [this] { OnSetPolarity(); });
    onClick(SetCvCc, [this] { OnSetCvCc(); });
    onClick(SetAcState, [this] { OnSetAcState(); });
    onClick(SetResponse, [this] { OnSetResponse(); });
    onClick(SetWave, [this] { OnSetWaveform(); });
    onClick(SetMeasurement, [this] { OnSetMeasurement(); });
    // Toggling any option check box reruns updateEnables, so the edit next to it follows at once.
    for (int id : {PhaseCheck, DutyCheck, SweepCheck, MeasTimeCheck, SoftStartCheck, SoftStopCheck}) {
        ButtonHandler::onToggled(button(id), this, [this](bool) { updateEnables(); });
    }
    ButtonHandler::onChosen(m_acMode, this, [this](int) { updateEnables(); });
    // Choosing CV or CC relabels the set groups at once, without sending anything to the load.
    ButtonHandler::onChosen(m_cvcc, this, [this](int) { relabelRange(); });
    // activated fires only on the user's choice, so setCurrentIndex in writeSeriesControls does
    // not run these handlers.
    connect(model, &QComboBox::activated, this, [this] { OnModelChange(); });
    connect(wave, &QComboBox::activated, this, [this] { OnWaveformChange(); });
}

// ---- Data exchange of the Mox controls.

bool CDirectMoxDlg::readSeriesControls()
{
    // The staging starts from a copy of the current settings, so fields this method does not read
    // keep their values.
    MoxDirectSettings& s = m_staged;
    s = m_core->settings();
    // The checks stop at the first edit that fails, and false leaves the core's settings
    // untouched.
    if (!DialogExchange::readReal(edit(SoftStartTime), s.m_dSoftStart, 0, 1000) ||
        !DialogExchange::readReal(edit(SoftStopTime), s.m_dSoftStop, 0, 1000) ||
        !DialogExchange::readReal(edit(MeasTime), s.m_dMeasTime, 0.0001, 3600) ||
        !DialogExchange::readInt(edit(Phase), s.m_nDeg, 0, 359) ||
        !DialogExchange::readReal(edit(Duty), s.m_dDuty, 0.1, 99.9) ||
        !DialogExchange::readReal(edit(SweepStart), s.m_dStartFreq, 0.01, 100000) ||
        !DialogExchange::readReal(edit(SweepStop), s.m_dEndFreq, 0.01, 100000) ||
        !DialogExchange::readReal(edit(SweepTime), s.m_dFreqTime, 0.0001, 1000)) {
        return false;
    }
    // Check boxes are stored as 1 or 0.
    auto checked = [this](int id) { return button(id)->isChecked() ? 1 : 0; };
    s.m_bSoftStart = checked(SoftStartCheck);
    s.m_bSoftStop = checked(SoftStopCheck);
    s.m_bMeasTime = checked(MeasTimeCheck);
    s.m_bPhase = checked(PhaseCheck);
    s.m_bDuty = checked(DutyCheck);
    s.m_bSweep = checked(SweepCheck);
    s.nMode = checkedOr(m_acMode, s.nMode);
    s.nRange = checkedOr(m_cvcc, s.nRange);
    s.m_nMeasMode = checkedOr(m_measure, s.m_nMeasMode);
    s.nRange2 = checkedOr(m_polarity, s.nRange2);
    s.nBank = indexOr(Wave, s.nBank);
    s.m_nSweep = indexOr(SweepSpacing, s.m_nSweep);
    s.m_nVoltResp = indexOr(VoltResponse, s.m_nVoltResp);
    s.m_nCurrResp = indexOr(CurrResponse, s.m_nCurrResp);
    s.m_nModelResp = indexOr(Model, s.m_nModelResp);
    return true;
}

void CDirectMoxDlg::commitSeriesControls()
{
    // The shared parts (groups, monitor limits and settings) are taken over
    // already; the rest comes from the staged values.
    MoxDirectSettings& s = m_core->settings();
    // The staged copy takes the shared fields from the core before the copy is assigned back, so
    // the values committed for those fields are not overwritten.
    MoxDirectSettings staged = m_staged;
    staged.dc = s.dc;
    staged.ac = s.ac;
    staged.frequency = s.frequency;
    staged.monitor = s.monitor;
    staged.m_dVoltMonMax = s.m_dVoltMonMax;
    staged.m_dVoltMonMin = s.m_dVoltMonMin;
    staged.m_dCurrMonMax = s.m_dCurrMonMax;
    staged.m_dCurrMonMin = s.m_dCurrMonMin;
    s = staged;
}

void CDirectMoxDlg::writeSeriesControls()
{
    const MoxDirectSettings& s = m_core->settings();
    auto real = [this](int id, double v) { DialogExchange::writeReal(edit(id), v); };
    real(SoftStartTime, s.m_dSoftStart);
    real(SoftStopTime, s.m_dSoftStop);
    real(MeasTime, s.m_dMeasTime);
    real(Duty, s.m_dDuty);
    real(SweepStart, s.m_dStartFreq);
    real(SweepStop, s.m_dEndFreq);
    real(SweepTime, s.m_dFreqTime);
    DialogExchange::writeInt(edit(Phase), s.m_nDeg);
    // Only a stored value of 1 checks a box; any other value unchecks it.
    auto check = [this](int id, int v) { button(id)->setChecked(v == 1); };
    check(SoftStartCheck, s.m_bSoftStart);
    check(SoftStopCheck, s.m_bSoftStop);
    check(MeasTimeCheck, s.m_bMeasTime);
    check(PhaseCheck, s.m_bPhase);
    check(DutyCheck, s.m_bDuty);
    check(SweepCheck, s.m_bSweep);
    checkIndex(m_acMode, s.nMode);
    checkIndex(m_cvcc, s.nRange);
    checkIndex(m_measure, s.m_nMeasMode);
    checkIndex(m_polarity, s.nRange2);
    combo(Wave)->setCurrentIndex(s.nBank);
    combo(SweepSpacing)->setCurrentIndex(s.m_nSweep);
    combo(VoltResponse)->setCurrentIndex(s.m_nVoltResp);
    combo(CurrResponse)->setCurrentIndex(s.m_nCurrResp);
    combo(Model)->setCurrentIndex(s.m_nModelResp);
    // The wave name follows nBank, and relabelRange follows the CV/CC radio checked just above.
    edit(WaveName)->setText(waveName(s.nBank));
    relabelRange();
}

// ---- What the control reports.

void CDirectMoxDlg::showSeriesState()
{
    // This text serves as the format into which each countdown's seconds left are placed.
    const QString remaining = ownText(9069);
    struct Countdown {
        const SoftCountdown& countdown;
        int mark, label;
    };
    // The mark and label of each countdown show only while that countdown runs, but the label's
    // text is refreshed on every call.
    for (const Countdown& c :
         {Countdown{m_core->softStart(), StartMark, StartLabel}, Countdown{m_core->softStop(), StopMark, StopLabel}}) {
        control(c.mark)->setVisible(c.countdown.running());
        control(c.label)->setVisible(c.countdown.running());
        static_cast<QLabel*>(control(c.label))
            ->setText(num::format(remaining.toUtf8().constData(), {c.countdown.secondsLeft()}));
    }
}

void CDirectMoxDlg::updateSeriesEnables()
{
    const bool monitoring = m_core->monitoring();
    const bool outputOn = m_core->outputIsOn();
    auto checked = [this](int id) { return button(id)->isChecked(); };

    // The AC superposition chooses which groups may be set.
    const int mode = m_acMode->checkedId();
    // For example, mode 3 enables the AC group, the frequency group and SetWave. Mode 2 disables
    // all three. Modes 0 and 1, or none checked (-1), disable AC, enable the frequency group and
    // leave SetWave as it was.
    enable({SetAc, AcUp, AcDown}, mode == 3);
    enable({SetFreq, FreqUp, FreqDown}, mode != 2);
    if (mode == 2 || mode == 3) {
        enable({SetWave}, mode == 3);
    }
    // Polarity and CV/CC change only while the output is off.
    enable({SetPolarity, SetCvCc}, !outputOn);
    // Options and their edits.
    enable({Phase}, checked(PhaseCheck));
    // The duty check and edit are enabled only for waveform index 2, and the edit also needs its
    // box checked.
    const bool square = combo(Wave)->currentIndex() == 2;
    enable({DutyCheck}, square);
    enable({Duty}, square && checked(DutyCheck));
    enable({SweepStart, SweepStop, SweepTime, SweepSpacing}, checked(SweepCheck));
    // A countdown holds its own check box and time.
    enable({SoftStartCheck}, !m_core->softStart().running());
    enable({SoftStartTime}, !m_core->softStart().running() && checked(SoftStartCheck));
    enable({SoftStopCheck}, !m_core->softStop().running());
    enable({SoftStopTime}, !m_core->softStop().running() && checked(SoftStopCheck));
    // Monitoring keeps its measurement time.
    enable({MeasTimeCheck}, !monitoring);
    enable({MeasTime}, !monitoring && checked(MeasTimeCheck));
}

void CDirectMoxDlg::relabelRange()
{
    // Id 1 is the Cc radio. The group titles, value labels and accessible names of the first two
    // set groups switch together.
    const bool cc = m_cvcc->checkedId() == 1;
    static_cast<QGroupBox*>(control(DcGroup))->setTitle(str(cc ? 159 : 120));
    static_cast<QLabel*>(control(DcValueLabel))->setText(str(cc ? 167 : 157));
    static_cast<QGroupBox*>(control(AcGroup))->setTitle(str(cc ? 165 : 119));
    static_cast<QLabel*>(control(AcValueLabel))->setText(str(cc ? 168 : 158));
    nameSetGroup(Value1, cc ? 159 : 120);
    nameSetGroup(Value2, cc ? 165 : 119);
    for (int id : kDcUnits) {
        static_cast<QLabel*>(control(id))->setText(cc ? QStringLiteral("[A]") : QStringLiteral("[V]"));
    }
    for (int id : kAcUnits) {
        static_cast<QLabel*>(control(id))->setText(cc ? QStringLiteral("[App]") : QStringLiteral("[Vpp]"));
    }
}

void CDirectMoxDlg::fillCurrentResponses()
{
    QComboBox* list = combo(CurrResponse);
    // The chosen position survives the refill. On the first fill, when the list is still empty
    // (-1), it comes from m_nCurrResp.
    const int selected = list->currentIndex() >= 0 ? list->currentIndex() : m_core->settings().m_nCurrResp;
    list->clear();
    // Only the first item depends on the model, so a kept index still means the same position in
    // the list.
    const bool mox40 = combo(Model)->itemText(m_shownModel) == QLatin1String("MOX40-10");
    list->addItem((mox40 ? QStringLiteral("70") : QStringLiteral("35")) + str(388));
    list->addItem(QStringLiteral("100") + str(388));
    list->addItem(QStringLiteral("350") + str(388));
    list->addItem(QStringLiteral("1ms"));
    list->setCurrentIndex(selected);
}

QString CDirectMoxDlg::waveName(int wave) const
{
    switch (wave) {
    case 0:
        return str(400);
    case 1:
        return str(299);
    case 2:
        return str(319);
    default:
        break;
    }
    // A slot of 0 gives an empty name, and slot n gives userWaveNames[n - 1]; for example, slot 3
    // reads index 2.
    const int slot = WaveNames::userSlotOf(wave);
    return slot ? m_context.userWaveNames[std::size_t(slot - 1)] : QString();
}

// ---- Handlers.

void CDirectMoxDlg::setPoint(Group group)
{
    // Each Set handler passes its core command to run() instead of calling the core directly.
    run([this, group] { m_core->setPoint(group); });
}

void CDirectMoxDlg::OnSetPolarity()
{
    run([this] { m_core->setPolarity(); });
}

void CDirectMoxDlg::OnSetCvCc()
{
    run([this] { m_core->setCvCc(); });
}

void CDirectMoxDlg::OnSetAcState()
{
    run([this] { m_core->setAcState(); });
}

void CDirectMoxDlg::OnSetResponse()
{
    run([this] { m_core->setResponse(); });
}

void CDirectMoxDlg::OnSetWaveform()
{
    run([this] { m_core->setWaveform(); });
}

void CDirectMoxDlg::OnSetMeasurement()
{
    run([this] { m_core->setMeasurement(); });
}

void CDirectMoxDlg::OnModelChange()
{
    const int before = m_shownModel;
    // The controls are taken over first, so the model index in the settings follows the list
    // before the current responses are refilled.
    exchangeFromControls();
    m_shownModel = combo(Model)->currentIndex();
    // The list is refilled only when the model really changed, and fillCurrentResponses keeps the
    // chosen index.
    if (m_shownModel != before) {
        fillCurrentResponses();
    }
}

void CDirectMoxDlg::OnWaveformChange()
{
    // When an edit fails its check, the wave name and the enables stay as they were.
    if (!exchangeFromControls()) {
        return;
    }
    edit(WaveName)->setText(waveName(m_core->settings().nBank));
    updateEnables();
}

void CDirectMoxDlg::writeClosingKeys()
{
    // This is the closing counterpart of the lasting keys that the destructor writes.
    m_core->settings().write(*m_context.profile, MoxDirectSettings::closingKeys());
}

} // namespace ivra
