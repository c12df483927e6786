#pragma once
// The repeat count of each of sixteen groups (dialog 215), 1 to 100000 each,
// with up-down controls. No command of the program opens it.

#include "controls/OkButtonDialog.h"

#include <array>

class QLineEdit;

namespace ivra {

class CEditTips;
class UpDownButtons;

class CGroupRepeatDlg final : public OkButtonDialog {
    Q_OBJECT
public:
    static constexpr int kGroups = 16;
    static constexpr int kMostRepeats = 100000;

    explicit CGroupRepeatDlg(const std::array<int, kGroups>& counts = {}, QWidget* parent = nullptr);

    // The counts as last accepted (all 1 until then, or as given).
    const std::array<int, kGroups>& counts() const { return m_counts; }
    QLineEdit* edit(int group) const; // group 1..16
    UpDownButtons* upDown(int group) const;

protected:
    void okRequested(bool okHasFocus) override;

private:
    std::array<int, kGroups> m_counts{};
    std::array<CEditTips*, kGroups> m_edits{};
    std::array<UpDownButtons*, kGroups> m_upDowns{};
};

} // namespace ivra
