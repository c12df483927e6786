#pragma once
// A screen reader meets the edit of an editable combo box as a control of its
// own, which neither the combo box's accessible name nor its label buddy
// names: unnamed, it is read as "edit". The edit takes the combo box's name.

class QComboBox;

namespace ivra {

// Gives the edit of an editable combo box the combo box's accessible name,
// else the text of the label whose buddy the combo box is (without its
// mnemonic and colon). Call it once the name or the buddy is set.
void nameComboEdit(QComboBox& combo);

} // namespace ivra
