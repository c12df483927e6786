#pragma once
// The version box of the Help menu: product and version texts, the program
// icon and OK. A right double-click with only Shift held shows a credit line.

#include "controls/OkButtonDialog.h"

class QLabel;

namespace ivra {

class CAboutDlg : public OkButtonDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);

    QString productText() const;
    QString versionText() const;
    static QString creditLine();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QLabel* m_product = nullptr;
    QLabel* m_version = nullptr;
};

} // namespace ivra
