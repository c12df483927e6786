/*
 * Builds the Zok's dialog: two HardProtectionBoxes, each described by a HardBlock with its own
 * read and write messages, above a check box for stopping the sequence. The single Close button
 * serves as OK, and okRequested records the stop flag and accepts. The blocks hold no storedAtOnce
 * override here.
 */
#include "settings/gui/CProtectDlg2.h"

#include "settings/SeriesDialogTexts.h"
#include "settings/gui/HardProtectionBox.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace ivra {
namespace {

namespace text = seriesdlg;
using P = ProtectionSettings;

enum Label {
    Volts = 9006,
    Amperes = 9007,
    Watts = 9009,
    ProtectionTitle = 9022,
    FoldbackTitle = 9023,
    Seconds = 9024,
    SequenceTitle = 9025,
};

constexpr auto real = &HardField::ofReal;

HardBlock protectionBlock()
{
    HardBlock b;
    b.dialog = text::ZokInitialDialog;
    b.title = ProtectionTitle;
    // OVP, OCP and OPP of the protection block, in that order.
    b.fields = {real(1087, &P::Ovp, Volts), real(1088, &P::Ocp, Amperes), real(1089, &P::Opp, Watts)};
    b.readMessage = text::ZokProtectionRead;
    b.writeMessage = text::ZokProtectionWritten;
    return b;
}

HardBlock foldbackBlock()
{
    HardField mode;
    mode.kind = HardField::Radios;
    mode.controls = {1110, 1021, 1020, 1022}; // none, CC, CV, CP
    // The chosen radio's mode is kept in Protect, which also enables the delay field below.
    mode.integer = &P::Protect;
    HardField delay = real(1113, &P::DelayTime, Seconds);
    delay.enabledBy = &P::Protect;
    HardBlock b;
    b.dialog = text::ZokInitialDialog;
    b.title = FoldbackTitle;
    b.fields = {mode, delay};
    // Control numbers of this block's own read and write buttons.
    b.readButton = 1016;
    b.writeButton = 1077;
    b.readMessage = text::FoldbackRead;
    b.writeMessage = text::FoldbackWritten;
    return b;
}

} // namespace

CProtectDlg2::CProtectDlg2(ProtectionSettings& frame, const ProtectionRow& protection, const ProtectionRow& foldback,
                           QWidget* parent)
    : OkButtonDialog(parent), m_protectStop(frame.ProtectStop)
{
    const auto t = [](int control) { return text::dialogText(text::ZokInitialDialog, control); };
    setWindowTitle(t(0));
    m_protection = new HardProtectionBox(protectionBlock(), protection, frame, this);
    m_foldback = new HardProtectionBox(foldbackBlock(), foldback, frame, this);
    auto* sequence = new QGroupBox(t(SequenceTitle), this);
    m_stop = new QCheckBox(t(1101), sequence);
    m_stop->setObjectName(QStringLiteral("check1101"));
    // Only a stored value of exactly 1 checks the box.
    m_stop->setChecked(m_protectStop == 1);
    (new QVBoxLayout(sequence))->addWidget(m_stop);

    // The only button. There is no Cancel button.
    auto* close = new QPushButton(t(1), this);
    setOkButton(close);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_protection);
    layout->addWidget(m_foldback);
    layout->addWidget(sequence);
    layout->addLayout(buttons);
}

QLineEdit* CProtectDlg2::edit(int control) const
{
    return findChild<QLineEdit*>(QStringLiteral("edit%1").arg(control));
}

QRadioButton* CProtectDlg2::radio(int control) const
{
    return findChild<QRadioButton*>(QStringLiteral("radio%1").arg(control));
}

void CProtectDlg2::okRequested(bool okHasFocus)
{
    if (!okHasFocus) {
        return;
    }
    // The check box is read only here, so its state counts only when the dialog closes through
    // Close.
    m_protectStop = m_stop->isChecked() ? 1 : 0;
    accept();
}

} // namespace ivra
