#pragma once
// The small dialog in which the user picks the image view's zoom from 100 % to
// 10 %. Cancel is the default button: Enter anywhere but on OK cancels.

#include "controls/OkButtonDialog.h"

class QComboBox;

namespace ivra::views {

class CMagDlg final : public OkButtonDialog {
public:
    explicit CMagDlg(int index, QWidget* parent = nullptr);
    int index() const;

protected:
    void okRequested(bool okHasFocus) override;

private:
    QComboBox* m_combo;
};

} // namespace ivra::views
