/*
 * Builds the chain dialog: eight repeat edits in a two-column grid, a chain check, a write button
 * and the transfer rows of TransferDialog. Every edit and the check start disabled.
 * enableOwnControls can enable only the first edit, and only when the active document had steps
 * when the dialog opened. OnWrite reads that count in 1..9999 and passes the document, the count,
 * the chain flag and the dialog itself to ChainTransfer::Write.
 */
#include "settings/gui/CSeqChainDlg.h"

#include "controls/CEditTips.h"
#include "controls/DialogExchange.h"
#include "document/CMainDoc.h"
#include "platform/Notifier.h"
#include "settings/ChainTransfer.h"
#include "settings/SeriesTexts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ivra {
namespace {

namespace text = seriestext;

enum Label {
    RepeatGroup = 9001,
    StatusLabel = 9003,
    ProgressName = 9004,
    CloseText = 9005,
};

// The repeat-count edits of sequences 1 to 8.
constexpr std::array<int, 8> kRepeatEdits = {1093, 1023, 1024, 1025, 1027, 1028, 1029, 1030};
// This is the upper bound for the edits' range, for the start value the constructor accepts, and
// for the read in OnWrite.
constexpr int kMostRepeats = 9999;

QString t(int control)
{
    return text::dialogText(text::ChainDialog, control);
}

} // namespace

CSeqChainDlg::CSeqChainDlg(int firstRepeat, int chainLoop, Context context, QWidget* parent)
    : TransferDialog(context.pump, parent), m_context(std::move(context))
{
    setWindowTitle(t(0));
    auto* box = new QGroupBox(t(RepeatGroup), this);
    auto* grid = new QGridLayout(box);
    for (size_t i = 0; i < kRepeatEdits.size(); ++i) {
        auto* label = new QLabel(t(kRepeatEdits[i]), box);
        auto* edit = new CEditTips(box);
        edit->CreateTip();
        edit->SetTipText(text::text(text::RepeatTip));
        edit->SetRange(1, kMostRepeats);
        label->setBuddy(edit);
        DialogExchange::writeInt(edit, 1);
        // Only the first sequence is the document's; the others take no input.
        edit->setEnabled(false);
        // Sequences 1–4 fill columns 0–1 and sequences 5–8 fill columns 2–3. For example, i = 5
        // gives row 1, column 2.
        const int row = static_cast<int>(i % 4);
        const int column = static_cast<int>(i / 4) * 2;
        grid->addWidget(label, row, column);
        grid->addWidget(edit, row, column + 1);
        m_repeats[i] = edit;
    }
    m_chain = new QCheckBox(t(1101), this);
    m_chain->setChecked(chainLoop == 1);
    m_chain->setEnabled(false);
    m_write = new QPushButton(t(1026), this);
    m_write->setAutoDefault(false);

    QLayout* rows = transferRows({t(StatusLabel), t(ProgressName), t(CloseText), false});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addWidget(m_chain);
    layout->addWidget(m_write, 0, Qt::AlignRight);
    layout->addLayout(rows);

    // An out-of-range start count shows as 1, e.g. 0 or 10000 both give 1.
    DialogExchange::writeInt(m_repeats[0], firstRepeat >= 1 && firstRepeat <= kMostRepeats ? firstRepeat : 1);
    const CMainDoc* document = m_context.activeDocument ? m_context.activeDocument() : nullptr;
    // m_sequences is 1 only when a document exists and has at least one step. It is the gate
    // enableOwnControls checks.
    m_sequences = document && document->stepCount() > 0 ? 1 : 0;
    EnableControls(true);
    connect(m_write, &QPushButton::clicked, this, [this] { OnWrite(); });
}

CSeqChainDlg::~CSeqChainDlg() = default;

QLineEdit* CSeqChainDlg::repeatEdit(int sequence) const
{
    // Sequences 1..8 map to indexes 0..7. Any other number yields null.
    return sequence >= 1 && sequence <= 8 ? m_repeats[static_cast<size_t>(sequence - 1)] : nullptr;
}

void CSeqChainDlg::OnWrite()
{
    if (!m_context.transfer) {
        return;
    }
    int first = 1;
    // A non-number or a value outside 1..9999 makes readInt fail, and nothing is written.
    if (!DialogExchange::readInt(m_repeats[0], first, 1, kMostRepeats)) {
        return;
    }
    CMainDoc* document = m_context.activeDocument ? m_context.activeDocument() : nullptr;
    if (!document) {
        Notifier::instance().warning(text::text(text::ChainNoData));
        return;
    }
    // The chain flag is sent as 0 or 1.
    m_context.transfer->Write(*document, first, m_chain->isChecked() ? 1 : 0, *this);
}

void CSeqChainDlg::enableOwnControls(bool enable)
{
    m_write->setEnabled(enable);
    // The write button follows enable alone. The first edit also needs m_sequences above 0, and
    // the other seven are never enabled here.
    m_repeats[0]->setEnabled(enable && m_sequences > 0);
}

} // namespace ivra
