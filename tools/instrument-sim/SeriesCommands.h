#pragma once
// Small builders of command-table entries that the Duv4w, Zok and Rin
// dialects share: a query without parameters, a number setting with its
// query, a keyword setting with its query.

#include "CommandTable.h"
#include "ErrorQueue.h"
#include "platform/NumberText.h"

#include <QByteArray>

#include <functional>
#include <initializer_list>
#include <vector>

namespace ivra::sim::series {

inline QByteArray numberText(const char* format, double v)
{
    return num::sprintf(format, v).toLatin1();
}

inline QByteArray integerText(long long v)
{
    return num::sprintf("%lld", v).toLatin1();
}

// A query without parameters.
inline void query(CommandTable& t, const char* pattern, std::function<QByteArray()> f)
{
    t.add(pattern, [f = std::move(f)](Call& c) {
        if (c.expect(0, 0)) {
            c.reply(f());
        }
    });
}

// A number in [lo, hi] (else -222); set(value) may refuse it with its own
// error by returning that code (0: taken).
inline void numberSetting(CommandTable& t, const char* pattern, double lo, double hi, std::function<int(double)> set)
{
    t.add(pattern, [lo, hi, set = std::move(set)](Call& c) {
        double v = 0;
        if (!c.expect(1, 1) || !c.number(0, &v)) {
            return;
        }
        if (v < lo || v > hi) {
            c.fail(scpi_error::kDataOutOfRange);
            return;
        }
        if (const int error = set(v)) {
            c.fail(error);
        }
    });
}

// A number setting kept in *target with its query ("%.6f" unless told).
inline void numberValue(CommandTable& t, const char* pattern, const char* queryPattern, double* target, double lo,
                        double hi, const char* format = "%.6f")
{
    numberSetting(t, pattern, lo, hi, [target](double v) {
        *target = v;
        return 0;
    });
    query(t, queryPattern, [target, format] { return numberText(format, *target); });
}

// One of the keywords (SCPI notation); words are the query's answers in the
// same order.
inline void keywordValue(CommandTable& t, const char* pattern, const char* queryPattern,
                         std::initializer_list<const char*> keywords, std::vector<const char*> words, int* target)
{
    std::vector<const char*> list(keywords);
    t.add(pattern, [list, target](Call& c) {
        int k = 0;
        if (!c.expect(1, 1)) {
            return;
        }
        for (const char* kw : list) {
            if (CommandTable::keywordMatches(kw, c.parameters()[0])) {
                *target = k;
                return;
            }
            ++k;
        }
        c.fail(scpi_error::kIllegalParameter);
    });
    query(t, queryPattern, [words = std::move(words), target] { return QByteArray(words[size_t(*target)]); });
}

// ON, OFF, 1, 0 with the query answering "1" or "0".
inline void onOffValue(CommandTable& t, const char* pattern, const char* queryPattern, bool* target)
{
    t.add(pattern, [target](Call& c) {
        bool on = false;
        if (c.expect(1, 1) && c.boolean(0, &on)) {
            *target = on;
        }
    });
    query(t, queryPattern, [target] { return QByteArray(*target ? "1" : "0"); });
}

} // namespace ivra::sim::series
