#pragma once
// The older form of the interface dialog. No command opens it.

#include "instrument/dialogs/CInterfaceDlg.h"

namespace ivra {

class CInterfaceDlg1 : public CInterfaceDlg {
    Q_OBJECT
public:
    CInterfaceDlg1(const InterfaceSettings& settings, InterfaceDlgContext context, QWidget* parent = nullptr);
};

} // namespace ivra
