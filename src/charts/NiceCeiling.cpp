/*
 * Rounds a positive axis maximum up to a tidy limit. RoundUpDigits truncates after adding 0.9999
 * at one decimal place, and NiceCeiling picks that place from the magnitude of x and then adds one
 * step on top, so the limit lies above the data.
 */
#include "charts/NiceCeiling.h"

#include <cmath>

namespace ivra {

double RoundUpDigits(double x, int digits)
{
    switch (digits) {
    case 2:
        return std::trunc(x * 100.0 + 0.9999) / 100.0;
    case 1:
        return std::trunc(x * 10.0 + 0.9999) / 10.0;
    case 0:
        return std::trunc(x + 0.9999);
    case -1:
        return std::trunc(x / 10.0 + 0.9999) * 10.0;
    case -2:
        return std::trunc(x / 100.0 + 0.9999) * 100.0;
    default:
        return 0.0;
    }
}

// 4.2 gives trunc(4.2 + 0.9999) = 5 plus 1, so 6. 0.7 gives 1 with nothing added. Zero and
// negatives give 0.001.
double NiceCeiling(double x)
{
    if (x < 0.001) {
        return 0.001;
    }
    if (x < 0.05) {
        return RoundUpDigits(x, 2) + 0.01;
    }
    if (x < 0.5) {
        return RoundUpDigits(x, 1) + 0.1;
    }
    if (x < 1.0) {
        return RoundUpDigits(x, 0);
    }
    if (x < 10.0) {
        return RoundUpDigits(x, 0) + 1.0;
    }
    if (x < 100.0) {
        return RoundUpDigits(x, -1) + 1.0;
    }
    return RoundUpDigits(x, -2) + 1.0;
}

} // namespace ivra
