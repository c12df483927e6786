#include "direct/gui/CDirectDuvDlg.h"

#include "controls/CProgBar.h"
#include "controls/DialogExchange.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/gui/ProfileColor.h"
#include "settings/gui/CDuvSeriesDlg.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace ivra {

namespace {

using Quantity = DuvDirectControl::Quantity;

constexpr int kDialog = 198;
// The resistance page's bar colour.
constexpr ColorRef kResistanceColor = 33023;

// Control numbers.
enum : int {
    SeriesName = 1240,
    ChangeSeries = 1182,
    SetMode = 1177,
    SetCurrRange = 1181,
    SetVoltRange = 1263,
    Slew = 1277,
    GetSlew = 1276,
    SetSlew = 1271,
    CurrentTab = 1261,
    VoltageTab = 1262,
    CurrentGroup = 1264,
    VoltageGroup = 1272,
    CurrMax = 1004,
    CurrMin = 1002,
    CurrBar = 1229,
    CurrScale = 1242,
    CurrValue = 1026,
    SetCurr = 1176,
    CurrStep = 1023,
    CurrUp = 1160,
    CurrDown = 1152,
    CurrValueLabel = 1168,
    VoltMax = 1005,
    VoltMin = 1003,
    VoltBar = 1230,
    VoltScale = 1243,
    VoltValue = 1025,
    SetVoltValue = 1174,
    VoltStep = 1024,
    VoltUp = 1161,
    VoltDown = 1153,
    VoltValueLabel = 1269,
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
    AlarmNote = 1222,
};

const int kModeRadios[] = {1110, 1111, 1112, 1115, 1116, 1117};
const int kCurrRangeRadios[] = {1257, 1258, 1259};
const int kVoltRangeRadios[] = {1274, 1275};
const std::array<int, 4> kCurrUnits = {1166, 1167, 1265, 1266};
const std::array<int, 4> kVoltUnits = {1267, 1268, 1270, 1273};

} // namespace

CDirectDuvDlg::CDirectDuvDlg(const DirectDuvContext& context, QWidget* parent)
    : CDirectDialog(kDialog, context.timers, parent), m_context(context),
      m_core(std::make_unique<DuvDirectControl>(*context.duv, *context.link, *context.profile, timers(),
                                                context.environment))
{
    runSeriesDialog = [this](DuvParallelSettings& settings) {
        CDuvSeriesDlg dlg(this);
        dlg.settings = settings;
        if (dlg.exec() != QDialog::Accepted) {
            return false;
        }
        settings = dlg.settings;
        return true;
    };
    build();
    setCore(*m_core);
    showSeries();
    exchangeToControls();
    // The stored mode's pages.
    const std::array<int, 2> pages = DuvDirectControl::pagesOf(m_core->settings().nMode);
    for (const Tab tab : {Tab::Current, Tab::Voltage}) {
        const int page = pages[tab == Tab::Current ? 0 : 1];
        m_core->setPage(tab, page >= 0 ? page : 0);
        showPageLook(tab);
    }
    exchangeToControls();
}

CDirectDuvDlg::~CDirectDuvDlg()
{
    m_core->settings().write(*m_context.profile, DuvDirectSettings::lastingKeys());
}

void CDirectDuvDlg::build()
{
    DuvDirectSettings& s = m_core->settings();

    // ---- Series, mode, ranges, slew rate.
    auto* seriesRow = new QHBoxLayout;
    auto* seriesName = plainEdit(SeriesName);
    seriesName->setReadOnly(true);
    seriesRow->addWidget(label(ownText(9201), seriesName));
    seriesRow->addWidget(seriesName, 1);
    seriesRow->addWidget(pushButton(ChangeSeries, 9202));

    auto* modeBox = new QGroupBox(ownText(9203), this);
    auto* modeGrid = new QGridLayout(modeBox);
    m_mode = new QButtonGroup(this);
    for (int i = 0; i < 6; ++i) {
        modeGrid->addWidget(radio(kModeRadios[i], 9204 + i, m_mode, i), i / 3, i % 3);
    }
    modeGrid->addWidget(pushButton(SetMode, 9210), 2, 2);

    auto* currRangeBox = new QGroupBox(ownText(9211), this);
    auto* currRangeRow = new QHBoxLayout(currRangeBox);
    m_currRange = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        auto* r = add(kCurrRangeRadios[i], new QRadioButton(this));
        m_currRange->addButton(r, i);
        currRangeRow->addWidget(r);
    }
    currRangeRow->addWidget(pushButton(SetCurrRange, 9212));

    auto* voltRangeBox = new QGroupBox(ownText(9213), this);
    auto* voltRangeRow = new QHBoxLayout(voltRangeBox);
    m_voltRange = new QButtonGroup(this);
    voltRangeRow->addWidget(radio(kVoltRangeRadios[0], 9214, m_voltRange, 0));
    voltRangeRow->addWidget(radio(kVoltRangeRadios[1], 9215, m_voltRange, 1));
    voltRangeRow->addWidget(pushButton(SetVoltRange, 9216));

    auto* slewBox = new QGroupBox(ownText(9217), this);
    auto* slewRow = new QHBoxLayout(slewBox);
    auto* slew = plainEdit(Slew);
    slew->setAccessibleName(ownText(9220));
    slewRow->addWidget(slew, 1);
    slewRow->addWidget(unit(QStringLiteral("[A/μs]")));
    slewRow->addWidget(pushButton(GetSlew, 9218));
    slewRow->addWidget(pushButton(SetSlew, 9219));

    // ---- The two tabs of set points.
    SetGroupSpec curr;
    curr.box = CurrentGroup;
    curr.maxEdit = CurrMax;
    curr.minEdit = CurrMin;
    curr.scaleId = CurrScale;
    curr.barId = CurrBar;
    curr.valueLabel = CurrValueLabel;
    curr.valueEdit = CurrValue;
    curr.valueSpin = 1141;
    curr.valueSpinMin = 0;
    curr.valueSpinMax = 999999999;
    curr.setButton = SetCurr;
    curr.setTextKey = 9032;
    curr.stepBoxTextKey = 9033;
    curr.up = CurrUp;
    curr.upTextKey = 9034;
    curr.down = CurrDown;
    curr.downTextKey = 9035;
    curr.stepEdit = CurrStep;
    curr.stepTextKey = 9036;
    curr.stepSpin = 1238;
    curr.stepSpinMax = 9999;
    curr.unitIds = kCurrUnits;
    curr.barLine = s.colorLine1;
    curr.barArea = s.colorArea2;
    curr.group = [this]() -> SetPointGroup& { return m_core->group(m_core->quantityOf(Tab::Current)); };
    curr.set = [this] { OnSetCurrent(); };

    SetGroupSpec volt = curr;
    volt.box = VoltageGroup;
    volt.maxEdit = VoltMax;
    volt.minEdit = VoltMin;
    volt.scaleId = VoltScale;
    volt.barId = VoltBar;
    volt.valueLabel = VoltValueLabel;
    volt.valueEdit = VoltValue;
    volt.valueSpin = 1140;
    volt.setButton = SetVoltValue;
    volt.setTextKey = 9037;
    volt.up = VoltUp;
    volt.upTextKey = 9038;
    volt.down = VoltDown;
    volt.downTextKey = 9039;
    volt.stepEdit = VoltStep;
    volt.stepTextKey = 9040;
    volt.stepSpin = 1239;
    volt.unitIds = kVoltUnits;
    volt.barLine = s.colorLine2;
    volt.group = [this]() -> SetPointGroup& { return m_core->group(m_core->quantityOf(Tab::Voltage)); };
    volt.set = [this] { OnSetVoltage(); };

    auto* tabs = new QHBoxLayout;
    const struct {
        const SetGroupSpec& spec;
        QTabBar** bar;
        int id, first, second, name;
        Tab tab;
    } sides[] = {{curr, &m_currentTab, CurrentTab, 9221, 9222, 9234, Tab::Current},
                 {volt, &m_voltageTab, VoltageTab, 9223, 9224, 9235, Tab::Voltage}};
    for (const auto& side : sides) {
        auto* column = new QVBoxLayout;
        auto* bar = add(side.id, new QTabBar(this));
        bar->addTab(ownText(side.first));
        bar->addTab(ownText(side.second));
        bar->setAccessibleName(ownText(side.name));
        *side.bar = bar;
        column->addWidget(bar);
        column->addWidget(buildSetGroup(side.spec));
        tabs->addLayout(column);
        const Tab tab = side.tab;
        connect(bar, &QTabBar::currentChanged, this, [this, tab](int index) {
            if (!m_showingPage && index >= 0) {
                ShowPage(tab, index);
            }
        });
    }

    // ---- Load, alarm, result.
    auto* loadBox = new QGroupBox(ownText(9233), this);
    auto* loadGrid = new QGridLayout(loadBox);
    buildOutputBox(loadGrid, 0, 9060, 9065, 9066);
    loadGrid->addWidget(add(AlarmNote, new QLabel(ownText(9106), this)), 2, 0, 1, 3);
    loadGrid->addWidget(pushButton(AlarmClear, 9071), 2, 3);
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
    auto* controls = new QGridLayout;
    buildMonitorControls(controls, 0, {9057, 9058, 9059, 9060, 9061, 9062, 9063});
    static_cast<QGridLayout*>(monitorBox->layout())->addLayout(controls, 5, 0, 1, 9);

    auto* ok = add(CloseButton, new QPushButton(ownText(9113), this));
    auto* cancel = add(CancelButton, new QPushButton(ownText(9073), this));
    setClosingButtons(ok, cancel);

    // ---- Layout.
    auto* left = new QVBoxLayout;
    left->addLayout(seriesRow);
    left->addWidget(modeBox);
    left->addWidget(currRangeBox);
    left->addWidget(voltRangeBox);
    left->addWidget(slewBox);
    left->addWidget(loadBox);
    left->addStretch();
    auto* middle = new QVBoxLayout;
    middle->addLayout(tabs);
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

    // ---- Wiring.
    auto onClick = [this](int id, auto handler) { connect(button(id), &QAbstractButton::clicked, this, handler); };
    onClick(ChangeSeries, [this] { OnChangeSeries(); });
    onClick(SetMode, [this] { OnSetMode(); });
    onClick(SetCurrRange, [this] { OnSetCurrentRange(); });
    onClick(SetVoltRange, [this] { OnSetVoltageRange(); });
    onClick(GetSlew, [this] { OnGetSlewRate(); });
    onClick(SetSlew, [this] { OnSetSlewRate(); });
    onClick(On, [this] { OnLoadOn(); });
    onClick(Off, [this] { OnLoadOff(); });
    onClick(AlarmClear, [this] { OnAlarmClear(); });
    connect(m_mode, &QButtonGroup::idClicked, this, [this] { OnModeRadio(); });
}

// ---- Data exchange of the Duv controls.

bool CDirectDuvDlg::readSeriesControls()
{
    const DuvDirectSettings& s = m_core->settings();
    m_stagedSlew = s.DirectSlew;
    if (!DialogExchange::readReal(edit(Slew), m_stagedSlew)) {
        return false;
    }
    m_stagedMode = m_mode->checkedId() >= 0 ? m_mode->checkedId() : s.nMode;
    m_stagedCurrRange = m_currRange->checkedId() >= 0 ? m_currRange->checkedId() : s.m_nCurrRange;
    m_stagedVoltRange = m_voltRange->checkedId() >= 0 ? m_voltRange->checkedId() : s.m_nVoltRange;
    return true;
}

void CDirectDuvDlg::commitSeriesControls()
{
    DuvDirectSettings& s = m_core->settings();
    s.DirectSlew = m_stagedSlew;
    s.nMode = m_stagedMode;
    s.m_nCurrRange = m_stagedCurrRange;
    s.m_nVoltRange = m_stagedVoltRange;
}

void CDirectDuvDlg::writeSeriesControls()
{
    const DuvDirectSettings& s = m_core->settings();
    DialogExchange::writeReal(edit(Slew), s.DirectSlew);
    for (const auto& [group, id] :
         {std::pair{m_mode, s.nMode}, std::pair{m_currRange, s.m_nCurrRange}, std::pair{m_voltRange, s.m_nVoltRange}}) {
        if (QAbstractButton* b = group->button(id)) {
            b->setChecked(true);
        }
    }
}

// ---- What the control reports.

void CDirectDuvDlg::showSeries()
{
    edit(SeriesName)->setText(m_core->modelName());
    const std::array<QString, 3> labels = m_core->currentRangeLabels();
    for (int i = 0; i < 3; ++i) {
        button(kCurrRangeRadios[i])->setText(labels[std::size_t(i)]);
    }
}

void CDirectDuvDlg::showPageLook(Tab tab)
{
    const bool current = tab == Tab::Current;
    const int page = m_core->page(tab);
    m_showingPage = true;
    tabBar(tab)->setCurrentIndex(page);
    m_showingPage = false;
    const DuvDirectSettings& s = m_core->settings();
    struct Look {
        int title, value;
        const char* unit;
        ColorRef color;
    };
    const Look looks[2][2] = {{{9225, 9226, "[A]", s.colorLine1}, {9227, 9228, "[Ω]", kResistanceColor}},
                              {{9229, 9230, "[V]", s.colorLine2}, {9231, 9232, "[W]", s.colorLine3}}};
    const Look& look = looks[current ? 0 : 1][page];
    static_cast<QGroupBox*>(control(current ? CurrentGroup : VoltageGroup))->setTitle(ownText(look.title));
    static_cast<QLabel*>(control(current ? CurrValueLabel : VoltValueLabel))->setText(ownText(look.value));
    for (int id : current ? kCurrUnits : kVoltUnits) {
        static_cast<QLabel*>(control(id))->setText(QString::fromUtf8(look.unit));
    }
    const SetPointGroup& group = m_core->group(m_core->quantityOf(tab));
    CProgBar* levelBar = bar(current ? CurrBar : VoltBar);
    levelBar->SetBarColor(toQColor(look.color));
    levelBar->SetMax(group.maximum, group.hasBarValue() ? 1 : 0);
    levelBar->SetMin(group.minimum, group.hasBarValue() ? 1 : 0);
    levelBar->SetValue(group.barValue());
}

void CDirectDuvDlg::showSeriesState()
{
    // Nothing beyond the shared displays: the load box is the output box.
}

void CDirectDuvDlg::updateSeriesEnables()
{
    const int mode = m_mode->checkedId() >= 0 ? m_mode->checkedId() : m_core->settings().nMode;
    enable({SetCurr, CurrUp, CurrDown}, DuvDirectControl::usesQuantity(mode, m_core->quantityOf(Tab::Current)));
    enable({SetVoltValue, VoltUp, VoltDown}, DuvDirectControl::usesQuantity(mode, m_core->quantityOf(Tab::Voltage)));
    // Mode and ranges change only while the load is off.
    enable({SetMode, SetCurrRange, SetVoltRange}, !m_core->loadIsOn());
}

QString CDirectDuvDlg::outputStillOnQuestion() const
{
    return str(617);
}

// ---- Handlers.

void CDirectDuvDlg::ShowPage(Tab tab, int page)
{
    // The edits go into the store of the page being left.
    if (!exchangeFromControls()) {
        showPageLook(tab); // back on the page whose edits failed
        return;
    }
    m_core->setPage(tab, page);
    showPageLook(tab);
    exchangeToControls();
}

void CDirectDuvDlg::OnModeRadio()
{
    if (!exchangeFromControls()) {
        return;
    }
    const std::array<int, 2> pages = DuvDirectControl::pagesOf(m_core->settings().nMode);
    for (const Tab tab : {Tab::Current, Tab::Voltage}) {
        const int page = pages[tab == Tab::Current ? 0 : 1];
        m_core->setPage(tab, page >= 0 ? page : m_core->page(tab));
        showPageLook(tab);
    }
    exchangeToControls();
}

void CDirectDuvDlg::setPoint(Tab tab)
{
    run([this, tab] { m_core->setPoint(tab); });
}

void CDirectDuvDlg::OnSetMode()
{
    run([this] { m_core->setMode(); });
}

void CDirectDuvDlg::OnSetCurrentRange()
{
    run([this] { m_core->setCurrentRange(); });
}

void CDirectDuvDlg::OnSetVoltageRange()
{
    run([this] { m_core->setVoltageRange(); });
}

void CDirectDuvDlg::OnGetSlewRate()
{
    run([this] { m_core->readSlewRate(); });
}

void CDirectDuvDlg::OnSetSlewRate()
{
    run([this] { m_core->setSlewRate(); });
}

void CDirectDuvDlg::OnLoadOn()
{
    run([this] { m_core->loadOn(); });
}

void CDirectDuvDlg::OnLoadOff()
{
    run([this] { m_core->loadOff(); });
}

void CDirectDuvDlg::OnAlarmClear()
{
    run([this] { m_core->clearAlarm(); });
}

void CDirectDuvDlg::OnChangeSeries()
{
    DuvParallelSettings parallel = m_core->settings().parallel;
    if (!runSeriesDialog(parallel)) {
        return;
    }
    m_core->settings().parallel = parallel;
    showSeries();
}

void CDirectDuvDlg::writeClosingKeys()
{
    m_core->settings().write(*m_context.profile, DuvDirectSettings::closingKeys());
}

} // namespace ivra
