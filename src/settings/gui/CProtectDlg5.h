#pragma once
// The Mox protection settings (dialog 217): the PC-side limits the run
// checks (taken back by the frame on OK), and the instrument's own, read from
// it and written to it with the dialog's two buttons. A successful read or
// write stores the instrument's settings in the frame at once, however the
// dialog ends; a failed one leaves the frame's and the dialog's values alone.

#include "config/ConfigSettings.h"
#include "controls/OkButtonDialog.h"
#include "settings/MoxProtection.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ivra {

class SoftLimitsBox;

class CProtectDlg5 : public OkButtonDialog {
    Q_OBJECT
public:
    // frame: the frame's settings, whose hard part the read and write store.
    CProtectDlg5(ProtectionSettings& frame, MoxProtection& protection, QWidget* parent = nullptr);

    // The PC-side limits as accepted (the frame copies these nine back on OK).
    const ProtectionSettings& softSettings() const { return m_soft; }
    const MoxHardProtection& hard() const { return m_hard; }

    void OnReadFromInstrument();
    void OnWriteToInstrument();

    QCheckBox* check(int control) const;
    QLineEdit* edit(int control) const;
    QLabel* label(int control) const;
    QPushButton* readButton() const { return m_readButton; }
    QPushButton* writeButton() const { return m_writeButton; }

protected:
    void okRequested(bool okHasFocus) override;

private:
    void fillControls();
    // Reads every edit and check into the members; false (after the message)
    // when an edit holds no number.
    bool readControls();
    void fillShown();
    void followFlags();

    ProtectionSettings& m_frame;
    MoxProtection& m_protection;
    ProtectionSettings m_soft;
    MoxHardProtection m_hard;
    MoxHardProtection::Pair m_shownVolt;
    MoxHardProtection::Pair m_shownCurr;

    SoftLimitsBox* m_softBox = nullptr;
    QCheckBox* m_voltTrip = nullptr;
    QCheckBox* m_currTrip = nullptr;
    QCheckBox* m_powerOff = nullptr;
    QLabel* m_voltOverLabel = nullptr;
    QLabel* m_voltUnderLabel = nullptr;
    QLabel* m_currOverLabel = nullptr;
    QLabel* m_currUnderLabel = nullptr;
    QLineEdit* m_voltOver = nullptr;
    QLineEdit* m_voltUnder = nullptr;
    QLineEdit* m_currOver = nullptr;
    QLineEdit* m_currUnder = nullptr;
    QPushButton* m_readButton = nullptr;
    QPushButton* m_writeButton = nullptr;
};

} // namespace ivra
