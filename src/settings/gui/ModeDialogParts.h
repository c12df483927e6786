#pragma once
// Pieces the mode dialogs of the other series share: named radio buttons
// and checks, edits with a range and a tip, and a combo box whose choice
// changes only while the sequence has no steps.

#include <QString>
#include <QStringList>

#include <functional>

class QCheckBox;
class QComboBox;
class QRadioButton;
class QWidget;

namespace ivra {

class CEditTips;

namespace modeparts {

QRadioButton* radio(int control, const QString& text, QWidget* parent);
QCheckBox* check(int control, const QString& text, QWidget* parent);
CEditTips* edit(int control, double low, double high, const QString& tip, QWidget* parent);
// index: the choice the dialog holds; a selection while stepCount() is not 0
// is refused with message 335 and the held choice shown again.
QComboBox* guardedCombo(int control, const QStringList& items, int& index, std::function<int()> stepCount,
                        QWidget* parent);
// Message 335 when the sequence has steps; true when a change may stand.
bool changeAllowed(const std::function<int()>& stepCount);

} // namespace modeparts
} // namespace ivra
