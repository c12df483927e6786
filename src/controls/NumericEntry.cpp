/*
 * Checks what a numeric box may take. acceptsTyped replays the keystroke or paste on a copy of the
 * text with the selection removed, and fails at the first character that breaks the digit, point
 * or sign rule. The read functions turn a finished text into a value or into the prompt to show.
 * The ranged forms call the plain ones first, so a text that is no number keeps the plain prompt.
 */
#include "controls/NumericEntry.h"

#include "controls/ControlTexts.h"
#include "platform/NumberText.h"

#include <cfloat>
#include <climits>
#include <cmath>

namespace ivra {

bool NumericEntry::acceptsTyped(QStringView typed, QStringView current, int selectionStart, int selectionLength,
                                double rangeMinimum)
{
    // Clamping keeps left and mid inside the text: a start of 7 in a 3-character text becomes 3,
    // and a negative length becomes 0.
    selectionStart = qBound(0, selectionStart, int(current.size()));
    selectionLength = qBound(0, selectionLength, int(current.size()) - selectionStart);
    // The text as it stands once the selection is replaced, with the insertion point.
    QString text = current.left(selectionStart).toString() + current.mid(selectionStart + selectionLength);
    int pos = selectionStart;
    for (const QChar c : typed) {
        // Control characters pass without being inserted, so they never move the insertion point.
        if (c.unicode() < 32) {
            continue;
        }
        if (c >= u'0' && c <= u'9') {
            if (pos == 0 && text.startsWith(u'-')) {
                return false; // nothing goes in front of the sign
            }
        } else if (c == u'.') {
            if (text.contains(u'.') || (pos == 0 && text.startsWith(u'-'))) {
                return false;
            }
        } else if (c == u'-') {
            // The negated test also refuses a NaN minimum. Example: typing "-3" into an empty box
            // with minimum -10 builds "-" and then "-3"; with minimum 0 the minus fails.
            if (!(rangeMinimum < 0.0) || pos != 0 || text.contains(u'-')) {
                return false;
            }
        } else {
            return false;
        }
        text.insert(pos, c);
        ++pos;
    }
    return true;
}

bool NumericEntry::inRange(QStringView text, double minimum, double maximum)
{
    if (!num::isNumber(text)) {
        return false; // also an empty text
    }
    const double v = num::toDouble(text);
    return minimum <= v && v <= maximum;
}

namespace {

// A whole integer: blanks around, an optional sign, digits, nothing else.
std::optional<int> wholeInt(QStringView text)
{
    const QStringView t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        ++i;
    }
    if (i == t.size()) {
        return std::nullopt;
    }
    for (qsizetype k = i; k < t.size(); ++k) {
        if (t[k] < u'0' || t[k] > u'9') {
            return std::nullopt;
        }
    }
    const long long v = num::toLongLong(t);
    // Texts of more than ten digits also fail, so "00000000001" is refused although its value is
    // 1. "-2147483648" passes and "2147483648" does not.
    if (v < INT_MIN || v > INT_MAX || t.size() - i > 10) {
        return std::nullopt;
    }
    return static_cast<int>(v);
}

} // namespace

NumericEntry::IntResult NumericEntry::readInt(QStringView text)
{
    if (auto v = wholeInt(text)) {
        return {v, {}};
    }
    return {std::nullopt, ControlTexts::enterInteger()};
}

NumericEntry::IntResult NumericEntry::readInt(QStringView text, int minimum, int maximum)
{
    IntResult r = readInt(text);
    if (r.value && (*r.value < minimum || *r.value > maximum)) {
        // Example: "15" with the range 1 to 10 gives integerBetween("1", "10"), while "abc" keeps
        // readInt's enterInteger prompt.
        return {std::nullopt, ControlTexts::integerBetween(num::sprintf("%d", minimum), num::sprintf("%d", maximum))};
    }
    return r;
}

NumericEntry::RealResult NumericEntry::readReal(QStringView text)
{
    if (num::isNumber(text)) {
        const double v = num::toDouble(text);
        // Infinite or NaN results get the same prompt as a text that is no number.
        if (std::isfinite(v)) {
            return {v, {}};
        }
    }
    return {std::nullopt, ControlTexts::enterNumber()};
}

NumericEntry::RealResult NumericEntry::readReal(QStringView text, double minimum, double maximum)
{
    RealResult r = readReal(text);
    if (r.value && (*r.value < minimum || *r.value > maximum)) {
        return {std::nullopt, ControlTexts::numberBetween(num::format("%.*g", {DBL_DIG, minimum}),
                                                          num::format("%.*g", {DBL_DIG, maximum}))};
    }
    return r;
}

} // namespace ivra
