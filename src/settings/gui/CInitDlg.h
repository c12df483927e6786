#pragma once
// The initial-value dialogs: the current, voltage, power and resistance set
// just before a run (they matter when the first step is a ramp), each with
// the check box that turns it on. CInitDlg (dialog 160, the Duv4w) offers all
// four with up-down controls; CInitOrgDlg (dialog 175, the other series)
// offers current and voltage, and power and resistance too for the Duv3w,
// whose run start sets them as well. The frame takes settings() back on OK.

#include "config/ConfigSettings.h"
#include "controls/OkButtonDialog.h"

#include <array>

class QCheckBox;
class QLineEdit;

namespace ivra {

class CEditTips;
class UpDownButtons;

class CInitDlg : public OkButtonDialog {
    Q_OBJECT
public:
    // The rows, in the order of the dialog.
    enum Row { Current = 0, Voltage = 1, Power = 2, Resistance = 3 };

    CInitDlg(int machineKind, const InitialValueSettings& settings, QWidget* parent = nullptr);

    InitialValueSettings settings() const { return m_settings; }
    QCheckBox* check(Row row) const { return m_checks.at(row); }
    QLineEdit* edit(Row row) const;
    UpDownButtons* upDown(Row row) const { return m_upDowns.at(row); } // null in dialog 175

protected:
    // dialog: 160 or 175; upDowns: the edits get up-down controls.
    CInitDlg(int dialog, bool upDowns, int machineKind, const InitialValueSettings& settings, QWidget* parent);

    void okRequested(bool okHasFocus) override;

private:
    void build(int dialog, bool upDowns, int machineKind);
    // A row's edit (and up-down control) on exactly when its box is set.
    void follow(Row row);

    InitialValueSettings m_settings;
    std::array<QCheckBox*, 4> m_checks{};
    std::array<CEditTips*, 4> m_edits{};
    std::array<UpDownButtons*, 4> m_upDowns{};
    std::array<bool, 4> m_offered{};
};

class CInitOrgDlg final : public CInitDlg {
    Q_OBJECT
public:
    CInitOrgDlg(int machineKind, const InitialValueSettings& settings, QWidget* parent = nullptr);
};

} // namespace ivra
