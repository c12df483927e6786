/*
 * Runs the bank-writing dialog. OnWrite first loads and formats every waveform file into a
 * CArbitray, then puts the CNarla driver into its special mode and writes the banks one by one,
 * while a BarProgress moves the bar and pumps events. EnableControls sets m_bEnable, which blocks
 * Next, Abort, Escape and the close box during a write. m_bWritten marks a full write and decides
 * whether OnNext or OnAbort asks first. Every failure goes through fail, which frees the buttons
 * and sets the status line.
 */
#include "run/gui/CArbitrayTransDlg.h"

#include "controls/WaitCursor.h"
#include "instrument/narla/CNarla.h"
#include "instrument/narla/NarlaCommands.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "run/ContinuousTexts.h"
#include "run/ContinuousWaves.h"
#include "waveforms/CArbitray.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace ivra {

namespace {

constexpr int kDialog = 178;
// The progress of a bank: its samples, then the storing time the driver shows.
constexpr int kStoringPositions = 10;
constexpr int kPolyphaseStoringPositions = 25;
constexpr int kStoringStep = 20;

// The texts of this dialog are keyed by its number kDialog and the control.
QString ownText(int control)
{
    return str(StringTable::dialogKey(kDialog, control));
}

class BarProgress final : public TransferProgress {
public:
    BarProgress(QProgressBar& bar, const std::function<void()>& pump) : m_bar(bar), m_pump(pump) {}
    void setPosition(int position) override { m_bar.setValue(position); }
    void pump() override
    {
        if (m_pump) {
            m_pump();
        } else {
            // Without a frame pump, this thread's waiting events are handled, but typing and
            // clicks stay queued.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        }
    }

private:
    QProgressBar& m_bar;
    const std::function<void()>& m_pump;
};

} // namespace

CArbitrayTransDlg::CArbitrayTransDlg(Context context, QWidget* parent)
    : OkButtonDialog(parent), m_context(std::move(context))
{
    build();
}

CArbitrayTransDlg::~CArbitrayTransDlg() = default;

void CArbitrayTransDlg::build()
{
    setWindowTitle(ownText(0));
    auto* layout = new QVBoxLayout(this);
    m_status = new QLabel(str(205), this);
    m_status->setTextFormat(Qt::PlainText);
    layout->addWidget(m_status);
    m_progress = new QProgressBar(this);
    m_progress->setAccessibleName(ownText(1124));
    // OnWrite resets the range for each bank, adding the storing positions.
    m_progress->setRange(0, narlacmd::kBankSamples);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    layout->addWidget(m_progress);
    auto* buttons = new QHBoxLayout;
    m_write = new QPushButton(ownText(1026), this);
    m_next = new QPushButton(ownText(1), this);
    m_abort = new QPushButton(ownText(2), this);
    buttons->addWidget(m_write);
    buttons->addStretch();
    // None of the three becomes the default button by gaining focus.
    for (QPushButton* b : {m_write, m_next, m_abort}) {
        b->setAutoDefault(false);
    }
    buttons->addWidget(m_next);
    buttons->addWidget(m_abort);
    layout->addLayout(buttons);
    setOkButton(m_next);
    connect(m_write, &QPushButton::clicked, this, &CArbitrayTransDlg::OnWrite);
    connect(m_abort, &QPushButton::clicked, this, &CArbitrayTransDlg::OnAbort);
    setMinimumWidth(360);
}

void CArbitrayTransDlg::EnableControls(int enable)
{
    if (enable == 1) {
        // What was typed or clicked meanwhile is not acted on.
        QCoreApplication::processEvents();
    }
    // okRequested, reject and closeEvent read this flag to ignore input while writing.
    m_bEnable = enable;
    for (QPushButton* b : {m_write, m_next, m_abort}) {
        b->setEnabled(enable == 1);
    }
}

void CArbitrayTransDlg::fail()
{
    EnableControls(1);
    m_status->setText(str(209));
}

void CArbitrayTransDlg::OnWrite()
{
    const WaitCursor wait;
    EnableControls(0);
    // Cleared first, so a write that fails now makes Next ask again.
    m_bWritten = 0;
    const QStringList& names = m_context.waveNames;
    const int count = int(names.size());

    // Every bank is read and made before anything is sent.
    QList<CArbitray> banks;
    // Index 0 is the sine and gets no bank; name i goes into bank i and into banks[i - 1]. With
    // only the sine in the table, nothing is loaded, and the special mode is entered and left.
    for (int i = 1; i < count; ++i) {
        CArbitray bank;
        bank.path = ContinuousWaves::waveFile(m_context.waveFolder, names[i]);
        QString message;
        if (!ContinuousWaves::namesAFile(names[i])) {
            message = names[i] + u':' + str(seqstext::kBadWaveName);
        } else if (!bank.Load(&message)) {
            message = QDir::toNativeSeparators(bank.path) + u'\n' + message;
        }
        if (!message.isEmpty()) {
            Notifier::instance().warning(message);
            fail();
            return;
        }
        bank.Generate();
        bank.FormatHex();
        banks << bank;
    }

    CNarla& narla = *m_context.narla;
    if (!narla.EnterSpecialMode()) {
        fail();
        return;
    }
    // The bar covers the samples plus 20 for each storing position after the first: kBankSamples +
    // 180, or kBankSamples + 480 with the polyphase option.
    const int last = narlacmd::kBankSamples +
                     kStoringStep * ((narla.PolyphaseOption() ? kPolyphaseStoringPositions : kStoringPositions) - 1);
    BarProgress progress(*m_progress, m_context.pump);
    for (int i = 1; i < count; ++i) {
        m_progress->setRange(0, last);
        m_progress->setValue(0);
        // The arguments are the bank and the bank count: for the names sine, A, B they are 1, 2
        // and then 2, 2.
        m_status->setText(num::format(ownText(9000).toUtf8().constData(), {i, count - 1}));
        // Lets the label and the bar repaint before the write begins.
        progress.pump();
        const CArbitray& bank = banks[i - 1];
        // A peak-clip bank is sent as its crest value; any other bank is sent as its samples.
        const int written = bank.kind == CArbitray::kPeakClip ? narla.WriteWavePeakClip(&progress, bank.crest, i)
                                                              : narla.WriteWaveBank(&progress, bank.samples, i);
        if (!written) {
            // The driver has left the special mode and said why.
            fail();
            return;
        }
    }
    narla.LeaveSpecialMode();
    m_status->setText(str(210));
    m_bWritten = 1;
    EnableControls(1);
}

void CArbitrayTransDlg::OnNext()
{
    // Next with nothing written asks first, with No preselected; declining keeps the dialog open.
    if (m_bWritten == 0 && !Notifier::instance().askYesNo(str(seqstext::kNotWritten), MessageAnswer::No)) {
        return;
    }
    accept();
}

void CArbitrayTransDlg::OnAbort()
{
    // Abort after a full write asks before abandoning it.
    if (m_bWritten == 1 && !Notifier::instance().askYesNo(str(seqstext::kAbandonWritten), MessageAnswer::No)) {
        return;
    }
    QDialog::reject();
}

void CArbitrayTransDlg::okRequested(bool okHasFocus)
{
    // Enter counts only when Next holds the focus and no write is running.
    if (okHasFocus && m_bEnable == 1) {
        OnNext();
    }
}

void CArbitrayTransDlg::reject()
{
    // Escape is ignored during a write.
    if (m_bEnable == 1) {
        OnAbort();
    }
}

void CArbitrayTransDlg::closeEvent(QCloseEvent* event)
{
    if (m_bEnable == 0) {
        event->ignore();
        return;
    }
    OkButtonDialog::closeEvent(event);
}

} // namespace ivra
