#pragma once
// A table of SCPI commands: header pattern and handler, first match wins.
// Each dialect (the Mox SCPI set now) fills one table; the handlers read their
// parameters through Call, which reports malformed ones to the error queue.

#include "ScpiCommand.h"

#include <QByteArray>
#include <QHash>
#include <QList>

#include <functional>
#include <initializer_list>

namespace ivra::sim {

class Call {
public:
    Call(const ScpiCommand& command, QList<int> suffixes);

    const ScpiCommand& command() const { return m_command; }
    const QList<QByteArray>& parameters() const { return m_parameters; }
    // The n-th numeric header suffix ("USER12" gives 12), 0 when absent.
    int suffix(int n = 0) const { return n < m_suffixes.size() ? m_suffixes[n] : 0; }

    // Parameter readers: false after recording the fitting error.
    bool expect(int minCount, int maxCount);
    bool number(int i, double* value);
    bool integer(int i, int* value);
    bool boolean(int i, bool* value);      // ON, OFF, 1, 0
    bool string(int i, QByteArray* value); // "..." or '...'; doubled quotes inside
    // One of the keywords, given in SCPI notation ("MINimum"); *index is its position.
    bool keyword(int i, std::initializer_list<const char*> keywords, int* index);
    // A definite-length block; *data gets its bytes.
    bool block(int i, QByteArray* data);

    void fail(int code);
    void reply(const QByteArray& text);

    int error() const { return m_error; }
    bool replied() const { return m_replied; }
    const QByteArray& replyText() const { return m_reply; }

private:
    const ScpiCommand& m_command;
    QList<int> m_suffixes;
    QList<QByteArray> m_parameters;
    QByteArray m_reply;
    bool m_replied = false;
    int m_error = 0;
};

class CommandTable {
public:
    using Handler = std::function<void(Call&)>;

    void add(const char* pattern, Handler handler);
    // The handler of the command, or null; *headerKnown tells an unknown
    // header from a known one used in the wrong form (query or not).
    const Handler* find(const ScpiCommand& command, QList<int>* suffixes, bool* headerKnown) const;

    static bool keywordMatches(const char* keyword, const QByteArray& text);

private:
    struct Entry {
        HeaderPattern pattern;
        Handler handler;
    };
    QList<Entry> m_entries;
    // The candidates of a command, in table order, by the forms of its first
    // node: the entries whose first node has that form and those whose first
    // node is optional. A first node no entry names has only the latter.
    QHash<QByteArray, QList<int>> m_byFirstNode;
    QList<int> m_anyFirstNode;
};

} // namespace ivra::sim
