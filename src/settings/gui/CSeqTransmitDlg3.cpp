/*
 * Builds the Mox transfer dialog. It has a write box (a program list, two switches and the Write
 * button), a read box (a program list and the Read button), and the base's status rows below both.
 * The constructor shows the TransferSettings it is given, and settings() rebuilds them from the
 * controls. OnWrite and OnRead pass those settings to the MoxTransfer along with the dialog
 * itself. After a completed read, the two switches are reset from the stored configuration.
 * enableOwnControls keeps Write off while no document is open.
 */
#include "settings/gui/CSeqTransmitDlg3.h"

#include "document/CMainDoc.h"
#include "platform/NumberText.h"
#include "settings/MoxTransfer.h"
#include "settings/SettingsTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ivra {
namespace {

namespace text = settingstext;

enum Label {
    WriteGroup = 9001,
    WriteProgramLabel = 9002,
    ReadGroup = 9003,
    ReadProgramLabel = 9004,
    StatusLabel = 9005,
    ProgressName = 9006,
    CloseText = 9007,
};

// Looks up a control's or label's text in the transfer text table by its number.
QString t(int control)
{
    return text::transferText(control);
}

// The list holds programs 1 to 16, so item i stands for program i + 1; the constructor and
// settings() both convert by that offset.
QComboBox* programCombo(QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    for (int program = 1; program <= 16; ++program) {
        combo->addItem(num::sprintf("%d", program));
    }
    return combo;
}

} // namespace

CSeqTransmitDlg3::CSeqTransmitDlg3(const TransferSettings& settings, Context context, QWidget* parent)
    : TransferDialog(context.pump, parent), m_context(std::move(context))
{
    setWindowTitle(t(0));

    auto* writeBox = new QGroupBox(t(WriteGroup), this);
    auto* writeLabel = new QLabel(t(WriteProgramLabel), writeBox);
    m_writeProgram = programCombo(writeBox);
    writeLabel->setBuddy(m_writeProgram);
    m_allDelete = new QCheckBox(t(1084), writeBox);
    m_rampSplit = new QCheckBox(t(1317), writeBox);
    m_write = new QPushButton(t(1026), writeBox);
    auto* writeLayout = new QGridLayout(writeBox);
    writeLayout->addWidget(writeLabel, 0, 0);
    writeLayout->addWidget(m_writeProgram, 0, 1);
    writeLayout->addWidget(m_write, 0, 2);
    writeLayout->addWidget(m_allDelete, 1, 0, 1, 3);
    writeLayout->addWidget(m_rampSplit, 2, 0, 1, 3);

    auto* readBox = new QGroupBox(t(ReadGroup), this);
    auto* readLabel = new QLabel(t(ReadProgramLabel), readBox);
    m_readProgram = programCombo(readBox);
    readLabel->setBuddy(m_readProgram);
    m_read = new QPushButton(t(1027), readBox);
    auto* readLayout = new QHBoxLayout(readBox);
    readLayout->addWidget(readLabel);
    readLayout->addWidget(m_readProgram);
    readLayout->addWidget(m_read);

    // transferRows gives the shared status, progress and Close row that goes under the two boxes.
    QLayout* rows = transferRows({t(StatusLabel), t(ProgressName), t(CloseText), false});
    // With auto-default off, Write and Read do not become the dialog's default button when they
    // take the focus.
    m_write->setAutoDefault(false);
    m_read->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(writeBox);
    layout->addWidget(readBox);
    layout->addLayout(rows);

    // Stored numbers outside 1 to 16 are clamped before they become list indexes: 0 shows program
    // 1 (index 0), and 20 shows program 16 (index 15).
    m_writeProgram->setCurrentIndex(std::clamp(settings.WriteProgNo, 1, 16) - 1);
    m_readProgram->setCurrentIndex(std::clamp(settings.ReadProgNo, 1, 16) - 1);
    m_allDelete->setChecked(settings.AllDel == 1);
    m_rampSplit->setChecked(settings.RampSplit == 1);
    // A group write takes its program numbers from the sheet.
    m_writeProgram->setEnabled(m_context.group != 1);
    // Enables the controls through the base before any transfer runs.
    EnableControls(true);

    connect(m_write, &QPushButton::clicked, this, [this] { OnWrite(); });
    connect(m_read, &QPushButton::clicked, this, [this] { OnRead(); });
}

CSeqTransmitDlg3::~CSeqTransmitDlg3() = default;

// Builds the settings from the controls alone, so any other member of TransferSettings keeps its
// default. A list index i becomes program i + 1, and a switch becomes 1 or 0.
TransferSettings CSeqTransmitDlg3::settings() const
{
    TransferSettings s;
    s.WriteProgNo = m_writeProgram->currentIndex() + 1;
    s.ReadProgNo = m_readProgram->currentIndex() + 1;
    s.AllDel = m_allDelete->isChecked() ? 1 : 0;
    s.RampSplit = m_rampSplit->isChecked() ? 1 : 0;
    return s;
}

void CSeqTransmitDlg3::OnWrite()
{
    // The active document is asked for anew on each click. With no document or no transfer, the
    // click does nothing.
    CMainDoc* document = m_context.activeDocument ? m_context.activeDocument() : nullptr;
    if (!document || !m_context.transfer) {
        return;
    }
    const TransferSettings s = settings();
    m_context.transfer->Write(*document, s.WriteProgNo, s.AllDel, s.RampSplit, *this);
}

void CSeqTransmitDlg3::OnRead()
{
    if (!m_context.transfer) {
        return;
    }
    // Only a read reported as Done touches the switches; any other outcome leaves them as the user
    // set them.
    if (m_context.transfer->Read(m_context.host, settings().ReadProgNo, *this) == TransferOutcome::Done) {
        // The stored choices replace unsaved changes of the two boxes.
        const TransferSettings& stored = m_context.transfer->config().transfer;
        m_allDelete->setChecked(stored.AllDel == 1);
        m_rampSplit->setChecked(stored.RampSplit == 1);
    }
}

// Write needs both the base's enable and an open document. Read needs only the enable, because it
// reads into a new document.
void CSeqTransmitDlg3::enableOwnControls(bool enable)
{
    const bool document = m_context.activeDocument && m_context.activeDocument() != nullptr;
    m_write->setEnabled(enable && document);
    m_read->setEnabled(enable);
}

} // namespace ivra
