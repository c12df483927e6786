#pragma once
// The program's file filters are written as the system writes them:
// "description|patterns|description|patterns|...", the patterns of one entry
// separated by ";" and "*.*" standing for every file. Qt's file dialog takes
// "description (patterns)" entries joined by ";;", reads the patterns from
// the description's last parentheses and separates them by blanks (a
// "*.txt;*.csv" would be one pattern that matches nothing). Every file dialog
// of the program takes its filter through this one conversion.

#include <QString>

namespace ivra {

// The filter in Qt's form: each entry's description without its own
// parenthesised patterns, followed by the entry's patterns in parentheses,
// separated by blanks ("*.*" becomes "*"). An empty field ends the filter,
// as "||" does, and so does a last description without patterns.
QString qtFileFilter(const QString& systemFilter);

} // namespace ivra
