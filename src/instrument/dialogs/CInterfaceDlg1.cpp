/*
 * Builds the interface dialog in its older form; everything else is inherited.
 */
#include "instrument/dialogs/CInterfaceDlg1.h"

namespace ivra {

CInterfaceDlg1::CInterfaceDlg1(const InterfaceSettings& settings, InterfaceDlgContext context, QWidget* parent)
    : CInterfaceDlg(InterfaceDlgForm::Older, settings, std::move(context), parent)
{
}

} // namespace ivra
