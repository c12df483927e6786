/*
 * Provides the modal colour and tick-count dialogs behind a replaceable instance. instance returns
 * the object installed with setInstance when there is one, else a built-in one, so tests can
 * supply answers without opening windows.
 */
#include "charts/gui/ChartDialogs.h"

#include "charts/gui/CGridScale.h"

#include <QColorDialog>

namespace ivra {

namespace {
ChartDialogs* g_instance = nullptr;
}

std::optional<QColor> ChartDialogs::chooseColor(QWidget* parent, const QColor& current)
{
    QColorDialog dialog(current, parent);
    // Passing false for DontUseNativeDialog lets the platform's native colour dialog be used.
    dialog.setOption(QColorDialog::DontUseNativeDialog, false);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.selectedColor();
}

bool ChartDialogs::editGridCount(QWidget* parent, GridCountValues& values)
{
    // The dialog's fields are filled from values and copied back only on OK.
    CGridScale dialog(parent);
    dialog.m_nCountX = values.countX;
    dialog.m_nCountY = values.countY;
    dialog.m_bDotX = values.dottedX;
    dialog.m_bDotY = values.dottedY;
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    values.countX = dialog.m_nCountX;
    values.countY = dialog.m_nCountY;
    values.dottedX = dialog.m_bDotX;
    values.dottedY = dialog.m_bDotY;
    return true;
}

ChartDialogs& ChartDialogs::instance()
{
    static ChartDialogs real;
    return g_instance != nullptr ? *g_instance : real;
}

// The pointer is stored, not owned, so the object must stay alive until setInstance(nullptr) is
// called.
void ChartDialogs::setInstance(ChartDialogs* dialogs)
{
    g_instance = dialogs;
}

} // namespace ivra
