/*
 * Builds and runs the monitor-settings dialog. The constructor copies the values into m_work, lays
 * out the controls, fills them with toControls and enables them with UpdateControlStates. Check
 * toggles and the browse button read the controls back into m_work through readBack and then
 * enable them again, so m_work follows the screen. m_values changes only in okRequested, after the
 * column lists are read and MonitorDialogRules accepts m_work. The simple variant hides the column
 * order and the measurement box, and its OK checks only the folder.
 */
#include "run/gui/CMonitorDlg.h"

#include "controls/ButtonHandler.h"
#include "controls/CEditTips.h"
#include "controls/ControlTexts.h"
#include "controls/DialogExchange.h"
#include "platform/Notifier.h"
#include "platform/StringTable.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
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

// The dialog's number, which ownText uses through m_dialog to key its texts.
constexpr int kDialog = 152;

// A group box whose first row holds radio buttons; more rows may follow.
QGroupBox* radios(QWidget* parent, const QString& title, const QStringList& texts, QButtonGroup*& group)
{
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    auto* row = new QHBoxLayout;
    group = new QButtonGroup(box);
    // The buttons get ids 0, 1, … in the order of texts, so checkedId is the index of the chosen
    // text, or -1 when none is checked.
    for (int i = 0; i < texts.size(); ++i) {
        auto* b = new QRadioButton(texts[i], box);
        group->addButton(b, i);
        row->addWidget(b);
    }
    row->addStretch();
    layout->addLayout(row);
    return box;
}

void addRow(QGroupBox* box, QLayout* row)
{
    // Relies on radios having given the box a QVBoxLayout.
    static_cast<QVBoxLayout*>(box->layout())->addLayout(row);
}

void check(QButtonGroup* group, int id)
{
    // An id without a button clears the group instead. An exclusive group does not let its checked
    // button be unchecked, so exclusivity is lifted around the uncheck. For example, File -1
    // leaves neither save choice checked.
    if (QAbstractButton* b = group->button(id)) {
        b->setChecked(true);
    } else if (QAbstractButton* checked = group->checkedButton()) {
        group->setExclusive(false);
        checked->setChecked(false);
        group->setExclusive(true);
    }
}

} // namespace

CMonitorDlg::CMonitorDlg(const MonitorDialogValues& values, int machineKind, QWidget* parent)
    : CMonitorDlg(kDialog, values, machineKind, false, parent)
{
}

CMonitorDlg::CMonitorDlg(int dialog, const MonitorDialogValues& values, int machineKind, bool simple, QWidget* parent)
    : OkButtonDialog(parent), m_dialog(dialog), m_simple(simple), m_kind(machineKind), m_values(values), m_work(values)
{
    build();
    // The column codes are adjusted to what this kind shows before they reach the lists.
    m_work.columns = MonitorDialogRules::shownColumns(values.columns, machineKind);
    toControls(m_work);
    UpdateControlStates();
}

QString CMonitorDlg::ownText(int control) const
{
    return str(StringTable::dialogKey(m_dialog, control));
}

void CMonitorDlg::refresh()
{
    // The enabling follows m_work even when readBack stopped at a range prompt.
    readBack();
    UpdateControlStates();
}

QLineEdit* CMonitorDlg::intervalEdit() const
{
    return m_interval;
}

QLineEdit* CMonitorDlg::measTimeEdit() const
{
    return m_measTimeEdit;
}

void CMonitorDlg::build()
{
    setWindowTitle(ownText(0));
    auto* layout = new QVBoxLayout(this);

    auto* monitored = new QHBoxLayout;
    m_curr = new QCheckBox(ownText(1042), this);
    m_volt = new QCheckBox(ownText(1043), this);
    m_power = new QCheckBox(ownText(1044), this);
    for (QCheckBox* c : {m_curr, m_volt, m_power}) {
        monitored->addWidget(c);
        // Each change of a monitor flag refreshes m_work and the enabling; for example, clearing
        // all three checks disables the rest.
        ButtonHandler::onToggled(c, this, [this](bool) { refresh(); });
    }
    monitored->addStretch();
    layout->addLayout(monitored);

    auto* intervalRow = new QHBoxLayout;
    m_intervalLabel = new QLabel(ownText(1055), this);
    // The range matches the one readBack checks.
    m_interval = CEditTips::withRange(this, 500, 600000, str(220));
    m_intervalLabel->setBuddy(m_interval);
    m_intervalUnit = new QLabel(QStringLiteral("[ms]"), this);
    intervalRow->addWidget(m_intervalLabel);
    intervalRow->addWidget(m_interval);
    intervalRow->addWidget(m_intervalUnit);
    intervalRow->addStretch();
    layout->addLayout(intervalRow);
    m_graph = new QCheckBox(ownText(1130), this);
    layout->addWidget(m_graph);

    m_saveBox = radios(this, ownText(1053), {ownText(1045), ownText(1046)}, m_save);
    auto* folderRow = new QHBoxLayout;
    m_folderLabel = new QLabel(ownText(1054), m_saveBox);
    m_folder = new QLineEdit(m_saveBox);
    m_folderLabel->setBuddy(m_folder);
    m_browse = new QPushButton(QStringLiteral("..."), m_saveBox);
    m_browse->setAutoDefault(false);
    m_browse->setAccessibleName(ControlTexts::text(ControlTexts::ChooseFolder));
    folderRow->addWidget(m_folderLabel);
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(m_browse);
    addRow(m_saveBox, folderRow);
    layout->addWidget(m_saveBox);
    // Only the second choice (id 1) means saving, and it enables the folder, time unit, options
    // and column lists.
    ButtonHandler::onToggled(m_save->button(1), this, [this](bool saving) { enableFileControls(saving); });
    connect(m_browse, &QPushButton::clicked, this, &CMonitorDlg::browse);

    m_timeUnitBox = radios(this, ownText(1083), {ownText(1050), ownText(1051)}, m_timeUnit);
    layout->addWidget(m_timeUnitBox);

    m_options = new QGroupBox(ownText(1109), this);
    auto* optionLayout = new QHBoxLayout(m_options);
    m_monStart = new QCheckBox(ownText(1101), m_options);
    m_monEnd = new QCheckBox(ownText(1108), m_options);
    optionLayout->addWidget(m_monStart);
    optionLayout->addWidget(m_monEnd);
    optionLayout->addStretch();
    layout->addWidget(m_options);

    m_columnBox = new QGroupBox(ownText(1084), this);
    auto* columnLayout = new QGridLayout(m_columnBox);
    const QStringList items = {str(195), str(180), str(181), str(183)};
    for (int i = 0; i < 4; ++i) {
        m_columnLabels[i] = new QLabel(ownText(1282 + i), m_columnBox);
        m_columns[i] = new QComboBox(m_columnBox);
        // Each list shows the first listCodes(m_kind, i) of the four items, so a kind can offer
        // fewer codes.
        m_columns[i]->addItems(items.mid(0, MonitorDialogRules::listCodes(m_kind, i)));
        m_columnLabels[i]->setBuddy(m_columns[i]);
        columnLayout->addWidget(m_columnLabels[i], 0, 2 * i);
        columnLayout->addWidget(m_columns[i], 0, 2 * i + 1);
        const bool shown = MonitorDialogRules::listShown(m_kind, i);
        m_columnLabels[i]->setVisible(shown);
        m_columns[i]->setVisible(shown);
    }
    layout->addWidget(m_columnBox);
    // Kind 3 never shows the column order.
    m_columnBox->setVisible(m_kind != 3 && !m_simple);

    m_measureBox = radios(this, ownText(1258),
                          {ownText(1116), ownText(1117), ownText(1118), ownText(1123), ownText(1124)}, m_measMode);
    auto* timeRow = new QHBoxLayout;
    m_measTime = new QCheckBox(ownText(1171), m_measureBox);
    m_measTimeEdit = CEditTips::withRange(m_measureBox, 0.0001, 3600.0, str(376));
    m_measTimeEdit->setAccessibleName(ownText(1171));
    m_measTimeUnit = new QLabel(QStringLiteral("[s]"), m_measureBox);
    timeRow->addWidget(m_measTime);
    timeRow->addWidget(m_measTimeEdit);
    timeRow->addWidget(m_measTimeUnit);
    timeRow->addStretch();
    addRow(m_measureBox, timeRow);
    layout->addWidget(m_measureBox);
    m_measureBox->setVisible(!m_simple);
    // The edit follows the check only when every field reads back within its range.
    ButtonHandler::onToggled(m_measTime, this, [this](bool) {
        if (readBack()) {
            const bool on = m_work.bMeasTime == 1;
            m_measTimeEdit->setEnabled(on);
        }
    });

    // The Mox, Sov, Tiv and Kev measure no power; the Lom measures it but
    // records no power column.
    const bool noPower = m_kind == 0 || m_kind == 1 || m_kind == 4 || m_kind == 6 || m_kind == 8;
    m_power->setEnabled(!noPower);
    // Kind 8 hides the power check as well as disabling it.
    m_power->setVisible(m_kind != 8);

    layout->addLayout(addOkCancelRow(QStringLiteral("OK"), ownText(2)));
}

void CMonitorDlg::toControls(const MonitorDialogValues& v)
{
    const ControlRefresh refresh(this);
    m_curr->setChecked(v.Curr == 1);
    m_volt->setChecked(v.Volt == 1);
    m_power->setChecked(v.Power == 1);
    DialogExchange::writeInt(m_interval, v.MonitorTime);
    m_graph->setChecked(v.MonitorGraph == 1);
    // A value outside a group's ids leaves that group unchecked.
    check(m_save, v.File);
    m_folder->setText(v.Folder);
    check(m_timeUnit, v.PassTime);
    m_monStart->setChecked(v.MonStart == 1);
    m_monEnd->setChecked(v.MonEnd == 1);
    for (int i = 0; i < 4; ++i) {
        m_columns[i]->setCurrentIndex(v.columns[static_cast<std::size_t>(i)]);
    }
    check(m_measMode, v.nMeasMode);
    m_measTime->setChecked(v.bMeasTime == 1);
    DialogExchange::writeReal(m_measTimeEdit, v.dMeasTime, "%.4f");
}

bool CMonitorDlg::readBack()
{
    MonitorDialogValues& v = m_work;
    v.Curr = m_curr->isChecked() ? 1 : 0;
    v.Volt = m_volt->isChecked() ? 1 : 0;
    v.Power = m_power->isChecked() ? 1 : 0;
    // A failed interval read returns before the later fields are read.
    if (!DialogExchange::readInt(m_interval, v.MonitorTime, 500, 600000)) {
        return false;
    }
    v.MonitorGraph = m_graph->isChecked() ? 1 : 0;
    // This is -1 when no save choice is checked, and UpdateControlStates then treats it as not
    // saving.
    v.File = m_save->checkedId();
    v.Folder = m_folder->text();
    v.PassTime = m_timeUnit->checkedId();
    v.MonStart = m_monStart->isChecked() ? 1 : 0;
    v.MonEnd = m_monEnd->isChecked() ? 1 : 0;
    // When no function is checked, this gives 0, the first.
    v.nMeasMode = std::max(m_measMode->checkedId(), 0);
    v.bMeasTime = m_measTime->isChecked() ? 1 : 0;
    return DialogExchange::readReal(m_measTimeEdit, v.dMeasTime, 0.0001, 3600.0);
}

void CMonitorDlg::enableFileControls(bool on)
{
    m_folder->setEnabled(on);
    m_browse->setEnabled(on);
    m_folderLabel->setEnabled(on);
    m_timeUnitBox->setEnabled(on);
    m_options->setEnabled(on);
    if (m_simple) {
        return; // no column order
    }
    for (int i = 0; i < 4; ++i) {
        m_columnLabels[i]->setEnabled(on);
        m_columns[i]->setEnabled(on);
    }
    // For kinds 0, 1 and 8 the fourth column list stays disabled even when saving.
    if (on && (m_kind == 0 || m_kind == 1 || m_kind == 8)) {
        m_columns[3]->setEnabled(false);
    }
}

bool CMonitorDlg::UpdateControlStates()
{
    const bool any = m_work.Curr == 1 || m_work.Volt == 1 || m_work.Power == 1;
    // With nothing monitored, everything except the three checks is disabled and false is
    // returned.
    if (!any) {
        for (QWidget* w : std::initializer_list<QWidget*>{m_saveBox, m_intervalLabel, m_interval, m_intervalUnit,
                                                          m_graph, m_measureBox}) {
            w->setEnabled(false);
        }
        enableFileControls(false);
        return false;
    }
    // Saving means File == 1; 0 or -1 disables the file controls.
    enableFileControls(m_work.File == 1);
    for (QWidget* w : std::initializer_list<QWidget*>{m_saveBox, m_intervalLabel, m_interval, m_intervalUnit, m_graph,
                                                      m_measureBox}) {
        w->setEnabled(true);
    }
    m_measTimeEdit->setEnabled(m_work.bMeasTime == 1);
    return true;
}

QString CMonitorDlg::browseForFolder(const QString& start)
{
    return QFileDialog::getExistingDirectory(this, str(221), start, QFileDialog::ShowDirsOnly);
}

void CMonitorDlg::browse()
{
    // The start folder is taken from the edit before anything is read back.
    const QString start = m_folder->text();
    readBack();
    const QString chosen = browseForFolder(start);
    // A cancelled folder dialog keeps the previous folder.
    if (!chosen.isEmpty()) {
        m_work.Folder = chosen;
    }
    m_work.File = 1; // choosing a folder means saving, even when cancelled
    // Rewrites every control from m_work, then enables them again.
    toControls(m_work);
    UpdateControlStates();
}

void CMonitorDlg::okRequested(bool okHasFocus)
{
    // Enter pressed elsewhere, or a value out of range, keeps the dialog open without further
    // checks.
    if (!okHasFocus || !readBack()) {
        return;
    }
    for (int i = 0; i < 4; ++i) {
        // The column lists are read only here, not by readBack.
        m_work.columns[static_cast<std::size_t>(i)] = m_columns[i]->currentIndex();
    }
    // A rejection leaves m_values unchanged and the dialog open.
    if (m_simple ? !MonitorDialogRules::acceptFolder(m_work, Notifier::instance())
                 : !MonitorDialogRules::accept(m_work, m_kind, Notifier::instance())) {
        return;
    }
    // The edited values become the result only after they are accepted.
    m_values = m_work;
    accept();
}

} // namespace ivra
