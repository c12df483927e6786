#pragma once
// Vertical level bar with a zero line: the band between the value's row and
// the base row is filled in the bar colour, or in a darker shade of it for
// negative values. When the scale spans zero a line marks zero and a "0"
// label stands 20 pixels left of the control, on its parent.

#include "controls/ProgBarScale.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

class QLabel;

namespace ivra {

class CProgBar : public QWidget {
    Q_OBJECT
public:
    explicit CProgBar(QWidget* parent = nullptr);
    ~CProgBar() override;

    void Init(double maximum, double minimum, double value, const QColor& barColor, const QColor& backColor);
    void SetValue(double value);
    void SetMax(double maximum, int reapply);
    void SetMin(double minimum, int reapply);
    void SetBarColor(const QColor& color);

    const ProgBarScale& scale() const { return m_scale; }
    QColor barColor() const { return m_bar; }
    QColor negativeColor() const { return m_negative; }
    QColor backColor() const { return m_back; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void placeZeroLabel();
    void repaintParent();

    ProgBarScale m_scale;
    QColor m_bar{255, 0, 0};
    QColor m_back{255, 255, 240};
    QColor m_negative;
    QPointer<QLabel> m_zeroLabel;
};

} // namespace ivra
