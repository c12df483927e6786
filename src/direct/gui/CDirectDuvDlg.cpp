/*
 * Runs the direct-control dialog for the Duv series. Beside the shared parts it has the series
 * name with its change button, the mode, current-range and voltage-range radios, the slew rate,
 * and two tab bars. Each tab bar sits above a set-point group, and the group sets whichever
 * quantity that tab's page selects. showPageLook() relabels and recolours a group for its page.
 * The mode picks the pages through pagesOf(). The series' own controls are read into staged values
 * and only then committed, so a failed check changes nothing.
 */
#include "direct/gui/CDirectDuvDlg.h"

#include "controls/ButtonHandler.h"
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
    // The current side uses the base's place-0 set-point numbers and the voltage side uses place
    // 1. The shared exchange, stepping and enabling therefore act on them.
    CurrBar = CDirectDialog::Bar1,
    SetCurr = CDirectDialog::Set1,
    CurrUp = CDirectDialog::Up1,
    CurrDown = CDirectDialog::Down1,
    CurrValueLabel = 1168,
    VoltBar = CDirectDialog::Bar2,
    SetVoltValue = CDirectDialog::Set2,
    VoltUp = CDirectDialog::Up2,
    VoltDown = CDirectDialog::Down2,
    VoltValueLabel = 1269,
};

// The six mode radios, in the order of their button-group indices 0 to 5.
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
    // The series dialog edits a copy of the settings. The caller's settings change only when the
    // dialog is accepted.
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
    // showSeries() fills the current-range radios' texts, which build() leaves empty.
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
        // Two rows of three: i = 4 lands in row 1, column 1. The Set button goes to row 2, column
        // 2, below them.
        modeGrid->addWidget(radio(kModeRadios[i], 9204 + i, m_mode, i), i / 3, i % 3);
    }
    modeGrid->addWidget(pushButton(SetMode, 9210), 2, 2);

    auto* currRangeBox = new QGroupBox(ownText(9211), this);
    auto* currRangeRow = new QHBoxLayout(currRangeBox);
    m_currRange = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        // These radios get no text here; showSeries() sets it from currentRangeLabels().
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

    // ---- The two tabs of set points: the current tab's bar in the current's
    // colour, the voltage tab's in the voltage's.
    SetGroupLayout curr = setGroupAt(0, s);
    curr.box = CurrentGroup;
    curr.valueLabel = CurrValueLabel;
    curr.unitIds = kCurrUnits;
    curr.barLine = s.colorLine1;
    // The quantity is resolved on each call, so the same layout serves whichever quantity the
    // current tab's page selects.
    curr.group = [this]() -> SetPointGroup& { return m_core->group(m_core->quantityOf(Tab::Current)); };
    curr.set = [this] { OnSetCurrent(); };
    SetGroupLayout volt = setGroupAt(1, s);
    volt.box = VoltageGroup;
    volt.valueLabel = VoltValueLabel;
    volt.unitIds = kVoltUnits;
    volt.barLine = s.colorLine2;
    volt.group = [this]() -> SetPointGroup& { return m_core->group(m_core->quantityOf(Tab::Voltage)); };
    volt.set = [this] { OnSetVoltage(); };

    auto* tabs = new QHBoxLayout;
    // One entry per side. It stores the new tab bar into m_currentTab or m_voltageTab for tabBar()
    // and showPageLook().
    const struct {
        const SetGroupLayout& layout;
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
        column->addWidget(buildSetGroup(side.layout));
        tabs->addLayout(column);
        const Tab tab = side.tab;
        connect(bar, &QTabBar::currentChanged, this, [this, tab](int index) {
            // showPageLook() moves the tab bar itself with m_showingPage set, and this guard keeps
            // that move from running ShowPage() again. A negative index, which QTabBar reports
            // when it has no current tab, is ignored.
            if (!m_showingPage && index >= 0) {
                ShowPage(tab, index);
            }
        });
    }

    // ---- Load, alarm, result.
    auto* loadBox = buildOutputGroup(9233);
    // The alarm row goes in row 2, below the ON and OFF rows 0 and 1 of the output grid.
    addAlarmRow(static_cast<QGridLayout*>(loadBox->layout()), 2);
    auto* resultRow = buildResultRow();

    // ---- Monitoring.
    auto* monitorBox = buildMonitorGroup(s, {&s.m_dVoltMonMax, &s.m_dVoltMonMin, &s.m_dCurrMonMax, &s.m_dCurrMonMin,
                                             &s.m_dPowerMonMax, &s.m_dPowerMonMin});

    auto* buttons = buildClosingRow(9113, true);

    // Three columns: the settings and the load group, then the tabs and the result, then
    // monitoring with the closing buttons.
    layOutColumns({{seriesRow, modeBox, currRangeBox, voltRangeBox, slewBox, loadBox, Stretch()},
                   {tabs, resultRow, Stretch()},
                   {monitorBox, Stretch(), buttons}});

    // ---- Wiring.
    onClick(ChangeSeries, [this] { OnChangeSeries(); });
    onClick(SetMode, [this] { OnSetMode(); });
    onClick(SetCurrRange, [this] { OnSetCurrentRange(); });
    onClick(SetVoltRange, [this] { OnSetVoltageRange(); });
    onClick(GetSlew, [this] { OnGetSlewRate(); });
    onClick(SetSlew, [this] { OnSetSlewRate(); });
    // Choosing a mode radio exchanges the controls at once and moves both tabs to that mode's
    // pages.
    ButtonHandler::onChosen(m_mode, this, [this](int) { OnModeRadio(); });
}

// ---- Data exchange of the Duv controls.

bool CDirectDuvDlg::readSeriesControls()
{
    const DuvDirectSettings& s = m_core->settings();
    // The slew rate starts from the stored value and is checked first. On failure nothing is
    // staged, and the base shows the message.
    m_stagedSlew = s.DirectSlew;
    if (!readLimited(edit(Slew), m_stagedSlew)) {
        return false;
    }
    // A radio group with nothing checked keeps the stored choice.
    m_stagedMode = checkedOr(m_mode, s.nMode);
    m_stagedCurrRange = checkedOr(m_currRange, s.m_nCurrRange);
    m_stagedVoltRange = checkedOr(m_voltRange, s.m_nVoltRange);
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

// The staged values are written back only in commitSeriesControls(), after every read has passed.
void CDirectDuvDlg::writeSeriesControls()
{
    const DuvDirectSettings& s = m_core->settings();
    DialogExchange::writeReal(edit(Slew), s.DirectSlew);
    checkIndex(m_mode, s.nMode);
    checkIndex(m_currRange, s.m_nCurrRange);
    checkIndex(m_voltRange, s.m_nVoltRange);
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

// Setting the tab bar's index here must not trigger ShowPage(), hence the flag around it.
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
        int quantity;
    };
    // Indexed by side, then page. For example, the current tab's page 1 gives title 9227, the unit
    // "[Ω]", kResistanceColor and quantity 182. The page must be 0 or 1.
    const Look looks[2][2] = {{{9225, 9226, "[A]", s.colorLine1, 181}, {9227, 9228, "[Ω]", kResistanceColor, 182}},
                              {{9229, 9230, "[V]", s.colorLine2, 180}, {9231, 9232, "[W]", s.colorLine3, 183}}};
    const Look& look = looks[current ? 0 : 1][page];
    static_cast<QGroupBox*>(control(current ? CurrentGroup : VoltageGroup))->setTitle(ownText(look.title));
    static_cast<QLabel*>(control(current ? CurrValueLabel : VoltValueLabel))->setText(ownText(look.value));
    nameSetGroup(current ? Value1 : Value2, look.quantity);
    // All four unit labels of the side (maximum, minimum, value, step) take the page's unit.
    for (int id : current ? kCurrUnits : kVoltUnits) {
        static_cast<QLabel*>(control(id))->setText(QString::fromUtf8(look.unit));
    }
    const SetPointGroup& group = m_core->group(m_core->quantityOf(tab));
    CProgBar* levelBar = bar(current ? CurrBar : VoltBar);
    levelBar->SetBarColor(toQColor(look.color));
    // The bar's limits and value come from the group the page now selects. The second argument
    // follows hasBarValue().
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
    // The checked radio is used rather than the stored mode, so the set and step buttons follow a
    // mode clicked but not yet set.
    const int mode = checkedOr(m_mode, m_core->settings().nMode);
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
    // The page changes only after the exchange succeeds, so the edits went into the store of the
    // page being left. The new page's look and values follow. On failure, showPageLook() puts the
    // tab bar, which has already moved, back on the stored page.
    m_core->setPage(tab, page);
    showPageLook(tab);
    exchangeToControls();
}

void CDirectDuvDlg::OnModeRadio()
{
    // The exchange commits the clicked mode into nMode before pagesOf() reads it.
    if (!exchangeFromControls()) {
        return;
    }
    const std::array<int, 2> pages = DuvDirectControl::pagesOf(m_core->settings().nMode);
    for (const Tab tab : {Tab::Current, Tab::Voltage}) {
        const int page = pages[tab == Tab::Current ? 0 : 1];
        // Unlike at construction, a negative page keeps the tab on its current page. For example,
        // pages {-1, 1} leaves the current tab as it is and puts the voltage tab on page 1.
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

void CDirectDuvDlg::OnChangeSeries()
{
    // The series dialog works on a copy. Only an accepted result replaces the settings, and
    // showSeries() then shows the new model name and range labels.
    DuvParallelSettings parallel = m_core->settings().parallel;
    if (!runSeriesDialog(parallel)) {
        return;
    }
    m_core->settings().parallel = parallel;
    showSeries();
}

void CDirectDuvDlg::writeClosingKeys()
{
    // The close button writes the closing keys; the destructor writes the lasting keys in any
    // case.
    m_core->settings().write(*m_context.profile, DuvDirectSettings::closingKeys());
}

} // namespace ivra
