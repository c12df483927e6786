#pragma once
// The series dialog ("機器"): the instrument series Ivra works with. It lists
// the series in the order of their machine kinds, then the NAR-M and NAR-W
// AC sources. OK is refused with 335 while the open sequence holds steps,
// because a sheet's cells mean what the series makes of them. The caller
// takes series() after Accepted and makes it the one in use.

#include "config/SeriesChoice.h"
#include "controls/OkButtonDialog.h"

#include <functional>

class QComboBox;

namespace ivra {

class CMachineDlg final : public OkButtonDialog {
    Q_OBJECT
public:
    // stepCount gives the step count of the open sequence (0 when none is open).
    CMachineDlg(Series current, std::function<int()> stepCount, QWidget* parent = nullptr);

    Series series() const { return m_series; }
    QComboBox* seriesCombo() const { return m_combo; }

protected:
    void okRequested(bool okHasFocus) override;

private:
    QComboBox* m_combo;
    std::function<int()> m_stepCount;
    Series m_series;
};

} // namespace ivra
