#pragma once
// The node dialog of the Lom supplies (dialog 158): the node address (5 to
// 36) of the Lom supply behind the Fej controller. The frame takes node()
// back on OK.

#include "controls/OkButtonDialog.h"

class QComboBox;

namespace ivra {

class CNodeDlg final : public OkButtonDialog {
    Q_OBJECT
public:
    explicit CNodeDlg(int node, QWidget* parent = nullptr);

    int node() const;
    QComboBox* nodeCombo() const { return m_combo; }

private:
    QComboBox* m_combo;
};

} // namespace ivra
