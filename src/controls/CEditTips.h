#pragma once
// Numeric edit box with a tool tip that states its range. Typing lets through
// digits, control keys and one decimal point; a minus sign only at the start
// and only when the box's range reaches below zero (SetRange). Pasted text is
// not filtered: the dialog's range check sees it.

#include <QLineEdit>

namespace ivra {

class CEditTips : public QLineEdit {
    Q_OBJECT
public:
    explicit CEditTips(QWidget* parent = nullptr);
    // A box with its range and a tip that states it.
    static CEditTips* withRange(QWidget* parent, double minimum, double maximum, const QString& tip);

    // Prepares the tip; SetTipText gives it its text and turns it on.
    void CreateTip();
    void SetTipText(const QString& text);
    QString tipText() const { return m_tipText; }

    // The range the box accepts: 0 to 120 until set. A negative minimum lets
    // a minus sign be typed.
    void SetRange(double minimum, double maximum, int flag = 0);
    double rangeMinimum() const { return m_minimum; }
    double rangeMaximum() const { return m_maximum; }

    // Null when the text is a number in the range; otherwise the box
    // itself, for the caller to focus.
    CEditTips* CheckRange();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    bool accepts(const QString& typed) const;

    QString m_tipText;
    double m_minimum = 0.0;
    double m_maximum = 120.0;
    int m_flag = 0;
};

} // namespace ivra
