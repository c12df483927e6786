#pragma once
// The arithmetic of the level bar: where the zero line lies and which band of
// rows shows the value, for a control whose client rows run from top to
// bottom (half-open, as window rectangles are).

#include "platform/ColorRef.h"

#include <QtGlobal>

namespace ivra {

class ProgBarScale {
public:
    // The state a bar has before it is initialised: maximum 0, minimum 100.
    ProgBarScale() = default;

    // Stores scale and value (the value unclamped; no band is shown until the
    // first setValue), takes the client rows and computes the zero line.
    void init(double maximum, double minimum, double value, int top, int bottom);

    void setValue(double value); // clamps to the scale, then places the band
    void setMaximum(double maximum, bool reapply);
    void setMinimum(double minimum, bool reapply);

    // The row of a level. A scale without extent puts every level on the bottom row.
    int rowOf(double level) const;

    double maximum() const { return m_maximum; }
    double minimum() const { return m_minimum; }
    double value() const { return m_value; }
    int top() const { return m_top; }
    int bottom() const { return m_bottom; }
    bool hasZeroLine() const { return m_zeroLine; }
    int zeroRow() const { return m_zeroRow; }
    bool negative() const { return m_negative; }
    // The band between the value's row and the base row, upper row first.
    int bandTop() const { return qMin(m_valueRow, m_zeroRow); }
    int bandBottom() const { return qMax(m_valueRow, m_zeroRow); }

    // The colour of negative values: each component of the bar colour divided by 1.5.
    static ColorRef negativeColor(ColorRef bar);

private:
    void computeZeroLine();

    double m_maximum = 0.0;
    double m_minimum = 100.0;
    double m_value = 0.0;
    int m_top = 0;
    int m_bottom = 0;
    bool m_zeroLine = false;
    int m_zeroRow = 0;
    bool m_negative = false;
    int m_valueRow = 0;
};

} // namespace ivra
