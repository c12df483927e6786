#pragma once
// What a numeric edit box lets the user type, and the range checks of the
// dialogs' data exchange. Widget-free so that the rules are tested headless.

#include <QString>
#include <QStringView>

#include <optional>

namespace ivra {

class NumericEntry {
public:
    // Whether typing `typed` over the selection [selectionStart,
    // selectionStart + selectionLength) of `current` is allowed: control
    // characters, digits, one decimal point, and a leading minus sign only
    // when the box's range reaches below zero.
    static bool acceptsTyped(QStringView typed, QStringView current, int selectionStart, int selectionLength,
                             double rangeMinimum);

    // True when the text is a number and minimum <= its value <= maximum.
    static bool inRange(QStringView text, double minimum, double maximum);

    // Data exchange of an integer or a real edit: the value, or the prompt to
    // show when the text is no number or lies outside the range.
    struct IntResult {
        std::optional<int> value;
        QString message;
    };
    struct RealResult {
        std::optional<double> value;
        QString message;
    };
    static IntResult readInt(QStringView text);
    static IntResult readInt(QStringView text, int minimum, int maximum);
    static RealResult readReal(QStringView text);
    static RealResult readReal(QStringView text, double minimum, double maximum);
};

} // namespace ivra
