#pragma once
// Number texts with C-locale semantics. Every number that goes into a file, a
// profile value or an instrument command is made and read here, never with
// printf, atof or QString::number, whose results depend on the locale.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <initializer_list>
#include <variant>

namespace ivra::num {

// One printf argument: an integer, a real or a text.
class FormatArg {
public:
    FormatArg(int v) : m_value(static_cast<long long>(v)) {}
    FormatArg(long v) : m_value(static_cast<long long>(v)) {}
    FormatArg(long long v) : m_value(v) {}
    FormatArg(unsigned v) : m_value(static_cast<long long>(v)) {}
    FormatArg(unsigned long v) : m_value(static_cast<long long>(v)) {}
    FormatArg(double v) : m_value(v) {}
    FormatArg(const QString& v) : m_value(v) {}
    FormatArg(const char* v) : m_value(QString::fromUtf8(v)) {}

    const std::variant<long long, double, QString>& value() const { return m_value; }

private:
    std::variant<long long, double, QString> m_value;
};

// printf with the "C" locale. Understands the flags "-+ 0#", width and
// precision (also "*"), the length modifiers h, l, ll, and the conversions
// d i u x X o f F e E g G s c %. An integer argument given to %f is converted,
// as is a real given to %d (truncated), so a caller cannot crash it; a missing
// argument prints nothing for that conversion.
QString format(const char* fmt, std::initializer_list<FormatArg> args);

template <typename... Args> QString sprintf(const char* fmt, Args&&... args)
{
    return format(fmt, {FormatArg(std::forward<Args>(args))...});
}

// Shorthand for the fixed formats the program uses everywhere: format("%.*f", {decimals, v}).
QString fixed(double v, int decimals);

// The largest magnitude a command takes through checked(): no set point,
// time or frequency of an instrument comes near it, and its text stays short.
inline constexpr double kCommandLimit = 1.0e9;

// A value for an instrument command, formatted with fmt (one real
// conversion, e.g. "VOLT %.4f") only when it is a finite number in
// [low, high]; empty otherwise, which the senders refuse, so that "nan",
// "inf" or a 300-digit number never reaches an instrument.
QString checked(const char* fmt, double v, double low = -kCommandLimit, double high = kCommandLimit);

// atoi: leading blanks skipped, optional sign, digits up to the first other
// character; no digits gives 0; clamped to the int range.
int toInt(QStringView text);
long long toLongLong(QStringView text);

// atof: leading blanks skipped, the longest prefix that reads as a number
// (decimal, exponent, hexadecimal, inf, nan); none gives 0.
double toDouble(QStringView text);

// True when the whole text (leading and trailing blanks allowed) is a number.
bool isNumber(QStringView text);
// The same, giving the number read (what toDouble gives) in one scan.
bool isNumber(QStringView text, double& value);

// strtok: splits at any of the delimiter characters; runs of delimiters count
// as one and no empty token is produced.
QStringList tokens(QStringView text, QStringView delimiters);

// Round a value the way the program does: print it with the format and read it back.
double roundThrough(double v, const char* fmt);

} // namespace ivra::num
