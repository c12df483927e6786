#pragma once
// The options dialog of the Duv4w loads (dialog 154): the decimal places of
// voltage, current, power and resistance values. They change what existing
// cells mean, so OK is refused with 335 while the open sequence holds steps.

#include "controls/OkButtonDialog.h"
#include "settings/SeriesOptions.h"

#include <array>
#include <functional>

class QComboBox;

namespace ivra {

class CSeqOptionDlg2 final : public OkButtonDialog {
    Q_OBJECT
public:
    // stepCount gives the open sequence's step count (0 when none is open).
    CSeqOptionDlg2(const DecimalPlaces& places, std::function<int()> stepCount, QWidget* parent = nullptr);

    DecimalPlaces places() const;
    // 0 voltage, 1 current, 2 power, 3 resistance.
    QComboBox* combo(int quantity) const { return m_combos.at(static_cast<size_t>(quantity)); }

protected:
    void okRequested(bool okHasFocus) override;

private:
    std::function<int()> m_stepCount;
    std::array<QComboBox*, 4> m_combos{};
};

} // namespace ivra
