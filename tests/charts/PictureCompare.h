#pragma once
// Pictures drawn by pixel columns against the same lines drawn one by one.

#include <QImage>

#include <gtest/gtest.h>

namespace ivra {

// Compares the summary's picture with the polyline's: every pixel of the
// polyline must be there, and the summary may add only the end pixel of a
// segment inside a pixel column (directly above or below a polyline pixel).
inline void expectSamePicture(QRgb red, const QImage& summary, const QImage& plain)
{
    int missing = 0;
    int extraFar = 0;
    int extra = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            const bool s = summary.pixel(x, y) == red;
            const bool p = plain.pixel(x, y) == red;
            missing += p && !s ? 1 : 0;
            if (s && !p) {
                ++extra;
                const bool nextToLine =
                    (y > 0 && plain.pixel(x, y - 1) == red) || (y + 1 < plain.height() && plain.pixel(x, y + 1) == red);
                extraFar += nextToLine ? 0 : 1;
            }
        }
    }
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(extraFar, 0);
    EXPECT_LE(extra, 2 * plain.width());
}

} // namespace ivra
