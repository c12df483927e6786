/*
 * Builds the Duv4w transfer dialog. Values holds ten configuration fields; of() and storeIn() copy
 * them from and to ConfigSettings. showValues keeps the given Values in m_values and shows them,
 * clamping any stored value a control does not offer. readControls checks the edits strictly
 * before a write, and values() collects them leniently. OnWrite stores seven of the fields into
 * the configuration and writes. OnRead reads the chosen program and shows what the read stored.
 * When SeqMode is 1, only the fast program can be written. Slew get and set send commands through
 * SlewRate.
 */
#include "settings/gui/CSeqTransmitDlg2.h"

#include "config/ConfigSettings.h"
#include "controls/ButtonHandler.h"
#include "controls/CEditTips.h"
#include "controls/DialogExchange.h"
#include "controls/UpDownButtons.h"
#include "controls/WaitCursor.h"
#include "document/CMainDoc.h"
#include "platform/NumberText.h"
#include "settings/SeriesTexts.h"
#include "settings/SeriesTransfer.h"
#include "settings/SlewRate.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <cmath>

namespace ivra {
namespace {

namespace text = seriestext;

// Text ids used within the Duv4w transfer dialog's table.
enum Label {
    Increase = 9006,
    Decrease = 9007,
    CurrentRangeLabel = 9008,
    VoltageRangeLabel = 9009,
    SlewUnit = 9010,
    SlewName = 9011,
    Low = 9012,
    Middle = 9013,
    High = 9014,
};

// Programs 1 to 10 are the normal ones and program 11 is the fast one. The read combo offers all
// eleven, while the write combo offers either the ten or only the fast one.
constexpr int kNormalPrograms = 10;
constexpr int kFastProgram = 11;
// The upper bound used for both the end value and the slew edits.
constexpr double kMostEndValue = limitrange::kMostValue;

// A stored value the control does not offer reads as its default.
int within(int value, int low, int high, int fallback)
{
    // For example, within(0, 1, 3, 3) gives 3 and within(2, 1, 3, 3) gives 2.
    return value >= low && value <= high ? value : fallback;
}
bool realInRange(double value)
{
    // Rejects NaN, infinities, negative values and anything above kMostEndValue.
    return std::isfinite(value) && value >= 0.0 && value <= kMostEndValue;
}
double withinReal(double value, double fallback)
{
    return realInRange(value) ? value : fallback;
}

} // namespace

// Copies the fields as they are, without any range check; showValues does the clamping.
CSeqTransmitDlg2::Values CSeqTransmitDlg2::Values::of(const ConfigSettings& config)
{
    Values v;
    v.Repeat = config.mode.Repeat;
    v.OffCurr = config.series.OffCurr;
    v.WriteProgNo = config.transfer.WriteProgNo;
    v.ReadProgNo = config.transfer.ReadProgNo;
    v.OutOff = config.run.OutOff;
    v.AllDel = config.transfer.AllDel;
    v.Slew = config.series.Slew;
    v.bSlew = config.series.bSlew;
    v.CurrRange = config.series.CurrRange;
    v.nVoltRange = config.series.nVoltRange;
    return v;
}

// Writes all ten fields, including ReadProgNo, Slew and bSlew, which OnWrite does not store.
void CSeqTransmitDlg2::Values::storeIn(ConfigSettings& config) const
{
    config.mode.Repeat = Repeat;
    config.series.OffCurr = OffCurr;
    config.transfer.WriteProgNo = WriteProgNo;
    config.transfer.ReadProgNo = ReadProgNo;
    config.run.OutOff = OutOff;
    config.transfer.AllDel = AllDel;
    config.series.Slew = Slew;
    config.series.bSlew = bSlew;
    config.series.CurrRange = CurrRange;
    config.series.nVoltRange = nVoltRange;
}

CSeqTransmitDlg2::CSeqTransmitDlg2(const Values& values, Context context, QWidget* parent)
    : SeriesTransmitDialog(text::Duv4wTransfer, context.pump, context.activeDocument, parent),
      m_context(std::move(context))
{
    QGroupBox* writeBox = makeWriteBox();
    auto* writeLabel = new QLabel(t(1023), writeBox);
    m_writeProgram = new QComboBox(writeBox);
    writeLabel->setBuddy(m_writeProgram);
    QPushButton* write = makeWriteButton();
    m_allDelete = new QCheckBox(t(1084), writeBox);
    m_outputOff = new QCheckBox(t(1025), writeBox);
    m_endLabel = new QLabel(writeBox);
    m_endValue = new CEditTips(writeBox);
    // The end value and slew edits accept 0 up to kMostEndValue, the same range readControls
    // checks.
    m_endValue->SetRange(0, kMostEndValue);
    m_endLabel->setBuddy(m_endValue);
    m_endUpDown = new UpDownButtons(m_endValue, 0, static_cast<int>(kMostEndValue), t(Increase), t(Decrease), writeBox);
    auto* currentLabel = new QLabel(t(CurrentRangeLabel), writeBox);
    m_currentRange = new QComboBox(writeBox);
    m_currentRange->addItems({t(Low), t(Middle), t(High)});
    currentLabel->setBuddy(m_currentRange);
    auto* voltageLabel = new QLabel(t(VoltageRangeLabel), writeBox);
    m_voltageRange = new QComboBox(writeBox);
    m_voltageRange->addItems({t(Low), t(High)});
    voltageLabel->setBuddy(m_voltageRange);
    m_slewCheck = new QCheckBox(t(1031), writeBox);
    m_slew = new CEditTips(writeBox);
    m_slew->SetRange(0, kMostEndValue);
    m_slew->setAccessibleName(t(SlewName));
    m_slewGet = actionButton(1276, writeBox);
    m_slewSet = actionButton(1271, writeBox);

    QGridLayout* w = writeGrid();
    int row = 1; // below the repeat count
    w->addWidget(writeLabel, row, 0);
    w->addWidget(m_writeProgram, row, 1);
    w->addWidget(write, row, 3);
    w->addWidget(m_allDelete, ++row, 0, 1, 4);
    w->addWidget(m_outputOff, ++row, 0, 1, 4);
    ++row;
    w->addWidget(m_endLabel, row, 0);
    w->addWidget(m_endValue, row, 1);
    w->addWidget(m_endUpDown, row, 2);
    ++row;
    w->addWidget(currentLabel, row, 0);
    w->addWidget(m_currentRange, row, 1);
    ++row;
    w->addWidget(voltageLabel, row, 0);
    w->addWidget(m_voltageRange, row, 1);
    ++row;
    w->addWidget(m_slewCheck, row, 0);
    w->addWidget(m_slew, row, 1);
    w->addWidget(new QLabel(t(SlewUnit), writeBox), row, 2);
    auto* slewButtons = new QHBoxLayout;
    slewButtons->addWidget(m_slewGet);
    slewButtons->addWidget(m_slewSet);
    w->addLayout(slewButtons, row, 3);

    QGroupBox* readBox = makeReadBox();
    auto* readLabel = new QLabel(t(1024), readBox);
    m_readProgram = new QComboBox(readBox);
    // Lists programs 1 to 11, so item index = program - 1 and index 10 is the fast program.
    for (int program = 1; program <= kFastProgram; ++program) {
        m_readProgram->addItem(num::sprintf("%d", program));
    }
    readLabel->setBuddy(m_readProgram);
    auto* r = new QHBoxLayout(readBox);
    r->addWidget(readLabel);
    r->addWidget(m_readProgram);
    r->addWidget(makeReadButton());

    layOut(false);

    showValues(values);
    EnableControls(true);

    // These handlers are connected after showValues, which calls OnSlewCheck itself, so the first
    // fill does not depend on them.
    ButtonHandler::onToggled(m_slewCheck, this, [this](bool) { OnSlewCheck(); });
    connect(m_slewGet, &QPushButton::clicked, this, [this] { OnSlewGet(); });
    connect(m_slewSet, &QPushButton::clicked, this, [this] { OnSlewSet(); });
}

CSeqTransmitDlg2::~CSeqTransmitDlg2() = default;

QLineEdit* CSeqTransmitDlg2::endValueEdit() const
{
    return m_endValue;
}
QLineEdit* CSeqTransmitDlg2::slewEdit() const
{
    return m_slew;
}

bool CSeqTransmitDlg2::fastSpeed() const
{
    // Without a transfer, fast speed is off.
    return m_context.transfer && m_context.transfer->config().series.SeqMode == 1;
}

// Rebuilds the write program list. Fast speed offers only program 11 and moves the read choice to
// 11; normal speed offers 1 to 10 and moves a read choice of 11 back to 1. The end label follows
// the operation mode, clamped to 0..3 with 1 as the fallback, so mode 7 shows text EndVoltage + 1.
void CSeqTransmitDlg2::fillForSpeedAndMode(int writeIndex)
{
    m_writeProgram->clear();
    if (fastSpeed()) {
        // The fast program is the only one: every step of it is written anew.
        m_writeProgram->addItem(num::sprintf("%d", kFastProgram));
        m_writeProgram->setCurrentIndex(0);
        m_allDelete->setEnabled(false);
        m_readProgram->setCurrentIndex(kFastProgram - 1);
    } else {
        for (int program = 1; program <= kNormalPrograms; ++program) {
            m_writeProgram->addItem(num::sprintf("%d", program));
        }
        // writeIndex is zero-based. An index outside the ten normal programs selects program 1.
        m_writeProgram->setCurrentIndex(writeIndex >= 0 && writeIndex < kNormalPrograms ? writeIndex : 0);
        // All-delete stays disabled while a transfer is running.
        m_allDelete->setEnabled(!transferring());
        if (m_readProgram->currentIndex() == kFastProgram - 1) {
            m_readProgram->setCurrentIndex(0);
        }
    }
    const int mode = m_context.transfer ? m_context.transfer->config().mode.Mode : 1;
    m_endLabel->setText(text::text(text::EndVoltage + within(mode, 0, 3, 1)));
}

void CSeqTransmitDlg2::showValues(const Values& values)
{
    // m_values is kept as the base that readControls and values() start from, so fields the
    // controls do not change carry through.
    m_values = values;
    showRepeat(values.Repeat);
    // A stored read program outside 1..11 shows as program 1.
    m_readProgram->setCurrentIndex(within(values.ReadProgNo, 1, kFastProgram, 1) - 1);
    m_allDelete->setChecked(values.AllDel == 1);
    m_outputOff->setChecked(values.OutOff == 1);
    DialogExchange::writeReal(m_endValue, withinReal(values.OffCurr, 0.0));
    // The fallbacks are the last item of each combo: High current range (3) and High voltage range
    // (2).
    m_currentRange->setCurrentIndex(within(values.CurrRange, 1, 3, 3) - 1);
    m_voltageRange->setCurrentIndex(within(values.nVoltRange, 1, 2, 2) - 1);
    m_slewCheck->setChecked(values.bSlew == 1);
    DialogExchange::writeReal(m_slew, withinReal(values.Slew, 0.0));
    // This runs after the read program is set, so fast speed can override the read choice and
    // normal speed can reset it.
    fillForSpeedAndMode(within(values.WriteProgNo, 1, kNormalPrograms, 1) - 1);
    // Called last so the slew controls' enabled state follows the check box just set.
    OnSlewCheck();
}

// Checks the repeat count, the end value and the slew in that order and stops at the first one
// refused. On failure m_values is left unchanged and the result is false.
bool CSeqTransmitDlg2::readControls()
{
    Values v = m_values;
    if (!readRepeat(v.Repeat) || !DialogExchange::readReal(m_endValue, v.OffCurr, 0.0, kMostEndValue) ||
        !DialogExchange::readReal(m_slew, v.Slew, 0.0, kMostEndValue)) {
        return false;
    }
    takeChoices(v);
    m_values = v;
    return true;
}

void CSeqTransmitDlg2::takeChoices(Values& v) const
{
    v.WriteProgNo = m_writeProgram->currentIndex() + 1;
    v.ReadProgNo = m_readProgram->currentIndex() + 1;
    v.AllDel = m_allDelete->isChecked() ? 1 : 0;
    v.OutOff = m_outputOff->isChecked() ? 1 : 0;
    v.bSlew = m_slewCheck->isChecked() ? 1 : 0;
    v.CurrRange = m_currentRange->currentIndex() + 1;
    v.nVoltRange = m_voltageRange->currentIndex() + 1;
}

// Never refuses. Text that is not a number, or is out of range, keeps the m_values field; a repeat
// of "0" or "abc" keeps the stored count.
CSeqTransmitDlg2::Values CSeqTransmitDlg2::values() const
{
    Values v = m_values;
    takeChoices(v);
    const QString repeat = m_repeat->text();
    if (num::isNumber(repeat) && num::toInt(repeat) >= 1 && num::toInt(repeat) <= kMostRepeats) {
        v.Repeat = num::toInt(repeat);
    }
    double real = 0.0;
    if (num::isNumber(m_endValue->text(), real) && realInRange(real)) {
        v.OffCurr = real;
    }
    if (num::isNumber(m_slew->text(), real) && realInRange(real)) {
        v.Slew = real;
    }
    return v;
}

// readControls must succeed first, so a bad edit stops the write before the configuration is
// touched.
void CSeqTransmitDlg2::OnWrite()
{
    CMainDoc* document = activeDocument();
    if (!document || !m_context.transfer || !readControls()) {
        return;
    }
    // Stored at once, whatever follows.
    ConfigSettings& config = m_context.transfer->config();
    config.mode.Repeat = m_values.Repeat;
    config.transfer.WriteProgNo = m_values.WriteProgNo;
    config.series.CurrRange = m_values.CurrRange;
    config.series.nVoltRange = m_values.nVoltRange;
    config.run.OutOff = m_values.OutOff;
    config.series.OffCurr = m_values.OffCurr;
    config.transfer.AllDel = m_values.AllDel;
    m_context.transfer->Write(*document, *this);
}

void CSeqTransmitDlg2::OnRead()
{
    if (!m_context.transfer) {
        return;
    }
    const int program = m_readProgram->currentIndex() + 1;
    // Reads the chosen program number. Any outcome other than Done leaves the controls as they
    // are.
    if (m_context.transfer->Read(m_context.host, *this, program) != TransferOutcome::Done) {
        return;
    }
    // What the program carries, and the speed it was written at.
    Values v = values();
    // The dialog's own write program, read choice and slew come from values(), while the fields
    // the read put into the configuration override them. showValues then refills the program lists
    // for the current speed.
    const Values stored = Values::of(m_context.transfer->config());
    v.Repeat = stored.Repeat;
    v.CurrRange = stored.CurrRange;
    v.nVoltRange = stored.nVoltRange;
    v.OutOff = stored.OutOff;
    v.OffCurr = stored.OffCurr;
    v.AllDel = stored.AllDel;
    v.ReadProgNo = program;
    showValues(v);
}

void CSeqTransmitDlg2::OnSlewCheck()
{
    // The slew edit and its buttons are enabled only when the box is checked and no transfer is
    // running.
    const bool on = m_slewCheck->isChecked() && !transferring();
    m_slew->setEnabled(on);
    m_slewGet->setEnabled(on);
    m_slewSet->setEnabled(on);
}

// Does nothing without a command channel. The current range's zero-based index (0 to 2) selects
// the range queried.
void CSeqTransmitDlg2::OnSlewGet()
{
    if (!m_context.commands) {
        return;
    }
    double slew = 0.0;
    bool read = false;
    {
        const WaitCursor wait;
        SlewRate rate(*m_context.commands);
        read = rate.Get(m_currentRange->currentIndex(), slew);
    }
    // A failed read leaves the field and m_values.Slew unchanged.
    if (read) {
        DialogExchange::writeReal(m_slew, slew);
        m_values.Slew = slew;
    }
}

// Does nothing without a command channel or when the slew text is refused. m_values.Slew is
// updated before Set is called, and Set's result is not checked.
void CSeqTransmitDlg2::OnSlewSet()
{
    if (!m_context.commands) {
        return;
    }
    double slew = 0.0;
    if (!DialogExchange::readReal(m_slew, slew, 0.0, kMostEndValue)) {
        return;
    }
    m_values.Slew = slew;
    const WaitCursor wait;
    SlewRate rate(*m_context.commands);
    rate.Set(m_currentRange->currentIndex(), slew);
}

void CSeqTransmitDlg2::enableOwnControls(bool enable)
{
    SeriesTransmitDialog::enableOwnControls(enable);
    // The check skips the slew controls while they are not yet built. Unlike OnSlewCheck, this
    // uses the enable flag rather than transferring().
    if (m_slewCheck) {
        const bool slew = enable && m_slewCheck->isChecked();
        m_slew->setEnabled(slew);
        m_slewGet->setEnabled(slew);
        m_slewSet->setEnabled(slew);
    }
}

} // namespace ivra
