/*
 * Implements the pattern test used by every fault in a FaultPlan: both texts are normalised, then
 * a whole-word prefix comparison is made. It also supplies the fixed bytes for the garbage fault.
 */
#include "FaultPlan.h"

namespace ivra::sim {

QByteArray FaultPlan::normalise(const QByteArray& text)
{
    QByteArray out;
    bool blank = false;
    // Runs of spaces and tabs shrink to one space and ASCII lower case becomes upper case, so
    // "outp\t 0" becomes "OUTP 0".
    for (char c : text.trimmed()) {
        if (c == ' ' || c == '\t') {
            blank = true;
            continue;
        }
        if (blank) {
            out.append(' ');
            blank = false;
        }
        out.append(static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
    }
    return out;
}

bool FaultPlan::matches(const QByteArray& pattern, const QByteArray& commandText)
{
    const QByteArray p = normalise(pattern);
    if (p.isEmpty()) {
        return true;
    }
    const QByteArray t = normalise(commandText);
    if (!t.startsWith(p)) {
        return false;
    }
    if (t.size() == p.size()) {
        return true;
    }
    // A letter, digit, underscore or dot would continue the word, so "SEL 50" matches neither "SEL
    // 500" nor "SEL 50.5".
    const char next = t[p.size()];
    const bool wordChar = (next >= 'A' && next <= 'Z') || (next >= '0' && next <= '9') || next == '_' || next == '.';
    return !wordChar;
}

QByteArray FaultPlan::garbageReply()
{
    return QByteArray("\xBF\x7F#?GARBAGE?\xFE\x01", 14);
}

} // namespace ivra::sim
