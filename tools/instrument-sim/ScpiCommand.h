#pragma once
// One SCPI command of a program message: its header as absolute path nodes,
// whether it is a query, and its parameters.

#include <QByteArray>
#include <QList>

namespace ivra::sim {

struct ScpiCommand {
    QByteArray text;         // the command as sent, without terminator
    QList<QByteArray> nodes; // upper-case header nodes, absolute ("*IDN" for common commands)
    bool query = false;
    bool common = false;   // "*CLS", "*IDN?" ...
    QByteArray parameters; // everything after the header, outer blanks removed

    // Splits a program message at semicolons outside strings and blocks and
    // resolves relative headers against the previous command, as SCPI does
    // ("ABOR;:SENS:APER 0.1", "VOLT 1;CURR 2"). A header that cannot be read
    // gives a command with no nodes.
    static QList<ScpiCommand> parseMessage(const QByteArray& message);

    // Splits parameters at commas outside strings and blocks; each part with
    // outer blanks removed. No parameters gives an empty list.
    static QList<QByteArray> splitParameters(const QByteArray& parameters);
};

// A command header pattern in the usual SCPI notation: upper-case letters are
// the short form, the whole node the long form, "[...]" an optional node and
// "#" a numeric suffix ("USER#:DATA:VALue?", "SYSTem:ERRor[:NEXT]?").
class HeaderPattern {
public:
    explicit HeaderPattern(const char* pattern);

    bool query() const { return m_query; }
    // The forms the first header node can take (suffix digits left out).
    QList<QByteArray> firstNodeForms() const;
    // A command's first node as firstNodeForms() gives it.
    static QByteArray firstNodeKey(const ScpiCommand& command);
    // Matches the command's header; the numeric suffixes go to *suffixes.
    bool matches(const ScpiCommand& command, QList<int>* suffixes) const;

private:
    struct Node {
        QByteArray shortForm;
        QByteArray longForm;
        bool optional = false;
        bool suffix = false;
    };
    bool matchFrom(int p, const QList<QByteArray>& nodes, int c, QList<int>* suffixes) const;
    static bool nodeMatches(const Node& node, const QByteArray& text, int* suffix);

    QList<Node> m_nodes;
    qsizetype m_required = 0; // nodes that are not optional: a header has at least these
    bool m_query = false;
    bool m_common = false;
};

} // namespace ivra::sim
