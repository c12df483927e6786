/*
 * Builds a zoom dialog with a combo of ten percentages, from 100 % down to 10 % in steps of 10,
 * and OK and Cancel buttons. Cancel is made the default, and okRequested accepts only when OK
 * itself has focus. The caller reads the chosen combo position back through index().
 */
#include "views/CMagDlg.h"

#include "platform/NumberText.h"
#include "platform/StringTable.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>

namespace ivra::views {

namespace {

QString text(int control)
{
    return str(StringTable::dialogKey(223, control));
}

} // namespace

CMagDlg::CMagDlg(int index, QWidget* parent) : OkButtonDialog(parent), m_combo(new QComboBox(this))
{
    setWindowTitle(text(0));
    // p runs 100, 90, …, 10, which gives ten items, so combo index 0 is 100 % and index 9 is 10 %.
    for (int p = 100; p >= 10; p -= 10)
        m_combo->addItem(num::sprintf("%d%%", p));
    // Any index outside 0..9 falls back to the first item, 100 %.
    m_combo->setCurrentIndex(index >= 0 && index < 10 ? index : 0);
    auto* form = new QFormLayout(this);
    auto* label = new QLabel(text(1315), this);
    label->setBuddy(m_combo);
    form->addRow(label, m_combo);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
    cancel->setText(text(9004));
    setOkButton(buttons->button(QDialogButtonBox::Ok));
    setCancelButton(cancel);
    cancel->setDefault(true);
    form->addRow(buttons);
}

// The base dialog passes whether OK has focus; only then does the dialog accept, otherwise it
// rejects as Cancel would.
void CMagDlg::okRequested(bool okHasFocus)
{
    // Enter anywhere else presses the default button.
    if (okHasFocus)
        accept();
    else
        reject();
}

int CMagDlg::index() const
{
    return m_combo->currentIndex();
}

} // namespace ivra::views
