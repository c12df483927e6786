#include "direct/gui/CDirectDlg.h"

#include "controls/CStatusStaic.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"

#include <QAbstractButton>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ivra {

namespace {

using Group = LegacyDirectControl::Group;
using Command = LegacyDirectControl::Command;

constexpr int kDialog = 190;

// Control numbers.
enum : int {
    VoltMax = 1004,
    VoltMin = 1002,
    VoltBar = 1229,
    VoltScale = 1242,
    VoltValue = 1026,
    SetVolt = 1176,
    VoltUp = 1160,
    VoltDown = 1152,
    VoltStep = 1023,
    CurrMax = 1005,
    CurrMin = 1003,
    CurrBar = 1230,
    CurrScale = 1243,
    CurrValue = 1025,
    SetCurr = 1174,
    CurrUp = 1161,
    CurrDown = 1153,
    CurrStep = 1024,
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
    CvLamp = 1134,
    CcLamp = 1135,
    AlarmNote = 1222,
};

const QColor kGrey(192, 192, 192);

} // namespace

CDirectDlg::CDirectDlg(const DirectLegacyContext& context, QWidget* parent)
    : CDirectDialog(kDialog, context.timers, parent), m_context(context),
      m_core(std::make_unique<LegacyDirectControl>(context.kind, *context.commands, context.monitoring, *context.link,
                                                   *context.profile, timers(), context.environment))
{
    build();
    setCore(*m_core);
    exchangeToControls();
}

CDirectDlg::~CDirectDlg()
{
    m_core->settings().write(*m_context.profile, LegacyDirectSettings::lastingKeys());
}

void CDirectDlg::build()
{
    LegacyDirectSettings& s = m_core->settings();

    // ---- The voltage and current groups.
    SetGroupSpec volt;
    volt.title = ownText(9101);
    volt.maxEdit = VoltMax;
    volt.minEdit = VoltMin;
    volt.scaleId = VoltScale;
    volt.barId = VoltBar;
    volt.valueText = ownText(9103);
    volt.valueEdit = VoltValue;
    volt.valueSpin = 1141;
    volt.valueSpinMin = 0;
    volt.valueSpinMax = 999999999;
    volt.setButton = SetVolt;
    volt.setTextKey = 9032;
    volt.stepBoxTextKey = 9033;
    volt.up = VoltUp;
    volt.upTextKey = 9034;
    volt.down = VoltDown;
    volt.downTextKey = 9035;
    volt.stepEdit = VoltStep;
    volt.stepTextKey = 9036;
    volt.stepSpin = 1238;
    volt.stepSpinMax = 9999;
    volt.unitText = QStringLiteral("[V]");
    volt.barLine = s.colorLine2;
    volt.barArea = s.colorArea2;
    volt.group = [this]() -> SetPointGroup& { return m_core->settings().volt; };
    volt.set = [this] { OnSetVoltage(); };

    SetGroupSpec curr = volt;
    curr.title = ownText(9102);
    curr.maxEdit = CurrMax;
    curr.minEdit = CurrMin;
    curr.scaleId = CurrScale;
    curr.barId = CurrBar;
    curr.valueText = ownText(9104);
    curr.valueEdit = CurrValue;
    curr.valueSpin = 1140;
    curr.setButton = SetCurr;
    curr.setTextKey = 9037;
    curr.up = CurrUp;
    curr.upTextKey = 9038;
    curr.down = CurrDown;
    curr.downTextKey = 9039;
    curr.stepEdit = CurrStep;
    curr.stepTextKey = 9040;
    curr.stepSpin = 1239;
    curr.unitText = QStringLiteral("[A]");
    curr.barLine = s.colorLine1;
    curr.group = [this]() -> SetPointGroup& { return m_core->settings().curr; };
    curr.set = [this] { OnSetCurrent(); };

    auto* setPoints = new QHBoxLayout;
    setPoints->addWidget(buildSetGroup(volt));
    setPoints->addWidget(buildSetGroup(curr));

    // ---- Output, alarm and result.
    auto* outputBox = new QGroupBox(ownText(9064), this);
    auto* outputGrid = new QGridLayout(outputBox);
    buildOutputBox(outputGrid, 0, 9060, 9065, 9066);
    outputGrid->addWidget(pushButton(AlarmClear, 9105), 2, 0, 1, 2);
    outputGrid->addWidget(add(AlarmNote, new QLabel(ownText(9106), this)), 2, 2, 1, 2);
    auto* result = plainEdit(Result);
    result->setReadOnly(true);
    auto* resultRow = new QHBoxLayout;
    resultRow->addWidget(label(ownText(9018), result));
    resultRow->addWidget(result, 1);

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
    auto* lamps = new QHBoxLayout;
    for (const auto& [id, text, name] : {std::tuple{CcLamp, 9109, 9114}, std::tuple{CvLamp, 9110, 9115}}) {
        auto* lamp = add(id, new CStatusStaic(this));
        lamp->setFixedSize(16, 16);
        lamp->setAccessibleName(ownText(name));
        lamps->addWidget(new QLabel(ownText(text), this));
        lamps->addWidget(lamp);
    }
    lamps->addStretch();
    monitorGrid->addLayout(lamps, 5, 0, 1, 9);
    auto* controls = new QGridLayout;
    buildMonitorControls(controls, 0, {9057, 9111, 9112, 9060, 9061, 9062, 9063});
    monitorGrid->addLayout(controls, 6, 0, 1, 9);

    auto* ok = add(CloseButton, new QPushButton(ownText(9113), this));
    auto* cancel = add(CancelButton, new QPushButton(ownText(9073), this));
    setClosingButtons(ok, cancel);

    // ---- Layout.
    auto* left = new QVBoxLayout;
    left->addLayout(setPoints);
    left->addWidget(outputBox);
    left->addLayout(resultRow);
    left->addStretch();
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
    columns->addLayout(right);

    // ---- Wiring, and the buttons this series has no command for.
    connect(button(On), &QAbstractButton::clicked, this, [this] { OnOutputOn(); });
    connect(button(Off), &QAbstractButton::clicked, this, [this] { OnOutputOff(); });
    connect(button(AlarmClear), &QAbstractButton::clicked, this, [this] { OnAlarmClear(); });
    const QString noCommand = str(3200);
    struct Row {
        Command command = Command::VoltSet;
        std::initializer_list<int> ids;
    };
    const Row commands[] = {{Command::VoltSet, {SetVolt, VoltUp, VoltDown}},
                            {Command::CurrSet, {SetCurr, CurrUp, CurrDown}},
                            {Command::OutputOn, {On}},
                            {Command::OutputOff, {Off}},
                            {Command::AlarmClear, {AlarmClear}}};
    for (const auto& row : commands) {
        if (!m_core->hasCommand(row.command)) {
            for (int id : row.ids) {
                control(id)->setToolTip(noCommand);
            }
        }
    }
}

void CDirectDlg::showSeriesState()
{
    const int ccCv = m_core->ccCv();
    auto* cv = static_cast<CStatusStaic*>(control(CvLamp));
    auto* cc = static_cast<CStatusStaic*>(control(CcLamp));
    const QColor cvColor = ccCv == 1 ? QColor(0, 255, 0) : kGrey;
    const QColor ccColor = ccCv == 2 ? QColor(255, 0, 0) : kGrey;
    if (cv->color() != cvColor || cc->color() != ccColor) {
        cv->SetColor(cvColor);
        cc->SetColor(ccColor);
        cv->update();
        cc->update();
    }
}

void CDirectDlg::updateSeriesEnables()
{
    enable({SetVolt, VoltUp, VoltDown}, m_core->hasCommand(Command::VoltSet));
    enable({SetCurr, CurrUp, CurrDown}, m_core->hasCommand(Command::CurrSet));
    enable({On}, m_core->hasCommand(Command::OutputOn));
    enable({Off}, m_core->hasCommand(Command::OutputOff));
    enable({AlarmClear}, m_core->hasCommand(Command::AlarmClear));
}

void CDirectDlg::setPoint(Group group)
{
    run([this, group] { m_core->setPoint(group); });
}

void CDirectDlg::OnOutputOn()
{
    run([this] { m_core->outputOn(); });
}

void CDirectDlg::OnOutputOff()
{
    run([this] { m_core->outputOff(); });
}

void CDirectDlg::OnAlarmClear()
{
    run([this] { m_core->clearAlarm(); });
}

void CDirectDlg::writeClosingKeys()
{
    m_core->settings().write(*m_context.profile, LegacyDirectSettings::closingKeys());
}

} // namespace ivra
