#pragma once
// The monitor-file settings of direct control: the folder (typed or chosen
// with the folder browser), the unit of the time column and the order of the
// columns. OK, only with the focus on it, refuses two columns of one kind and
// a folder that does not exist, each with its message, and stays open; the
// caller takes choice() back only after OK.

#include "controls/OkButtonDialog.h"
#include "direct/DirectFolderChoice.h"

#include <array>
#include <functional>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace ivra {

class CDirectFolderDlg : public OkButtonDialog {
    Q_OBJECT
public:
    // The fourth column is kept but never shown.
    explicit CDirectFolderDlg(const DirectFolderChoice& choice, QWidget* parent = nullptr);

    // The values as OK accepted them (as given until then).
    const DirectFolderChoice& choice() const { return m_choice; }

    QLineEdit* folderEdit() const { return m_folder; }
    QPushButton* browseButton() const { return m_browse; }
    QButtonGroup* timeUnits() const { return m_timeUnit; }
    QComboBox* columnBox(int column) const { return m_columns[std::size_t(column)]; }

    void OnBrowse();

    // The folder browser, replaceable by tests: the chosen folder, or empty
    // when cancelled.
    std::function<QString(const QString& start)> browseForFolder;

protected:
    void okRequested(bool okHasFocus) override;

private:
    DirectFolderChoice m_choice;
    QLineEdit* m_folder = nullptr;
    QPushButton* m_browse = nullptr;
    QButtonGroup* m_timeUnit = nullptr;
    std::array<QComboBox*, 4> m_columns{};
};

} // namespace ivra
