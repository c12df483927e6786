/*
 * Builds the series dialog: a combo box holding each series of kSeriesOrder, with the Series value
 * as item data and the current series preselected. OK is refused with a warning while the
 * stepCount callback reports steps. Otherwise it stores the chosen series and accepts.
 */
#include "settings/gui/CMachineDlg.h"

#include "platform/Notifier.h"
#include "platform/StringTable.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <iterator>

namespace ivra {
namespace {

constexpr int kDialog = 145;
constexpr int kCombo = 1023;
// The texts of the combo's items, in the order of kSeriesOrder.
constexpr int kFirstItemText = 9101;

QString text(int control)
{
    return str(StringTable::dialogKey(kDialog, control));
}

} // namespace

CMachineDlg::CMachineDlg(Series current, std::function<int()> stepCount, QWidget* parent)
    : OkButtonDialog(parent), m_combo(new QComboBox(this)), m_stepCount(std::move(stepCount)), m_series(current)
{
    setWindowTitle(text(0));
    int index = 0;
    for (Series s : kSeriesOrder) {
        // Item texts follow the position in kSeriesOrder. The item data is the enum as an int,
        // which OK reads back.
        m_combo->addItem(text(kFirstItemText + index), static_cast<int>(s));
        // If current is not in kSeriesOrder, the combo keeps its first item as the current one.
        if (s == current) {
            m_combo->setCurrentIndex(index);
        }
        ++index;
    }
    auto* label = new QLabel(text(kCombo), this);
    label->setBuddy(m_combo);
    auto* row = new QHBoxLayout;
    row->addWidget(label);
    row->addWidget(m_combo, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(addOkCancelRow(QStringLiteral("OK"), text(2)));
}

void CMachineDlg::okRequested(bool okHasFocus)
{
    if (!okHasFocus) {
        return;
    }
    // An empty stepCount function counts as no steps.
    if (m_stepCount && m_stepCount() > 0) {
        Notifier::instance().warning(str(335));
        return;
    }
    m_series = static_cast<Series>(m_combo->currentData().toInt());
    accept();
}

} // namespace ivra
