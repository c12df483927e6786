#pragma once
// The modal choices the graph controls ask the user for: a colour (the colour
// dialog opened full with the current colour) and the tick counts (CGridScale).
// Tests install their own answers.

#include <QColor>

#include <optional>

class QWidget;

namespace ivra {

struct GridCountValues {
    int countX = 0; // horizontal lines (divide the value axis)
    int countY = 0; // vertical lines (divide the time axis)
    int dottedX = 0;
    int dottedY = 0;
};

class ChartDialogs {
public:
    virtual ~ChartDialogs() = default;
    // The chosen colour, or nothing when cancelled.
    virtual std::optional<QColor> chooseColor(QWidget* parent, const QColor& current);
    // True with the values changed on OK; false and unchanged on Cancel.
    virtual bool editGridCount(QWidget* parent, GridCountValues& values);

    static ChartDialogs& instance();
    static void setInstance(ChartDialogs* dialogs); // nullptr restores the real dialogs
};

} // namespace ivra
