#pragma once
// A dialog with the program's keyboard rules: Enter ends the dialog only
// while the OK button has the focus; Enter in any other control asks the
// dialog to check its values (okRequested with okHasFocus false) and leaves
// it open. Escape cancels. A click on OK counts as OK with the focus.

#include <QDialog>
#include <QPointer>
#include <QPushButton>

class QHBoxLayout;

namespace ivra {

class OkButtonDialog : public QDialog {
    Q_OBJECT
public:
    explicit OkButtonDialog(QWidget* parent = nullptr);

    // The buttons that end the dialog; either may be null.
    void setOkButton(QPushButton* ok);
    void setCancelButton(QPushButton* cancel);
    // Makes OK and Cancel buttons with the texts, sets them as the dialog's
    // and returns their row (right-aligned) for the dialog's layout.
    QHBoxLayout* addOkCancelRow(const QString& okText, const QString& cancelText);
    QPushButton* okButton() const { return m_ok; }
    QPushButton* cancelButton() const { return m_cancel; }

protected:
    // Called for a click on OK and for Enter. The default accepts when OK has
    // the focus and does nothing otherwise.
    virtual void okRequested(bool okHasFocus);

    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointer<QPushButton> m_ok;
    QPointer<QPushButton> m_cancel;
};

} // namespace ivra
