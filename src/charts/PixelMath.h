#pragma once
// Value <-> pixel arithmetic shared by the chart layers. Pixels are truncated
// toward zero after scaling, as the charts have always placed them; results far
// outside any screen are clamped so that a wild value cannot overflow an int.

#include "charts/WinRect.h"

#include <cmath>

namespace ivra::pixel {

constexpr double kPixelLimit = 1.0e8;

inline int clampPixel(double v)
{
    if (std::isnan(v)) {
        return 0;
    }
    if (v > kPixelLimit) {
        return static_cast<int>(kPixelLimit);
    }
    if (v < -kPixelLimit) {
        return -static_cast<int>(kPixelLimit);
    }
    return static_cast<int>(std::trunc(v));
}

// x of a time: the left edge for an empty time range.
inline int scaleX(const WinRect& plot, double min, double max, double t)
{
    if (max == min) {
        return plot.left;
    }
    return plot.left + clampPixel(plot.width() * (t - min) / (max - min));
}

// y of a value: the bottom edge for an empty value range.
inline int scaleY(const WinRect& plot, double min, double max, double v)
{
    if (max == min) {
        return plot.bottom;
    }
    return plot.bottom - clampPixel(plot.height() * (v - min) / (max - min));
}

// The inverse conversions; an empty plot gives the range minimum.
inline double xToValue(const WinRect& plot, double min, double max, int x)
{
    if (plot.width() == 0) {
        return min;
    }
    return (x - plot.left) * (max - min) / plot.width() + min;
}

inline double yToValue(const WinRect& plot, double min, double max, int y)
{
    if (plot.height() == 0) {
        return min;
    }
    return (plot.bottom - y) * (max - min) / plot.height() + min;
}

} // namespace ivra::pixel
