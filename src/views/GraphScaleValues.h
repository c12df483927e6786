#pragma once
// The values of the graph scale dialog, how its edit texts become them, and
// the checks its OK runs.

#include <QString>

#include <array>
#include <optional>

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

    // The edit boxes, in the order the dialog reads them.
    enum Field { TimeMax, ValueMax, ValueMin, TimeMin, XTicks, YTicks, ScrollStep, ScrollWidth, FieldCount };
    using Texts = std::array<QString, FieldCount>;

    // Reads the edit texts as the dialog's data exchange does, field by field
    // in the order above: a text that is no number, or a count or a scroll
    // value outside its range, stops it with the framework's message (the
    // fields read before it are taken). Returns the field that failed, or
    // nothing when every field was read.
    std::optional<Field> read(const Texts& texts, QString& message);

    // The first failed check of OK's, or an empty text when the values pass.
    QString check() const;
};

} // namespace ivra::views
