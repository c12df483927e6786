#pragma once
// The small dialog in which the user picks the image view's zoom from 100 % to 10 %.

#include <QDialog>

class QComboBox;

namespace ivra::views {

class CMagDlg final : public QDialog {
public:
    explicit CMagDlg(int index, QWidget* parent = nullptr);
    int index() const;

private:
    QComboBox* m_combo;
};

} // namespace ivra::views
