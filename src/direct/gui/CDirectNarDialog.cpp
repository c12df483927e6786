#include "direct/gui/CDirectNarDialog.h"

#include "controls/CStatusEdit.h"
#include "controls/DialogExchange.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ivra {

namespace {

using Group = NarDirectControl::Group;
using Command = NarDirectControl::Command;

// Control numbers.
enum : int {
    ModeGroup = 1252,
    ModeAc = 1110,
    ModeAcs = 1111,
    ModeDc = 1112,
    ModeAcDc = 1115,
    SetMode = 1177,
    RangeGroup = 1253,
    RangeLow = 1255,
    RangeHigh = 1256,
    RangeAuto = 1260,
    SetRange = 1180,
    AcMax = 1004,
    AcMin = 1002,
    AcBar = 1229,
    AcScale = 1242,
    AcValue = 1026,
    SetAc = 1176,
    AcUp = 1160,
    AcDown = 1152,
    AcStep = 1023,
    DcMax = 1005,
    DcMin = 1003,
    DcBar = 1230,
    DcScale = 1243,
    DcValue = 1025,
    SetDc = 1174,
    DcUp = 1161,
    DcDown = 1153,
    DcStep = 1024,
    FreqMax = 1012,
    FreqMin = 1013,
    FreqBar = 1248,
    FreqScale = 1251,
    FreqValue = 1027,
    SetFreq = 1175,
    FreqUp = 1162,
    FreqDown = 1154,
    FreqStep = 1029,
    BankGroup = 1254,
    Bank = 1257,
    SetBank = 1181,
    VoltMeasureGroup = 1258,
    SetVoltMeasure = 1182,
    CurrMeasureGroup = 1259,
    SetCurrMeasure = 1183,
    VoltMonMax = 1006,
    VoltMonMin = 1009,
    CurrMonMax = 1007,
    CurrMonMin = 1010,
    PowerMonMax = 1008,
    PowerMonMin = 1011,
    VoltMonBar = 1231,
    CurrMonBar = 1232,
    PowerMonBar = 1233,
    VoltMonScale = 1244,
    CurrMonScale = 1245,
    PowerMonScale = 1246,
    VoltCheck = 1043,
    CurrCheck = 1042,
    PowerCheck = 1044,
    RangeBox = 1096,
    ModeBox = 1097,
    RangeLabel = 1240,
    ModeLabel = 1241,
    AlarmNote = 1222,
};

int dialogOf(NarVariant variant)
{
    switch (variant) {
    case NarVariant::Narm:
        return 204;
    case NarVariant::Narw:
        return 207;
    case NarVariant::Narla:
        break;
    }
    return 196;
}

} // namespace

CDirectNarDialog::CDirectNarDialog(NarVariant variant, const DirectNarContext& context, QWidget* parent)
    : CDirectDialog(dialogOf(variant), context.timers, parent), m_context(context),
      m_core(variant == NarVariant::Narla
                 ? std::make_unique<NarDirectControl>(*context.narla, *context.link, *context.profile, timers(),
                                                      context.environment)
                 : std::make_unique<NarDirectControl>(variant, *context.narm, *context.link, *context.profile, timers(),
                                                      context.environment))
{
    build();
    setCore(*m_core);
    exchangeToControls();
}

CDirectNarDialog::~CDirectNarDialog()
{
    m_core->settings().write(*m_context.profile, NarDirectSettings::lastingKeys(m_core->variant()));
}

int CDirectNarDialog::folderColumns() const
{
    return m_core->variant() == NarVariant::Narla ? 0 : 4;
}

void CDirectNarDialog::build()
{
    const NarVariant variant = m_core->variant();
    const bool narla = variant == NarVariant::Narla;
    NarDirectSettings& s = m_core->settings();

    // ---- Mode, range, bank, measuring kinds.
    auto* modeBox = add(ModeGroup, new QGroupBox(ownText(9301), this));
    auto* modeRow = new QHBoxLayout(modeBox);
    m_mode = new QButtonGroup(this);
    const int modeRadios[] = {ModeAc, ModeAcs, ModeDc, ModeAcDc};
    for (int i = 0; i < 4; ++i) {
        modeRow->addWidget(radio(modeRadios[i], 9302 + i, m_mode, i));
    }
    modeRow->addWidget(pushButton(SetMode, 9306));
    control(ModeAcs)->setVisible(narla);

    auto* rangeBox = add(RangeGroup, new QGroupBox(ownText(9307), this));
    auto* rangeRow = new QHBoxLayout(rangeBox);
    m_range = new QButtonGroup(this);
    rangeRow->addWidget(radio(RangeLow, 9308, m_range, 0));
    rangeRow->addWidget(radio(RangeHigh, 9309, m_range, 1));
    rangeRow->addWidget(radio(RangeAuto, 9310, m_range, 2));
    rangeRow->addWidget(pushButton(SetRange, 9311));
    control(RangeAuto)->hide(); // a stored AUTO still selects it

    auto* bankBox = add(BankGroup, new QGroupBox(ownText(9318), this));
    auto* bankRow = new QHBoxLayout(bankBox);
    auto* bank = add(Bank, new QComboBox(this));
    for (int b = 0; b <= 14; ++b) {
        bank->addItem(QString::number(b));
    }
    bankRow->addWidget(label(ownText(9319), bank));
    bankRow->addWidget(bank);
    bankRow->addWidget(pushButton(SetBank, 9320));
    bankBox->setVisible(narla);

    m_voltMeasure = new QButtonGroup(this);
    m_currMeasure = new QButtonGroup(this);
    const struct {
        int group, title;
        QButtonGroup* buttons;
        std::array<int, 3> radios;
        int firstText, button, buttonText;
    } measures[] = {{VoltMeasureGroup, 9321, m_voltMeasure, {1116, 1117, 1118}, 9322, SetVoltMeasure, 9325},
                    {CurrMeasureGroup, 9326, m_currMeasure, {1119, 1121, 1122}, 9327, SetCurrMeasure, 9330}};
    QList<QGroupBox*> measureBoxes;
    for (const auto& m : measures) {
        auto* box = add(m.group, new QGroupBox(ownText(m.title), this));
        auto* row = new QHBoxLayout(box);
        for (int i = 0; i < 3; ++i) {
            row->addWidget(radio(m.radios[std::size_t(i)], m.firstText + i, m.buttons, i));
        }
        row->addWidget(pushButton(m.button, m.buttonText));
        box->setVisible(variant != NarVariant::Narm);
        measureBoxes << box;
    }

    // ---- The three set-point groups.
    SetGroupSpec ac;
    ac.title = ownText(9312);
    ac.maxEdit = AcMax;
    ac.minEdit = AcMin;
    ac.scaleId = AcScale;
    ac.barId = AcBar;
    ac.valueText = ownText(9313);
    ac.valueEdit = AcValue;
    ac.valueSpin = 1141;
    ac.valueSpinMin = 0;
    ac.valueSpinMax = 999999999;
    ac.setButton = SetAc;
    ac.setTextKey = 9032;
    ac.stepBoxTextKey = 9033;
    ac.up = AcUp;
    ac.upTextKey = 9034;
    ac.down = AcDown;
    ac.downTextKey = 9035;
    ac.stepEdit = AcStep;
    ac.stepTextKey = 9036;
    ac.stepSpin = 1238;
    ac.stepSpinMax = 9999;
    ac.unitText = QStringLiteral("[V]");
    ac.barLine = s.colorLine2;
    ac.barArea = s.colorArea2;
    ac.group = [this]() -> SetPointGroup& { return m_core->settings().ac; };
    ac.set = [this] { setPoint(Group::Ac); };

    SetGroupSpec dc = ac;
    dc.title = ownText(9314);
    dc.maxEdit = DcMax;
    dc.minEdit = DcMin;
    dc.scaleId = DcScale;
    dc.barId = DcBar;
    dc.valueText = ownText(9315);
    dc.valueEdit = DcValue;
    dc.valueSpin = 1140;
    dc.setButton = SetDc;
    dc.setTextKey = 9037;
    dc.up = DcUp;
    dc.upTextKey = 9038;
    dc.down = DcDown;
    dc.downTextKey = 9039;
    dc.stepEdit = DcStep;
    dc.stepTextKey = 9040;
    dc.stepSpin = 1239;
    dc.barLine = s.colorLine1;
    dc.group = [this]() -> SetPointGroup& { return m_core->settings().dc; };
    dc.set = [this] { setPoint(Group::Dc); };

    SetGroupSpec freq = ac;
    freq.title = ownText(9316);
    freq.maxEdit = FreqMax;
    freq.minEdit = FreqMin;
    freq.scaleId = FreqScale;
    freq.barId = FreqBar;
    freq.valueText = ownText(9317);
    freq.valueEdit = FreqValue;
    freq.valueSpin = 1142;
    freq.setButton = SetFreq;
    freq.setTextKey = 9042;
    freq.up = FreqUp;
    freq.upTextKey = 9043;
    freq.down = FreqDown;
    freq.downTextKey = 9044;
    freq.stepEdit = FreqStep;
    freq.stepTextKey = 9045;
    freq.stepSpin = 1250;
    freq.unitText = QStringLiteral("[Hz]");
    freq.barLine = s.colorLine3;
    freq.group = [this]() -> SetPointGroup& { return m_core->settings().frequency; };
    freq.set = [this] { setPoint(Group::Frequency); };

    auto* setPoints = new QHBoxLayout;
    setPoints->addWidget(buildSetGroup(ac));
    setPoints->addWidget(buildSetGroup(dc));
    setPoints->addWidget(buildSetGroup(freq));
    auto* result = plainEdit(Result);
    result->setReadOnly(true);
    auto* resultRow = new QHBoxLayout;
    resultRow->addWidget(label(ownText(9018), result));
    resultRow->addWidget(result, 1);

    // ---- Output and alarm.
    auto* outputBox = new QGroupBox(ownText(9064), this);
    auto* outputGrid = new QGridLayout(outputBox);
    buildOutputBox(outputGrid, 0, 9060, 9065, 9066);
    outputGrid->addWidget(add(AlarmNote, new QLabel(ownText(9106), this)), 2, 0, 1, 3);
    outputGrid->addWidget(pushButton(AlarmClear, 9071), 2, 3);

    // ---- Monitoring.
    ReadingSpec v;
    v.quantity = VoltQuantity;
    v.maxEdit = VoltMonMax;
    v.minEdit = VoltMonMin;
    v.scaleId = VoltMonScale;
    v.barId = VoltMonBar;
    v.checkId = VoltCheck;
    v.checkTextKey = 9047;
    v.readingId = VoltReading;
    v.readingNameKey = 9075;
    v.unitText = QStringLiteral("[V]");
    v.maximum = &s.m_dVoltMonMax;
    v.minimum = &s.m_dVoltMonMin;
    v.line = s.colorLine2;
    v.area = s.colorArea3;
    ReadingSpec c = v;
    c.quantity = CurrQuantity;
    c.maxEdit = CurrMonMax;
    c.minEdit = CurrMonMin;
    c.scaleId = CurrMonScale;
    c.barId = CurrMonBar;
    c.checkId = CurrCheck;
    c.checkTextKey = 9048;
    c.readingId = CurrReading;
    c.readingNameKey = 9076;
    c.unitText = QStringLiteral("[A]");
    c.maximum = &s.m_dCurrMonMax;
    c.minimum = &s.m_dCurrMonMin;
    c.line = s.colorLine1;
    ReadingSpec p = v;
    p.quantity = PowerQuantity;
    p.maxEdit = PowerMonMax;
    p.minEdit = PowerMonMin;
    p.scaleId = PowerMonScale;
    p.barId = PowerMonBar;
    p.checkId = PowerCheck;
    p.checkTextKey = 9107;
    p.readingId = PowerReading;
    p.readingNameKey = 9108;
    p.unitText = QStringLiteral("[W]");
    p.maximum = &s.m_dPowerMonMax;
    p.minimum = &s.m_dPowerMonMin;
    p.line = s.colorLine3;
    auto* monitorBox = buildReadings(ownText(9046), {v, c, p});
    auto* monitorGrid = static_cast<QGridLayout*>(monitorBox->layout());
    auto* boxes = new QHBoxLayout;
    for (const auto& [id, labelId, text] :
         {std::tuple{RangeBox, RangeLabel, 9331}, std::tuple{ModeBox, ModeLabel, 9332}}) {
        auto* box = status(id, 100);
        box->setText(QStringLiteral("--"));
        boxes->addWidget(label(ownText(text), box, labelId));
        boxes->addWidget(box);
    }
    boxes->addStretch();
    monitorGrid->addLayout(boxes, 5, 0, 1, 9);
    // The Narm's status poll reads no range.
    control(RangeBox)->setVisible(variant != NarVariant::Narm);
    control(RangeLabel)->setVisible(variant != NarVariant::Narm);
    auto* controls = new QGridLayout;
    buildMonitorControls(controls, 0, {9057, 9058, 9059, 9060, 9061, 9062, 9063});
    monitorGrid->addLayout(controls, 6, 0, 1, 9);

    auto* ok = add(CloseButton, new QPushButton(ownText(9113), this));
    auto* cancel = add(CancelButton, new QPushButton(ownText(9073), this));
    setClosingButtons(ok, cancel);

    // ---- Layout.
    auto* left = new QVBoxLayout;
    left->addWidget(modeBox);
    left->addWidget(rangeBox);
    left->addWidget(bankBox);
    for (QGroupBox* box : measureBoxes) {
        left->addWidget(box);
    }
    left->addWidget(outputBox);
    left->addStretch();
    auto* middle = new QVBoxLayout;
    middle->addLayout(setPoints);
    middle->addLayout(resultRow);
    middle->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(monitorBox);
    right->addStretch();
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    right->addLayout(buttons);
    auto* columns = new QHBoxLayout(this);
    columns->addLayout(left);
    columns->addLayout(middle);
    columns->addLayout(right);

    // ---- Wiring, and the buttons this variant has no command for.
    auto onClick = [this](int id, auto handler) { connect(button(id), &QAbstractButton::clicked, this, handler); };
    onClick(SetMode, [this] { OnSetMode(); });
    onClick(SetRange, [this] { OnSetRange(); });
    onClick(SetBank, [this] { OnSetWaveBank(); });
    onClick(SetVoltMeasure, [this] { OnSetVoltMeasure(); });
    onClick(SetCurrMeasure, [this] { OnSetCurrMeasure(); });
    onClick(On, [this] { OnOutputOn(); });
    onClick(Off, [this] { OnOutputOff(); });
    onClick(AlarmClear, [this] { OnClearAlarm(); });
    connect(m_mode, &QButtonGroup::idClicked, this, [this] { updateEnables(); });
    struct Row {
        Command command = Command::AcSet;
        std::initializer_list<int> ids;
    };
    const Row rows[] = {{Command::AcSet, {SetAc, AcUp, AcDown}},
                        {Command::DcSet, {SetDc, DcUp, DcDown}},
                        {Command::FrequencySet, {SetFreq, FreqUp, FreqDown}},
                        {Command::OutputOn, {On}},
                        {Command::OutputOff, {Off}},
                        {Command::AlarmClear, {AlarmClear}}};
    const QString noCommand = str(3200);
    for (const Row& row : rows) {
        if (!m_core->hasCommand(row.command)) {
            for (int id : row.ids) {
                control(id)->setToolTip(noCommand);
            }
        }
    }
}

// ---- Data exchange of the series' controls.

bool CDirectNarDialog::readSeriesControls()
{
    NarDirectSettings& s = m_staged;
    s = m_core->settings();
    s.nMode = m_mode->checkedId() >= 0 ? m_mode->checkedId() : s.nMode;
    s.nRange = m_range->checkedId() >= 0 ? m_range->checkedId() : s.nRange;
    s.nBank = combo(Bank)->currentIndex() >= 0 ? combo(Bank)->currentIndex() : s.nBank;
    s.nVoltMode = m_voltMeasure->checkedId() >= 0 ? m_voltMeasure->checkedId() : s.nVoltMode;
    s.nCurrMode = m_currMeasure->checkedId() >= 0 ? m_currMeasure->checkedId() : s.nCurrMode;
    return true;
}

void CDirectNarDialog::commitSeriesControls()
{
    NarDirectSettings& s = m_core->settings();
    s.nMode = m_staged.nMode;
    s.nRange = m_staged.nRange;
    s.nBank = m_staged.nBank;
    s.nVoltMode = m_staged.nVoltMode;
    s.nCurrMode = m_staged.nCurrMode;
}

void CDirectNarDialog::writeSeriesControls()
{
    const NarDirectSettings& s = m_core->settings();
    for (const auto& [group, id] : {std::pair{m_mode, s.nMode}, std::pair{m_range, s.nRange},
                                    std::pair{m_voltMeasure, s.nVoltMode}, std::pair{m_currMeasure, s.nCurrMode}}) {
        if (QAbstractButton* b = group->button(id)) {
            b->setChecked(true);
        }
    }
    combo(Bank)->setCurrentIndex(s.nBank);
}

// ---- What the control reports.

void CDirectNarDialog::showSeriesState()
{
    edit(RangeBox)->setText(m_core->rangeText());
    edit(ModeBox)->setText(m_core->modeText());
}

void CDirectNarDialog::updateSeriesEnables()
{
    // The mode chooses the groups that may be set: AC and AC-S the AC
    // voltage and the frequency, DC the DC voltage, AC+DC all three.
    const int mode = m_mode->checkedId() >= 0 ? m_mode->checkedId() : m_core->settings().nMode;
    const bool ac = mode != 2;
    const bool dc = mode == 2 || mode == 3;
    const bool frequency = mode != 2;
    enable({SetAc, AcUp, AcDown}, ac && m_core->hasCommand(Command::AcSet));
    enable({SetDc, DcUp, DcDown}, dc && m_core->hasCommand(Command::DcSet));
    enable({SetFreq, FreqUp, FreqDown}, frequency && m_core->hasCommand(Command::FrequencySet));
    enable({On}, m_core->hasCommand(Command::OutputOn));
    enable({Off}, m_core->hasCommand(Command::OutputOff));
    enable({AlarmClear}, m_core->hasCommand(Command::AlarmClear));
}

void CDirectNarDialog::writeClosingKeys()
{
    m_core->settings().write(*m_context.profile, NarDirectSettings::closingKeys(m_core->variant()));
}

// ---- Handlers.

void CDirectNarDialog::setPoint(Group group)
{
    run([this, group] { m_core->setPoint(group); });
}

void CDirectNarDialog::OnSetMode()
{
    run([this] { m_core->setMode(); });
}

void CDirectNarDialog::OnSetRange()
{
    run([this] { m_core->setRange(); });
}

void CDirectNarDialog::OnSetWaveBank()
{
    run([this] { m_core->setBank(); });
}

void CDirectNarDialog::OnSetVoltMeasure()
{
    run([this] { m_core->setVoltMeasure(); });
}

void CDirectNarDialog::OnSetCurrMeasure()
{
    run([this] { m_core->setCurrMeasure(); });
}

void CDirectNarDialog::OnOutputOn()
{
    run([this] { m_core->outputOn(); });
}

void CDirectNarDialog::OnOutputOff()
{
    run([this] { m_core->outputOff(); });
}

void CDirectNarDialog::OnClearAlarm()
{
    run([this] { m_core->clearAlarm(); });
}

} // namespace ivra
