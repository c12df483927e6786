#pragma once
// Read-only status text box with its own text colour, background colour and
// font (black on RGB(192, 192, 192) until set).

#include <QColor>
#include <QLineEdit>

namespace ivra {

class CStatusEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit CStatusEdit(QWidget* parent = nullptr);

    void SetBkColor(const QColor& color);
    void SetTextColor(const QColor& color);
    // Size in tenths of a point and face name.
    void SetPointFont(int tenthsOfPoint, const QString& face);

    QColor bkColor() const { return m_back; }
    QColor textColor() const { return m_text; }

private:
    void applyColors();

    QColor m_text{0, 0, 0};
    QColor m_back{192, 192, 192};
};

} // namespace ivra
