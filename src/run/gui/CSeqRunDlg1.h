#pragma once
// The run dialog of the Mox series (dialog 211): the power row, the CV and
// CC lamps and the displays of the other series hidden; the selected graph
// tab kept between runs; Escape closes it while no run is in progress.

#include "run/gui/RunDialog.h"

namespace ivra {

class CSeqRunDlg1 : public RunDialog {
    Q_OBJECT
public:
    CSeqRunDlg1(RunDevice device, ConfigSettings& config, Profile* profile, int bPos, QWidget* parent = nullptr,
                Timers* timers = nullptr);

protected:
    void setUpSeries() override;
};

} // namespace ivra
