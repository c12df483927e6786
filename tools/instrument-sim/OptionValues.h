#pragma once
// Readers of command-line values shared by the common options and the
// dialects' own: false for a value that is not what the option takes.

#include <QString>

namespace ivra::sim {

// A whole number in [lo, hi].
bool wholeNumber(const QString& text, int lo, int hi, int* out);
// A number above 0 and at most max.
bool positiveNumber(const QString& text, double max, double* out);

} // namespace ivra::sim
