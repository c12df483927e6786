/*
 * Builds the Mox mode dialog: polarity and CV/CC radios, unit and repeat count, column flags,
 * response choices and a table of program groups edited in place. The dialog works on its own copy
 * of the settings: fillControls() writes them into the controls and readControls() reads every
 * control back. The group table lives in a GroupTableEdit that fillGrid() shows and storeInto()
 * writes out at OK. Cells are edited through one line edit laid over the current cell, which the
 * event filter starts and ends so that Enter and Escape act on the cell rather than on the dialog.
 */
#include "settings/gui/CSeqModeDlg8.h"

#include "controls/ButtonHandler.h"
#include "controls/CEditTips.h"
#include "controls/DialogExchange.h"
#include "controls/UpDownButtons.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "settings/SettingsTexts.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace ivra {
namespace {

namespace text = settingstext;

// Labels of the dialog that carry no control number.
enum Label {
    PolarityGroup = 9001,
    ModeGroup = 9002,
    UnitLabel = 9003,
    RepeatLabel = 9004,
    ColumnsGroup = 9005,
    ResponseGroup = 9006,
    VoltResponseLabel = 9007,
    CurrResponseLabel = 9008,
    ModelLabel = 9009,
    SplitGroup = 9010,
    GridName = 9011,
    CellEditName = 9012,
    OkText = 9013,
    CancelText = 9014,
    Increase = 9015,
    Decrease = 9016,
};

// Every dialog text, whether a control's or a plain label's, comes from modeText by its number.
QString t(int control)
{
    return text::modeText(control);
}

// Key_5 gives 5, and any key outside Key_0 to Key_9 gives -1, which the grid filter takes as no
// digit.
int digitOf(const QKeyEvent* key)
{
    return key->key() >= Qt::Key_0 && key->key() <= Qt::Key_9 ? key->key() - Qt::Key_0 : -1;
}

// The main Return key and the keypad Enter both count, so either one starts or ends a cell edit.
bool isEnter(const QKeyEvent* key)
{
    return key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
}

} // namespace

// m_settings and m_groups both start from the same settings; m_groups holds the table until OK,
// when storeInto() copies it into m_settings.
CSeqModeDlg8::CSeqModeDlg8(const MoxModeSettings& settings, std::function<int()> stepCount, QWidget* parent)
    : OkButtonDialog(parent), m_settings(settings), m_groups(settings), m_stepCount(std::move(stepCount))
{
    setWindowTitle(t(0));
    // Each box gets the object name check<number>, which is what check() looks up.
    const auto checkBox = [](int control, QWidget* owner) {
        auto* box = new QCheckBox(t(control), owner);
        box->setObjectName(QStringLiteral("check%1").arg(control));
        return box;
    };

    auto* polarity = new QGroupBox(t(PolarityGroup), this);
    m_bipolar = new QRadioButton(t(1016), polarity);
    m_unipolar = new QRadioButton(t(1025), polarity);
    auto* polarityLayout = new QVBoxLayout(polarity);
    polarityLayout->addWidget(m_bipolar);
    polarityLayout->addWidget(m_unipolar);

    auto* mode = new QGroupBox(t(ModeGroup), this);
    m_cv = new QRadioButton(t(1020), mode);
    m_cc = new QRadioButton(t(1021), mode);
    auto* modeLayout = new QVBoxLayout(mode);
    modeLayout->addWidget(m_cv);
    modeLayout->addWidget(m_cc);

    auto* unitLabel = new QLabel(t(UnitLabel), this);
    m_unit = new QComboBox(this);
    m_unit->addItems(moxmode::unitNames());
    unitLabel->setBuddy(m_unit);
    auto* repeatLabel = new QLabel(t(RepeatLabel), this);
    m_repeat = new CEditTips(this);
    m_repeat->CreateTip();
    m_repeat->SetTipText(text::text(text::RepeatRange));
    // The edit and its up-down both hold 1 to 10000, the same range okRequested() reads the count
    // with.
    m_repeat->SetRange(1, 10000);
    repeatLabel->setBuddy(m_repeat);
    m_repeatUpDown = new UpDownButtons(m_repeat, 1, 10000, t(Increase), t(Decrease), this);
    m_infinite = checkBox(1085, this);
    auto* runLayout = new QGridLayout;
    runLayout->addWidget(unitLabel, 0, 0);
    runLayout->addWidget(m_unit, 0, 1);
    runLayout->addWidget(repeatLabel, 1, 0);
    runLayout->addWidget(m_repeat, 1, 1);
    runLayout->addWidget(m_repeatUpDown, 1, 2);
    runLayout->addWidget(m_infinite, 1, 3);

    auto* columns = new QGroupBox(t(ColumnsGroup), this);
    m_ac = checkBox(1288, columns);
    m_amp = checkBox(1291, columns);
    m_freq = checkBox(1292, columns);
    m_phase = checkBox(1296, columns);
    m_duty = checkBox(1297, columns);
    m_rampStart = checkBox(1289, columns);
    m_trig = checkBox(1293, columns);
    m_out = checkBox(1294, columns);
    m_pause = checkBox(1295, columns);
    auto* columnsLayout = new QGridLayout(columns);
    columnsLayout->addWidget(m_ac, 0, 0);
    columnsLayout->addWidget(m_amp, 1, 0);
    columnsLayout->addWidget(m_freq, 2, 0);
    columnsLayout->addWidget(m_phase, 3, 0);
    columnsLayout->addWidget(m_duty, 4, 0);
    columnsLayout->addWidget(m_rampStart, 0, 1);
    columnsLayout->addWidget(m_trig, 1, 1);
    columnsLayout->addWidget(m_out, 2, 1);
    columnsLayout->addWidget(m_pause, 3, 1);

    auto* response = new QGroupBox(t(ResponseGroup), this);
    auto* voltLabel = new QLabel(t(VoltResponseLabel), response);
    m_voltResponse = new QComboBox(response);
    m_voltResponse->addItems(moxmode::voltageResponses());
    voltLabel->setBuddy(m_voltResponse);
    auto* currLabel = new QLabel(t(CurrResponseLabel), response);
    m_currResponse = new QComboBox(response);
    currLabel->setBuddy(m_currResponse);
    auto* modelLabel = new QLabel(t(ModelLabel), response);
    m_model = new QComboBox(response);
    m_model->addItems(moxmode::modelNames());
    modelLabel->setBuddy(m_model);
    auto* responseLayout = new QGridLayout(response);
    responseLayout->addWidget(voltLabel, 0, 0);
    responseLayout->addWidget(m_voltResponse, 0, 1);
    responseLayout->addWidget(currLabel, 1, 0);
    responseLayout->addWidget(m_currResponse, 1, 1);
    responseLayout->addWidget(modelLabel, 2, 0);
    responseLayout->addWidget(m_model, 2, 1);

    auto* split = new QGroupBox(t(SplitGroup), this);
    m_group = checkBox(1290, split);
    // There is one row per group entry and two columns, program and count; the vertical header
    // shows the 1-based row numbers that m_groups uses.
    m_grid = new QTableWidget(GroupTableEdit::Rows, 2, split);
    m_grid->setObjectName(QStringLiteral("grid1309"));
    m_grid->setAccessibleName(t(GridName));
    m_grid->setHorizontalHeaderLabels({text::text(text::Program), text::text(text::Times)});
    QStringList numbers;
    for (int row = 1; row <= GroupTableEdit::Rows; ++row) {
        numbers << num::sprintf("%d", row);
    }
    m_grid->setVerticalHeaderLabels(numbers);
    m_grid->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    m_grid->verticalHeader()->setMinimumWidth(33);
    // The table does no editing of its own: every edit goes through m_cellEdit, started by a key
    // or a double-click.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setCornerButtonEnabled(false);
    if (auto* corner = m_grid->findChild<QAbstractButton*>()) {
        corner->setAccessibleName(t(GridName)); // the fixed corner cell
    }
    m_grid->setTabKeyNavigation(false);
    // Every cell gets an item here, so fillGrid() and visualItemRect() always find one.
    for (int row = 0; row < GroupTableEdit::Rows; ++row) {
        for (int column = 0; column < 2; ++column) {
            auto* item = new QTableWidgetItem;
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(row, column, item);
        }
    }
    fitGridColumns();
    // Made a child of the viewport because visualItemRect() gives viewport coordinates, so the
    // editor lands right over the cell.
    m_cellEdit = new QLineEdit(m_grid->viewport());
    m_cellEdit->setObjectName(QStringLiteral("edit1000"));
    m_cellEdit->setAccessibleName(t(CellEditName));
    m_cellEdit->hide();
    auto* splitLayout = new QVBoxLayout(split);
    splitLayout->addWidget(m_group);
    splitLayout->addWidget(m_grid);

    QHBoxLayout* buttons = addOkCancelRow(t(OkText), t(CancelText));

    auto* left = new QVBoxLayout;
    auto* radios = new QHBoxLayout;
    radios->addWidget(polarity);
    radios->addWidget(mode);
    left->addLayout(radios);
    left->addLayout(runLayout);
    left->addWidget(columns);
    left->addWidget(response);
    auto* body = new QHBoxLayout;
    body->addLayout(left);
    body->addWidget(split);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addLayout(buttons);

    // The controls are filled before the signals below are connected, so the first fill runs no
    // handler; enableByFlags() then matches the enabled states to the filled flags.
    fillControls();
    fillGrid();
    m_grid->setCurrentCell(0, 0);
    enableByFlags();

    connect(m_unit, &QComboBox::currentIndexChanged, this, [this](int index) { OnUnitChange(index); });
    connect(m_model, &QComboBox::currentIndexChanged, this, [this] { OnModelChange(); });
    // Infinite, AC and group change what is enabled, so toggling any of them reads all controls
    // into m_settings and reapplies the enabling.
    for (QCheckBox* box : {m_infinite, m_ac, m_group}) {
        ButtonHandler::onToggled(box, this, [this](bool) {
            readControls();
            enableByFlags();
        });
    }
    connect(m_grid, &QTableWidget::cellDoubleClicked, this, [this] { StartCellEdit(QString()); });
    m_grid->installEventFilter(this);
    m_cellEdit->installEventFilter(this);
}

void CSeqModeDlg8::fitGridColumns()
{
    // Each column as wide as its header or its largest entry (program 16,
    // count 10000), whichever is wider, and never narrower than 53 pixels;
    // the grid as wide as its columns, so that both are always in view.
    const QStyle* style = m_grid->style();
    const int cellMargin = 2 * (style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_grid) + 1);
    const char* const widest[2] = {"16", "10000"};
    // The starting width covers the row header, both frames and a vertical scroll bar, so the
    // columns fit even when the bar shows.
    int width = m_grid->verticalHeader()->sizeHint().width() + 2 * m_grid->frameWidth() +
                style->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, m_grid);
    for (int column = 0; column < 2; ++column) {
        const int content = m_grid->fontMetrics().horizontalAdvance(QLatin1String(widest[column])) + cellMargin;
        // For example, a focus margin of 1 gives a cell margin of 4. A header hint of 40 and text
        // 30 pixels wide (34 with the margin) then give a column 53 wide.
        const int w = std::max({53, m_grid->horizontalHeader()->sectionSizeHint(column), content});
        m_grid->setColumnWidth(column, w);
        width += w;
    }
    m_grid->setMinimumWidth(width);
}

QCheckBox* CSeqModeDlg8::check(int control) const
{
    return findChild<QCheckBox*>(QStringLiteral("check%1").arg(control));
}

// Only the four polarity and mode radios are known here; any other number gives nullptr.
QRadioButton* CSeqModeDlg8::radio(int control) const
{
    switch (control) {
    case 1016:
        return m_bipolar;
    case 1025:
        return m_unipolar;
    case 1020:
        return m_cv;
    case 1021:
        return m_cc;
    default:
        return nullptr;
    }
}

void CSeqModeDlg8::fillControls()
{
    const MoxModeSettings& s = m_settings;
    // Only a stored 1 picks unipolar or CC; any other value shows bipolar or CV.
    const ControlRefresh refresh(this);
    (s.SeqMode2 == 1 ? m_unipolar : m_bipolar)->setChecked(true);
    (s.Mode == 1 ? m_cc : m_cv)->setChecked(true);
    // The blockers keep the index changes to the unit and model combos from running the unit or
    // model handler.
    const QSignalBlocker unitBlock(m_unit);
    const QSignalBlocker modelBlock(m_model);
    m_unit->setCurrentIndex(s.Unit);
    m_shownUnit = s.Unit;
    m_repeat->setText(num::sprintf("%d", s.Repeat));
    const std::pair<QCheckBox*, int> flags[] = {{m_infinite, s.bInf}, {m_ac, s.bAc},    {m_rampStart, s.bRamp},
                                                {m_group, s.bGroup},  {m_amp, s.bAmp},  {m_freq, s.bFreq},
                                                {m_trig, s.bTrig},    {m_out, s.bOut},  {m_pause, s.bPause},
                                                {m_phase, s.bPhase},  {m_duty, s.bDuty}};
    // Only a flag of 1 checks its box, so a stored 2 shows unchecked and readControls() writes it
    // back as 0.
    for (const auto& [box, flag] : flags) {
        box->setChecked(flag == 1);
    }
    m_voltResponse->setCurrentIndex(s.m_nVoltResponce);
    m_model->setCurrentIndex(s.m_nModelResp);
    m_shownModel = s.m_nModelResp;
    // This comes last because the current-response list depends on the model text just set.
    FillCurrentResponses();
}

void CSeqModeDlg8::readControls()
{
    // Writes every control except the repeat count, which okRequested() reads with its range
    // check; each flag becomes 0 or 1.
    MoxModeSettings& s = m_settings;
    s.SeqMode2 = m_unipolar->isChecked() ? 1 : 0;
    s.Mode = m_cc->isChecked() ? 1 : 0;
    s.Unit = m_unit->currentIndex();
    const std::pair<QCheckBox*, int*> flags[] = {{m_infinite, &s.bInf}, {m_ac, &s.bAc},    {m_rampStart, &s.bRamp},
                                                 {m_group, &s.bGroup},  {m_amp, &s.bAmp},  {m_freq, &s.bFreq},
                                                 {m_trig, &s.bTrig},    {m_out, &s.bOut},  {m_pause, &s.bPause},
                                                 {m_phase, &s.bPhase},  {m_duty, &s.bDuty}};
    for (const auto& [box, flag] : flags) {
        *flag = box->isChecked() ? 1 : 0;
    }
    s.m_nVoltResponce = m_voltResponse->currentIndex();
    s.m_nCurrResponce = m_currResponse->currentIndex();
    s.m_nModelResp = m_model->currentIndex();
}

void CSeqModeDlg8::FillCurrentResponses()
{
    const QSignalBlocker block(m_currResponse);
    // The list is rebuilt for the chosen model and the stored index is chosen again; the blocker
    // keeps the rebuild from reporting index changes.
    m_currResponse->clear();
    m_currResponse->addItems(moxmode::currentResponses(m_model->currentText()));
    m_currResponse->setCurrentIndex(m_settings.m_nCurrResponce);
}

void CSeqModeDlg8::OnModelChange()
{
    // readControls() first saves the current-response index of the old list into m_settings, and
    // FillCurrentResponses() then applies that index to the new model's list. The refill runs only
    // when the model really changed.
    readControls();
    if (m_settings.m_nModelResp != m_shownModel) {
        m_shownModel = m_settings.m_nModelResp;
        FillCurrentResponses();
    }
}

void CSeqModeDlg8::OnUnitChange(int index)
{
    if (index == m_shownUnit) {
        return;
    }
    // A missing step-count function counts as no steps. When the change is refused, the warning
    // shows and the combo goes back to m_shownUnit under a blocker, so m_settings keeps the old
    // unit.
    if (!moxmode::unitChangeAllowed(m_stepCount ? m_stepCount() : 0)) {
        Notifier::instance().warning(text::text(text::ChangeWithoutData));
        const QSignalBlocker block(m_unit);
        m_unit->setCurrentIndex(m_shownUnit);
        return;
    }
    m_shownUnit = index;
    readControls();
}

void CSeqModeDlg8::enableByFlags()
{
    const bool ac = m_ac->isChecked();
    // The amplitude, frequency, phase and duty columns apply only with the AC column, so without
    // it they are disabled but keep their checks.
    for (QCheckBox* box : {m_amp, m_freq, m_phase, m_duty}) {
        box->setEnabled(ac);
    }
    const bool counted = !m_infinite->isChecked();
    m_repeat->setEnabled(counted);
    m_repeatUpDown->setEnabled(counted);
    // Disabled, the grid shows its texts grey.
    m_grid->setEnabled(m_group->isChecked());
}

void CSeqModeDlg8::fillGrid()
{
    for (int row = 1; row <= GroupTableEdit::Rows; ++row) {
        for (int column = 1; column <= 2; ++column) {
            m_grid->item(row - 1, column - 1)->setText(m_groups.cellText(row, column));
        }
    }
}

void CSeqModeDlg8::StartCellEdit(const QString& typed)
{
    // Rows and columns are made 1-based for m_groups. An edit already open, or a cell that
    // canEdit() refuses, starts nothing.
    const int row = m_grid->currentRow() + 1;
    const int column = m_grid->currentColumn() + 1;
    if (m_editing || !m_groups.canEdit(row, column)) {
        return;
    }
    m_editing = true;
    m_editRow = row;
    m_editColumn = column;
    const QRect cell = m_grid->visualItemRect(m_grid->item(row - 1, column - 1));
    m_cellEdit->setGeometry(cell.adjusted(-1, -1, 1, 1));
    // Enter or a double-click passes an empty text, which opens the cell's own text fully
    // selected. A digit key replaces the text instead, leaving the cursor after it, so typing 4
    // then 2 gives 42.
    if (typed.isEmpty()) {
        m_cellEdit->setText(m_groups.cellText(row, column));
        m_cellEdit->selectAll();
    } else {
        m_cellEdit->setText(typed);
        m_cellEdit->setCursorPosition(int(typed.size()));
    }
    m_cellEdit->show();
    m_cellEdit->setFocus(Qt::OtherFocusReason);
}

void CSeqModeDlg8::EndCellEdit(bool cancelled)
{
    if (!m_editing) {
        return;
    }
    // Cleared first: taking the focus away from the editor ends no second edit.
    m_editing = false;
    // A commit goes to m_groups and the whole grid is refilled from it, so the table shows what
    // m_groups kept.
    if (!cancelled) {
        m_groups.commit(m_editRow, m_editColumn, m_cellEdit->text());
        fillGrid();
    }
    m_cellEdit->hide();
    // Focus returns to the grid only when the editor still has it; after a focus loss the focus
    // stays wherever it went.
    if (m_cellEdit->hasFocus()) {
        m_grid->setFocus(Qt::OtherFocusReason);
    }
}

void CSeqModeDlg8::DeleteGroupEntries()
{
    // The span runs from the current row, widened by every selected range: current row 3 with rows
    // 2 to 5 selected gives first 2 and last 5.
    int first = m_grid->currentRow() + 1;
    int last = first;
    for (const QTableWidgetSelectionRange& range : m_grid->selectedRanges()) {
        first = std::min(first, range.topRow() + 1);
        last = std::max(last, range.bottomRow() + 1);
    }
    // m_groups decides what the span allows: nothing, a warning that one entry must stay, clearing
    // the new row without asking, or a yes/no question for one row or for a span.
    const GroupTableEdit::DeleteRequest request = m_groups.deleteRequest(first, last);
    Notifier& notifier = Notifier::instance();
    switch (request.action) {
    case GroupTableEdit::DeleteAction::None:
        return;
    case GroupTableEdit::DeleteAction::KeepOne:
        notifier.warning(text::text(text::KeepOneEntry));
        return;
    case GroupTableEdit::DeleteAction::ClearNewRow:
        m_groups.clearNewRow();
        fillGrid();
        return;
    case GroupTableEdit::DeleteAction::AskOne:
    case GroupTableEdit::DeleteAction::AskRange: {
        const QString question =
            request.action == GroupTableEdit::DeleteAction::AskOne
                ? num::format(text::text(text::DeleteRow).toUtf8().constData(), {request.first})
                : num::format(text::text(text::DeleteRows).toUtf8().constData(), {request.first, request.last});
        if (notifier.show(question, MessageIcon::Information, MessageButtons::YesNo, MessageAnswer::Yes) !=
            MessageAnswer::Yes) {
            return;
        }
        const int currentRow = m_grid->currentRow();
        const int currentColumn = m_grid->currentColumn();
        m_groups.deleteEntries(request.first, request.last);
        fillGrid();
        m_grid->setCurrentCell(currentRow, currentColumn);
        return;
    }
    }
}

bool CSeqModeDlg8::eventFilter(QObject* watched, QEvent* event)
{
    // For the editor, Enter or Escape is consumed here, while a focus loss commits the edit and is
    // still passed on.
    if (watched == m_cellEdit) {
        if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (isEnter(key) || key->key() == Qt::Key_Escape) {
                // Enter ends the edit, not the dialog; Escape drops the edit only.
                EndCellEdit(key->key() == Qt::Key_Escape);
                return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            EndCellEdit(false);
        }
        return OkButtonDialog::eventFilter(watched, event);
    }
    // On the grid, Delete deletes the span, a digit opens the editor with that digit and Enter
    // opens it with the cell's text; any other key goes on as usual.
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Delete) {
            DeleteGroupEntries();
            return true;
        }
        if (const int digit = digitOf(key); digit >= 0) {
            StartCellEdit(num::sprintf("%d", digit));
            return true;
        }
        if (isEnter(key)) {
            // Enter on the grid edits the cell; it does not press OK.
            StartCellEdit(QString());
            return true;
        }
    }
    return OkButtonDialog::eventFilter(watched, event);
}

void CSeqModeDlg8::okRequested(bool okHasFocus)
{
    // When okHasFocus is false nothing happens and the dialog stays open.
    if (!okHasFocus) {
        return;
    }
    // An open cell edit is committed first, so the group table stored below includes it.
    EndCellEdit(false);
    int repeat = 0;
    // A count outside 1 to 10000 keeps the dialog open and leaves m_settings as it was.
    if (!DialogExchange::readInt(m_repeat, repeat, 1, 10000)) {
        return;
    }
    // Repeat is set after readControls(), which does not touch it; storeInto() then writes the
    // group table into the same settings before accept().
    readControls();
    m_settings.Repeat = repeat;
    m_groups.storeInto(m_settings);
    accept();
}

} // namespace ivra
