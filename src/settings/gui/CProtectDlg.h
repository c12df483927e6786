#pragma once
// The protection dialogs of the series other than the Mox that hold the
// PC-side limits beside one block of the instrument's own protection: Sov,
// Tiv and Lom (dialog 155: OVP and OCP; the Tiv the OVP alone), the Tiv's
// four limits (202), the Duv4w (197, with the rest time of its end-voltage
// mode), the Narm (205) and the Narw (206, their AC and DC current limits).
// The instrument block is read and written through its ProtectionRow
// (HardProtectionBox). The Duv4w's block is stored into the frame at once by
// a successful read or write; the others' reach the frame only when the
// dialog is closed with OK, as the fields show them then. OK checks the
// PC-side limits and hands them back (softSettings(), StoreOnOk).

#include "config/ConfigSettings.h"
#include "controls/OkButtonDialog.h"
#include "settings/SeriesProtection.h"
#include "settings/gui/HardProtectionBox.h"

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace ivra {

class CEditTips;
class SoftLimitsBox;

class CProtectDlg : public OkButtonDialog {
    Q_OBJECT
public:
    // Dialog 155 for the kind: the Sov's and Lom's OVP and OCP, the Tiv's OVP
    // (its OCP field cannot be edited). row: the kind's block (must outlive
    // the dialog); frame: the settings the fields start from (this dialog
    // hands the block back on OK: StoreOnOk).
    CProtectDlg(int machineKind, ProtectionSettings& frame, const ProtectionRow& row, QWidget* parent = nullptr);

    // The PC-side limits as accepted.
    const ProtectionSettings& softSettings() const { return m_soft; }
    // What the frame keeps of a dialog closed with OK: the PC-side limits
    // and, unless it was stored at once, the instrument block.
    void StoreOnOk(ProtectionSettings& frame) const;
    HardProtectionBox* hardBox() const { return m_hard; }
    SoftLimitsBox* softBox() const { return m_softBox; }

    QLineEdit* edit(int control) const;
    QCheckBox* check(int control) const;
    QComboBox* combo(int control) const;

protected:
    CProtectDlg(HardBlock block, ProtectionSettings& frame, const ProtectionRow& row, QWidget* parent);
    void okRequested(bool okHasFocus) override;
    // The dialog's own checks at OK after the limits' order; false (after
    // its message) keeps the dialog open.
    virtual bool checkMore() { return true; }
    // Takes the values of the dialog's own fields; false (after the
    // message) when one holds no number.
    virtual bool takeOwnValues() { return true; }
    // Takes every field's value, as a switch does before it acts and OK
    // before its checks; false (after the message) when one holds no number.
    bool takeValues(ProtectionSettings& soft);
    // Puts a widget of the dialog's own between the blocks and the buttons.
    void addSection(QWidget* section);

private:
    ProtectionSettings m_soft;
    SoftLimitsBox* m_softBox = nullptr;
    HardProtectionBox* m_hard = nullptr;
};

// The Tiv's plus and minus voltage and current limits (dialog 202).
class CProtectDlg3 : public CProtectDlg {
    Q_OBJECT
public:
    CProtectDlg3(ProtectionSettings& frame, const ProtectionRow& row, QWidget* parent = nullptr);
};

// The Narm's AC and DC current limits and its behaviour at the limit (205).
class CProtectDlgNarm : public CProtectDlg {
    Q_OBJECT
public:
    CProtectDlgNarm(ProtectionSettings& frame, const ProtectionRow& row, QWidget* parent = nullptr);
};

// The Narw's AC and DC current limits (206): no behaviour choice.
class CProtectDlgNarw : public CProtectDlg {
    Q_OBJECT
public:
    CProtectDlgNarw(ProtectionSettings& frame, const ProtectionRow& row, QWidget* parent = nullptr);
};

// The Duv4w load (197): OCP and OPP with whether each switches the load
// off, the UVP with its switch, and the end-voltage mode of the UVP with its
// rest time (hours 0 to 999, minutes 0 to 59), which the frame takes back on
// OK with the PC-side limits.
class CProtectDlg1 : public CProtectDlg {
    Q_OBJECT
public:
    CProtectDlg1(ProtectionSettings& frame, const ProtectionRow& row, QWidget* parent = nullptr);

    struct Cutoff {
        int on = 0;
        int hours = 0;
        int minutes = 1;
    };
    const Cutoff& cutoff() const { return m_cutoff; }

    CEditTips* hoursEdit() const { return m_hours; }
    CEditTips* minutesEdit() const { return m_minutes; }

protected:
    bool checkMore() override;
    bool takeOwnValues() override;

private:
    void followUvp();

    Cutoff m_cutoff;
    QCheckBox* m_cutoffCheck = nullptr;
    CEditTips* m_hours = nullptr;
    CEditTips* m_minutes = nullptr;
    QWidget* m_hoursUpDown = nullptr;
    QWidget* m_minutesUpDown = nullptr;
};

} // namespace ivra
