#pragma once
// Start-up choice between simulation (ends with Accepted) and a connected
// instrument (ends with Rejected). No command of the program opens it yet.

#include <QDialog>

class QPushButton;

namespace ivra {

class CSimDlg : public QDialog {
    Q_OBJECT
public:
    explicit CSimDlg(QWidget* parent = nullptr);

    QPushButton* simulationButton() const { return m_simulation; }
    QPushButton* instrumentButton() const { return m_instrument; }

private:
    QPushButton* m_simulation = nullptr;
    QPushButton* m_instrument = nullptr;
};

} // namespace ivra
