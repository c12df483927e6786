#pragma once
// Read-only status text box with its own text colour, background colour and
// font (black on RGB(192, 192, 192) until set).
//
// The box is as tall as the line of its text needs and draws that line
// centred: a large status font whose face lacks the text's characters is
// drawn with a fallback font, whose line can be taller than the face's own,
// and a plain line edit would cut it.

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

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // The height of the text's line in the box's font, fallback fonts included.
    int textLineHeight() const;
    // Where the text is drawn.
    QRect textRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyColors();
    QSize fitText(QSize size) const;

    QColor m_text{0, 0, 0};
    QColor m_back{192, 192, 192};
};

} // namespace ivra
