/*
 * Hosts one run in a dialog. A tab bar sits over a frame holding the step graph and the monitor
 * graph, beside a panel of read-only readouts, lamps and buttons. All run logic belongs to a
 * RunController created after build. The controller's reports reach viewChanged, tracesCleared,
 * sampleTaken and runLine, which copy a RunView or a sample into widgets and graphs, and buttons
 * reach the controller only through onButton. DoModal runs OnInitDialog and exec, then saves
 * placement, monitor settings and the arrange flag. m_opened keeps tab changes, clicks and the
 * out-off check away from the controller outside an open session.
 */
#include "run/gui/RunDialog.h"

#include "charts/gui/CPicCtl.h"
#include "charts/gui/CPicMonCtl.h"
#include "controls/ButtonHandler.h"
#include "controls/CStatusEdit.h"
#include "controls/CStatusStaic.h"
#include "document/StepColumn.h"
#include "platform/NumberText.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/Timers.h"
#include "run/gui/CMonitorScaleDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QVBoxLayout>

namespace ivra {

namespace {

QColor rgb(std::uint32_t c)
{
    // Unpacks 0xRRGGBB, so 0xFF8040 gives (255, 128, 64). The top byte is ignored.
    return QColor(int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF));
}

QLineEdit* readOnlyBox(QWidget* parent)
{
    auto* box = new QLineEdit(parent);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    return box;
}

void setPointFont(QWidget* w, int tenths)
{
    // The size is in tenths of a point, so 100 gives 10.0 pt, in the family named by str(109).
    QFont f(str(109));
    f.setPointSizeF(tenths / 10.0);
    w->setFont(f);
}

const QColor kGrey(192, 192, 192);

} // namespace

RunDialog::RunDialog(int dialog, RunDevice device, RunSeries series, ConfigSettings& config, Profile* profile, int bPos,
                     QWidget* parent, Timers* timers)
    : CResizeDlg(parent), m_config(config), m_dialog(dialog), m_profile(profile), m_bPos(bPos)
{
    // Without supplied timers, the dialog owns a QtTimers that lives as long as it does.
    if (timers == nullptr) {
        m_ownTimers = std::make_unique<QtTimers>();
        timers = m_ownTimers.get();
    }
    // build comes first, because the controller, the feed and the graph setup below all use the
    // widgets it creates.
    build();
    m_controller = std::make_unique<RunController>(std::move(device), config, *timers, *this, std::move(series));
    m_feed = std::make_unique<MonitorGraphFeed>(*m_graphMon);
    m_graphMon->setHost(this);
    m_graphMon->layer.secondsUnit = QStringLiteral("[s]");
    m_graphSeq->SetupChart();
}

RunDialog::~RunDialog()
{
    m_controller.reset(); // stops its timers before they go
    // A wait cursor that viewChanged left set is popped here, so the application cursor does not
    // stay busy after the dialog goes.
    if (m_waitCursor) {
        QApplication::restoreOverrideCursor();
    }
}

QString RunDialog::ownText(int control) const
{
    // Each control's text is keyed by this dialog's number together with the control id.
    return str(StringTable::dialogKey(m_dialog, control));
}

void RunDialog::build()
{
    setWindowTitle(ownText(0));
    auto* layout = new QHBoxLayout(this);

    auto* left = new QVBoxLayout;
    m_tabs = new QTabBar(this);
    m_tabs->setAccessibleName(ownText(1117));
    // Every tab shows its whole text in either language.
    m_tabs->setUsesScrollButtons(false);
    m_tabs->setElideMode(Qt::ElideNone);
    m_tabs->setExpanding(false);
    left->addWidget(m_tabs);
    m_frame = new QWidget(this);
    m_frame->setMinimumSize(360, 260);
    // Resizes of the frame reach eventFilter, which lays the two graphs out again.
    m_frame->installEventFilter(this);
    m_graphSeq = new CPicCtl(m_frame);
    m_graphMon = new CPicMonCtl(m_frame);
    left->addWidget(m_frame, 1);
    layout->addLayout(left, 1);
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        // Tab changes before OnInitDialog's end are ignored, and so are the removals and additions
        // made while tabs are rebuilt.
        if (m_opened) {
            selectTab(index);
        }
    });

    auto* panel = new QVBoxLayout;
    auto* grid = new QGridLayout;
    int row = 0;
    // Adds one row of label and 17 pt read-only box, with an optional third-column label in after.
    // label and after may be null. row advances on each call, so rows stack in call order.
    auto addBox = [&](int labelId, QLineEdit*& box, QLabel** label, QLabel** after) {
        auto* l = new QLabel(ownText(labelId), this);
        box = readOnlyBox(this);
        l->setBuddy(box);
        setPointFont(box, 170);
        grid->addWidget(l, row, 0);
        grid->addWidget(box, row, 1);
        if (after != nullptr) {
            *after = new QLabel(this);
            grid->addWidget(*after, row, 2);
        }
        if (label != nullptr) {
            *label = l;
        }
        ++row;
    };
    addBox(1060, m_program, &m_programLabel, nullptr);
    addBox(1057, m_loop, &m_loopLabel, &m_loopTotal);
    addBox(1058, m_step, &m_stepLabel, &m_stepTotal);
    addBox(1059, m_elapsed, nullptr, &m_days);
    addBox(1051, m_volt, &m_voltLabel, nullptr);
    addBox(1050, m_curr, &m_currLabel, nullptr);
    addBox(1052, m_power, &m_powerLabel, nullptr);
    // The CV and CC lamps; the Narla shows its range and output mode there.
    m_cvLabel = new QLabel(ownText(1056), this);
    m_ccLabel = new QLabel(ownText(1061), this);
    m_cvLamp = new CStatusStaic(this);
    m_ccLamp = new CStatusStaic(this);
    m_outputMode = readOnlyBox(this);
    m_range = readOnlyBox(this);
    m_cvLamp->setAccessibleName(ownText(1134));
    m_ccLamp->setAccessibleName(ownText(1135));
    // The range and output-mode boxes use a smaller 10 pt font.
    for (QLineEdit* box : {m_range, m_outputMode}) {
        setPointFont(box, 100);
    }
    m_cvLabel->setBuddy(m_outputMode);
    m_ccLabel->setBuddy(m_range);
    auto* lampRow = new QHBoxLayout;
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_cvLabel, m_cvLamp, m_outputMode, m_ccLabel, m_ccLamp, m_range}) {
        lampRow->addWidget(w);
    }
    for (CStatusStaic* lamp : {m_cvLamp, m_ccLamp}) {
        lamp->setFixedSize(24, 12);
    }
    grid->addLayout(lampRow, row++, 0, 1, 3);
    // The rest of a battery run.
    addBox(1062, m_rest, &m_restLabel, nullptr);
    m_restEnd = new QLabel(this);
    m_restEnd->setTextFormat(Qt::PlainText);
    grid->addWidget(m_restEnd, row++, 0, 1, 3);
    panel->addLayout(grid);

    m_status = new CStatusEdit(this);
    m_status->SetPointFont(260, str(109));
    m_status->setAccessibleName(ownText(1019));
    m_status->setFocusPolicy(Qt::NoFocus);
    m_status->setAlignment(Qt::AlignCenter);
    panel->addWidget(m_status);

    m_run = new QPushButton(ownText(1014), this);
    m_continue = new QPushButton(ownText(1016), this);
    m_stop = new QPushButton(ownText(1015), this);
    for (QPushButton* b : {m_run, m_continue, m_stop}) {
        b->setAutoDefault(false);
        panel->addWidget(b);
    }
    m_outOffCheck = new QCheckBox(ownText(1024), this);
    panel->addWidget(m_outOffCheck);

    auto* legend = new QGridLayout;
    // The lamps and texts for traces 0..2 use texts 1053 + i. OnInitDialog shows the third only
    // when the series measures power.
    for (int i = 0; i < 3; ++i) {
        const auto n = static_cast<std::size_t>(i);
        m_lamps[n] = new CStatusStaic(this);
        m_lamps[n]->setFixedSize(24, 12);
        m_legend[n] = new QLabel(ownText(1053 + i), this);
        legend->addWidget(m_lamps[n], i, 0);
        legend->addWidget(m_legend[n], i, 1);
    }
    panel->addLayout(legend);

    m_outputOff = new QPushButton(ownText(1179), this);
    m_protectionClear = new QPushButton(ownText(1174), this);
    for (QPushButton* b : {m_outputOff, m_protectionClear}) {
        b->setAutoDefault(false);
        panel->addWidget(b);
    }
    panel->addStretch();
    m_close = new QPushButton(ownText(1), this);
    panel->addWidget(m_close);
    setOkButton(m_close);
    layout->addLayout(panel);

    // Each button goes through onButton, so a click during closing or before opening does nothing.
    connect(m_run, &QPushButton::clicked, this, [this] { onButton([this] { m_controller->start(); }); });
    connect(m_stop, &QPushButton::clicked, this, [this] { onButton([this] { m_controller->stop(); }); });
    connect(m_continue, &QPushButton::clicked, this, [this] { onButton([this] { m_controller->continueProgram(); }); });
    connect(m_protectionClear, &QPushButton::clicked, this,
            [this] { onButton([this] { m_controller->clearProtection(); }); });
    connect(m_outputOff, &QPushButton::clicked, this, [this] { onButton([this] { m_controller->outputOff(); }); });
    ButtonHandler::onToggled(m_outOffCheck, this, [this](bool on) {
        // The check always records m_bOutOff, but the controller hears of it only once the dialog
        // is open. OnInitDialog copies the value into the config at each open.
        m_bOutOff = on ? 1 : 0;
        if (m_opened) {
            m_controller->setOutOff(m_bOutOff);
        }
    });
    resize(720, 480);
}

void RunDialog::onButton(const std::function<void()>& action)
{
    // Clicks that arrive before opening, during closing or while the dialog is hidden are dropped.
    if (m_opened && !m_closing && isVisible()) {
        action();
    }
}

void RunDialog::setActiveRows(std::function<const StepTable*()> rows)
{
    m_activeRows = std::move(rows);
    // The controller gets a callback rather than a count, so each call reads the current table. It
    // gives -1 when there is no table.
    m_controller->setDocumentSteps([this] {
        const StepTable* table = activeRows();
        return table != nullptr ? table->stepCount() : -1;
    });
}

void RunDialog::takePrepared(const PreparedRun& prepared)
{
    // Serial 0 means nothing is prepared, and the current serial has already been taken, so
    // repeats do nothing.
    if (prepared.serial == 0 || prepared.serial == m_preparedSerial) {
        return;
    }
    m_preparedSerial = prepared.serial;
    m_controller->prepare(prepared);
    loadSettingGraph(prepared, prepared.steps);
}

void RunDialog::loadSettingGraph(const PreparedRun& p, const StepTable& rows)
{
    CPicCtl& g = *m_graphSeq;
    g.acReadout = p.acFlag();
    // An automatic range passes 0 and a fixed range passes 1.
    g.LoadValueRange(p.automaticRange ? 0 : 1);
    // Only the first kMaxSteps rows reach slot 0; rows beyond them are not drawn.
    g.table.stepCount[0] = std::min(rows.stepCount(), GraphStepTable::kMaxSteps);
    for (int i = 0; i < g.table.stepCount[0]; ++i) {
        GraphStepRow& r = g.table.row(0, i);
        r.value = rows.cell(i, StepColumn::Value);
        r.stepTime = rows.cell(i, StepColumn::Interval);
        r.transition = rows.cell(i, StepColumn::Transition);
        r.waveNumber = rows.cell(i, StepColumn::Wave);
        r.column6 = rows.cell(i, StepColumn::Trigger);
        r.startValue = rows.cell(i, StepColumn::RampStart);
        g.table.acFlag(i) = rows.cell(i, StepColumn::AcOn);
    }
    g.mode = p.settings.Mode;
    // The speed is always 0 for this graph, whatever the settings hold.
    g.speed = 0;
    g.timeUnit = p.settings.Unit;
    g.LoadSlot(1, 0, 0);
    g.update();
}

double RunDialog::lastRowValue() const
{
    const int n = m_graphSeq->table.stepCount[0];
    // Gives the last graph row's value, or 0 for an empty table. Rows 1, 5 and 2.5 give 2.5.
    return n > 0 ? num::toDouble(m_graphSeq->table.row(0, n - 1).value) : 0.0;
}

double RunDialog::initialValue() const
{
    // Past the first loop of a run, the plot starts from where the previous loop ended.
    if (m_controller->view().running && m_controller->afterFirstLoop()) {
        return lastRowValue();
    }
    const InitialValueSettings& i = m_config.initial;
    // Mode 0 uses InitVolt, 1 InitCurr, 2 InitPower and 3 InitRes, each only when its b flag is 1.
    // Any other mode starts at 0.
    switch (m_controller->prepared().settings.Mode) {
    case 0:
        return i.bInitVolt == 1 ? i.InitVolt : 0.0;
    case 1:
        return i.bInitCurr == 1 ? i.InitCurr : 0.0;
    case 2:
        return i.bInitPower == 1 ? i.InitPower : 0.0;
    case 3:
        return i.bInitRes == 1 ? i.InitRes : 0.0;
    default:
        return 0.0;
    }
}

int RunDialog::DoModal()
{
    OnInitDialog();
    const int result = exec();
    if (m_profile != nullptr) {
        SavePlacement(*m_profile, QStringLiteral("Run"));
        m_graphMon->SaveSettings();
        m_profile->writeInt(QString(), QStringLiteral("bArrange"), m_arrange ? 1 : 0);
    }
    // Clearing this after exec stops late clicks and tab changes from reaching the controller.
    m_opened = false;
    return result;
}

void RunDialog::OnInitDialog()
{
    CResizeDlg::OnInitDialog();
    m_closing = false;
    const MonitorSettings& m = m_config.monitor;
    // At each open, the config takes the out-off state the check last held.
    m_config.run.OutOff = m_bOutOff;
    {
        const ControlRefresh refresh(this);
        m_outOffCheck->setChecked(m_bOutOff == 1);
    }

    m_graphSeq->setVisible(true);
    const bool power = m_controller->series().measuresPower;
    m_graphMon->SetSampledTraces(m.Curr, m.Volt, power ? m.Power : 0);
    m_graphMon->timeUnit = 1;
    m_graphMon->setVisible(false);
    m_graphMon->LoadSettings(firstSampleFlag());

    // What every series shows, then what this one shows of its own.
    m_programLabel->setText(str(237));
    m_programLabel->setVisible(true);
    m_program->setVisible(true);
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_stepLabel, m_step, m_stepTotal, m_cvLabel, m_ccLabel, m_cvLamp, m_ccLamp}) {
        w->setVisible(true);
    }
    for (QWidget* w : std::initializer_list<QWidget*>{m_range, m_outputMode}) {
        w->setVisible(false);
    }
    m_cvLabel->setText(ownText(1056));
    m_ccLabel->setText(ownText(1061));
    m_outOffCheck->setText(ownText(1024));
    // The controller opens before setUpSeries and before prepared() is read below.
    m_controller->open();
    setUpSeries();
    const bool group = m_controller->prepared().group() == 1;
    if (group) {
        m_programLabel->setVisible(false);
    }
    // A group run hides the program label and relabels the loop row with str(149).
    m_loopLabel->setText(group ? str(149) : ownText(1057));

    m_graphSeq->currentLayer().SetInitialValue(lastRowValue());
    m_feed->open(m_graphSeq->layer(0).range.valueMax, m_graphSeq->layer(0).range.valueMin);

    m_days->setText(m_controller->view().days);
    // The monitor and arranged tabs exist only when the monitor graph is on and at least one trace
    // is sampled. Otherwise there is only the step tab, and the legend lamps are grey.
    const bool monitorTab = m.MonitorGraph == 1 && (m.Curr == 1 || m.Volt == 1 || m.Power == 1);
    // Removing and adding tabs emits no currentChanged while this blocker lives.
    const QSignalBlocker block(m_tabs);
    while (m_tabs->count() > 0) {
        m_tabs->removeTab(0);
    }
    m_tabs->addTab(str(280));
    if (monitorTab) {
        m_tabs->addTab(str(281));
        m_tabs->addTab(str(282));
    }
    // The frame is at least as wide as the tab bar's hint, so every tab stays whole.
    m_frame->setMinimumWidth(std::max(360, m_tabs->sizeHint().width()));
    m_lamps[2]->setVisible(power);
    m_legend[2]->setVisible(power);
    for (int i = 0; i < 3; ++i) {
        CStatusStaic* lamp = m_lamps[static_cast<std::size_t>(i)];
        lamp->SetColor(monitorTab ? m_graphMon->settings.colorLine[static_cast<std::size_t>(i)] : kGrey);
        lamp->update();
    }
    if (m_bPos == 1 && m_profile != nullptr) {
        RestorePlacement(*m_profile, QStringLiteral("Run"));
    }
    // m_opened is set only after placement is restored, just before the first selectTab.
    m_opened = true;
    const int tab = restoresTab() ? m_nRunTab : 0;
    // A stored tab out of range falls back to 0, for example 2 when only one tab exists.
    selectTab(tab >= 0 && tab < m_tabs->count() ? tab : 0);
    viewChanged(m_controller->view());
}

void RunDialog::selectTab(int index)
{
    if (m_tabs->currentIndex() != index) {
        const QSignalBlocker block(m_tabs);
        m_tabs->setCurrentIndex(index);
    }
    // Tab 0 shows only the step graph, tab 1 only the monitor graph, and tab 2 both stacked.
    m_arrange = index == 2;
    m_graphSeq->setVisible(index != 1);
    m_graphMon->setVisible(index != 0);
    LayoutGraphs();
}

void RunDialog::LayoutGraphs()
{
    const QRect area = m_frame->rect();
    QRect seq = area;
    QRect mon = area;
    if (m_arrange) {
        // Arranged, the step graph takes the upper half. A 261 px frame gives it 130 px, and the
        // monitor graph starts at 130 with the remaining 131.
        seq.setHeight(area.height() / 2);
        mon.setTop(area.top() + area.height() / 2);
    }
    m_graphSeq->setGeometry(seq);
    m_graphMon->setGeometry(mon);
    m_graphSeq->currentLayer().SetPlotRect(m_graphSeq->ClientRect(), initialValue());
    // Each monitor trace's plot area is set again to match the new geometry.
    for (int i = 0; i < kTraceCount; ++i) {
        m_graphMon->layer.SetPlotRect(m_graphMon->PlotArea(), 0.0, i, firstSampleFlag());
    }
    update();
    m_graphSeq->update();
    m_graphMon->update();
}

bool RunDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_frame && event->type() == QEvent::Resize) {
        // The event still goes on to the base class after the layout.
        LayoutGraphs();
    }
    return CResizeDlg::eventFilter(watched, event);
}

// ------------------------------------------------------------ what it shows

void RunDialog::viewChanged(const RunView& v)
{
    // Copies the RunView into the widgets and has no logic of its own beyond the size freeze, the
    // cursor and the focus below.
    m_status->setText(v.status);
    m_status->SetTextColor(rgb(v.statusText));
    m_status->SetBkColor(rgb(v.statusBack));
    m_program->setText(v.program);
    m_loop->setText(v.loop);
    m_loopTotal->setText(v.loopTotal);
    m_step->setText(v.step);
    m_stepTotal->setText(v.stepTotal);
    m_elapsed->setText(v.elapsed);
    m_days->setText(v.days);
    m_volt->setText(v.volt);
    m_curr->setText(v.curr);
    m_power->setText(v.split);
    m_range->setText(v.range);
    m_outputMode->setText(v.outputMode);
    m_rest->setText(v.rest);
    m_restEnd->setText(v.restEnd);
    for (QWidget* w : std::initializer_list<QWidget*>{m_restLabel, m_rest, m_restEnd}) {
        w->setVisible(v.restVisible);
    }
    setWindowTitle(v.caption.isEmpty() ? ownText(0) : v.caption);
    // The graph writes its second caption line above the first: the first
    // line of the summary (the lower limits when both are shown) goes on top.
    const bool twoLines = !v.limitLine2.isEmpty();
    m_graphMon->layer.rightCaption2 = twoLines ? v.limitLine1 : QString();
    m_graphMon->layer.rightCaption1 = twoLines ? v.limitLine2 : v.limitLine1;
    m_currLabel->setEnabled(v.currEnabled);
    m_curr->setEnabled(v.currEnabled);
    m_voltLabel->setEnabled(v.voltEnabled);
    m_volt->setEnabled(v.voltEnabled);
    m_powerLabel->setEnabled(v.powerEnabled);
    m_power->setEnabled(v.powerEnabled);
    // Lamp 1 lights the CV lamp green and lamp 2 the CC lamp red; any other value leaves both
    // grey.
    m_cvLamp->SetColor(v.lamp == 1 ? QColor(0, 255, 0) : kGrey);
    m_ccLamp->SetColor(v.lamp == 2 ? QColor(255, 0, 0) : kGrey);
    m_cvLamp->update();
    m_ccLamp->update();

    m_run->setEnabled(v.runEnabled);
    m_stop->setEnabled(v.stopEnabled);
    m_close->setEnabled(v.closeEnabled);
    m_continue->setVisible(v.continueVisible);
    m_outOffCheck->setEnabled(v.outOffCheckEnabled);
    m_outOffCheck->setVisible(v.outOffVisible);
    m_outputOff->setVisible(v.outOffVisible);
    m_outputOff->setEnabled(v.outputOffEnabled);
    m_protectionClear->setVisible(v.protectionClearVisible);
    // A protectionClearText of 0 keeps the button's own text.
    m_protectionClear->setText(v.protectionClearText != 0 ? str(v.protectionClearText) : ownText(1174));

    // While a run goes on the dialog cannot be resized. The old limits are kept and restored once
    // it stops.
    if (v.running && !m_frozen) {
        m_frozen = true;
        m_minimum = minimumSize();
        m_maximum = maximumSize();
        setFixedSize(size());
    } else if (!v.running && m_frozen) {
        m_frozen = false;
        setMinimumSize(m_minimum);
        setMaximumSize(m_maximum);
    }
    // The override cursor changes only on a transition, so each set has exactly one restore.
    if (v.waitCursor != m_waitCursor) {
        m_waitCursor = v.waitCursor;
        if (m_waitCursor) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
        } else {
            QApplication::restoreOverrideCursor();
        }
    }
    switch (v.focus) {
    case RunView::Focus::Stop:
        m_stop->setFocus();
        break;
    case RunView::Focus::OutOffCheck:
        m_outOffCheck->setFocus();
        break;
    case RunView::Focus::None:
        break;
    }
    // The dialog repaints only when the feed reports that it needs it. The monitor graph repaints
    // every time.
    if (m_feed->takeRepaint()) {
        update();
    }
    m_graphMon->update();
}

void RunDialog::tracesCleared()
{
    // The feed and the monitor graph are cleared together, so no old trace stays drawn.
    m_feed->clear();
    m_graphMon->update();
}

void RunDialog::sampleTaken(const RunSample& sample)
{
    m_feed->add(sample);
    m_graphMon->update();
}

void RunDialog::runLine(RunLineEvent event, double seconds)
{
    CPicCtl& g = *m_graphSeq;
    switch (event) {
    case RunLineEvent::Start:
        g.StartRunLine();
        break;
    case RunLineEvent::Stop:
        g.StopRunLine();
        break;
    case RunLineEvent::PauseAt:
        // Pausing moves the run line to the given time and truncates the elapsed seconds, so 12.7
        // gives 12.
        g.runLinePaused = 1;
        g.MoveRunLine(seconds);
        g.elapsedSeconds = static_cast<int>(seconds);
        break;
    case RunLineEvent::Resume:
        g.runLinePaused = 0;
        break;
    case RunLineEvent::NewLoop:
        // A new loop restarts the elapsed time and starts the plot from the last row's value.
        g.elapsedSeconds = 0;
        g.currentLayer().SetInitialValue(lastRowValue());
        break;
    }
    g.update();
}

QString RunDialog::chooseFolder(const QString& start)
{
    // This returns an empty string when cancelled, and only directories are shown.
    return QFileDialog::getExistingDirectory(this, str(221), start, QFileDialog::ShowDirsOnly);
}

// ------------------------------------------------------- the graph's host

bool RunDialog::runOn() const
{
    return m_controller->view().running;
}

int RunDialog::firstSampleFlag() const
{
    // Gives 1 only when both File and MonStart are 1.
    return m_config.monitor.File == 1 && m_config.monitor.MonStart == 1 ? 1 : 0;
}

void RunDialog::setLegendColor(int trace, const QColor& color)
{
    // Only traces 0..2 have lamps, but the dialog repaints for any trace.
    if (trace >= 0 && trace < 3) {
        m_lamps[static_cast<std::size_t>(trace)]->SetColor(color);
        m_lamps[static_cast<std::size_t>(trace)]->update();
    }
    update();
}

void RunDialog::repaintHost()
{
    update();
    m_graphMon->update();
}

bool RunDialog::runScaleDialog(MonitorScaleRequest& request)
{
    CMonitorScaleDlg dlg(request, true, false, this);
    // The request changes only when the dialog is accepted.
    if (dlg.exec() != QDialog::Accepted) {
        return false;
    }
    request = dlg.request();
    return true;
}

bool RunDialog::runMaxCountDialog(int& count, bool locked)
{
    CMonGraphCountDlg dlg(count, locked, this);
    // The count changes only when the dialog is accepted.
    if (dlg.exec() != QDialog::Accepted) {
        return false;
    }
    count = dlg.count();
    return true;
}

// ---------------------------------------------------------------- closing

void RunDialog::okRequested(bool okHasFocus)
{
    // The dialog closes through done, where the controller can still refuse.
    if (okHasFocus) {
        done(QDialog::Accepted);
    }
}

void RunDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape is swallowed while a run goes on, or when escapeCloses is false.
    if (event->key() == Qt::Key_Escape && (m_controller->view().running || !escapeCloses())) {
        event->accept(); // a run is not left with Escape
        return;
    }
    CResizeDlg::keyPressEvent(event);
}

void RunDialog::done(int result)
{
    // m_closing makes a second call do nothing until OnInitDialog clears it, and confirmClose may
    // refuse the close.
    if (m_closing || !m_controller->confirmClose()) {
        return;
    }
    m_closing = true;
    // The current tab is remembered only when the series restores it at the next open.
    if (restoresTab()) {
        m_nRunTab = m_tabs->currentIndex();
    }
    CResizeDlg::done(result);
}

} // namespace ivra
