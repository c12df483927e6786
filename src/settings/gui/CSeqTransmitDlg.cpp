#include "settings/gui/CSeqTransmitDlg.h"

#include "config/MachineKind.h"
#include "controls/CEditTips.h"
#include "controls/DialogExchange.h"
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
#include <QVBoxLayout>

namespace ivra {
namespace {

namespace text = seriestext;

enum Label {
    WriteGroup = 9001,
    ReadGroup = 9002,
    StatusLabel = 9003,
    ProgressName = 9004,
    CloseText = 9005,
    Increase = 9006,
    Decrease = 9007,
    PageName = 9008,
    DetailName = 9009,
};

constexpr int kMostRepeats = 9999;

QString t(int control)
{
    return text::dialogText(text::TransferDialog, control);
}

} // namespace

CSeqTransmitDlg::CSeqTransmitDlg(int addWaves, Context context, QWidget* parent)
    : TransferDialog(context.pump, parent), m_context(std::move(context))
{
    setWindowTitle(t(0));
    const bool narla = m_context.machineKind == MachineKind::Narla;

    auto* writeBox = new QGroupBox(t(WriteGroup), this);
    auto* repeatLabel = new QLabel(t(1022), writeBox);
    m_repeat = new CEditTips(writeBox);
    m_repeat->CreateTip();
    m_repeat->SetTipText(text::text(text::RepeatTip));
    m_repeat->SetRange(1, kMostRepeats);
    repeatLabel->setBuddy(m_repeat);
    m_repeatUpDown = new UpDownButtons(m_repeat, 1, kMostRepeats, t(Increase), t(Decrease), writeBox);
    m_addWaves = new QCheckBox(t(1201), writeBox);
    m_page = new QPushButton(QStringLiteral(">"), writeBox);
    m_page->setAccessibleName(t(PageName));
    m_page->setAutoDefault(false);
    m_write = new QPushButton(t(1026), writeBox);
    m_write->setAutoDefault(false);
    auto* writeLayout = new QGridLayout(writeBox);
    writeLayout->addWidget(repeatLabel, 0, 0);
    writeLayout->addWidget(m_repeat, 0, 1);
    writeLayout->addWidget(m_repeatUpDown, 0, 2);
    writeLayout->addWidget(m_write, 0, 3);
    writeLayout->addWidget(m_addWaves, 1, 0, 1, 2);
    writeLayout->addWidget(m_page, 1, 3);

    auto* readBox = new QGroupBox(t(ReadGroup), this);
    m_read = new QPushButton(t(1027), readBox);
    m_read->setAutoDefault(false);
    auto* readLayout = new QHBoxLayout(readBox);
    readLayout->addStretch(1);
    readLayout->addWidget(m_read);

    QLayout* rows = transferRows({t(StatusLabel), t(ProgressName), t(CloseText), true});
    detailText()->setAccessibleName(t(DetailName));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(writeBox);
    layout->addWidget(readBox);
    layout->addLayout(rows);

    if (m_context.transfer) {
        m_context.transfer->setWritingStatus(text::text(text::Sequence) + QLatin1Char('-') + text::text(text::Writing));
    }
    showRepeat();
    m_addWaves->setChecked(addWaves != 0);
    // The waveform choices are the Narla's.
    m_addWaves->setVisible(narla);
    m_page->setVisible(narla);
    // Only the waveform banks have something to say on the second line.
    detailText()->setVisible(narla);
    views::WaveViewWriteInfo* view = m_context.waveView ? m_context.waveView() : nullptr;
    showPageMark(view ? view->pageIndex() : 0);
    EnableControls(true);

    connect(m_write, &QPushButton::clicked, this, [this] { OnWrite(); });
    connect(m_read, &QPushButton::clicked, this, [this] { OnRead(); });
    connect(m_page, &QPushButton::clicked, this, [this] { OnWaveViewPage(); });
}

CSeqTransmitDlg::~CSeqTransmitDlg() = default;

QLineEdit* CSeqTransmitDlg::repeatEdit() const
{
    return m_repeat;
}

int CSeqTransmitDlg::addWaves() const
{
    return m_addWaves->isChecked() ? 1 : 0;
}

void CSeqTransmitDlg::showRepeat()
{
    const int repeat = m_context.transfer ? m_context.transfer->config().mode.Repeat : 1;
    // A count the box does not take (the Mox allows 10000) shows as its default.
    DialogExchange::writeInt(m_repeat, repeat >= 1 && repeat <= kMostRepeats ? repeat : 1);
}

void CSeqTransmitDlg::showPageMark(int page)
{
    m_page->setText(page != 0 ? QStringLiteral("<") : QStringLiteral(">"));
}

void CSeqTransmitDlg::OnWaveViewPage()
{
    views::WaveViewWriteInfo* view = m_context.waveView ? m_context.waveView() : nullptr;
    if (!view) {
        return;
    }
    const int page = view->pageIndex() == 0 ? 1 : 0;
    view->showPage(page);
    showPageMark(page);
}

void CSeqTransmitDlg::OnWrite()
{
    CMainDoc* document = m_context.activeDocument ? m_context.activeDocument() : nullptr;
    if (!document || !m_context.transfer) {
        return;
    }
    int repeat = 1;
    if (!DialogExchange::readInt(m_repeat, repeat, 1, kMostRepeats)) {
        return;
    }
    m_context.transfer->config().mode.Repeat = repeat;
    m_context.transfer->Write(*document, *this);
}

void CSeqTransmitDlg::OnRead()
{
    if (!m_context.transfer) {
        return;
    }
    if (m_context.transfer->Read(m_context.host, *this) == TransferOutcome::Done) {
        showRepeat(); // the program's repeat count
    }
}

void CSeqTransmitDlg::enableOwnControls(bool enable)
{
    const bool document = m_context.activeDocument && m_context.activeDocument() != nullptr;
    m_write->setEnabled(enable && document);
    m_read->setEnabled(enable);
    m_repeat->setEnabled(enable);
    m_repeatUpDown->setEnabled(enable);
    m_addWaves->setEnabled(enable);
    const bool view = m_context.waveView && m_context.waveView() != nullptr;
    m_page->setEnabled(enable && view);
}

} // namespace ivra
