#pragma once
// The Zok's initial settings (dialog 165): its OVP, OCP and OPP and its
// fold-back protection (mode and delay), each block read from the instrument
// and written to it with its own buttons and stored into the frame at once;
// and whether a protection stops the running sequence, which the frame keeps
// when the dialog closes with its Close button (Escape drops it).

#include "config/ConfigSettings.h"
#include "controls/OkButtonDialog.h"
#include "settings/SeriesProtection.h"

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace ivra {

class HardProtectionBox;

class CProtectDlg2 : public OkButtonDialog {
    Q_OBJECT
public:
    // protection and foldback: the Zok's two blocks (they must outlive the
    // dialog); frame: the settings a successful exchange stores into.
    CProtectDlg2(ProtectionSettings& frame, const ProtectionRow& protection, const ProtectionRow& foldback,
                 QWidget* parent = nullptr);

    // "ProtectStop" as the dialog closed with Close.
    int protectStop() const { return m_protectStop; }

    HardProtectionBox* protectionBox() const { return m_protection; }
    HardProtectionBox* foldbackBox() const { return m_foldback; }
    QLineEdit* edit(int control) const;
    QRadioButton* radio(int control) const;
    QCheckBox* stopCheck() const { return m_stop; }

protected:
    void okRequested(bool okHasFocus) override;

private:
    int m_protectStop = 0;
    HardProtectionBox* m_protection = nullptr;
    HardProtectionBox* m_foldback = nullptr;
    QCheckBox* m_stop = nullptr;
};

} // namespace ivra
