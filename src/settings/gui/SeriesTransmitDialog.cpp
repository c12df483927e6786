/*
 * Supplies the shared frame of the series transfer dialogs. A derived dialog calls makeWriteBox,
 * makeWriteButton, makeReadBox and makeReadButton, then adds its own controls. It then calls
 * layOut, which stacks the two boxes over the status rows of TransferDialog. writeGrid, layOut and
 * enableOwnControls use the members those make methods set, so the make methods must be called
 * first. All texts come from seriestext, looked up by the dialog number kept in m_dialog.
 */
#include "settings/gui/SeriesTransmitDialog.h"

#include "controls/CEditTips.h"
#include "controls/DialogExchange.h"
#include "controls/UpDownButtons.h"
#include "settings/SeriesTexts.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace ivra {
namespace {

namespace text = seriestext;

// The labels every dialog of this kind numbers alike.
enum Label {
    WriteGroup = 9001,
    ReadGroup = 9002,
    StatusLabel = 9003,
    ProgressName = 9004,
    CloseText = 9005,
    Increase = 9006,
    Decrease = 9007,
    RepeatLabel = 1022,
    WriteText = 1026,
    ReadText = 1027,
};

} // namespace

SeriesTransmitDialog::SeriesTransmitDialog(int dialog, std::function<void()> pump,
                                           std::function<CMainDoc*()> activeDocument, QWidget* parent)
    : TransferDialog(std::move(pump), parent), m_dialog(dialog), m_activeDocument(std::move(activeDocument))
{
    // Control 0 of the dialog's table is the caption.
    setWindowTitle(t(0));
}

SeriesTransmitDialog::~SeriesTransmitDialog() = default;

QString SeriesTransmitDialog::t(int control) const
{
    return text::dialogText(m_dialog, control);
}

CMainDoc* SeriesTransmitDialog::activeDocument() const
{
    // Without a document callback the dialog acts as if no document were open, so the write button
    // stays off.
    return m_activeDocument ? m_activeDocument() : nullptr;
}

QLineEdit* SeriesTransmitDialog::repeatEdit() const
{
    return m_repeat;
}

QGroupBox* SeriesTransmitDialog::makeWriteBox()
{
    m_writeBox = new QGroupBox(t(WriteGroup), this);
    auto* repeatLabel = new QLabel(t(RepeatLabel), m_writeBox);
    m_repeat = new CEditTips(m_writeBox);
    m_repeat->CreateTip();
    m_repeat->SetTipText(text::text(text::RepeatTip));
    m_repeat->SetRange(1, kMostRepeats);
    repeatLabel->setBuddy(m_repeat);
    // The up-down shares the edit's range, 1 to kMostRepeats, and has its own increase and
    // decrease texts.
    m_repeatUpDown = new UpDownButtons(m_repeat, 1, kMostRepeats, t(Increase), t(Decrease), m_writeBox);
    auto* grid = new QGridLayout(m_writeBox);
    grid->addWidget(repeatLabel, 0, 0);
    grid->addWidget(m_repeat, 0, 1);
    grid->addWidget(m_repeatUpDown, 0, 2);
    return m_writeBox;
}

QGridLayout* SeriesTransmitDialog::writeGrid() const
{
    // The cast holds because makeWriteBox gave the box a QGridLayout; before that call m_writeBox
    // is still null.
    return static_cast<QGridLayout*>(m_writeBox->layout());
}

QPushButton* SeriesTransmitDialog::actionButton(int textKey, QWidget* box)
{
    auto* button = new QPushButton(t(textKey), box);
    // Not auto-default, so focusing the button does not make it the one Enter presses.
    button->setAutoDefault(false);
    return button;
}

QPushButton* SeriesTransmitDialog::makeWriteButton()
{
    m_write = actionButton(WriteText, m_writeBox);
    connect(m_write, &QPushButton::clicked, this, [this] { OnWrite(); });
    return m_write;
}

QGroupBox* SeriesTransmitDialog::makeReadBox()
{
    m_readBox = new QGroupBox(t(ReadGroup), this);
    return m_readBox;
}

QPushButton* SeriesTransmitDialog::makeReadButton()
{
    m_read = actionButton(ReadText, m_readBox);
    connect(m_read, &QPushButton::clicked, this, [this] { OnRead(); });
    return m_read;
}

void SeriesTransmitDialog::layOut(bool withDetail)
{
    QLayout* rows = transferRows({t(StatusLabel), t(ProgressName), t(CloseText), withDetail});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_writeBox);
    layout->addWidget(m_readBox);
    layout->addLayout(rows);
}

void SeriesTransmitDialog::showRepeat(int repeat)
{
    // A count outside 1 to 9999 shows as 1; for example, 10000 shows 1.
    DialogExchange::writeInt(m_repeat, repeat >= 1 && repeat <= kMostRepeats ? repeat : 1);
}

bool SeriesTransmitDialog::readRepeat(int& repeat) const
{
    return DialogExchange::readInt(m_repeat, repeat, 1, kMostRepeats);
}

void SeriesTransmitDialog::enableOwnControls(bool enable)
{
    // Write needs both the allowed state and an open document; read needs only the state.
    m_write->setEnabled(enable && activeDocument() != nullptr);
    m_read->setEnabled(enable);
}

} // namespace ivra
