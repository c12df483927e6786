/*
 * Builds and drives the continuous-run dialog. build lays out the list view, graph, status box,
 * counters and options once, and connectRunner turns each ContinuousRunner signal into a widget
 * update or a timer start or stop. OnOpenList loads a list file into m_list and m_waveTable. OnRun
 * checks the folders, the start row and the bank transfer, enters the special mode and hands a
 * ContinuousRunOptions to the runner, whose finished signal gives the controls back. Both timers,
 * owned or supplied, reach OnTimer. Every closing path and the destructor pass through endRun, so
 * the worker has ended before options are saved and members go.
 */
#include "run/gui/CSeqsRun.h"

#include "charts/gui/CPicCtl.h"
#include "controls/ButtonHandler.h"
#include "controls/CEditTips.h"
#include "controls/CHistoryCombo.h"
#include "controls/CStatusEdit.h"
#include "controls/DialogExchange.h"
#include "controls/UpDownButtons.h"
#include "controls/WaitCursor.h"
#include "platform/Clock.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "platform/Timers.h"
#include "run/ContinuousTexts.h"
#include "run/ContinuousWaves.h"
#include "run/SeqListOpen.h"
#include "run/gui/CArbitrayTransDlg.h"
#include "run/gui/ChainGraphSource.h"
#include "run/gui/SeqListView.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace ivra {

namespace {

constexpr int kDialog = 177;
const QString kConfig = QStringLiteral("Config");
// Period of the elapsed-time timer: while a sequence runs, the elapsed box refreshes every 2000
// ms.
constexpr int kElapsedMs = 2000;
// Upper bound of the wait in seconds. The edit, its spin buttons, the profile value read at open,
// OnRun's read and the value saved at close all keep to 0..600.
constexpr int kLongestWait = 600;

// Colours for the status box, chosen by ShowStatus. Grey is idle or a judged OK, green is running,
// red is an error, yellow is aborted and orange is any other verdict.
const QColor kGrey(192, 192, 192);
const QColor kGreen(0, 255, 0);
const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);
const QColor kOrange(255, 128, 64);
const QColor kBlack(0, 0, 0);
const QColor kWhite(255, 255, 255);

// Gives a read-only box that cannot take focus and starts at "--". Its font family is the one
// named by str(109), and its size is in tenths of a point, so 170 gives 17.0 pt.
QLineEdit* readOnlyBox(QWidget* parent, int tenths)
{
    auto* box = new QLineEdit(QStringLiteral("--"), parent);
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::NoFocus);
    QFont f(str(109));
    f.setPointSizeF(tenths / 10.0);
    box->setFont(f);
    return box;
}

// Context for m_file. The machine kind is always Narla, with the frame's settings pointer and
// waveform names.
DocumentContext contextFor(ConfigSettings* settings, const QStringList& waveNames)
{
    DocumentContext c;
    c.machineKind = MachineKind::Narla;
    c.settings = settings;
    c.waveNames = waveNames;
    return c;
}

} // namespace

// m_context is initialised first, so m_narla and m_file read the moved-in copy, not the moved-from
// parameter. The link and frameNarla are dereferenced and must be non-null. build must precede
// connectRunner because its lambdas use the widgets.
CSeqsRun::CSeqsRun(Context context, QWidget* parent)
    : SeqListDialog(kDialog, QStringLiteral("SeqsRun"), QStringLiteral("SeqsRunFile"), context.profile, context.bPos,
                    parent),
      m_context(std::move(context)), m_narla(*m_context.link), m_file(contextFor(m_context.config, m_context.waveNames))
{
    m_narla.setFrameSettings(m_context.config);
    // Supplied timers are used as they are. Otherwise the dialog owns a QtTimers, and m_timers
    // points at whichever is in use.
    if (m_context.timers) {
        m_timers = m_context.timers;
    } else {
        m_ownTimers = std::make_unique<QtTimers>();
        m_timers = m_ownTimers.get();
    }
    // Both timer ids arrive through this one handler, and OnTimer tells them apart.
    m_timers->setHandler([this](int id) { OnTimer(id); });
    m_runner = std::make_unique<ContinuousRunner>(m_narla, *m_context.frameNarla);
    build();
    connectRunner();
}

CSeqsRun::~CSeqsRun()
{
    // The run ends first. Then the handler is cleared and both timers are stopped, so no tick
    // reaches a dialog being torn down. The runner's signals are cut before m_runner and the
    // widgets go.
    endRun();
    m_timers->setHandler({});
    m_timers->stop(ElapsedTimer);
    m_timers->stop(SampleTimer);
    m_runner->disconnect(this);
}

void CSeqsRun::build()
{
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;

    // The columns follow the Column enum (run number, state, file name) at 60, 60 and 300 px. The
    // stretch factor 3 against the right side's 2 gives the list most of the width.
    top->addWidget(makeListView({str(seqstext::kRunNumber), ownText(9000), str(seqstext::kFileName)}, {60, 60, 300},
                                PathColumn, StateColumn),
                   3);

    auto* right = new QVBoxLayout;
    right->addWidget(makeGraph(200), 1);

    auto* state = new QGridLayout;
    m_status = new CStatusEdit(this);
    m_status->SetPointFont(260, str(109));
    m_status->setAccessibleName(ownText(1019));
    m_status->setFocusPolicy(Qt::NoFocus);
    m_status->setAlignment(Qt::AlignCenter);
    state->addWidget(m_status, 0, 0, 1, 4);
    m_runNumber = readOnlyBox(this, 170);
    m_elapsed = readOnlyBox(this, 170);
    auto* runLabel = new QLabel(str(seqstext::kRunNumber), this);
    runLabel->setBuddy(m_runNumber);
    auto* elapsedLabel = new QLabel(ownText(1028), this);
    elapsedLabel->setBuddy(m_elapsed);
    m_days = new QLabel(this);
    m_days->setTextFormat(Qt::PlainText);
    state->addWidget(runLabel, 1, 0);
    state->addWidget(m_runNumber, 1, 1);
    state->addWidget(elapsedLabel, 2, 0);
    state->addWidget(m_elapsed, 2, 1);
    state->addWidget(m_days, 2, 2);
    m_progress = new QProgressBar(this);
    m_progress->setAccessibleName(ownText(1165));
    m_progress->setTextVisible(false);
    // A 0..1 range at value 0 shows an empty bar until the runner reports a real range.
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    state->addWidget(m_progress, 3, 0, 1, 4);
    m_run = new QPushButton(ownText(1014), this);
    m_stop = new QPushButton(ownText(1015), this);
    state->addWidget(m_run, 4, 0, 1, 2);
    state->addWidget(m_stop, 4, 2, 1, 2);
    right->addLayout(state);

    auto* options = new QGridLayout;
    m_fromSelection = new QCheckBox(ownText(1101), this);
    options->addWidget(m_fromSelection, 0, 0, 1, 4);
    auto* waitLabel = new QLabel(ownText(1135), this);
    // m_waitSpin keeps the spin buttons as a plain widget, so EnableControls can switch them
    // together with the edit.
    m_wait = CEditTips::withRange(this, 0, kLongestWait, ownText(9003));
    waitLabel->setBuddy(m_wait);
    auto* spin = new UpDownButtons(m_wait, 0, kLongestWait, ownText(9004), ownText(9005), this);
    m_waitSpin = spin;
    options->addWidget(waitLabel, 1, 0);
    options->addWidget(m_wait, 1, 1);
    options->addWidget(spin, 1, 2);
    options->addWidget(new QLabel(ownText(9002), this), 1, 3);
    m_resultFile = new QCheckBox(ownText(1171), this);
    m_folder = new QPushButton(ownText(1169), this);
    m_folder->setAccessibleName(ownText(9001));
    options->addWidget(m_resultFile, 2, 0, 1, 3);
    options->addWidget(m_folder, 2, 3);
    right->addLayout(options);
    top->addLayout(right, 2);
    layout->addLayout(top, 1);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(makeListFileBox(), 1);
    m_open = new QPushButton(ownText(1163), this);
    m_close = new QPushButton(ownText(1), this);
    fileRow->addWidget(m_open);
    fileRow->addWidget(m_close);
    layout->addLayout(fileRow);
    // No button takes Enter through auto-default. Enter belongs to the close button, which is set
    // as the OK button and handled by okRequested.
    for (QPushButton* b : {m_run, m_stop, m_folder, m_open, m_close}) {
        b->setAutoDefault(false);
    }
    setOkButton(m_close);

    connect(m_open, &QPushButton::clicked, this, &CSeqsRun::OnOpenList);
    connect(m_run, &QPushButton::clicked, this, &CSeqsRun::OnRun);
    connect(m_stop, &QPushButton::clicked, this, &CSeqsRun::OnStop);
    ButtonHandler::onToggled(m_resultFile, this, [this](bool) { OnResultFileCheck(); });
    connect(m_folder, &QPushButton::clicked, this, &CSeqsRun::OnBrowseResultFolder);
    // Run stays off until a list opens completely, and Stop stays off until a run starts.
    m_run->setEnabled(false);
    m_stop->setEnabled(false);
    resize(900, 520);
}

void CSeqsRun::connectRunner()
{
    ContinuousRunner* r = m_runner.get();
    connect(r, &ContinuousRunner::captionChanged, this, [this](const QString& path) {
        // An empty path leaves only the dialog title; otherwise the title reads "title - path".
        setWindowTitle(path.isEmpty() ? ownText(0) : ownText(0) + QStringLiteral(" - ") + path);
    });
    connect(r, &ContinuousRunner::statusChanged, this, &CSeqsRun::ShowStatus);
    connect(r, &ContinuousRunner::rowStateChanged, this,
            [this](int row, const QString& text) { m_view->setText(row, StateColumn, text); });
    connect(r, &ContinuousRunner::runNumberChanged, m_runNumber, &QLineEdit::setText);
    connect(r, &ContinuousRunner::elapsedChanged, this, [this](const QString& elapsed, const QString& days) {
        m_elapsed->setText(elapsed);
        // A null days string leaves the label as it was, while an empty non-null string clears it.
        if (!days.isNull()) {
            m_days->setText(days);
        }
    });
    connect(r, &ContinuousRunner::progressRangeChanged, this, [this](int maximum) {
        // A maximum of 0 or below becomes 1, so the bar never gets an empty range. Each new range
        // restarts at 0.
        m_progress->setRange(0, std::max(maximum, 1));
        m_progress->setValue(0);
    });
    connect(r, &ContinuousRunner::progressChanged, m_progress, &QProgressBar::setValue);
    connect(
        r, &ContinuousRunner::sequenceLoaded, this,
        [this](int, const std::shared_ptr<const ChainSequence>& sequence) { drawChainSequence(*m_graph, *sequence); });
    connect(r, &ContinuousRunner::sequenceStarted, this, [this](qint64 startMs, int sampleMs) {
        // startMs is kept for showElapsed. The sample timer starts only for a positive period, so
        // 0 means this sequence takes no samples.
        m_startMs = startMs;
        m_graph->StartRunLine();
        m_timers->start(ElapsedTimer, kElapsedMs);
        if (sampleMs > 0) {
            m_timers->start(SampleTimer, sampleMs);
        }
    });
    connect(r, &ContinuousRunner::sequenceEnded, this, [this] {
        m_graph->StopRunLine();
        m_timers->stop(ElapsedTimer);
        m_timers->stop(SampleTimer);
    });
    // Only sampling ends here. The elapsed timer keeps running until the sequence ends.
    connect(r, &ContinuousRunner::samplingStopped, this, [this] { m_timers->stop(SampleTimer); });
    connect(r, &ContinuousRunner::finished, this, [this] {
        // sequenceEnded stops the same line and timers. Only the end of the whole run gives the
        // controls back.
        m_graph->StopRunLine();
        m_timers->stop(ElapsedTimer);
        m_timers->stop(SampleTimer);
        EnableControls(1);
    });
}

void CSeqsRun::OnInitDialog()
{
    SeqListDialog::OnInitDialog();
    m_status->setText(str(205));
    m_status->SetTextColor(kBlack);
    m_status->SetBkColor(kGrey);
    Profile* p = m_profile;
    // The defaults apply without a profile: full paths on, no result file, wait 0, start from the
    // top. Only a stored 1 checks a box, and the stored wait is clamped to 0..600.
    int fullPaths = 1;
    int resultFile = 0;
    int wait = 0;
    int fromSelection = 0;
    if (p) {
        fullPaths = p->getInt(kConfig, QStringLiteral("SeqsRunFile"), 1);
        resultFile = p->getInt(kConfig, QStringLiteral("SeqsRunFileOut"), 0);
        wait = std::clamp(p->getInt(kConfig, QStringLiteral("SeqsRunTime"), 0), 0, kLongestWait);
        fromSelection = p->getInt(kConfig, QStringLiteral("SeqsRunLstSel"), 0);
    }
    m_view->setFullPaths(fullPaths);
    m_resultFile->setChecked(resultFile == 1);
    m_fromSelection->setChecked(fromSelection == 1);
    DialogExchange::writeInt(m_wait, wait);
    // This sets the folder button to match the result-file box just loaded.
    OnResultFileCheck();
}

void CSeqsRun::ShowStatus(ContinuousRunner::Status status, const QString& text)
{
    // The text always changes. The colours depend on the status, and Waiting keeps whatever
    // colours the previous status left.
    m_status->setText(text);
    switch (status) {
    case ContinuousRunner::Status::Transferring:
    case ContinuousRunner::Status::Running:
        m_status->SetTextColor(kBlack);
        m_status->SetBkColor(kGreen);
        break;
    case ContinuousRunner::Status::Error:
        m_status->SetTextColor(kWhite);
        m_status->SetBkColor(kRed);
        break;
    case ContinuousRunner::Status::Aborted:
        m_status->SetTextColor(kBlack);
        m_status->SetBkColor(kYellow);
        break;
    case ContinuousRunner::Status::Judged:
        m_status->SetTextColor(kBlack);
        // A judged sequence gets grey only when the text is exactly "OK"; any other verdict is
        // orange.
        m_status->SetBkColor(text == u"OK" ? kGrey : kOrange);
        break;
    case ContinuousRunner::Status::Waiting:
        break; // the colours stay
    }
}

void CSeqsRun::EnableControls(int enable)
{
    // Only 1 means idle; any other value locks the dialog for a run. The folder button also needs
    // the result-file box checked, Run also needs a loaded list, and Stop is the reverse of the
    // rest.
    const bool on = enable == 1;
    for (QWidget* w : {static_cast<QWidget*>(m_close), static_cast<QWidget*>(m_open), static_cast<QWidget*>(m_wait),
                       m_waitSpin, static_cast<QWidget*>(m_fromSelection), static_cast<QWidget*>(m_resultFile)}) {
        w->setEnabled(on);
    }
    m_folder->setEnabled(on && m_resultFile->isChecked());
    m_run->setEnabled(on && !m_list.isEmpty());
    m_stop->setEnabled(!on);
}

QString CSeqsRun::askResultFolder(const QString& start)
{
    // This returns an empty string when cancelled, which OnBrowseResultFolder treats as no change.
    return QFileDialog::getExistingDirectory(this, str(221), start);
}

int CSeqsRun::runBankTransfer(CArbitrayTransDlg& dialog)
{
    return dialog.DoModal();
}

void CSeqsRun::OnOpenList()
{
    const QString path = askListToOpen(m_combo->currentText().trimmed());
    // Cancelling the file dialog leaves the current list untouched.
    if (path.isEmpty()) {
        return;
    }
    m_combo->setEditText(path);
    m_run->setEnabled(true);
    // The old list, wave table and view are cleared before loading, so a failed open never leaves
    // the previous list runnable.
    m_list.clear();
    m_waveTable.clear();
    m_view->setEntries({});
    const WaitCursor wait;
    SeqListOpen::Result opened = SeqListOpen::open(path, m_file, m_loaded, true);
    if (opened.complete) {
        // After a complete load, the waveforms the entries need are collected. If there are too
        // many, the entries are dropped and the load counts as incomplete.
        const ContinuousWaves::Result waves = ContinuousWaves::collect(
            SeqList::pathsOf(opened.entries), m_context.config ? *m_context.config : ConfigSettings());
        if (!waves.ok) {
            Notifier::instance().warning(str(seqstext::kTooManyWaves));
            opened.entries.clear();
            opened.complete = false;
        } else {
            m_waveTable = waves.names;
        }
    }
    m_list.setEntries(opened.entries);
    // Every row's state starts as "--".
    showEntries(StateColumn, [](const SeqListEntry&) { return QStringLiteral("--"); });
    // An incomplete load still shows the entries that came back, but Run is turned off again and
    // the path is not added to the history.
    if (!opened.complete) {
        m_run->setEnabled(false);
        return;
    }
    drawChainSequence(*m_graph, m_loaded);
    m_combo->PushEntry(path);
}

void CSeqsRun::OnRun()
{
    int wait = 0;
    // The checks run in order: a valid wait and a non-empty list, the result folder, the monitor
    // folder, the start row, then the bank transfer. Each failure returns before the special mode
    // is entered, so nothing needs undoing.
    if (!DialogExchange::readInt(m_wait, wait, 0, kLongestWait) || m_list.isEmpty()) {
        return;
    }
    m_narla.ClearSelfTestAlarm();
    const ConfigSettings settings = m_context.config ? *m_context.config : ConfigSettings();
    const bool resultFile = m_resultFile->isChecked();
    // With result files on, the folder must be set and must exist.
    if (resultFile && (m_strResultFolder.isEmpty() || !QDir(m_strResultFolder).exists())) {
        Notifier::instance().warning(str(seqstext::kNoResultFolder));
        return;
    }
    const MonitorSettings& m = settings.monitor;
    // Monitoring means any of Curr, Volt or Power is 1. The monitor folder matters only when File
    // is also 1.
    const bool monitoring = m.Curr == 1 || m.Volt == 1 || m.Power == 1;
    if (monitoring && m.File == 1 && (m.Folder.isEmpty() || !QDir(m.Folder).exists())) {
        Notifier::instance().warning(str(seqstext::kNoMonitorFolder));
        return;
    }
    int start = 0;
    if (m_fromSelection->isChecked()) {
        start = m_view->selectedRow();
        // A negative row means nothing is selected, so a run from the selection cannot start.
        if (start < 0) {
            Notifier::instance().warning(str(seqstext::kChooseRunNumber));
            return;
        }
    }
    // A table with a single name needs no transfer. With more names, cancelling the transfer
    // dialog cancels the run.
    if (m_waveTable.size() > 1) {
        CArbitrayTransDlg banks({m_context.frameNarla, m_waveTable, settings.environment.WaveFolder, m_context.pump},
                                this);
        if (runBankTransfer(banks) != QDialog::Accepted) {
            return;
        }
    }
    const WaitCursor busy;
    // If the special mode cannot be entered, this is shown as an error and the runner never
    // starts.
    if (!m_narla.EnterSpecialMode()) {
        ShowStatus(ContinuousRunner::Status::Error, str(209));
        return;
    }
    ContinuousRunOptions o;
    o.entries = m_list.entries();
    o.waveNames = m_waveTable;
    o.startIndex = start;
    o.waitSeconds = wait;
    // The pause comes from the profile's "Wait" key in the default section; it is 2000 ms when the
    // key is absent or there is no profile.
    o.writePauseMs = m_context.profile ? m_context.profile->getInt(QString(), QStringLiteral("Wait"), 2000) : 2000;
    o.resultFile = resultFile;
    o.resultFolder = m_strResultFolder;
    o.listPath = m_combo->currentText();
    o.settings = settings;
    o.holdingFolder = m_context.holdingFolder;
    // A runner that fails to start must leave the special mode again, since the mode was entered
    // just above.
    if (!m_runner->start(o)) {
        m_narla.LeaveSpecialMode();
        Notifier::instance().error(str(seqstext::kThreadError));
        ShowStatus(ContinuousRunner::Status::Error, str(209));
        return;
    }
    // Rows from the start row on are reset to "--", and rows before it keep their earlier states.
    for (int row = start; row < m_list.size(); ++row) {
        m_view->setText(row, StateColumn, QStringLiteral("--"));
    }
    EnableControls(0);
}

void CSeqsRun::OnStop()
{
    m_runner->stop();
}

void CSeqsRun::OnResultFileCheck()
{
    // The folder button follows the check box but stays off while a run goes on.
    m_folder->setEnabled(m_resultFile->isChecked() && !running());
}

void CSeqsRun::OnBrowseResultFolder()
{
    const QString folder = askResultFolder(m_strResultFolder);
    if (folder.isEmpty()) {
        return;
    }
    // The chosen folder becomes both this dialog's result folder and the frame settings' Folders,
    // when settings exist.
    m_strResultFolder = folder;
    if (m_context.config) {
        m_context.config->environment.Folders = folder;
    }
}

void CSeqsRun::OnTimer(int id)
{
    if (id == ElapsedTimer) {
        showElapsed();
    } else if (id == SampleTimer) {
        m_runner->takeSample();
    }
}

void CSeqsRun::showElapsed()
{
    // This counts whole seconds since the sequence started, on the monotonic clock. A difference
    // of 125900 ms gives 125 s, because integer division drops the fraction.
    const std::int64_t s = (Clock::instance().monotonicMs() - m_startMs) / 1000;
    m_elapsed->setText(ContinuousRunner::elapsedText(s));
    m_days->setText(ContinuousRunner::daysText(s));
}

void CSeqsRun::showSelected()
{
    // While a run goes on, a selection does not redraw the graph.
    if (!running()) {
        SeqListDialog::showSelected();
    }
}

void CSeqsRun::endRun()
{
    // This blocks only when a run goes on. stopAndWait returns once the worker has ended, with a
    // wait cursor shown meanwhile.
    if (m_runner->isRunning()) {
        const WaitCursor wait;
        m_runner->stopAndWait();
    }
}

void CSeqsRun::okRequested(bool okHasFocus)
{
    // Enter does nothing unless okHasFocus is true. When it is, any run ends before the dialog is
    // accepted.
    if (okHasFocus) {
        endRun();
        accept();
    }
}

void CSeqsRun::reject()
{
    // Escape or the close box while a run goes on: the run stops first.
    endRun();
    SeqListDialog::reject();
}

void CSeqsRun::done(int result)
{
    // endRun costs nothing once the runner is idle, so calling it again after reject or
    // okRequested is harmless. The options are saved before the base closes the dialog.
    endRun();
    OnDestroy();
    SeqListDialog::done(result);
}

void CSeqsRun::OnDestroy()
{
    Profile* p = m_profile;
    // Nothing is saved without a profile.
    if (!p) {
        return;
    }
    // The wait text is clamped to 0..600, so the stored value reads back within range.
    const int wait = std::clamp(num::toInt(m_wait->text()), 0, kLongestWait);
    p->writeInt(kConfig, QStringLiteral("SeqsRunFile"), m_view->fullPaths());
    p->writeInt(kConfig, QStringLiteral("SeqsRunFileOut"), m_resultFile->isChecked() ? 1 : 0);
    p->writeInt(kConfig, QStringLiteral("SeqsRunTime"), wait);
    p->writeInt(kConfig, QStringLiteral("SeqsRunLstSel"), m_fromSelection->isChecked() ? 1 : 0);
    // This rewrites "Wait" with its current value, or 2000 when absent, so the key exists
    // afterwards for OnRun's writePauseMs.
    p->writeInt(QString(), QStringLiteral("Wait"), p->getInt(QString(), QStringLiteral("Wait"), 2000));
    saveHistoryAndPlacement();
}

} // namespace ivra
