#pragma once
// The waveform options of the Narla AC sources (dialog 187): for the square,
// triangle, trapezoid and arbitrary waveforms whether a step's AC voltage is
// a peak or an RMS value (WaveType0, 1, 2 and 4; WaveType3, the sine, passes
// through). The frame takes waveTypes() back on OK.

#include "controls/OkButtonDialog.h"

#include <array>

class QRadioButton;

namespace ivra {

class CSeqOptionDlg3 final : public OkButtonDialog {
    Q_OBJECT
public:
    CSeqOptionDlg3(const std::array<int, 5>& waveTypes, QWidget* parent = nullptr);

    std::array<int, 5> waveTypes() const;
    // The radio of a wave type (0, 1, 2 or 4): rms false the peak value, true the RMS value.
    QRadioButton* radio(int waveType, bool rms) const;

private:
    std::array<int, 5> m_types;
    std::array<QRadioButton*, 5> m_peak{};
    std::array<QRadioButton*, 5> m_rms{};
};

} // namespace ivra
