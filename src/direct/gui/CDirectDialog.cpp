/*
 * Builds and runs the dialog for direct control of an instrument: the build helpers create each
 * control, register it in m_controls under a numeric id and wire its signals, so later code finds
 * every widget by id. Set-point groups and monitored readings are kept as layouts in m_groups and
 * m_readings; exchangeFromControls reads every edit into staged copies and commits them only when
 * all reads succeed, while exchangeToControls and showState write the stored values and the core's
 * state back. The core must be set with setCore before data exchange or any handler runs. Closing
 * through OK, Cancel, Escape or the window frame is refused while monitoring and asks first when
 * the output is still on.
 */
#include "direct/gui/CDirectDialog.h"

#include "controls/ButtonHandler.h"
#include "controls/CEditTips.h"
#include "controls/CProgBar.h"
#include "controls/CStatusEdit.h"
#include "controls/DialogExchange.h"
#include "controls/UpDownButtons.h"
#include "direct/DirectKeys.h"
#include "direct/DirectTexts.h"
#include "direct/SetPointGroup.h"
#include "direct/gui/CDirectFolderDlg.h"
#include "direct/gui/CTickScale.h"
#include "platform/Notifier.h"
#include "platform/StringTable.h"
#include "platform/gui/ProfileColor.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ivra {

namespace {

// Background of idle status boxes and of the output box while the output is off.
const QColor kGrey(192, 192, 192);

// The local numbers of the shared parts' texts in every dialog's table.
enum : int { MaxText = 9030, MinText = 9031, UpName = 9077, DownName = 9078 };

// The set-point groups' places: their controls, texts and up-down numbers.
struct SetGroupPlace {
    // Control ids and text keys of one set-point group; setGroupAt copies them into a
    // SetGroupLayout.
    int maxEdit, minEdit, scaleId, barId, valueEdit, valueSpin, setButton, setTextKey;
    int up, upTextKey, down, downTextKey, stepEdit, stepTextKey, stepSpin;
};
using D = CDirectDialog;
// Indexed by the place passed to setGroupAt, so only places 0 to 2 exist.
constexpr SetGroupPlace kSetGroupPlaces[] = {
    {D::Max1, D::Min1, D::Scale1, D::Bar1, D::Value1, 1141, D::Set1, 9032, D::Up1, 9034, D::Down1, 9035, D::Step1, 9036,
     1238},
    {D::Max2, D::Min2, D::Scale2, D::Bar2, D::Value2, 1140, D::Set2, 9037, D::Up2, 9038, D::Down2, 9039, D::Step2, 9040,
     1239},
    {D::Max3, D::Min3, D::Scale3, D::Bar3, D::Value3, 1142, D::Set3, 9042, D::Up3, 9043, D::Down3, 9044, D::Step3, 9045,
     1250},
};

// The accessible names of a set-point group's value and step edits, by the
// text of the quantity it sets.
struct EditNames {
    int quantity, value, step;
};
// Looked up by nameSetGroup: a quantity's text key picks the accessible names of the value edit
// and the step edit.
constexpr EditNames kEditNames[] = {{180, 3280, 3281}, {181, 3282, 3283}, {183, 3284, 3285},
                                    {182, 3286, 3287}, {119, 3288, 3289}, {120, 3290, 3291},
                                    {165, 3292, 3293}, {159, 3294, 3295}, {187, 3296, 3297}};
// Accessible name of the monitoring interval edit.
constexpr int kIntervalName = 3298;

// The monitored quantities' controls and texts.
struct ReadingPlace {
    int maxEdit, minEdit, scaleId, barId, checkId, checkTextKey, readingId, readingNameKey;
    const char* unit;
};
// The volt and current readings are always built; the power reading only when the limits provide a
// power maximum.
constexpr ReadingPlace kVoltReading = {1006, 1009, 1244, 1231, 1043, 9047, D::VoltReading, 9075, "[V]"};
constexpr ReadingPlace kCurrReading = {1007, 1010, 1245, 1232, 1042, 9048, D::CurrReading, 9076, "[A]"};
constexpr ReadingPlace kPowerReading = {1008, 1011, 1246, 1233, 1044, 9107, D::PowerReading, 9108, "[W]"};

// The texts of the shared boxes.
enum : int {
    // Text keys of the monitor, result, output and alarm parts, plus the control id of the alarm
    // note label.
    MonitorTitle = 9046,
    ResultLabel = 9018,
    OutputState = 9060,
    OnText = 9065,
    OffText = 9066,
    AlarmNoteText = 9106,
    AlarmClearText = 9071,
    CancelText = 9073,
    AlarmNote = 1222,
};

} // namespace

// Creates its own timers only when none are passed in, so m_ownTimers stays empty when the caller
// supplies them.
CDirectDialog::CDirectDialog(int dialog, Timers* timers, QWidget* parent)
    : OkButtonDialog(parent), m_dialog(dialog), m_timers(timers),
      m_ownTimers(timers ? nullptr : std::make_unique<QtTimers>())
{
    // The folder dialog runs through this member, so other code can swap it; on cancel it returns
    // false and leaves the choice untouched.
    runFolderDialog = [this](DirectFolderChoice& choice) {
        CDirectFolderDlg dlg(choice, this);
        if (dlg.exec() != QDialog::Accepted) {
            return false;
        }
        choice = dlg.choice();
        return true;
    };
    // Key 0 holds the dialog's title; it is kept in m_caption so showState can append the monitor
    // file name and still return to the plain title.
    setWindowTitle(ownText(0));
    m_caption = windowTitle();
}

CDirectDialog::~CDirectDialog() = default;

void CDirectDialog::setCore(DirectControl& core)
{
    // Each change the core reports redraws the dialog through showState.
    m_core = &core;
    connect(&core, &DirectControl::changed, this, [this] { showState(); });
}

QString CDirectDialog::ownText(int key) const
{
    // Maps a key local to this dialog to its entry in the shared string table.
    return str(StringTable::dialogKey(m_dialog, key));
}

// ---- Controls.

QWidget* CDirectDialog::control(int id) const
{
    // An id that was never registered yields null; the typed getters below also yield null when
    // the widget has another type.
    const auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

QLineEdit* CDirectDialog::edit(int id) const
{
    return qobject_cast<QLineEdit*>(control(id));
}

QAbstractButton* CDirectDialog::button(int id) const
{
    return qobject_cast<QAbstractButton*>(control(id));
}

QComboBox* CDirectDialog::combo(int id) const
{
    return qobject_cast<QComboBox*>(control(id));
}

CProgBar* CDirectDialog::bar(int id) const
{
    return qobject_cast<CProgBar*>(control(id));
}

CTickScale* CDirectDialog::scale(int id) const
{
    return qobject_cast<CTickScale*>(control(id));
}

// Linear search through m_controls; returns 0 for a widget that was never registered.
int CDirectDialog::idOf(const QObject* widget) const
{
    for (const auto& [id, w] : m_controls) {
        if (w == widget) {
            return id;
        }
    }
    return 0;
}

// ---- Building.

QLabel* CDirectDialog::label(const QString& text, QWidget* buddy, int id)
{
    // The buddy links the label to its field; the label is registered only when an id is given, so
    // plain labels stay out of m_controls.
    auto* l = new QLabel(text, this);
    l->setBuddy(buddy);
    if (id) {
        add(id, l);
    }
    return l;
}

QLabel* CDirectDialog::unit(const QString& text, int id)
{
    auto* l = new QLabel(text, this);
    if (id) {
        add(id, l);
    }
    return l;
}

QPushButton* CDirectDialog::pushButton(int id, int textKey)
{
    auto* b = add(id, new QPushButton(ownText(textKey), this));
    // Keeps these buttons from becoming the default button, so Enter in an edit does not press
    // them.
    b->setAutoDefault(false);
    return b;
}

QRadioButton* CDirectDialog::radio(int id, int textKey, QButtonGroup* group, int index)
{
    auto* r = add(id, new QRadioButton(ownText(textKey), this));
    // The index becomes the button's id in the group, which checkedOr and checkIndex read back.
    group->addButton(r, index);
    return r;
}

QCheckBox* CDirectDialog::check(int id, int textKey)
{
    return add(id, new QCheckBox(ownText(textKey), this));
}

QLineEdit* CDirectDialog::plainEdit(int id)
{
    return add(id, new QLineEdit(this));
}

CEditTips* CDirectDialog::tipEdit(int id, int tip, double minimum, double maximum)
{
    // Range and tip come from the caller; minimum and maximum here are the same bounds the data
    // exchange later checks.
    auto* e = add(id, new CEditTips(this));
    e->CreateTip();
    e->SetTipText(str(tip));
    e->SetRange(minimum, maximum);
    return e;
}

CStatusEdit* CDirectDialog::status(int id, int tenths)
{
    auto* e = add(id, new CStatusEdit(this));
    e->SetTextColor(Qt::black);
    e->SetBkColor(kGrey);
    e->SetPointFont(tenths, str(109));
    return e;
}

// Puts the edit and its up-down buttons in one gap-free row.
QWidget* CDirectDialog::spinned(QLineEdit* e, int spinId, int minimum, int maximum)
{
    auto* box = new QWidget(this);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(e, 1);
    row->addWidget(add(spinId, new UpDownButtons(e, minimum, maximum, ownText(UpName), ownText(DownName), box)));
    // Records which edit each spin belongs to so updateEnables can enable the spin exactly when
    // its edit is enabled; the edit must already be registered, or idOf returns 0.
    m_spinOf[spinId] = idOf(e);
    return box;
}

CDirectDialog::SetGroupLayout CDirectDialog::setGroupAt(int place, const DirectBarColors& colors) const
{
    // The place must lie in 0 to 2, the size of kSetGroupPlaces.
    const SetGroupPlace& p = kSetGroupPlaces[place];
    SetGroupLayout g;
    g.maxEdit = p.maxEdit;
    g.minEdit = p.minEdit;
    g.scaleId = p.scaleId;
    g.barId = p.barId;
    g.valueEdit = p.valueEdit;
    g.valueSpin = p.valueSpin;
    // The value spin spans 0 to 999999999 and the step spin tops out at 9999.
    g.valueSpinMin = 0;
    g.valueSpinMax = 999999999;
    g.setButton = p.setButton;
    g.setTextKey = p.setTextKey;
    g.stepBoxTextKey = 9033;
    g.up = p.up;
    g.upTextKey = p.upTextKey;
    g.down = p.down;
    g.downTextKey = p.downTextKey;
    g.stepEdit = p.stepEdit;
    g.stepTextKey = p.stepTextKey;
    g.stepSpin = p.stepSpin;
    g.stepSpinMax = 9999;
    // Places 0, 1 and 2 draw their bars with line colors 2, 1 and 3 in that order; every group
    // shares area color 2.
    const ColorRef lines[] = {colors.colorLine2, colors.colorLine1, colors.colorLine3};
    g.barLine = lines[place];
    g.barArea = colors.colorArea2;
    return g;
}

QGroupBox* CDirectDialog::buildSetGroup(const SetGroupLayout& g)
{
    auto* box = new QGroupBox(g.title, this);
    if (g.box) {
        add(g.box, box);
    }
    auto* grid = new QGridLayout(box);
    auto* maxEdit = plainEdit(g.maxEdit);
    auto* minEdit = plainEdit(g.minEdit);
    grid->addWidget(label(ownText(MaxText), maxEdit), 0, 0);
    grid->addWidget(maxEdit, 0, 1);
    grid->addWidget(unit(g.unitText, g.unitIds[0]), 0, 2);
    auto* barRow = new QHBoxLayout;
    barRow->addWidget(add(g.scaleId, new CTickScale(this)));
    auto* levelBar = add(g.barId, new CProgBar(this));
    levelBar->setMinimumSize(24, 120);
    barRow->addWidget(levelBar);
    barRow->addStretch();
    grid->addLayout(barRow, 1, 0, 1, 3);
    grid->addWidget(label(ownText(MinText), minEdit), 2, 0);
    grid->addWidget(minEdit, 2, 1);
    grid->addWidget(unit(g.unitText, g.unitIds[1]), 2, 2);
    // A ranged value edit gets a tip and the bounds valueMin to valueMax, which
    // exchangeFromControls also enforces; otherwise it is checked against the general limit.
    QLineEdit* value = g.valueRanged ? static_cast<QLineEdit*>(tipEdit(g.valueEdit, g.valueTip, g.valueMin, g.valueMax))
                                     : plainEdit(g.valueEdit);
    grid->addWidget(label(g.valueText, value, g.valueLabel), 3, 0, 1, 3);
    grid->addWidget(spinned(value, g.valueSpin, g.valueSpinMin, g.valueSpinMax), 4, 0, 1, 2);
    grid->addWidget(unit(g.unitText, g.unitIds[2]), 4, 2);
    grid->addWidget(pushButton(g.setButton, g.setTextKey), 5, 0, 1, 3);
    auto* stepBox = new QGroupBox(ownText(g.stepBoxTextKey), box);
    auto* stepGrid = new QGridLayout(stepBox);
    stepGrid->addWidget(pushButton(g.up, g.upTextKey), 0, 0);
    stepGrid->addWidget(pushButton(g.down, g.downTextKey), 0, 1);
    auto* stepEdit = plainEdit(g.stepEdit);
    stepGrid->addWidget(label(ownText(g.stepTextKey), stepEdit), 1, 0, 1, 2);
    stepGrid->addWidget(spinned(stepEdit, g.stepSpin, 0, g.stepSpinMax), 2, 0);
    stepGrid->addWidget(unit(g.unitText, g.unitIds[3]), 2, 1);
    grid->addWidget(stepBox, 6, 0, 1, 3);

    const SetPointGroup& group = g.group();
    // The bar starts from the group's stored range and the no-value marker, so it shows no level
    // until showState gives it one.
    bar(g.barId)->Init(group.maximum, group.minimum, SetPointGroup::kNoValue, toQColor(g.barLine), toQColor(g.barArea));
    // The layout is copied into m_groups before the group is named and wired, because nameSetGroup
    // searches m_groups and the handlers use the stored copy.
    m_groups.push_back(g);
    nameSetGroup(g.valueEdit, g.quantity);
    const SetGroupLayout& kept = m_groups.back();
    // The set function is copied into the lambda, so this handler does not depend on where the
    // vector keeps its elements.
    connect(button(g.setButton), &QAbstractButton::clicked, this, [set = kept.set] { set(); });
    // The up and down handlers capture an index rather than a reference, because later push_back
    // calls may move the vector's elements and leave references dangling.
    const std::size_t index = m_groups.size() - 1;
    connect(button(g.up), &QAbstractButton::clicked, this, [this, index] { step(m_groups[index], true); });
    connect(button(g.down), &QAbstractButton::clicked, this, [this, index] { step(m_groups[index], false); });
    // The event filter sends Enter in the value edit and checks the range edits when they lose
    // focus.
    for (int id : {g.maxEdit, g.minEdit, g.stepEdit, g.valueEdit}) {
        edit(id)->installEventFilter(this);
    }
    return box;
}

void CDirectDialog::nameSetGroup(int valueEdit, int quantity)
{
    // Only the group whose value edit matches is named; a quantity with no entry in kEditNames
    // leaves both names unchanged.
    for (const SetGroupLayout& g : m_groups) {
        if (g.valueEdit != valueEdit) {
            continue;
        }
        for (const EditNames& names : kEditNames) {
            if (names.quantity == quantity) {
                edit(g.valueEdit)->setAccessibleName(str(names.value));
                edit(g.stepEdit)->setAccessibleName(str(names.step));
            }
        }
    }
}

QGroupBox* CDirectDialog::buildReadings(const DirectBarColors& colors, const ReadingLimits& limits)
{
    std::vector<ReadingSpec> readings;
    // The reading keeps pointers to the caller's limit values; exchangeFromControls and
    // rangeEditLeft write through them.
    auto addReading = [&](Quantity quantity, const ReadingPlace& p, double* maximum, double* minimum, ColorRef line) {
        readings.push_back({quantity, p.maxEdit, p.minEdit, p.scaleId, p.barId, p.checkId, p.checkTextKey, p.readingId,
                            p.readingNameKey, QString::fromLatin1(p.unit), maximum, minimum, line, colors.colorArea3});
    };
    addReading(VoltQuantity, kVoltReading, limits.voltMax, limits.voltMin, colors.colorLine2);
    addReading(CurrQuantity, kCurrReading, limits.currMax, limits.currMin, colors.colorLine1);
    // A null power maximum means the instrument has no power reading, so only two columns are
    // built.
    if (limits.powerMax) {
        addReading(PowerQuantity, kPowerReading, limits.powerMax, limits.powerMin, colors.colorLine3);
    }
    auto* monitorBox = new QGroupBox(ownText(MonitorTitle), this);
    auto* monitorGrid = new QGridLayout(monitorBox);
    int column = 0;
    for (const ReadingSpec& r : readings) {
        auto* maxEdit = plainEdit(r.maxEdit);
        auto* minEdit = plainEdit(r.minEdit);
        monitorGrid->addWidget(label(ownText(MaxText), maxEdit), 0, column);
        monitorGrid->addWidget(maxEdit, 0, column + 1);
        monitorGrid->addWidget(unit(r.unitText), 0, column + 2);
        auto* barRow = new QHBoxLayout;
        barRow->addWidget(add(r.scaleId, new CTickScale(this)));
        auto* levelBar = add(r.barId, new CProgBar(this));
        levelBar->setMinimumSize(24, 120);
        barRow->addWidget(levelBar);
        barRow->addStretch();
        monitorGrid->addLayout(barRow, 1, column, 1, 3);
        monitorGrid->addWidget(label(ownText(MinText), minEdit), 2, column);
        monitorGrid->addWidget(minEdit, 2, column + 1);
        monitorGrid->addWidget(unit(r.unitText), 2, column + 2);
        auto* box = check(r.checkId, r.checkTextKey);
        monitorGrid->addWidget(box, 3, column, 1, 3);
        auto* reading = status(r.readingId, 140);
        reading->setAccessibleName(ownText(r.readingNameKey));
        monitorGrid->addWidget(reading, 4, column, 1, 2);
        monitorGrid->addWidget(unit(r.unitText), 4, column + 2);
        // Each reading takes three grid columns, so three readings fill columns 0 to 8, matching
        // the span of 9 that buildMonitorGroup gives its rows.
        column += 3;

        // Monitor bars use 0 as their reference value and a fixed scale from 0 to 4 with a tick at
        // each whole number.
        bar(r.barId)->Init(*r.maximum, *r.minimum, 0.0, toQColor(r.line), toQColor(r.area));
        scale(r.scaleId)->setScale(TickScale{0, 4, {0, 1, 2, 3, 4}});
        const int id = r.checkId;
        // Each toggle passes the check box's id so monitorCheck can re-check it if it was the last
        // one left on.
        ButtonHandler::onToggled(box, this, [this, id](bool) { monitorCheck(id); });
        for (int e : {r.maxEdit, r.minEdit}) {
            edit(e)->installEventFilter(this);
        }
        m_readings.push_back(r);
    }
    return monitorBox;
}

QGroupBox* CDirectDialog::buildMonitorGroup(const DirectBarColors& colors, const ReadingLimits& limits,
                                            const std::function<QLayout*()>& seriesRow, const MonitorTextKeys& textKeys)
{
    QGroupBox* monitorBox = buildReadings(colors, limits);
    // buildReadings gave the box a QGridLayout, so this cast holds.
    auto* monitorGrid = static_cast<QGridLayout*>(monitorBox->layout());
    // Readings use rows 0 to 4; the optional series row takes row 5 and pushes the monitor
    // controls one row down.
    int row = 5; // below the readings
    if (seriesRow) {
        monitorGrid->addLayout(seriesRow(), row++, 0, 1, 9);
    }
    auto* controls = new QGridLayout;
    buildMonitorControls(controls, 0, textKeys);
    monitorGrid->addLayout(controls, row, 0, 1, 9);
    return monitorBox;
}

void CDirectDialog::buildMonitorControls(QGridLayout* grid, int row, const MonitorTextKeys& keys)
{
    // The interval runs from 500 to 600000 ms, the same range exchangeFromControls reads it with.
    auto* interval = tipEdit(Interval, 220, 500, 600000);
    interval->setAccessibleName(str(kIntervalName));
    // keys must hold at least seven entries: interval label, file check, folder, state label,
    // elapsed label, start and stop.
    grid->addWidget(label(ownText(keys[0]), interval), row, 0);
    grid->addWidget(spinned(interval, IntervalSpin, 500, 600000), row, 1);
    grid->addWidget(unit(QStringLiteral("[ms]")), row, 2);
    grid->addWidget(check(FileCheck, keys[1]), row + 1, 0);
    grid->addWidget(pushButton(Folder, keys[2]), row + 1, 1);
    auto* monitorState = status(MonitorBox, 170);
    monitorState->setText(QStringLiteral("OFF"));
    grid->addWidget(label(ownText(keys[3]), monitorState), row + 2, 0);
    grid->addWidget(monitorState, row + 2, 1, 1, 2);
    auto* elapsed = status(ElapsedBox, 160);
    elapsed->setText(QStringLiteral("--"));
    grid->addWidget(label(ownText(keys[4]), elapsed), row + 3, 0);
    grid->addWidget(elapsed, row + 3, 1, 1, 2);
    grid->addWidget(pushButton(Start, keys[5]), row + 4, 0);
    grid->addWidget(pushButton(Stop, keys[6]), row + 4, 1);
    connect(button(Start), &QAbstractButton::clicked, this, [this] { OnMonitorStart(); });
    connect(button(Stop), &QAbstractButton::clicked, this, [this] { OnMonitorStop(); });
    connect(button(Folder), &QAbstractButton::clicked, this, [this] { OnFolder(); });
    ButtonHandler::onToggled(button(FileCheck), this, [this](bool) { updateEnables(); });
    // Stop starts disabled; updateEnables turns it on only while monitoring.
    button(Stop)->setEnabled(false);
}

QGroupBox* CDirectDialog::buildOutputGroup(int titleKey)
{
    auto* box = new QGroupBox(ownText(titleKey), this);
    auto* grid = new QGridLayout(box);
    auto* outputState = status(OutputBox, 250);
    outputState->setText(QStringLiteral("OFF"));
    grid->addWidget(label(ownText(OutputState), outputState), 0, 0);
    grid->addWidget(outputState, 0, 1, 1, 3);
    grid->addWidget(pushButton(On, OnText), 1, 0, 1, 2);
    grid->addWidget(pushButton(Off, OffText), 1, 2, 1, 2);
    onClick(On, [this] { OnOutputOn(); });
    onClick(Off, [this] { OnOutputOff(); });
    return box;
}

QPushButton* CDirectDialog::alarmClearButton(int textKey)
{
    // Registered as AlarmClear, so enable and control can find it by id like any other control.
    QPushButton* clear = pushButton(AlarmClear, textKey);
    onClick(AlarmClear, [this] { OnAlarmClear(); });
    return clear;
}

void CDirectDialog::addAlarmRow(QGridLayout* grid, int row)
{
    grid->addWidget(add(AlarmNote, new QLabel(ownText(AlarmNoteText), this)), row, 0, 1, 3);
    grid->addWidget(alarmClearButton(AlarmClearText), row, 3);
}

void CDirectDialog::layOutColumns(std::initializer_list<std::initializer_list<ColumnPart>> columns)
{
    // The row layout is installed on the dialog itself, so this can be called only once for a
    // dialog.
    auto* row = new QHBoxLayout(this);
    for (const auto& parts : columns) {
        auto* column = new QVBoxLayout;
        for (const ColumnPart& part : parts) {
            if (const auto* widget = std::get_if<QWidget*>(&part)) {
                column->addWidget(*widget);
            } else if (const auto* layout = std::get_if<QLayout*>(&part)) {
                column->addLayout(*layout);
            } else {
                column->addStretch();
            }
        }
        row->addLayout(column);
    }
}

QHBoxLayout* CDirectDialog::buildResultRow()
{
    auto* result = plainEdit(Result);
    // Read-only: showState fills it from the core's result.
    result->setReadOnly(true);
    auto* resultRow = new QHBoxLayout;
    resultRow->addWidget(label(ownText(ResultLabel), result));
    resultRow->addWidget(result, 1);
    return resultRow;
}

QHBoxLayout* CDirectDialog::buildClosingRow(int okTextKey, bool withCancel)
{
    auto* ok = add(CloseButton, new QPushButton(ownText(okTextKey), this));
    // Cancel is always created and registered, even when hidden, so setClosingButtons can wire it
    // and updateEnables can find it.
    auto* cancel = add(CancelButton, new QPushButton(ownText(CancelText), this));
    if (!withCancel) {
        cancel->hide();
    }
    setClosingButtons(ok, cancel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    return buttons;
}

int CDirectDialog::checkedOr(const QButtonGroup* group, int current)
{
    // checkedId is -1 when no button is checked, and then the current value is kept.
    return group->checkedId() >= 0 ? group->checkedId() : current;
}

void CDirectDialog::checkIndex(QButtonGroup* group, int index)
{
    if (QAbstractButton* b = group->button(index)) {
        b->setChecked(true);
    }
}

int CDirectDialog::indexOr(int comboId, int current) const
{
    // currentIndex is -1 for an empty combo, and then the current value is kept.
    return combo(comboId)->currentIndex() >= 0 ? combo(comboId)->currentIndex() : current;
}

// ---- Data exchange.

bool CDirectDialog::readLimited(QLineEdit* edit, double& value)
{
    // Every plain real edit must lie within plus or minus kDirectRealLimit.
    return DialogExchange::readReal(edit, value, -kDirectRealLimit, kDirectRealLimit);
}

// Every edit is read into staged copies first; if any read fails the function returns false before
// anything is stored, so groups, reading limits and monitor settings are either all updated or all
// left alone.
bool CDirectDialog::exchangeFromControls()
{
    std::vector<SetPointGroup> groups;
    groups.reserve(m_groups.size());
    for (const SetGroupLayout& g : m_groups) {
        SetPointGroup staged = g.group();
        const bool ok =
            (g.valueRanged ? DialogExchange::readReal(edit(g.valueEdit), staged.value, g.valueMin, g.valueMax)
                           : readLimited(edit(g.valueEdit), staged.value)) &&
            readLimited(edit(g.stepEdit), staged.step) && readLimited(edit(g.minEdit), staged.minimum) &&
            readLimited(edit(g.maxEdit), staged.maximum);
        if (!ok) {
            return false;
        }
        groups.push_back(staged);
    }
    // Each entry holds a reading's maximum and minimum, in the order of m_readings.
    std::vector<std::pair<double, double>> ranges;
    for (const ReadingSpec& r : m_readings) {
        double maximum = 0.0;
        double minimum = 0.0;
        if (!readLimited(edit(r.maxEdit), maximum) || !readLimited(edit(r.minEdit), minimum)) {
            return false;
        }
        ranges.emplace_back(maximum, minimum);
    }
    DirectMonitorSettings m = m_core->monitorSettings();
    if (!DialogExchange::readInt(edit(Interval), m.MonitorTimeMon, 500, 600000)) {
        return false;
    }
    if (!readSeriesControls()) {
        return false;
    }
    auto checked = [this](int id) { return button(id)->isChecked() ? 1 : 0; };
    for (const ReadingSpec& r : m_readings) {
        const int on = checked(r.checkId);
        switch (r.quantity) {
        case VoltQuantity:
            m.bVoltMon = on;
            break;
        case CurrQuantity:
            m.bCurrMon = on;
            break;
        case PowerQuantity:
            m.bPowerMon = on;
            break;
        }
    }
    m.bFileMon = checked(FileCheck);

    // Committing starts only after every read has succeeded.
    for (std::size_t i = 0; i < m_groups.size(); ++i) {
        m_groups[i].group() = groups[i];
    }
    for (std::size_t i = 0; i < m_readings.size(); ++i) {
        *m_readings[i].maximum = ranges[i].first;
        *m_readings[i].minimum = ranges[i].second;
    }
    m_core->monitorSettings() = m;
    // The series settings are committed last, after readSeriesControls has passed.
    commitSeriesControls();
    return true;
}

void CDirectDialog::exchangeToControls()
{
    const ControlRefresh refresh(this);
    for (const SetGroupLayout& g : m_groups) {
        const SetPointGroup& group = g.group();
        DialogExchange::writeReal(edit(g.valueEdit), group.value);
        DialogExchange::writeReal(edit(g.stepEdit), group.step);
        DialogExchange::writeReal(edit(g.maxEdit), group.maximum);
        DialogExchange::writeReal(edit(g.minEdit), group.minimum);
    }
    const DirectMonitorSettings& m = m_core->monitorSettings();
    for (const ReadingSpec& r : m_readings) {
        DialogExchange::writeReal(edit(r.maxEdit), *r.maximum);
        DialogExchange::writeReal(edit(r.minEdit), *r.minimum);
        // A quantity that is neither volt nor current is taken as power.
        const int on = r.quantity == VoltQuantity ? m.bVoltMon : r.quantity == CurrQuantity ? m.bCurrMon : m.bPowerMon;
        button(r.checkId)->setChecked(on == 1);
    }
    DialogExchange::writeInt(edit(Interval), m.MonitorTimeMon);
    button(FileCheck)->setChecked(m.bFileMon == 1);
    writeSeriesControls();
    // Ends with showState so bars, status boxes and enables match the values just written.
    showState();
}

// ---- What the control reports.

QColor CDirectDialog::alarmColor() const
{
    // Background of the monitor state box in the Alarm state.
    return toQColor(4227327);
}

void CDirectDialog::showState()
{
    // Nothing is shown before setCore.
    if (!m_core) {
        return;
    }
    edit(Result)->setText(m_core->result());
    for (const SetGroupLayout& g : m_groups) {
        const SetPointGroup& group = g.group();
        bar(g.barId)->SetValue(group.barValue());
        scale(g.scaleId)->setScale(group.tickScale());
    }
    if (auto* output = qobject_cast<CStatusEdit*>(control(OutputBox))) {
        output->setText(m_core->outputIsOn() ? QStringLiteral("ON") : QStringLiteral("OFF"));
        // The output box is green while the output is on and grey while it is off.
        output->SetBkColor(m_core->outputIsOn() ? QColor(0, 255, 0) : kGrey);
    }

    const DirectMonitor& monitor = m_core->monitor();
    auto* state = static_cast<CStatusEdit*>(control(MonitorBox));
    state->setText(monitor.stateText());
    // Cyan while monitoring, red on error, grey when idle.
    switch (monitor.state()) {
    case DirectMonitor::State::Monitoring:
        state->SetBkColor(QColor(0, 255, 255));
        break;
    case DirectMonitor::State::Alarm:
        state->SetBkColor(alarmColor());
        break;
    case DirectMonitor::State::Error:
        state->SetBkColor(QColor(255, 0, 0));
        break;
    case DirectMonitor::State::Idle:
        state->SetBkColor(kGrey);
        break;
    }
    edit(ElapsedBox)->setText(monitor.elapsedText());
    for (const ReadingSpec& r : m_readings) {
        const DirectReadings& readings = monitor.readings();
        switch (r.quantity) {
        case VoltQuantity:
            edit(r.readingId)->setText(readings.volt);
            bar(r.barId)->SetValue(monitor.voltBar());
            break;
        case CurrQuantity:
            edit(r.readingId)->setText(readings.curr);
            bar(r.barId)->SetValue(monitor.currBar());
            break;
        case PowerQuantity:
            edit(r.readingId)->setText(readings.power);
            bar(r.barId)->SetValue(monitor.powerBar());
            break;
        }
    }
    const QString file = monitor.fileName();
    // The monitor file's caption is appended to the saved title while a file is in use; an empty
    // name restores the plain title.
    setWindowTitle(file.isEmpty() ? m_caption : m_caption + directtext::monitorFileCaption(file));
    showSeriesState();
    updateEnables();
}

// Ids with no registered control are skipped, so one list serves dialogs that lack some of these
// parts.
void CDirectDialog::enable(std::initializer_list<int> ids, bool on)
{
    for (int id : ids) {
        if (QWidget* w = control(id)) {
            w->setEnabled(on);
        }
    }
}

void CDirectDialog::updateEnables()
{
    // updateEnables reads m_core directly, so it needs setCore first.
    const bool monitoring = m_core->monitoring();
    auto checked = [this](int id) { return button(id)->isChecked(); };
    // Monitoring holds its settings and the ways of closing.
    enable({CloseButton, CancelButton}, !monitoring);
    enable({FileCheck, Interval, Start}, !monitoring);
    enable({Stop}, monitoring);
    enable({Folder}, !monitoring && checked(FileCheck));
    for (const ReadingSpec& r : m_readings) {
        enable({r.checkId}, !monitoring);
        // A reading's value and range edits are enabled only while its check box is on, whether or
        // not monitoring runs.
        enable({r.readingId, r.maxEdit, r.minEdit}, checked(r.checkId));
    }
    updateSeriesEnables();
    // Spins follow their edits, so this must run after every edit's enable, the series ones
    // included.
    for (const auto& [spin, editId] : m_spinOf) {
        control(spin)->setEnabled(control(editId)->isEnabled());
    }
}

void CDirectDialog::waitCursor(bool on)
{
    if (on) {
        // Qt keeps override cursors on a stack, so each call with true needs one matching call
        // with false.
        QApplication::setOverrideCursor(Qt::WaitCursor);
    } else {
        QApplication::restoreOverrideCursor();
    }
}

// ---- Handlers.

void CDirectDialog::step(const SetGroupLayout& layout, bool up)
{
    // Reads the controls first so the step starts from the typed value and step; a failed read
    // stops here with nothing changed.
    if (!exchangeFromControls()) {
        return;
    }
    SetPointGroup& group = layout.group();
    // The new value is written back to the controls before the group's set function sends it.
    group.value = group.stepped(group.value, up);
    exchangeToControls();
    layout.set();
}

void CDirectDialog::OnOutputOn()
{
    // Each output, alarm and monitor command goes through run.
    run([this] { m_core->outputOn(); });
}

void CDirectDialog::OnOutputOff()
{
    run([this] { m_core->outputOff(); });
}

void CDirectDialog::OnAlarmClear()
{
    run([this] { m_core->clearAlarm(); });
}

void CDirectDialog::OnMonitorStart()
{
    run([this] {
        // Focus moves to Stop only when monitoring actually started.
        if (m_core->startMonitoring()) {
            button(Stop)->setFocus();
        }
    });
}

void CDirectDialog::OnMonitorStop()
{
    run([this] {
        m_core->stopMonitoring();
        button(Start)->setFocus();
    });
}

void CDirectDialog::OnFolder()
{
    // Stores the current entries first; if any is invalid the folder dialog does not open.
    if (!exchangeFromControls()) {
        return;
    }
    DirectMonitorSettings& m = m_core->monitorSettings();
    const int columns = folderColumns();
    DirectFolderChoice choice;
    choice.folder = m_core->monitorFolder();
    choice.timeUnit = m.PassTimeMon;
    if (columns > 0) {
        // folderColumns decides how many columns the choice carries: none when 0, otherwise three,
        // with the fourth taken from fourthColumn only when it returns 4, else set to 3.
        choice.columns = {m.columns[0], m.columns[1], m.columns[2], columns == 4 ? m.fourthColumn : 3};
    }
    if (!runFolderDialog(choice)) {
        return;
    }
    // Nothing is stored when the folder dialog is cancelled.
    m_core->setMonitorFolder(choice.folder);
    m.PassTimeMon = choice.timeUnit;
    if (columns > 0) {
        m.columns = {choice.columns[0], choice.columns[1], choice.columns[2]};
    }
    // The fourth column is stored back only in the four-column form.
    if (columns == 4) {
        m.fourthColumn = choice.columns[3];
    }
}

void CDirectDialog::monitorCheck(int id)
{
    // While monitoring, the controls are rewritten from the stored settings, so the toggled check
    // box takes back its stored state.
    if (m_core->monitoring()) {
        exchangeToControls();
        return;
    }
    // Example: with only volt checked, unchecking volt leaves none on, so volt is checked again;
    // that toggle calls this again, finds one on and just updates enables.
    bool any = false;
    for (const ReadingSpec& r : m_readings) {
        any = any || button(r.checkId)->isChecked();
    }
    if (!any) {
        button(id)->setChecked(true); // one quantity is always measured
    }
    updateEnables();
}

void CDirectDialog::rangeEditLeft(int id)
{
    // The member an edit holds, the member of its other end (none for a
    // step), its bar, and whether that bar places its value again (the
    // monitor bars always; a set-point bar once it holds a value).
    struct Target {
        double* member;
        const double* other;
        bool maximum;
        int barId;
        bool reapply;
    };
    // The loops keep the last match; found stays false for edits that are not range or step edits.
    Target t{};
    bool found = false;
    for (const SetGroupLayout& g : m_groups) {
        SetPointGroup& group = g.group();
        if (id == g.maxEdit) {
            t = {&group.maximum, &group.minimum, true, g.barId, group.hasBarValue()};
        } else if (id == g.minEdit) {
            t = {&group.minimum, &group.maximum, false, g.barId, group.hasBarValue()};
        } else if (id == g.stepEdit) {
            t = {&group.step, nullptr, false, 0, false};
        } else {
            continue;
        }
        found = true;
    }
    for (const ReadingSpec& r : m_readings) {
        if (id == r.maxEdit) {
            t = {r.maximum, r.minimum, true, r.barId, true};
        } else if (id == r.minEdit) {
            t = {r.minimum, r.maximum, false, r.barId, true};
        } else {
            continue;
        }
        found = true;
    }
    if (!found) {
        return;
    }
    // The old value is kept so a rejected entry can be put back in the edit.
    const double previous = *t.member;
    double value = 0;
    if (!readLimited(edit(id), value)) {
        return;
    }
    // A step must be above 0, a maximum above its minimum and a minimum below its maximum;
    // example: with range 0 to 10, typing 12 as the minimum is refused and the edit shows 0 again.
    const bool accepted = !t.other ? value > 0.0 : t.maximum ? value > *t.other : value < *t.other;
    if (!accepted) {
        // Text 365 warns about the step and text 331 about the range.
        Notifier::instance().warning(str(t.other ? 331 : 365));
        DialogExchange::writeReal(edit(id), previous);
        return;
    }
    *t.member = value;
    // Only range edits move a bar; a step edit has bar id 0 and moves none.
    if (t.barId && t.maximum) {
        bar(t.barId)->SetMax(value, t.reapply ? 1 : 0);
    } else if (t.barId) {
        bar(t.barId)->SetMin(value, t.reapply ? 1 : 0);
    }
    // Redraws so bars and scales follow the new range.
    showState();
}

bool CDirectDialog::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QLineEdit*>(watched);
    // Only line edits are handled, and only once a core is set.
    if (!field || !m_core) {
        return OkButtonDialog::eventFilter(watched, event);
    }
    const int id = idOf(field);
    const SetGroupLayout* valueOf = nullptr;
    // Marks whether the watched edit is a set-point value edit.
    for (const SetGroupLayout& g : m_groups) {
        if (g.valueEdit == id) {
            valueOf = &g;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter in a value edit sends that group's value and is consumed, so it neither reaches
        // the default button nor closes the dialog.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && valueOf) {
            valueOf->set();
            return true; // sent; the dialog does not close
        }
    } else if (event->type() == QEvent::FocusOut && !valueOf) {
        rangeEditLeft(id);
    }
    return OkButtonDialog::eventFilter(watched, event);
}

// ---- Closing.

QString CDirectDialog::outputStillOnQuestion() const
{
    return directtext::outputStillOn();
}

bool CDirectDialog::askOutputStillOn()
{
    // With the output off, closing goes ahead without asking.
    if (!m_core->outputIsOn()) {
        return true;
    }
    // The question defaults to No, so closing needs an explicit Yes.
    return Notifier::instance().show(outputStillOnQuestion(), MessageIcon::Warning, MessageButtons::YesNo,
                                     MessageAnswer::No) == MessageAnswer::Yes;
}

void CDirectDialog::okRequested(bool okHasFocus)
{
    // The entries are stored even when OK lacks focus; the dialog then stays open, as it does
    // while monitoring.
    if (!exchangeFromControls() || !okHasFocus || m_core->monitoring()) {
        return;
    }
    if (!askOutputStillOn()) {
        return;
    }
    // The closing keys are written only once the dialog will really close.
    writeClosingKeys();
    accept();
}

void CDirectDialog::setClosingButtons(QPushButton* ok, QPushButton* cancel)
{
    // Cancel cannot become the default button, so Enter never cancels.
    setOkButton(ok);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, [this] {
        if (userMayClose()) {
            reject();
        }
    });
}

bool CDirectDialog::userMayClose()
{
    // Monitoring blocks every way of closing; otherwise the output question decides.
    return !m_core->monitoring() && askOutputStillOn();
}

void CDirectDialog::keyPressEvent(QKeyEvent* event)
{
    // The Escape press is accepted here and not passed on, so the base class cannot close the
    // dialog without this check.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        if (userMayClose()) {
            reject();
        }
        return;
    }
    OkButtonDialog::keyPressEvent(event);
}

void CDirectDialog::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the window open when closing is refused.
    if (!userMayClose()) {
        event->ignore();
        return;
    }
    OkButtonDialog::closeEvent(event);
}

} // namespace ivra
