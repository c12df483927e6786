#pragma once
// The tick scale beside a level bar: short marks at the scale's ticks, the
// scale's top end at the top of the control (as the bar's maximum).

#include "direct/SetPointGroup.h"

#include <QWidget>

namespace ivra {

class CTickScale : public QWidget {
    Q_OBJECT
public:
    explicit CTickScale(QWidget* parent = nullptr);

    void setScale(const TickScale& scale);
    const TickScale& scale() const { return m_scale; }

    QSize sizeHint() const override { return {12, 120}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TickScale m_scale;
};

} // namespace ivra
