/*
 * Copies a combo box's accessible name, or the text of its buddy label, onto the combo box's line
 * edit.
 */
#include "controls/ComboEditName.h"

#include "controls/ControlTexts.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace ivra {

void nameComboEdit(QComboBox& combo)
{
    QLineEdit* edit = combo.lineEdit();
    // A non-editable combo box has no line edit and is left alone.
    if (edit == nullptr) {
        return;
    }
    QString name = combo.accessibleName();
    if (name.isEmpty()) {
        // Searches every label in the combo box's window and takes the first whose buddy is this
        // combo box; if there is none, the edit gets an empty name.
        for (const QLabel* label : combo.window()->findChildren<QLabel*>()) {
            if (label->buddy() == &combo) {
                name = ControlTexts::labelAsName(label->text());
                break;
            }
        }
    }
    edit->setAccessibleName(name);
}

} // namespace ivra
