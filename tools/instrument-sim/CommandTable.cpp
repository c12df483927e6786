/*
 * Reads the parameters of one SCPI command for its handler, and finds that handler in a table of
 * header patterns. Call splits the command's parameter text once, when it is built. Each reader
 * checks one parameter and, on a bad one, records a SCPI error through fail and returns false, so
 * a handler can chain readers with && and stop at the first failure. CommandTable::add indexes
 * entries by the forms of their first header node. find walks only those candidates, in table
 * order, and returns the first entry whose pattern and query form both match.
 */
#include "CommandTable.h"

#include "ErrorQueue.h"
#include "platform/NumberText.h"

#include <cmath>

namespace ivra::sim {

// Only a reference to the command is kept, so the ScpiCommand must outlive the Call.
Call::Call(const ScpiCommand& command, QList<int> suffixes)
    : m_command(command), m_suffixes(std::move(suffixes)),
      m_parameters(ScpiCommand::splitParameters(command.parameters))
{
}

bool Call::expect(int minCount, int maxCount)
{
    // Both bounds are inclusive: expect(7, 7) takes exactly seven parameters, too few gives
    // missing parameter and too many gives parameter not allowed.
    const int n = static_cast<int>(m_parameters.size());
    if (n < minCount) {
        fail(scpi_error::kMissingParameter);
        return false;
    }
    if (n > maxCount) {
        fail(scpi_error::kParameterNotAllowed);
        return false;
    }
    return true;
}

bool Call::number(int i, double* value)
{
    if (i >= m_parameters.size()) {
        fail(scpi_error::kMissingParameter);
        return false;
    }
    // Parameters are raw bytes, read as Latin-1 text for the number checks.
    const QString t = QString::fromLatin1(m_parameters[i]);
    if (!num::isNumber(t)) {
        fail(scpi_error::kDataType);
        return false;
    }
    *value = num::toDouble(t);
    // A text accepted as a number whose converted value is not finite is reported as out of range,
    // not as a wrong data type.
    if (!std::isfinite(*value)) {
        fail(scpi_error::kDataOutOfRange);
        return false;
    }
    return true;
}

bool Call::integer(int i, int* value)
{
    double v = 0;
    if (!number(i, &v)) {
        return false;
    }
    // The bounds are int's range, and the floor test refuses fractions: 2.5 fails because its
    // floor is 2, while 3.0 passes as 3.
    if (v < -2147483648.0 || v > 2147483647.0 || v != std::floor(v)) {
        fail(scpi_error::kDataOutOfRange);
        return false;
    }
    *value = static_cast<int>(v);
    return true;
}

bool Call::boolean(int i, bool* value)
{
    int k = 0;
    // The digits 0 and 1 are taken as they stand; anything else goes through keyword, so "on" or
    // "OFF" gives position 1 or 0, and "2" records an illegal parameter.
    if (i < m_parameters.size() && (m_parameters[i] == "0" || m_parameters[i] == "1")) {
        *value = m_parameters[i] == "1";
        return true;
    }
    if (!keyword(i, {"OFF", "ON"}, &k)) {
        return false;
    }
    *value = k == 1;
    return true;
}

bool Call::string(int i, QByteArray* value)
{
    if (i >= m_parameters.size()) {
        fail(scpi_error::kMissingParameter);
        return false;
    }
    const QByteArray& p = m_parameters[i];
    // The parameter must be at least two bytes and open and close with the same quote character,
    // so '' reads as an empty string.
    if (p.size() < 2 || (p[0] != '"' && p[0] != '\'') || p.back() != p[0]) {
        fail(scpi_error::kStringData);
        return false;
    }
    const char q = p[0];
    QByteArray out;
    // Walks the bytes between the outer quotes, where a quote must be doubled: "a""b" gives a"b. A
    // lone inner quote is a string-data error, and the k + 2 test keeps the closing quote from
    // counting as the second of a pair.
    for (qsizetype k = 1; k + 1 < p.size(); ++k) {
        if (p[k] == q) {
            if (k + 2 < p.size() && p[k + 1] == q) {
                out.append(q);
                ++k;
                continue;
            }
            fail(scpi_error::kStringData);
            return false;
        }
        out.append(p[k]);
    }
    *value = out;
    return true;
}

bool Call::keyword(int i, std::initializer_list<const char*> keywords, int* index)
{
    if (i >= m_parameters.size()) {
        fail(scpi_error::kMissingParameter);
        return false;
    }
    int k = 0;
    for (const char* kw : keywords) {
        // Positions count from 0 in the order given, and the first keyword that matches wins.
        if (CommandTable::keywordMatches(kw, m_parameters[i])) {
            *index = k;
            return true;
        }
        ++k;
    }
    fail(scpi_error::kIllegalParameter);
    return false;
}

bool Call::block(int i, QByteArray* data)
{
    if (i >= m_parameters.size()) {
        fail(scpi_error::kMissingParameter);
        return false;
    }
    const QByteArray& p = m_parameters[i];
    // The form is '#', a digit d from 1 to 9, d digits of length, then the data. Example:
    // "#15hello" has d = 1 and length 5, so the size must be 2 + 1 + 5 = 8, and *data gets
    // "hello". A '#0' block is refused as a wrong data type.
    if (p.size() < 2 || p[0] != '#' || p[1] < '1' || p[1] > '9') {
        fail(scpi_error::kDataType);
        return false;
    }
    const int digits = p[1] - '0';
    if (p.size() < 2 + digits) {
        fail(scpi_error::kBlockData);
        return false;
    }
    const QByteArray lengthText = p.mid(2, digits);
    for (char c : lengthText) {
        if (c < '0' || c > '9') {
            fail(scpi_error::kBlockData);
            return false;
        }
    }
    const int length = num::toInt(QString::fromLatin1(lengthText));
    // The data must end exactly where the parameter ends; extra or missing bytes are block-data
    // errors.
    if (p.size() != 2 + digits + length) {
        fail(scpi_error::kBlockData);
        return false;
    }
    *data = p.mid(2 + digits);
    return true;
}

void Call::fail(int code)
{
    // Only the first error is kept, so a later failing reader does not hide the cause.
    if (m_error == 0) {
        m_error = code;
    }
}

void Call::reply(const QByteArray& text)
{
    // A later reply replaces an earlier one; m_replied marks a reply even when its text is empty.
    m_reply = text;
    m_replied = true;
}

void CommandTable::add(const char* pattern, Handler handler)
{
    const int index = static_cast<int>(m_entries.size());
    m_entries.append({HeaderPattern(pattern), std::move(handler)});
    if (QByteArray(pattern).startsWith('[')) {
        // Tried for every command: a candidate in every list.
        m_anyFirstNode.append(index);
        // The index is appended to every list built so far, and lists made later start as a copy
        // of m_anyFirstNode, so it reaches every list while table order holds.
        for (QList<int>& candidates : m_byFirstNode) {
            candidates.append(index);
        }
        return;
    }
    // Each form of the first node gets its own list. A form not seen before starts with the
    // optional-first-node entries added so far, which keeps them ahead of later entries.
    for (const QByteArray& form : m_entries.last().pattern.firstNodeForms()) {
        auto it = m_byFirstNode.find(form);
        if (it == m_byFirstNode.end()) {
            it = m_byFirstNode.insert(form, m_anyFirstNode);
        }
        it->append(index);
    }
}

const CommandTable::Handler* CommandTable::find(const ScpiCommand& command, QList<int>* suffixes,
                                                bool* headerKnown) const
{
    *headerKnown = false;
    // A first node that no entry names falls back to the optional-first-node entries alone.
    const auto listed = m_byFirstNode.constFind(HeaderPattern::firstNodeKey(command));
    const QList<int>& candidates = listed != m_byFirstNode.cend() ? *listed : m_anyFirstNode;
    for (const int i : candidates) {
        const Entry& e = m_entries[i];
        // A header that matches with the wrong query form only marks the header known, and the
        // search goes on, so a later entry for the other form can still be returned.
        if (e.pattern.matches(command, suffixes)) {
            *headerKnown = true;
            if (e.pattern.query() == command.query) {
                return &e.handler;
            }
        }
    }
    return nullptr;
}

bool CommandTable::keywordMatches(const char* keyword, const QByteArray& text)
{
    QByteArray shortForm;
    QByteArray longForm;
    // The short form is the uppercase letters and digits of the notation, and the long form is the
    // whole keyword in upper case. Text matches one of the two, ignoring case, and nothing in
    // between: MEDium accepts "med" and "Medium" but not "MEDI".
    for (const char* c = keyword; *c; ++c) {
        if ((*c >= 'A' && *c <= 'Z') || (*c >= '0' && *c <= '9')) {
            shortForm.append(*c);
        }
        longForm.append(static_cast<char>(*c >= 'a' && *c <= 'z' ? *c - 'a' + 'A' : *c));
    }
    const QByteArray upper = text.toUpper();
    return upper == shortForm || upper == longForm;
}

} // namespace ivra::sim
