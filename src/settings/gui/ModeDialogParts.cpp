/*
 * Builds the shared controls of the mode dialogs. Each control gets an object name made from its
 * kind and control number ("radio", "check", "edit" or "combo" followed by the number), so it can
 * be found by name. guardedCombo relies on changeAllowed to keep a combo's choice fixed while the
 * sequence has steps.
 */
#include "settings/gui/ModeDialogParts.h"

#include "controls/CEditTips.h"
#include "platform/Notifier.h"
#include "settings/SeriesDialogTexts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include <algorithm>

namespace ivra::modeparts {

QRadioButton* radio(int control, const QString& text, QWidget* parent)
{
    auto* button = new QRadioButton(text, parent);
    button->setObjectName(QStringLiteral("radio%1").arg(control));
    return button;
}

QCheckBox* check(int control, const QString& text, QWidget* parent)
{
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QStringLiteral("check%1").arg(control));
    return box;
}

CEditTips* edit(int control, double low, double high, const QString& tip, QWidget* parent)
{
    CEditTips* box = CEditTips::withRange(parent, low, high, tip);
    box->setObjectName(QStringLiteral("edit%1").arg(control));
    return box;
}

bool changeAllowed(const std::function<int()>& stepCount)
{
    // An empty stepCount counts as no steps, so the change is allowed.
    if (stepCount && stepCount() != 0) {
        Notifier::instance().warning(seriesdlg::text(seriesdlg::ChangeWithoutData));
        return false;
    }
    return true;
}

QComboBox* guardedCombo(int control, const QStringList& items, int& index, std::function<int()> stepCount,
                        QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("combo%1").arg(control));
    combo->addItems(items);
    // A held index out of range is clamped into the list and written back. For example, index 5
    // with three items shows and holds 2.
    combo->setCurrentIndex(std::clamp(index, 0, int(items.size()) - 1));
    index = combo->currentIndex();
    QObject::connect(combo, &QComboBox::currentIndexChanged, combo,
                     [combo, &index, stepCount = std::move(stepCount)](int chosen) {
                         if (chosen == index) {
                             return;
                         }
                         if (!changeAllowed(stepCount)) {
                             // Blocks the signal so that putting the old choice back does not run
                             // this handler again.
                             const QSignalBlocker block(combo);
                             combo->setCurrentIndex(index);
                             return;
                         }
                         index = chosen;
                     });
    return combo;
}

} // namespace ivra::modeparts
