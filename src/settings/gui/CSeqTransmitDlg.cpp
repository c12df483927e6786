/*
 * Builds the series transfer dialog on top of SeriesTransmitDialog: a write box with the write
 * button, the add-waveforms check and a page button, and a read box with the read button. The
 * repeat count lives in the transfer configuration. OnWrite stores the entered count there before
 * it asks SeriesTransfer to write, and a successful read shows the stored count again. The
 * Narla-only controls are hidden for other machines but are still built, and enableOwnControls
 * still uses them.
 */
#include "settings/gui/CSeqTransmitDlg.h"

#include "config/MachineKind.h"
#include "controls/CEditTips.h"
#include "controls/UpDownButtons.h"
#include "document/CMainDoc.h"
#include "settings/SeriesTexts.h"
#include "settings/SeriesTransfer.h"
#include "views/WaveViewLink.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace ivra {
namespace {

namespace text = seriestext;

// Accessible names of the page button and the detail line, looked up in the transfer dialog's text
// table.
enum Label {
    PageName = 9008,
    DetailName = 9009,
};

} // namespace

// The boxes must be built and filled before layOut, and the stored repeat and page mark are shown
// only after the layout exists.
CSeqTransmitDlg::CSeqTransmitDlg(int addWaves, Context context, QWidget* parent)
    : SeriesTransmitDialog(text::TransferDialog, context.pump, context.activeDocument, parent),
      m_context(std::move(context))
{
    const bool narla = m_context.machineKind == MachineKind::Narla;

    QGroupBox* writeBox = makeWriteBox();
    m_addWaves = new QCheckBox(t(1201), writeBox);
    // The page button's text marks the page the waveform view would turn to; showPageMark keeps it
    // current.
    m_page = new QPushButton(QStringLiteral(">"), writeBox);
    m_page->setAccessibleName(t(PageName));
    // The page button is not auto-default, so pressing Enter does not turn the view's page.
    m_page->setAutoDefault(false);
    QGridLayout* writeLayout = writeGrid();
    writeLayout->addWidget(makeWriteButton(), 0, 3);
    writeLayout->addWidget(m_addWaves, 1, 0, 1, 2);
    writeLayout->addWidget(m_page, 1, 3);

    QGroupBox* readBox = makeReadBox();
    auto* readLayout = new QHBoxLayout(readBox);
    readLayout->addStretch(1);
    readLayout->addWidget(makeReadButton());

    layOut(true);
    detailText()->setAccessibleName(t(DetailName));

    if (m_context.transfer) {
        // The writing status joins the two texts with a hyphen.
        m_context.transfer->setWritingStatus(text::text(text::Sequence) + QLatin1Char('-') + text::text(text::Writing));
    }
    showStoredRepeat();
    m_addWaves->setChecked(addWaves != 0);
    // The waveform choices are the Narla's.
    m_addWaves->setVisible(narla);
    m_page->setVisible(narla);
    // Only the waveform banks have something to say on the second line.
    detailText()->setVisible(narla);
    // Both an empty waveView function and a null view count as page 0, so the button starts as
    // ">".
    views::WaveViewWriteInfo* view = m_context.waveView ? m_context.waveView() : nullptr;
    showPageMark(view ? view->pageIndex() : 0);
    EnableControls(true);

    connect(m_page, &QPushButton::clicked, this, [this] { OnWaveViewPage(); });
}

CSeqTransmitDlg::~CSeqTransmitDlg() = default;

// Returns 1 when the box is checked and 0 otherwise, whether or not the box is visible.
int CSeqTransmitDlg::addWaves() const
{
    return m_addWaves->isChecked() ? 1 : 0;
}

void CSeqTransmitDlg::showStoredRepeat()
{
    // Without a transfer, the count shown is 1.
    showRepeat(m_context.transfer ? m_context.transfer->config().mode.Repeat : 1);
}

void CSeqTransmitDlg::showPageMark(int page)
{
    // Page 0 shows ">" and any other page shows "<".
    m_page->setText(page != 0 ? QStringLiteral("<") : QStringLiteral(">"));
}

void CSeqTransmitDlg::OnWaveViewPage()
{
    views::WaveViewWriteInfo* view = m_context.waveView ? m_context.waveView() : nullptr;
    if (!view) {
        return;
    }
    // Toggles between pages 0 and 1. Page 0 goes to 1, and any other page goes to 0.
    const int page = view->pageIndex() == 0 ? 1 : 0;
    view->showPage(page);
    showPageMark(page);
}

// Leaves without a word when there is no document or no transfer. A repeat count that readRepeat
// refuses stops the write.
void CSeqTransmitDlg::OnWrite()
{
    CMainDoc* document = activeDocument();
    if (!document || !m_context.transfer) {
        return;
    }
    int repeat = 1;
    if (!readRepeat(repeat)) {
        return;
    }
    // The count is stored before Write runs, so the write and later readers of the configuration
    // see the number just entered.
    m_context.transfer->config().mode.Repeat = repeat;
    m_context.transfer->Write(*document, *this);
}

void CSeqTransmitDlg::OnRead()
{
    if (!m_context.transfer) {
        return;
    }
    // Only a completed read refreshes the count, because the read may have replaced the stored
    // repeat count.
    if (m_context.transfer->Read(m_context.host, *this) == TransferOutcome::Done) {
        showStoredRepeat(); // the program's repeat count
    }
}

void CSeqTransmitDlg::enableOwnControls(bool enable)
{
    SeriesTransmitDialog::enableOwnControls(enable);
    m_repeat->setEnabled(enable);
    repeatUpDown()->setEnabled(enable);
    m_addWaves->setEnabled(enable);
    // The page button is enabled only while a waveform view is open at this moment, even when
    // enable is true.
    const bool view = m_context.waveView && m_context.waveView() != nullptr;
    m_page->setEnabled(enable && view);
}

} // namespace ivra
