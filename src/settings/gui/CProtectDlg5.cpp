/*
 * Builds the protection dialog with two parts: a soft-limits box for the PC-side limits, and a
 * group for the instrument's hard protection with an over/under edit pair per quantity, three
 * checks and read/write buttons. m_soft and m_hard are working copies. fillControls, fillShown and
 * followFlags push them into the widgets, and readControls pulls every widget back into them, but
 * only when all edits parse. m_shownVolt and m_shownCurr hold the pairs currently in the edits.
 * Read, write and OK each call readControls first and stop if it fails. Read and write only store
 * into the frame and refill after MoxProtection reports success.
 */
#include "settings/gui/CProtectDlg5.h"

#include "controls/ButtonHandler.h"
#include "controls/DialogExchange.h"
#include "controls/WaitCursor.h"
#include "platform/Notifier.h"
#include "settings/SettingsTexts.h"
#include "settings/SoftLimits.h"
#include "settings/gui/SoftLimitsBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace ivra {
namespace {

namespace text = settingstext;

// These ids lie outside the control numbers, so t() can fetch captions for labels that have no
// control of their own.
enum Label {
    VoltageGroup = 9002,
    CurrentGroup = 9003,
    OkText = 9004,
    CancelText = 9005,
    Volts = 9006,
    Amperes = 9007,
    HardGroup = 9008,
};

QString t(int control)
{
    return text::protectionText(control);
}

// The labels of the hard edits by the flag: the protection's or the limit's.
int overLabel(bool voltage, int trip)
{
    // A trip value of 1 selects one text id and any other value selects a second one, e.g. voltage
    // with trip 1 gives 450 and with trip 0 gives 452. The under label uses the id one higher.
    return voltage ? (trip == 1 ? 450 : 452) : (trip == 1 ? 454 : 456);
}

QLineEdit* valueEdit(int control, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    // edit() looks up the object name "edit<control>", so the number passed here is the key that
    // finds this widget later.
    edit->setObjectName(QStringLiteral("edit%1").arg(control));
    return edit;
}

} // namespace

// m_soft starts as a copy of the frame's settings and m_hard is derived from them. The frame and
// the protection are held by reference, so both must outlive the dialog.
CProtectDlg5::CProtectDlg5(ProtectionSettings& frame, MoxProtection& protection, QWidget* parent)
    : OkButtonDialog(parent), m_frame(frame), m_protection(protection), m_soft(frame),
      m_hard(MoxHardProtection::from(frame))
{
    setWindowTitle(t(0));

    m_softBox = new SoftLimitsBox(text::ProtectionDialog, this);

    auto* hardBox = new QGroupBox(t(HardGroup), this);
    // Hands the created widgets back through the reference parameters into the members. The labels
    // start with no text because followFlags sets it from the trip flags.
    const auto quantity = [hardBox](int title, int tripControl, QCheckBox*& trip, QLabel*& overLabelWidget,
                                    QLineEdit*& over, int overControl, int overLabelControl, QLabel*& underLabelWidget,
                                    QLineEdit*& under, int underControl, int underLabelControl, int unit) {
        auto* box = new QGroupBox(t(title), hardBox);
        trip = new QCheckBox(t(tripControl), box);
        trip->setObjectName(QStringLiteral("check%1").arg(tripControl));
        overLabelWidget = new QLabel(box);
        overLabelWidget->setObjectName(QStringLiteral("label%1").arg(overLabelControl));
        over = valueEdit(overControl, box);
        overLabelWidget->setBuddy(over);
        underLabelWidget = new QLabel(box);
        underLabelWidget->setObjectName(QStringLiteral("label%1").arg(underLabelControl));
        under = valueEdit(underControl, box);
        underLabelWidget->setBuddy(under);
        auto* grid = new QGridLayout(box);
        // Row 0 holds the check across three columns. Rows 1 and 2 each hold a label, an edit and
        // a unit.
        grid->addWidget(trip, 0, 0, 1, 3);
        grid->addWidget(overLabelWidget, 1, 0);
        grid->addWidget(over, 1, 1);
        grid->addWidget(new QLabel(t(unit), box), 1, 2);
        grid->addWidget(underLabelWidget, 2, 0);
        grid->addWidget(under, 2, 1);
        grid->addWidget(new QLabel(t(unit), box), 2, 2);
        return box;
    };
    // The control numbers become object names, so check(1137), edit(1087) and label(1264) find
    // these voltage widgets.
    QGroupBox* voltage = quantity(VoltageGroup, 1137, m_voltTrip, m_voltOverLabel, m_voltOver, 1087, 1264,
                                  m_voltUnderLabel, m_voltUnder, 1093, 1166, Volts);
    QGroupBox* current = quantity(CurrentGroup, 1138, m_currTrip, m_currOverLabel, m_currOver, 1088, 1167,
                                  m_currUnderLabel, m_currUnder, 1096, 1168, Amperes);
    m_powerOff = new QCheckBox(t(1310), hardBox);
    m_powerOff->setObjectName(QStringLiteral("check1310"));
    m_readButton = new QPushButton(t(1015), hardBox);
    m_writeButton = new QPushButton(t(1076), hardBox);
    // With autoDefault off, Enter in an edit does not press read or write.
    m_readButton->setAutoDefault(false);
    m_writeButton->setAutoDefault(false);
    auto* hardButtons = new QHBoxLayout;
    hardButtons->addStretch();
    hardButtons->addWidget(m_readButton);
    hardButtons->addWidget(m_writeButton);
    auto* hardLayout = new QGridLayout(hardBox);
    hardLayout->addWidget(voltage, 0, 0);
    hardLayout->addWidget(current, 0, 1);
    hardLayout->addWidget(m_powerOff, 1, 0, 1, 2);
    hardLayout->addLayout(hardButtons, 2, 0, 1, 2);

    QHBoxLayout* buttons = addOkCancelRow(t(OkText), t(CancelText));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_softBox);
    layout->addWidget(hardBox);
    layout->addLayout(buttons);

    // The shown pairs must be set before fillControls, which writes them into the four edits.
    m_shownVolt = m_hard.voltage();
    m_shownCurr = m_hard.current();
    fillControls();

    // A change of kind takes the controls' values, then shows the stored
    // pair of the new kind: values typed but not written are dropped.
    ButtonHandler::onToggled(m_voltTrip, this, [this](bool on) {
        if (!readControls()) {
            m_voltTrip->setChecked(!on); // an edit holds no number: nothing changes
            return;
        }
        m_shownVolt = m_hard.voltage();
        // The current edits are rewritten from m_shownCurr, which readControls has just taken from
        // them, so only the voltage pair visibly changes.
        fillShown();
        followFlags();
    });
    ButtonHandler::onToggled(m_currTrip, this, [this](bool on) {
        if (!readControls()) {
            m_currTrip->setChecked(!on);
            return;
        }
        m_shownCurr = m_hard.current();
        fillShown();
        followFlags();
    });
    connect(m_readButton, &QPushButton::clicked, this, [this] { OnReadFromInstrument(); });
    connect(m_writeButton, &QPushButton::clicked, this, [this] { OnWriteToInstrument(); });
}

QCheckBox* CProtectDlg5::check(int control) const
{
    // findChild searches all descendants by object name and yields null when no widget of that
    // type has the name.
    return findChild<QCheckBox*>(QStringLiteral("check%1").arg(control));
}

QLineEdit* CProtectDlg5::edit(int control) const
{
    return findChild<QLineEdit*>(QStringLiteral("edit%1").arg(control));
}

QLabel* CProtectDlg5::label(int control) const
{
    return findChild<QLabel*>(QStringLiteral("label%1").arg(control));
}

void CProtectDlg5::fillControls()
{
    const ControlRefresh refresh(this);
    m_softBox->fill(m_soft);
    // The flags are ints: only the value 1 checks a box, and any other value clears it.
    for (const auto& [box, flag] : {std::pair{m_voltTrip, m_hard.ovpLoad}, std::pair{m_currTrip, m_hard.ocpLoad},
                                    std::pair{m_powerOff, m_hard.powerOff}}) {
        box->setChecked(flag == 1);
    }
    fillShown();
    followFlags();
}

void CProtectDlg5::fillShown()
{
    DialogExchange::writeReal(m_voltOver, m_shownVolt.over);
    DialogExchange::writeReal(m_voltUnder, m_shownVolt.under);
    DialogExchange::writeReal(m_currOver, m_shownCurr.over);
    DialogExchange::writeReal(m_currUnder, m_shownCurr.under);
}

void CProtectDlg5::followFlags()
{
    m_voltOverLabel->setText(text::text(overLabel(true, m_hard.ovpLoad)));
    m_voltUnderLabel->setText(text::text(overLabel(true, m_hard.ovpLoad) + 1));
    m_currOverLabel->setText(text::text(overLabel(false, m_hard.ocpLoad)));
    m_currUnderLabel->setText(text::text(overLabel(false, m_hard.ocpLoad) + 1));
    // This reads the flags held in m_hard, not the checks, so it reflects the state after
    // readControls or a read. Power-off can be set only when at least one trip flag is 1.
    m_powerOff->setEnabled(m_hard.ovpLoad == 1 || m_hard.ocpLoad == 1);
}

bool CProtectDlg5::readControls()
{
    // Every value is read into locals first, so a bad edit anywhere leaves m_soft, the shown pairs
    // and the flags untouched.
    ProtectionSettings soft = m_soft;
    if (!m_softBox->read(soft)) {
        return false;
    }
    MoxHardProtection::Pair volt;
    MoxHardProtection::Pair curr;
    if (!DialogExchange::readReal(m_voltOver, volt.over) || !DialogExchange::readReal(m_voltUnder, volt.under) ||
        !DialogExchange::readReal(m_currOver, curr.over) || !DialogExchange::readReal(m_currUnder, curr.under)) {
        return false;
    }
    m_soft = soft;
    m_shownVolt = volt;
    m_shownCurr = curr;
    m_hard.ovpLoad = m_voltTrip->isChecked() ? 1 : 0;
    m_hard.ocpLoad = m_currTrip->isChecked() ? 1 : 0;
    m_hard.powerOff = m_powerOff->isChecked() ? 1 : 0;
    return true;
}

void CProtectDlg5::OnReadFromInstrument()
{
    // readControls must succeed first, so m_hard carries the current checks. With an edit that
    // holds no number, nothing is read.
    if (!readControls()) {
        return;
    }
    ProtectionOutcome outcome;
    {
        // The wait cursor is scoped to the instrument call alone, so it is gone before any failure
        // or information message appears.
        const WaitCursor wait;
        outcome = m_protection.Read(m_hard);
    }
    if (!outcome.ok()) {
        ShowProtectionFailure(outcome);
        return;
    }
    // m_hard now holds the instrument's values. The pairs are re-derived before fillControls, or
    // the edits would show the values from before the read.
    m_shownVolt = m_hard.voltage();
    m_shownCurr = m_hard.current();
    fillControls();
    // The frame is updated at once, so a later Cancel does not undo the read.
    m_hard.storeInto(m_frame);
    Notifier::instance().information(text::text(text::ProtectionRead));
}

void CProtectDlg5::OnWriteToInstrument()
{
    if (!readControls()) {
        return;
    }
    ProtectionOutcome outcome;
    {
        const WaitCursor wait;
        // The typed pairs are passed alongside m_hard, so what is sent is what the edits showed.
        outcome = m_protection.Write(m_hard, m_shownVolt, m_shownCurr);
    }
    if (!outcome.ok()) {
        ShowProtectionFailure(outcome);
        return;
    }
    StoreSentProtection(m_frame, m_shownVolt, m_shownCurr);
    m_hard.storeInto(m_frame);
    // Refilling after the store redisplays the sent pairs and the flags in their parsed form.
    fillControls();
    Notifier::instance().information(text::text(text::ProtectionWritten));
}

void CProtectDlg5::okRequested(bool okHasFocus)
{
    // Nothing happens unless the OK button has focus. A failed read of the controls also keeps the
    // dialog open.
    if (!okHasFocus || !readControls()) {
        return;
    }
    // A nonzero result is a text id for limits out of order. m_soft has already taken the typed
    // values, but the dialog stays open.
    if (const int message = SoftLimitOrderMessage(m_soft); message != 0) {
        Notifier::instance().warning(text::text(message));
        return;
    }
    accept();
}

} // namespace ivra
