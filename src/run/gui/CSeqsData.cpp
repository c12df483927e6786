/*
 * Runs the continuous-sequence list editor. m_list holds the entries, their judgements and the
 * modified flag; showRows copies them into m_view; m_loaded holds the sequence last added or
 * opened, which is drawn on m_graph. m_file parses sequence files against a copy of the settings
 * and the waveform names. Every way out, opening another list included, passes leaveChanges first,
 * and done stores the display option, the history and the placement.
 */
#include "run/gui/CSeqsData.h"

#include "charts/gui/CPicCtl.h"
#include "config/ConfigSettings.h"
#include "controls/CHistoryCombo.h"
#include "controls/FileFilter.h"
#include "controls/WaitCursor.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "run/ContinuousTexts.h"
#include "run/ContinuousWaves.h"
#include "run/SeqListOpen.h"
#include "run/gui/ChainGraphSource.h"
#include "run/gui/SeqListView.h"

#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace ivra {

namespace {

constexpr int kDialog = 176;
const QString kConfig = QStringLiteral("Config");
// The profile key of the full-path display option under kConfig, also handed to SeqListDialog.
const QString kOption = QStringLiteral("SeqsDataFile");

// The machine kind is always the Narla. The context keeps a pointer to settings, here m_config, so
// that object has to outlive the file.
DocumentContext contextFor(ConfigSettings& settings, const QStringList& waveNames)
{
    DocumentContext c;
    c.machineKind = MachineKind::Narla;
    c.settings = &settings;
    c.waveNames = waveNames;
    return c;
}

} // namespace

// A null config gives default settings. The header declares m_config before m_file, so m_file's
// context points at a copy that is already built.
CSeqsData::CSeqsData(Context context, QWidget* parent)
    : SeqListDialog(kDialog, QStringLiteral("SeqsData"), kOption, context.profile, context.bPos, parent),
      m_context(std::move(context)), m_config(m_context.config ? *m_context.config : ConfigSettings()),
      m_file(contextFor(m_config, m_context.waveNames))
{
    // A step naming a waveform the folder lacks is asked about.
    m_file.messageFlag = 1;
    build();
}

CSeqsData::~CSeqsData() = default;

void CSeqsData::build()
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;

    auto* left = new QVBoxLayout;
    left->addWidget(makeListView({str(seqstext::kRunNumber), str(seqstext::kFileName), ownText(9000)}, {55, 210, 45},
                                 PathColumn, JudgementColumn),
                    1);
    auto* rowButtons = new QHBoxLayout;
    m_add = new QPushButton(ownText(1138), this);
    m_delete = new QPushButton(ownText(1140), this);
    m_up = new QPushButton(ownText(1141), this);
    m_down = new QPushButton(ownText(1142), this);
    // Without auto-default, Enter on a focused row button does not press it; the close button acts
    // as the OK button.
    for (QPushButton* b : {m_add, m_delete, m_up, m_down}) {
        b->setAutoDefault(false);
        rowButtons->addWidget(b);
    }
    left->addLayout(rowButtons);
    top->addLayout(left, 2);

    top->addWidget(makeGraph(240), 3);
    layout->addLayout(top, 1);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(makeListFileBox(), 1);
    m_open = new QPushButton(ownText(1163), this);
    m_save = new QPushButton(ownText(1144), this);
    m_close = new QPushButton(ownText(1), this);
    for (QPushButton* b : {m_open, m_save, m_close}) {
        b->setAutoDefault(false);
        fileRow->addWidget(b);
    }
    layout->addLayout(fileRow);
    setOkButton(m_close);

    connect(m_add, &QPushButton::clicked, this, &CSeqsData::OnAddSequence);
    connect(m_delete, &QPushButton::clicked, this, &CSeqsData::OnDeleteEntry);
    connect(m_up, &QPushButton::clicked, this, &CSeqsData::OnMoveUp);
    connect(m_down, &QPushButton::clicked, this, &CSeqsData::OnMoveDown);
    connect(m_open, &QPushButton::clicked, this, &CSeqsData::OnOpenList);
    connect(m_save, &QPushButton::clicked, this, &CSeqsData::OnSaveList);
    UpdateButtons();
    resize(760, 420);
}

void CSeqsData::OnInitDialog()
{
    SeqListDialog::OnInitDialog();
    if (m_profile) {
        // With no stored value, full paths are shown (default 1).
        m_view->setFullPaths(m_profile->getInt(kConfig, kOption, 1));
    }
}

// Add, open and close stay enabled. Example: one entry enables save and delete but not up and
// down, which need two.
void CSeqsData::UpdateButtons()
{
    const int n = m_list.size();
    m_save->setEnabled(n >= 1);
    m_delete->setEnabled(n >= 1);
    m_up->setEnabled(n >= 2);
    m_down->setEnabled(n >= 2);
}

void CSeqsData::showRows()
{
    showEntries(JudgementColumn, [](const SeqListEntry& entry) { return entry.judgement; });
}

QString CSeqsData::askSequenceFile()
{
    return QFileDialog::getOpenFileName(this, QString(), QString(), qtFileFilter(str(seqstext::kSequenceFilter)));
}

QString CSeqsData::askListToSave(const QString& proposed)
{
    // A new name is taken as well as an old one, which is asked about.
    QFileDialog dialog(this, QString(), proposed, qtFileFilter(str(seqstext::kListFilter)));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("seq"));
    // A file name is preselected only when proposed names something other than a directory.
    if (!proposed.isEmpty() && !QFileInfo(proposed).isDir()) {
        dialog.selectFile(proposed);
    }
    return dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty() ? dialog.selectedFiles().first()
                                                                                   : QString();
}

// A cancelled file dialog, a failed load or a sequence without steps adds nothing; only the last
// one warns. m_loaded and the graph change only after these checks.
void CSeqsData::OnAddSequence()
{
    const QString path = askSequenceFile();
    if (path.isEmpty()) {
        return;
    }
    ChainSequence entry;
    if (!m_file.LoadForChainEdit(path, entry)) {
        return;
    }
    if (entry.cells.stepCount() == 0) {
        Notifier::instance().warning(str(seqstext::kNoSequenceData));
        return;
    }
    m_loaded = entry;
    drawChainSequence(*m_graph, m_loaded);
    const int row = m_list.add(path, QFileInfo(path).fileName());
    showRows();
    {
        const QSignalBlocker quiet(m_view); // drawn already
        m_view->selectOnly(row);
    }
    UpdateButtons();
}

void CSeqsData::OnDeleteEntry()
{
    const int row = m_view->selectedRow();
    if (row < 0) {
        Notifier::instance().warning(str(seqstext::kChooseToDelete));
        return;
    }
    // Removing an entry leaves m_loaded and the graph as they were.
    m_list.remove(row);
    showRows();
    UpdateButtons();
}

void CSeqsData::OnMoveUp()
{
    const int row = m_view->selectedRow();
    // If moveUp refuses, nothing is redrawn; otherwise the selection follows the entry, from row 3
    // to row 2.
    if (m_list.moveUp(row)) {
        showRows();
        m_view->selectOnly(row - 1);
        UpdateButtons();
    }
}

void CSeqsData::OnMoveDown()
{
    const int row = m_view->selectedRow();
    if (m_list.moveDown(row)) {
        showRows();
        m_view->selectOnly(row + 1);
        UpdateButtons();
    }
}

bool CSeqsData::CheckWaveformCount()
{
    const WaitCursor wait;
    // ContinuousWaves::collect reads every listed sequence under the wait cursor; a result that is
    // not ok warns and stops the save.
    if (!ContinuousWaves::collect(m_list.paths(), m_config).ok) {
        Notifier::instance().warning(str(seqstext::kTooManyWaves));
        return false;
    }
    return true;
}

bool CSeqsData::WriteListFile()
{
    const QString path = askListToSave(m_combo->currentText().trimmed());
    if (path.isEmpty()) {
        return false;
    }
    // The separator of the list file depends on the Ivx setting.
    const SeqListFile::WriteResult written =
        SeqListFile::write(path, m_list.entries(), SeqListFile::separatorFor(m_config.environment.Ivx));
    if (!written.ok) {
        Notifier::instance().warning(written.message);
        return false;
    }
    // The history entry and the cleared modified flag follow only a successful write.
    m_combo->PushEntry(path);
    m_list.setModified(false);
    UpdateButtons();
    return true;
}

void CSeqsData::OnSaveList()
{
    if (CheckWaveformCount()) {
        WriteListFile();
    }
}

bool CSeqsData::leaveChanges()
{
    // An unmodified list leaves without asking. Yes must pass both the waveform check and the
    // save; No discards the changes; Cancel, or any other answer, keeps the dialog.
    if (!m_list.modified()) {
        return true;
    }
    switch (Notifier::instance().show(str(seqstext::kSaveChanges), MessageIcon::Question, MessageButtons::YesNoCancel,
                                      MessageAnswer::Yes)) {
    case MessageAnswer::Yes:
        return CheckWaveformCount() && WriteListFile();
    case MessageAnswer::No:
        return true;
    default:
        return false;
    }
}

void CSeqsData::OnOpenList()
{
    if (!leaveChanges()) {
        return;
    }
    const QString path = askListToOpen(m_combo->currentText().trimmed());
    if (path.isEmpty()) {
        return;
    }
    // The list is emptied and shown empty before the slow open. Whatever entries the open returns
    // are shown even when it is incomplete, but only a complete open redraws the graph and enters
    // the path in the history.
    m_combo->setEditText(path);
    m_list.clear();
    m_list.setModified(false);
    showRows();
    const WaitCursor wait;
    const SeqListOpen::Result opened = SeqListOpen::open(path, m_file, m_loaded);
    m_list.setEntries(opened.entries);
    showRows();
    if (opened.complete) {
        drawChainSequence(*m_graph, m_loaded);
        m_combo->PushEntry(path);
    }
    UpdateButtons();
}

std::unique_ptr<QMenu> CSeqsData::BuildContextMenu()
{
    std::unique_ptr<QMenu> menu = SeqListDialog::BuildContextMenu();
    menu->addSeparator();
    const int row = m_view->selectedRow();
    QAction* ok = menu->addAction(ownText(9001), this, &CSeqsData::OnJudgeOk);
    QAction* ng = menu->addAction(ownText(9002), this, &CSeqsData::OnJudgeNg);
    ok->setCheckable(true);
    ng->setCheckable(true);
    // Without a selection neither item is enabled. Otherwise exactly one is checked, and any
    // judgement but "OK", an empty one included, checks NG.
    if (row < 0) {
        ok->setEnabled(false);
        ng->setEnabled(false);
    } else {
        const bool isOk = m_list.entry(row).judgement == u"OK";
        ok->setChecked(isOk);
        ng->setChecked(!isOk);
    }
    return menu;
}

void CSeqsData::OnShowFileNames()
{
    // 0 shows file names and 1 full paths; this value is what OnDestroy stores.
    m_view->setFullPaths(0);
}

void CSeqsData::OnShowFullPaths()
{
    m_view->setFullPaths(1);
}

void CSeqsData::setJudgement(const QString& judgement)
{
    const int row = m_view->selectedRow();
    // When setJudgement returns false, as with no selection, the view is left alone; otherwise
    // only the one cell is rewritten.
    if (m_list.setJudgement(row, judgement)) {
        m_view->setText(row, JudgementColumn, judgement);
    }
}

void CSeqsData::OnJudgeOk()
{
    setJudgement(QStringLiteral("OK"));
}

void CSeqsData::OnJudgeNg()
{
    setJudgement(QStringLiteral("NG"));
}

void CSeqsData::okRequested(bool okHasFocus)
{
    // The close button with focus asks the same question that reject asks.
    if (okHasFocus && leaveChanges()) {
        accept();
    }
}

void CSeqsData::reject()
{
    // Escape and the close box: the same question as the close button.
    if (leaveChanges()) {
        SeqListDialog::reject();
    }
}

void CSeqsData::done(int result)
{
    // Every close, accepted or rejected, passes through done, so the option and the placement are
    // stored before the base closes.
    OnDestroy();
    SeqListDialog::done(result);
}

void CSeqsData::OnDestroy()
{
    // Without a profile nothing is stored, the history and the placement included.
    if (!m_profile) {
        return;
    }
    m_profile->writeInt(kConfig, kOption, m_view->fullPaths());
    saveHistoryAndPlacement();
}

} // namespace ivra
