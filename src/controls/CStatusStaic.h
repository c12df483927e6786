#pragma once
// Status lamp: the whole control painted in one colour (RGB(192, 192, 192)
// until set). SetColor only stores the colour; the caller repaints the lamp
// (update()) when the new colour is to show.

#include <QColor>
#include <QWidget>

namespace ivra {

class CStatusStaic : public QWidget {
    Q_OBJECT
public:
    explicit CStatusStaic(QWidget* parent = nullptr);

    void SetColor(const QColor& color) { m_color = color; }
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color{192, 192, 192};
};

} // namespace ivra
