#pragma once
// The values of the graph scale dialog and the checks its OK runs.

#include <QString>

namespace ivra::views {

struct GraphScaleValues {
    double timeMax = 0;
    double valueMax = 0;
    double valueMin = 0;
    double timeMin = 0;
    bool autoTimeMax = false;
    bool autoValueMax = false;
    bool autoValueMin = false;
    int xTicks = 1; // 1..100
    int yTicks = 1; // 1..100
    bool xDotted = false;
    bool yDotted = false;
    double scrollStep = 0;  // 0.001..999999999
    double scrollWidth = 0; // 0.001..99999999999999

    // The first failed check's message, or an empty text when the values pass.
    QString check() const;
};

} // namespace ivra::views
