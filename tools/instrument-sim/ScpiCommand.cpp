/*
 * Parses SCPI program messages into commands and matches their headers against patterns. A shared
 * scan skips quoted strings and definite-length blocks, so separators, blanks and terminators
 * inside them are left as data; trimming, splitting into commands and splitting parameters are all
 * built on that scan. parseMessage also resolves relative headers against the path of the previous
 * valid command. HeaderPattern turns pattern text into nodes that carry a short form, a long form,
 * an optional flag and a suffix flag. It matches a command by recursive backtracking over the
 * optional nodes, collecting numeric suffixes as it goes.
 */
#include "ScpiCommand.h"

#include "platform/NumberText.h"

#include <algorithm>

namespace ivra::sim {
namespace {

bool isBlank(char c)
{
    // These four bytes are the only blanks trimmed or used to end a header.
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// Skips a definite-length block starting at '#'; returns the index after it,
// or -1 when there is none at pos.
qsizetype skipBlock(const QByteArray& b, qsizetype pos)
{
    // A block is '#', one digit n from 1 to 9, n length digits, then the data. Example: "#15hello"
    // at pos gives n 1, length 5, and returns pos + 8.
    if (pos + 1 >= b.size() || b[pos + 1] < '1' || b[pos + 1] > '9') {
        return -1;
    }
    const int digits = b[pos + 1] - '0';
    if (pos + 2 + digits > b.size()) {
        return -1;
    }
    qsizetype len = 0;
    for (int i = 0; i < digits; ++i) {
        const char c = b[pos + 2 + i];
        if (c < '0' || c > '9') {
            return -1;
        }
        len = len * 10 + (c - '0');
    }
    // Clamped, so a block claiming more bytes than remain runs to the end of the text.
    return std::min<qsizetype>(b.size(), pos + 2 + digits + len);
}

// Walks b outside quoted strings and definite-length blocks: plain(i) for
// each byte there, block(end) with the index just after each block.
template <class Plain, class Block> void scanOutside(const QByteArray& b, Plain plain, Block block)
{
    // A string ends only at its own opening quote character; a doubled quote closes and reopens
    // it, which comes to the same thing.
    char quote = 0;
    for (qsizetype i = 0; i < b.size(); ++i) {
        const char c = b[i];
        if (quote) {
            if (c == quote) {
                quote = 0;
            }
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (const qsizetype after = c == '#' ? skipBlock(b, i) : -1; after > 0) {
            block(after);
            // Set one short because the loop increments i.
            i = after - 1;
        } else {
            plain(i);
        }
    }
}

// The index just after the last definite-length block outside strings (0
// when there is none): bytes before it are block data, never blanks to trim.
qsizetype lastBlockEnd(const QByteArray& b)
{
    if (!b.contains('#')) {
        return 0; // most texts: no walk through them
    }
    qsizetype end = 0;
    scanOutside(
        b, [](qsizetype) {}, [&end](qsizetype after) { end = after; });
    return end;
}

// Outer blanks removed, but never bytes of a block.
QByteArray trimmed(const QByteArray& b)
{
    qsizetype s = 0;
    qsizetype e = b.size();
    while (s < e && isBlank(b[s])) {
        ++s;
    }
    // Trailing blanks are trimmed only after the last block, so in "DATA #13ab\n" the final
    // newline stays, since it is the third data byte.
    const qsizetype keep = std::max(s, lastBlockEnd(b));
    while (e > keep && isBlank(b[e - 1])) {
        --e;
    }
    return b.mid(s, e - s);
}

// Splits at the separator outside quoted strings and blocks.
QList<QByteArray> splitOutside(const QByteArray& b, char separator)
{
    QList<QByteArray> parts;
    qsizetype start = 0;
    scanOutside(
        b,
        [&](qsizetype i) {
            if (b[i] == separator) {
                // Empty pieces are kept; "A;;B" gives "A", "", "B".
                parts.append(b.mid(start, i - start));
                start = i + 1;
            }
        },
        [](qsizetype) {});
    // The tail is always appended, so text without a separator gives one part.
    parts.append(b.mid(start));
    return parts;
}

bool isHeaderChar(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

} // namespace

QList<ScpiCommand> ScpiCommand::parseMessage(const QByteArray& message)
{
    QList<ScpiCommand> out;
    QByteArray body = message;
    const qsizetype blockEnd = lastBlockEnd(body);
    // Terminators are chopped from the end, but never from block data.
    while (body.size() > blockEnd && (body.endsWith('\n') || body.endsWith('\r'))) {
        body.chop(1);
    }
    QList<QByteArray> context; // path of the previous command minus its last node
    for (const QByteArray& unit : splitOutside(body, ';')) {
        QByteArray text = trimmed(unit);
        // Empty units such as those in "VOLT 1;;" produce no command.
        if (text.isEmpty()) {
            continue;
        }
        ScpiCommand cmd;
        cmd.text = text;
        qsizetype h = 0;
        // The header runs to the first blank; the rest, trimmed, forms the parameters.
        while (h < text.size() && !isBlank(text[h])) {
            ++h;
        }
        QByteArray header = text.left(h);
        cmd.parameters = trimmed(text.mid(h));
        if (header.endsWith('?')) {
            cmd.query = true;
            header.chop(1);
        }
        // An invalid header still yields a command, with no nodes, so the caller can report an
        // error for it in order.
        bool valid = !header.isEmpty();
        if (valid && header.startsWith('*')) {
            cmd.common = true;
            const QByteArray name = header.mid(1);
            for (char c : name) {
                valid = valid && isHeaderChar(c);
            }
            valid = valid && !name.isEmpty();
            if (valid) {
                // Common commands leave the context unchanged.
                cmd.nodes = {QByteArray("*") + name.toUpper()};
            }
        } else if (valid) {
            const bool absolute = header.startsWith(':');
            const QList<QByteArray> parts = header.mid(absolute ? 1 : 0).split(':');
            // Example: in "SOUR:VOLT 1;CURR 2" the context after the first command is [SOUR], so
            // CURR becomes SOUR:CURR; a leading ':' as in "ABOR;:SENS:APER 0.1" starts from the
            // root.
            QList<QByteArray> nodes = absolute ? QList<QByteArray>{} : context;
            for (const QByteArray& p : parts) {
                bool ok = !p.isEmpty();
                for (char c : p) {
                    ok = ok && isHeaderChar(c);
                }
                valid = valid && ok;
                nodes.append(p.toUpper());
            }
            if (valid) {
                cmd.nodes = nodes;
                // Only a valid header moves the context; an invalid one leaves the previous one.
                context = nodes.mid(0, nodes.size() - 1);
            }
        }
        if (!valid) {
            cmd.nodes.clear();
        }
        out.append(cmd);
    }
    return out;
}

QList<QByteArray> ScpiCommand::splitParameters(const QByteArray& parameters)
{
    QList<QByteArray> out;
    // Blank parameters give an empty list, not one empty part.
    if (trimmed(parameters).isEmpty()) {
        return out;
    }
    for (const QByteArray& p : splitOutside(parameters, ',')) {
        out.append(trimmed(p));
    }
    return out;
}

HeaderPattern::HeaderPattern(const char* pattern)
{
    QByteArray p(pattern);
    if (p.endsWith('?')) {
        m_query = true;
        p.chop(1);
    }
    if (p.startsWith('*')) {
        m_common = true;
        // A common pattern is one node whose short and long forms are both the upper-cased name.
        m_nodes.append({p.toUpper(), p.toUpper(), false, false});
        m_required = 1;
        return;
    }
    // "[:NODE]" marks an optional node; strip the brackets and remember it.
    qsizetype i = 0;
    while (i < p.size()) {
        bool optional = false;
        if (p[i] == '[') {
            optional = true;
            ++i;
        }
        if (i < p.size() && p[i] == ':') {
            ++i;
        }
        qsizetype e = i;
        while (e < p.size() && p[e] != ':' && p[e] != '[' && p[e] != ']') {
            ++e;
        }
        QByteArray word = p.mid(i, e - i);
        i = e;
        if (i < p.size() && p[i] == ']') {
            ++i;
        }
        Node node;
        node.optional = optional;
        if (word.endsWith('#')) {
            node.suffix = true;
            word.chop(1);
        }
        // Example: "VOLTage" gives short VOLT and long VOLTAGE; "USER#" sets suffix and reads the
        // word as USER.
        for (char c : word) {
            // Capitals, and digits right after them, make the short form.
            const bool capital = c >= 'A' && c <= 'Z';
            // A digit joins the short form only while every character so far was captured: "AB2cd"
            // gives short AB2 and long AB2CD.
            const bool digitAfterCapitals =
                c >= '0' && c <= '9' && !node.shortForm.isEmpty() && node.shortForm.size() == node.longForm.size();
            if (capital || digitAfterCapitals) {
                node.shortForm.append(c);
            }
            node.longForm.append(static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c));
        }
        m_nodes.append(node);
        m_required += node.optional ? 0 : 1;
    }
}

QList<QByteArray> HeaderPattern::firstNodeForms() const
{
    if (m_nodes.isEmpty()) {
        return {};
    }
    const Node& n = m_nodes.first();
    // Identical forms give one entry, so a caller indexing by them gets no duplicate.
    return n.shortForm == n.longForm ? QList<QByteArray>{n.shortForm} : QList<QByteArray>{n.shortForm, n.longForm};
}

QByteArray HeaderPattern::firstNodeKey(const ScpiCommand& command)
{
    if (command.nodes.isEmpty()) {
        return {};
    }
    QByteArray key = command.nodes.first();
    // Trailing digits are stripped so "OUTP2" keys as OUTP, in line with firstNodeForms.
    while (!key.isEmpty() && key.back() >= '0' && key.back() <= '9') {
        key.chop(1);
    }
    return key;
}

bool HeaderPattern::nodeMatches(const Node& node, const QByteArray& text, int* suffix)
{
    QByteArrayView word(text);
    if (node.suffix) {
        qsizetype d = word.size();
        while (d > 0 && word[d - 1] >= '0' && word[d - 1] <= '9') {
            --d;
        }
        // A suffix node needs at least one digit: "USER" alone fails, "USER3" matches with suffix
        // 3.
        if (d == word.size()) {
            return false;
        }
        word = word.first(d);
        if (word != node.shortForm && word != node.longForm) {
            return false;
        }
        *suffix = num::toInt(QString::fromLatin1(text.mid(d)));
        return true;
    }
    // Only the exact short or long form matches; "VOLTA" matches neither of VOLT and VOLTAGE.
    return word == node.shortForm || word == node.longForm;
}

bool HeaderPattern::matchFrom(int p, const QList<QByteArray>& nodes, int c, QList<int>* suffixes) const
{
    if (p == m_nodes.size()) {
        // Succeeds only when pattern and command are both used up.
        return c == nodes.size();
    }
    const Node& node = m_nodes[p];
    if (c < nodes.size()) {
        int suffix = 0;
        if (nodeMatches(node, nodes[c], &suffix)) {
            // The suffix count is noted so a failed branch can undo what it appended.
            const auto mark = suffixes->size();
            if (node.suffix) {
                suffixes->append(suffix);
            }
            if (matchFrom(p + 1, nodes, c + 1, suffixes)) {
                return true;
            }
            if (suffixes->size() != mark) {
                suffixes->resize(mark);
            }
        }
    }
    // Skips an optional node. Example: "SYSTem:ERRor[:NEXT]?" against SYST:ERR reaches NEXT with
    // no command node left, skips it and ends with both used up.
    return node.optional && matchFrom(p + 1, nodes, c, suffixes);
}

bool HeaderPattern::matches(const ScpiCommand& command, QList<int>* suffixes) const
{
    // A header with fewer nodes than the required ones, or more than all of
    // them, cannot match: most patterns are ruled out here.
    const qsizetype n = command.nodes.size();
    // Node-count bounds reject most patterns before any recursion.
    if (command.common != m_common || n == 0 || n < m_required || n > m_nodes.size()) {
        return false;
    }
    // Cleared so that a match holds only its own suffixes.
    suffixes->clear();
    return matchFrom(0, command.nodes, 0, suffixes);
}

} // namespace ivra::sim
