#pragma once
// The environment dialog of the Mox series (see CEnvDlg).

#include "shell/dialogs/CEnvDlg.h"

namespace ivra {

class CEnvDlg3 : public CEnvDlg {
    Q_OBJECT
public:
    explicit CEnvDlg3(const EnvDialogValues& values, QWidget* parent = nullptr)
        : CEnvDlg(EnvDialogKind::Mox, values, -1, parent)
    {
    }
};

} // namespace ivra
