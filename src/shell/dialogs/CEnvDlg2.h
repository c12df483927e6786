#pragma once
// The environment dialog of the Narla series (see CEnvDlg): a changed
// waveform folder is refused while the open sequence has steps.

#include "shell/dialogs/CEnvDlg.h"

namespace ivra {

class CEnvDlg2 : public CEnvDlg {
    Q_OBJECT
public:
    CEnvDlg2(const EnvDialogValues& values, int openSequenceSteps, QWidget* parent = nullptr)
        : CEnvDlg(EnvDialogKind::Narla, values, openSequenceSteps, parent)
    {
    }
};

} // namespace ivra
