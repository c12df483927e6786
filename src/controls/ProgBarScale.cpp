/*
 * Maps the level bar's values to pixel rows. rowOf interpolates linearly from the bottom row
 * (minimum) to the top row (maximum). computeZeroLine picks the base row the band grows from, and
 * setValue clamps the value and places the band's other end. Each setter recomputes the base row
 * first.
 */
#include "controls/ProgBarScale.h"

namespace ivra {

void ProgBarScale::init(double maximum, double minimum, double value, int top, int bottom)
{
    m_maximum = maximum;
    m_minimum = minimum;
    m_value = value;
    m_top = top;
    m_bottom = bottom;
    computeZeroLine();
    // The band stays empty at the base row until the first value arrives.
    m_valueRow = m_zeroRow;
    m_negative = false;
}

int ProgBarScale::rowOf(double level) const
{
    const double extent = m_maximum - m_minimum;
    if (!(extent > 0.0) && !(extent < 0.0)) {
        return m_bottom;
    }
    // Example: top 0, bottom 100, minimum -50, maximum 50 put level 0 on row 50 and level 50 on
    // row 0. The scaled product truncates toward zero.
    return m_bottom - static_cast<int>((m_bottom - m_top) * (level - m_minimum) / extent);
}

void ProgBarScale::computeZeroLine()
{
    m_zeroLine = m_minimum < 0.0 && m_maximum > 0.0;
    double level = 0.0;
    if (!m_zeroLine) {
        // A scale wholly at or below zero hangs the bar from the top.
        level = m_maximum <= 0.0 ? m_maximum : m_minimum;
    }
    m_zeroRow = rowOf(level);
}

void ProgBarScale::setValue(double value)
{
    computeZeroLine();
    if (value > m_maximum) {
        value = m_maximum;
    }
    // Because the maximum is tested first, a minimum above the maximum wins: the default 100 over
    // 0 turns any number into 100.
    if (value < m_minimum) {
        value = m_minimum;
    }
    m_value = value;
    m_negative = value < 0.0;
    m_valueRow = rowOf(value);
}

void ProgBarScale::setMaximum(double maximum, bool reapply)
{
    m_maximum = maximum;
    computeZeroLine();
    if (reapply) {
        setValue(m_value);
    }
}

void ProgBarScale::setMinimum(double minimum, bool reapply)
{
    m_minimum = minimum;
    computeZeroLine();
    if (reapply) {
        setValue(m_value);
    }
}

ColorRef ProgBarScale::negativeColor(ColorRef bar)
{
    return rgbRef(static_cast<int>(redOf(bar) / 1.5), static_cast<int>(greenOf(bar) / 1.5),
                  static_cast<int>(blueOf(bar) / 1.5));
}

} // namespace ivra
