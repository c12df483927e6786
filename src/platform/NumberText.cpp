/*
 * Makes and reads number texts the way the C library does in the "C" locale, whatever locale Qt or
 * the process uses. format() parses a printf string itself and hands each conversion to
 * formatInteger, formatReal or the text cases, which all end in pad() for sign, prefix and width.
 * tryFast and fixed() send the two commonest forms through fastFixed and fastInteger, which give
 * the text the general path would give. Reading goes through scanLongLong and scanDouble;
 * scanDouble tries fastDecimal on the UTF-16 text before copying ASCII into a buffer for
 * std::from_chars. Nothing is shared between calls but constant tables.
 */
#include "platform/NumberText.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace ivra::num {
namespace {

// The parsed flags, width and precision of one conversion. A precision of -1 means none was given:
// reals then take 6 decimals, integers have no minimum and %s is not cut. The parser caps width at
// 1000 and precision at 300. conv is 0 when the format ended inside the conversion.
struct Conversion {
    bool left = false;
    bool plus = false;
    bool space = false;
    bool zero = false;
    bool alt = false;
    int width = 0;
    int precision = -1;
    char conv = 0;
};

// These are the six characters C's isspace accepts in the "C" locale; other Unicode spaces are not
// blanks here.
bool isBlank(char16_t u)
{
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\r' || u == u'\v' || u == u'\f';
}

bool isBlank(QChar c)
{
    return isBlank(c.unicode());
}

// Integer value of an argument for integer conversions and "*" fields. A missing argument gives 0.
// A real is truncated toward zero (3.9 gives 3, -3.9 gives -3), a non-finite one gives 0, and a
// magnitude of 9.2e18 or more saturates to LLONG_MAX or LLONG_MIN. A text is read as atoi would
// read it.
long long argAsInt(const FormatArg* a)
{
    if (!a) {
        return 0;
    }
    const auto& v = a->value();
    if (const auto* i = std::get_if<long long>(&v)) {
        return *i;
    }
    if (const auto* d = std::get_if<double>(&v)) {
        if (!std::isfinite(*d)) {
            return 0;
        }
        const double t = std::trunc(*d);
        if (t >= 9.2e18) {
            return LLONG_MAX;
        }
        if (t <= -9.2e18) {
            return LLONG_MIN;
        }
        return static_cast<long long>(t);
    }
    return toLongLong(std::get<QString>(v));
}

// A missing argument gives 0, an integer is converted (rounding above 2^53), and a text is read as
// atof would read it.
double argAsDouble(const FormatArg* a)
{
    if (!a) {
        return 0.0;
    }
    const auto& v = a->value();
    if (const auto* d = std::get_if<double>(&v)) {
        return *d;
    }
    if (const auto* i = std::get_if<long long>(&v)) {
        return static_cast<double>(*i);
    }
    return toDouble(std::get<QString>(v));
}

// A text argument is used as it is, an integer prints as %lld, and a real prints as %f with six
// decimals, so 2.5 gives "2.500000".
QString argAsText(const FormatArg* a)
{
    if (!a) {
        return {};
    }
    const auto& v = a->value();
    if (const auto* s = std::get_if<QString>(&v)) {
        return *s;
    }
    if (const auto* i = std::get_if<long long>(&v)) {
        return format("%lld", {*i});
    }
    return format("%f", {std::get<double>(v)});
}

// Pads body (which holds no sign) to the width, placing sign and prefix.
std::string pad(const Conversion& s, const std::string& sign, const std::string& body, bool numeric)
{
    const size_t len = sign.size() + body.size();
    const size_t width = s.width > 0 ? static_cast<size_t>(s.width) : 0;
    if (len >= width) {
        return sign + body;
    }
    // Width 6, sign "-" and body "42" give "-00042" with zero fill, "-42   " when left-aligned,
    // and "   -42" otherwise. The left flag beats the zero flag, and zeros go only between sign or
    // prefix and body.
    const size_t fill = width - len;
    if (s.left) {
        return sign + body + std::string(fill, ' ');
    }
    if (s.zero && numeric) {
        return sign + std::string(fill, '0') + body;
    }
    return std::string(fill, ' ') + sign + body;
}

// A negative value ignores the flags, and "+" beats " ", so "% +d" of 5 gives "+5".
std::string signOf(bool negative, const Conversion& s)
{
    if (negative) {
        return "-";
    }
    if (s.plus) {
        return "+";
    }
    if (s.space) {
        return " ";
    }
    return {};
}

std::string formatInteger(const Conversion& s, long long value)
{
    const bool isSigned = s.conv == 'd' || s.conv == 'i';
    unsigned long long mag = 0;
    bool negative = false;
    if (isSigned) {
        negative = value < 0;
        // 0ULL - value also takes LLONG_MIN to 2^63 without overflow.
        mag = negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    } else {
        // Unsigned conversions reinterpret all 64 bits, so -1 prints 18446744073709551615 under %u
        // and ffffffffffffffff under %x.
        mag = static_cast<unsigned long long>(value);
    }
    int base = 10;
    if (s.conv == 'x' || s.conv == 'X') {
        base = 16;
    } else if (s.conv == 'o') {
        base = 8;
    }
    // 72 bytes is well above the 22 octal digits of the largest 64-bit value.
    char buf[72];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, mag, base);
    std::string digits(buf, end);
    if (s.conv == 'X') {
        std::transform(digits.begin(), digits.end(), digits.begin(),
                       [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    }
    // Precision is the minimum digit count: %.3d of 7 gives "007", and %.0d of 0 gives no digits
    // at all.
    if (s.precision >= 0) {
        if (s.precision == 0 && mag == 0) {
            digits.clear();
        }
        if (digits.size() < static_cast<size_t>(s.precision)) {
            digits.insert(0, static_cast<size_t>(s.precision) - digits.size(), '0');
        }
    }
    const char* prefix = "";
    // # adds 0x or 0X only to a nonzero hex value. For octal it makes the digits start with 0, so
    // %#o of 8 gives "010" and %#.0o of 0 gives "0".
    if (s.alt && mag != 0 && base == 16) {
        prefix = s.conv == 'X' ? "0X" : "0x";
    } else if (s.alt && base == 8 && (digits.empty() || digits[0] != '0')) {
        digits.insert(0, 1, '0');
    }
    Conversion copy = s;
    // A given precision turns off zero filling, as in C: %05.3d of 7 gives "  007".
    if (s.precision >= 0) {
        copy.zero = false;
    }
    // The hex prefix is passed along with the sign, so zero fill lands after it: %#06x of 255
    // gives "0x00ff".
    return pad(copy, (isSigned ? signOf(negative, s) : std::string()) + prefix, digits, true);
}

std::string formatReal(const Conversion& s, double value)
{
    // signbit is used instead of a comparison, so -0.0 prints as "-0.000000".
    const bool negative = std::signbit(value);
    const double mag = std::fabs(value);
    const bool upper = s.conv == 'F' || s.conv == 'E' || s.conv == 'G';
    std::string body;
    if (std::isnan(value)) {
        body = upper ? "NAN" : "nan";
        // nan and inf are padded with spaces even under the 0 flag.
        Conversion copy = s;
        copy.zero = false;
        return pad(copy, signOf(negative, s), body, false);
    }
    if (std::isinf(value)) {
        body = upper ? "INF" : "inf";
        Conversion copy = s;
        copy.zero = false;
        return pad(copy, signOf(negative, s), body, false);
    }
    // A missing precision means 6, as in C.
    const int precision = s.precision < 0 ? 6 : s.precision;
    char buf[400];
    std::to_chars_result r{};
    switch (s.conv) {
    case 'f':
    case 'F':
        r = std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::fixed, precision);
        body.assign(buf, r.ptr);
        // %#.0f keeps the point, so 3.0 gives "3.".
        if (s.alt && precision == 0) {
            body += '.';
        }
        break;
    case 'e':
    case 'E': {
        r = std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::scientific, precision);
        body.assign(buf, r.ptr);
        // C prints at least two exponent digits, as to_chars does.
        if (s.alt && precision == 0) {
            // Example: %#.0e of 1.0 gives "1.e+00".
            body.insert(body.find('e'), ".");
        }
        break;
    }
    default: { // g, G
        // %g takes P significant digits (a precision of 0 counts as 1). X is the decimal exponent
        // of the value after rounding it to P digits. The value prints in scientific form when X <
        // -4 or X >= P, otherwise fixed with P-1-X decimals. With P 6, 1234567 has X 6 and prints
        // "1.23457e+06"; 0.0001234 has X -4 and prints "0.000123400", which is trimmed to
        // "0.0001234".
        const int p = precision == 0 ? 1 : precision;
        int exponent = 0;
        // Zero keeps X at 0 and so prints in fixed form, "0" after trimming. X is read after
        // rounding, so 999999.7 at P 6 has X 6, not 5.
        if (mag != 0.0) {
            r = std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::scientific, p - 1);
            const std::string sci(buf, r.ptr);
            exponent = std::stoi(sci.substr(sci.find('e') + 1));
        }
        if (exponent < -4 || exponent >= p) {
            r = std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::scientific, p - 1);
            body.assign(buf, r.ptr);
            // Without #, the mantissa loses its trailing zeros and a bare point; the exponent
            // keeps its sign and at least two digits.
            if (!s.alt) {
                const size_t e = body.find('e');
                std::string mant = body.substr(0, e);
                if (mant.find('.') != std::string::npos) {
                    mant.erase(mant.find_last_not_of('0') + 1);
                    if (!mant.empty() && mant.back() == '.') {
                        mant.pop_back();
                    }
                }
                body = mant + body.substr(e);
            }
        } else {
            r = std::to_chars(buf, buf + sizeof buf, mag, std::chars_format::fixed, p - 1 - exponent);
            body.assign(buf, r.ptr);
            // Trimming happens only when a point exists, so 100000 printed as "100000" keeps its
            // zeros.
            if (!s.alt && body.find('.') != std::string::npos) {
                body.erase(body.find_last_not_of('0') + 1);
                if (!body.empty() && body.back() == '.') {
                    body.pop_back();
                }
            }
        }
        break;
    }
    }
    // Only an exponent letter is left to raise here, since nan and inf returned above.
    if (upper) {
        std::transform(body.begin(), body.end(), body.begin(),
                       [](char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); });
    }
    return pad(s, signOf(negative, s), body, true);
}

// "%.<decimals>f" of a finite value (decimals 0..17), as formatReal makes it,
// without the general parser and its intermediate strings.
QString fastFixed(double value, int decimals)
{
    // The table is indexed by decimals, so callers keep decimals in 0..17: fixed() checks the
    // range, and tryFast passes a single digit.
    static constexpr double powersOfTen[] = {1e0, 1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,
                                             1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17};
    char buf[360];
    char* p = buf;
    // The sign comes from signbit, so a value that rounds to zero keeps it: -0.001 at two decimals
    // gives "-0.00".
    if (std::signbit(value)) {
        *p++ = '-';
    }
    const double mag = std::fabs(value);
    // Rounded in whole units of the last decimal: below 2^30 such units the
    // product's error stays under 2.4e-7 of a unit, so rounding the product
    // rounds the exact value the same way, unless it lies that close to a
    // half; those take the exact paths below.
    const double scaled = mag * powersOfTen[decimals];
    if (decimals <= 9 && scaled < 1073741823.0) {
        const double whole = std::floor(scaled);
        const double rest = scaled - whole;
        if (std::fabs(rest - 0.5) > 1e-6) {
            // Example: 3.14159 at two decimals gives scaled 314.159, whole 314, rest 0.159 and
            // units 314. The unit 100 then gives "3", and the fraction 14 follows. units stays
            // below 2^30 + 1 and fits 32 bits.
            const auto units = static_cast<std::uint32_t>(whole) + (rest > 0.5 ? 1u : 0u);
            const auto unit = static_cast<std::uint32_t>(powersOfTen[decimals]);
            char* end = std::to_chars(p, buf + 64, units / unit).ptr;
            if (decimals > 0) {
                *end++ = '.';
                std::uint32_t fraction = units % unit;
                // Digits are written from the right, so a fraction of 5 at three decimals becomes
                // "005".
                for (int i = decimals - 1; i >= 0; --i) {
                    end[i] = static_cast<char>('0' + fraction % 10);
                    fraction /= 10;
                }
                end += decimals;
            }
            return QString::fromLatin1(buf, end - buf);
        }
    }
    // While a unit in the last place of the value is below 10^-decimals, the
    // shortest text that reads back as the value is also the exact value rounded
    // to the decimals, when it has no more of them: printf's result, padded with
    // zeros. The shortest form is much cheaper to make than the exact rounding.
    if (scaled < 4.0e15) {
        // A tiny value's shortest form may not fit; it has too many decimals anyway.
        const std::to_chars_result shortest = std::to_chars(p, buf + 64, mag, std::chars_format::fixed);
        char* end = shortest.ptr;
        const char* point = std::find(p, end, '.');
        const qsizetype have = point == end ? 0 : end - point - 1;
        // Example: 2.5 at three decimals has the shortest form "2.5", with one decimal, so two
        // zeros are added: "2.500". 0.1234 at two decimals has four decimals and falls through to
        // the exact conversion.
        if (shortest.ec == std::errc() && have <= decimals) {
            // A point is added only when decimals follow, so 7 at zero decimals stays "7".
            if (point == end && decimals > 0) {
                *end++ = '.';
            }
            end = std::fill_n(end, decimals - have, '0');
            return QString::fromLatin1(buf, end - buf);
        }
    }
    // The buffer holds the sign, 309 integer digits, the point and 17 decimals.
    const std::to_chars_result r = std::to_chars(p, buf + sizeof buf, mag, std::chars_format::fixed, decimals);
    return QString::fromLatin1(buf, r.ptr - buf);
}

QString fastInteger(long long value)
{
    // 24 bytes hold the 20 characters of LLONG_MIN.
    char buf[24];
    const std::to_chars_result r = std::to_chars(buf, buf + sizeof buf, value);
    return QString::fromLatin1(buf, r.ptr - buf);
}

// The forms nearly every call uses: "%.<digit>f" with a real, "%d" with an integer.
bool tryFast(const char* fmt, std::initializer_list<FormatArg> args, QString* out)
{
    // The fast path needs exactly one argument and a format that is nothing but the conversion.
    // Anything else, including "%.2f" with an integer or with nan or inf, goes to the general
    // parser, which converts the argument or prints nan and inf.
    if (args.size() != 1 || fmt[0] != '%') {
        return false;
    }
    const auto& v = args.begin()->value();
    if (fmt[1] == '.' && fmt[2] >= '0' && fmt[2] <= '9' && fmt[3] == 'f' && fmt[4] == 0) {
        const double* d = std::get_if<double>(&v);
        if (d && std::isfinite(*d)) {
            *out = fastFixed(*d, fmt[2] - '0');
            return true;
        }
        return false;
    }
    if (fmt[1] == 'd' && fmt[2] == 0) {
        if (const long long* i = std::get_if<long long>(&v)) {
            *out = fastInteger(*i);
            return true;
        }
    }
    return false;
}

} // namespace

// NaN fails every comparison, so isfinite has to reject it before the range test. Example:
// checked("VOLT %.4f", 2.5) gives "VOLT 2.5000", while 2e9 gives an empty text.
QString checked(const char* fmt, double v, double low, double high)
{
    if (!std::isfinite(v) || v < low || v > high) {
        return {};
    }
    return format(fmt, {v});
}

QString fixed(double v, int decimals)
{
    // Outside 0..17 decimals, or for nan and inf, the general parser decides: a negative count
    // means no precision (six decimals), and more than 300 is cut to 300.
    if (std::isfinite(v) && decimals >= 0 && decimals <= 17) {
        return fastFixed(v, decimals);
    }
    return format("%.*f", {decimals, v});
}

QString format(const char* fmt, std::initializer_list<FormatArg> args)
{
    QString out;
    if (!fmt) {
        return out;
    }
    if (tryFast(fmt, args, &out)) {
        return out;
    }
    const FormatArg* next = args.begin();
    const FormatArg* const last = args.end();
    // Each conversion and each "*" takes the next argument. Past the end take yields null, which
    // the argument helpers read as 0 or empty.
    auto take = [&]() -> const FormatArg* {
        if (next == last) {
            return nullptr;
        }
        return next++;
    };
    // Plain characters are collected as bytes and turned into text in whole runs, so a UTF-8
    // sequence in the format is never split.
    std::string literal;
    auto flushLiteral = [&]() {
        if (!literal.empty()) {
            out += QString::fromUtf8(literal);
            literal.clear();
        }
    };
    for (const char* p = fmt; *p;) {
        if (*p != '%') {
            literal += *p++;
            continue;
        }
        ++p;
        if (*p == '%') {
            literal += '%';
            ++p;
            continue;
        }
        Conversion s;
        // Flags may come in any order and may repeat.
        for (;; ++p) {
            if (*p == '-') {
                s.left = true;
            } else if (*p == '+') {
                s.plus = true;
            } else if (*p == ' ') {
                s.space = true;
            } else if (*p == '0') {
                s.zero = true;
            } else if (*p == '#') {
                s.alt = true;
            } else {
                break;
            }
        }
        // A negative "*" width means left alignment with its magnitude, as in C; every width is
        // capped at 1000.
        if (*p == '*') {
            const long long w = argAsInt(take());
            if (w < 0) {
                s.left = true;
            }
            s.width = static_cast<int>(std::min<long long>(std::llabs(w), 1000));
            ++p;
        } else {
            while (*p >= '0' && *p <= '9') {
                s.width = std::min(s.width * 10 + (*p - '0'), 1000);
                ++p;
            }
        }
        if (*p == '.') {
            ++p;
            s.precision = 0;
            if (*p == '*') {
                const long long pr = argAsInt(take());
                // A negative "*" precision counts as none given.
                s.precision = pr < 0 ? -1 : static_cast<int>(std::min<long long>(pr, 300));
                ++p;
            } else {
                while (*p >= '0' && *p <= '9') {
                    s.precision = std::min(s.precision * 10 + (*p - '0'), 300);
                    ++p;
                }
            }
        }
        // Length modifiers are skipped, since every integer argument is already a long long.
        while (*p == 'h' || *p == 'l' || *p == 'L' || *p == 'q' || *p == 'j' || *p == 'z' || *p == 't') {
            ++p;
        }
        s.conv = *p;
        // A format that ends in "%" or inside a conversion stops here, and that part prints
        // nothing, so "50%" gives "50".
        if (!*p) {
            break;
        }
        ++p;
        // Literal text is flushed before the conversion's output so that the order is kept.
        flushLiteral();
        // Arguments taken by "*" are gone by now, so "%*d" with a single argument prints nothing.
        if (std::strchr("diuxXofFeEgGsc", s.conv) != nullptr && next == last) {
            continue; // no argument left for this conversion
        }
        switch (s.conv) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
        case 'o':
            out += QString::fromStdString(formatInteger(s, argAsInt(take())));
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
            out += QString::fromStdString(formatReal(s, argAsDouble(take())));
            break;
        case 's': {
            QString text = argAsText(take());
            // Precision cuts and width pads in UTF-16 code units, and padding uses spaces even
            // under the 0 flag.
            if (s.precision >= 0 && text.size() > s.precision) {
                text.truncate(s.precision);
            }
            if (text.size() < s.width) {
                const QString fill(s.width - text.size(), u' ');
                text = s.left ? text + fill : fill + text;
            }
            out += text;
            break;
        }
        case 'c': {
            const FormatArg* a = take();
            QString text;
            if (a) {
                // A text gives its first character. A number gives the UTF-16 unit of its low 16
                // bits, so 65 gives "A".
                if (const auto* t = std::get_if<QString>(&a->value())) {
                    text = t->left(1);
                } else {
                    text = QChar(static_cast<char16_t>(argAsInt(a) & 0xFFFF));
                }
            }
            out += text;
            break;
        }
        default:
            // Unknown conversion: printed as it stands.
            literal += '%';
            literal += s.conv;
            break;
        }
    }
    flushLiteral();
    return out;
}

namespace {

// Reads as atoi does: leading blanks, one optional sign, then decimal digits up to the first other
// character. No digits give 0, so "  -12abc" gives -12 and "abc" gives 0. Digits are consumed even
// after an overflow, which saturates. The negative limit is 2^63, so "-9223372036854775808" gives
// LLONG_MIN exactly.
long long scanLongLong(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < n && (text[i].unicode() == u'+' || text[i].unicode() == u'-')) {
        negative = text[i].unicode() == u'-';
        ++i;
    }
    unsigned long long value = 0;
    bool overflow = false;
    while (i < n && text[i].unicode() >= u'0' && text[i].unicode() <= u'9') {
        const unsigned digit = text[i].unicode() - u'0';
        if (value > (ULLONG_MAX - digit) / 10) {
            overflow = true;
        } else {
            value = value * 10 + digit;
        }
        ++i;
    }
    const unsigned long long limit =
        negative ? static_cast<unsigned long long>(LLONG_MAX) + 1ULL : static_cast<unsigned long long>(LLONG_MAX);
    if (overflow || value > limit) {
        return negative ? LLONG_MIN : LLONG_MAX;
    }
    if (negative) {
        return value == limit ? LLONG_MIN : -static_cast<long long>(value);
    }
    return static_cast<long long>(value);
}

// Reads the longest number at the start of text; returns the characters used (0: none).
// A plain decimal of at most 15 significant digits whose exponent an exact
// power of ten covers (the usual reply, cell or file value): its digits as an
// integer, times or divided by that power, is the correctly rounded value, as
// from_chars gives it. False for anything else (the caller reads it then).
template <typename Ch> bool fastDecimal(const Ch* first, const Ch* end, double& value, const Ch*& stop)
{
    static constexpr double powersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                             1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const Ch* p = first;
    while (p < end && *p == '0') {
        ++p; // leading zeros are not significant
    }
    std::uint64_t digits = 0;
    int significant = 0;
    int exponent = 0;
    // Fifteen digits stay below 2^53, so the digits convert to a double exactly; longer runs may
    // wrap, but they are refused below.
    for (; p < end && static_cast<unsigned>(*p) - '0' < 10u; ++p) {
        digits = digits * 10 + (static_cast<unsigned>(*p) - '0');
        ++significant;
    }
    bool any = p != first;
    if (p < end && *p == '.') {
        const Ch* fraction = ++p;
        // With no integer digits, zeros after the point only shift the exponent: "0.000123"
        // becomes 123 with exponent -6 and three significant digits.
        if (digits == 0) {
            while (p < end && *p == '0') {
                ++p;
            }
            exponent -= static_cast<int>(p - fraction);
        }
        const Ch* from = p;
        for (; p < end && static_cast<unsigned>(*p) - '0' < 10u; ++p) {
            digits = digits * 10 + (static_cast<unsigned>(*p) - '0');
        }
        significant += static_cast<int>(p - from);
        exponent -= static_cast<int>(p - from);
        any = any || p != fraction;
    }
    // Refused when nothing was read (".", "e5", "inf") or when there are more than 15 significant
    // digits.
    if (!any || significant > 15) {
        return false;
    }
    if (p < end && (*p == 'e' || *p == 'E')) {
        const Ch* q = p + 1;
        const bool negative = q < end && *q == '-';
        if (q < end && (*q == '+' || *q == '-')) {
            ++q;
        }
        // An exponent letter without digits is not consumed: "2e" and "2e+" read 2 and stop at the
        // e, as strtod does.
        if (q < end && static_cast<unsigned>(*q) - '0' < 10u) {
            int e = 0;
            for (; q < end && static_cast<unsigned>(*q) - '0' < 10u; ++q) {
                // Exponents past 100000 are refused before the int can overflow; from_chars reads
                // them instead.
                if (e > 100000) {
                    return false;
                }
                e = e * 10 + static_cast<int>(static_cast<unsigned>(*q) - '0');
            }
            exponent += negative ? -e : e;
            p = q;
        }
    }
    if (digits == 0) {
        value = 0.0;
    } else if (exponent >= -22 && exponent <= 22) {
        value = exponent < 0 ? static_cast<double>(digits) / powersOfTen[-exponent]
                             : static_cast<double>(digits) * powersOfTen[exponent];
    } else {
        return false;
    }
    stop = p;
    return true;
}

// Returns the characters used, counting the skipped blanks and the sign, or 0 with *out set to 0
// when no number is read. The sign is applied here, so fastDecimal and from_chars see only the
// magnitude.
qsizetype scanDouble(QStringView text, double* out)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    if (i < n && (text[i].unicode() == u'+' || text[i].unicode() == u'-')) {
        negative = text[i].unicode() == u'-';
        ++i;
    }
    {
        // The usual plain decimal is read where it lies.
        const char16_t* begin = reinterpret_cast<const char16_t*>(text.utf16()) + i;
        const char16_t* stop = nullptr;
        double plain = 0.0;
        // A text starting with 0x would read as 0 and stop at the x here, so it goes to the
        // hexadecimal reading below.
        const bool hexadecimal = n - i >= 2 && begin[0] == u'0' && (begin[1] == u'x' || begin[1] == u'X');
        if (!hexadecimal && fastDecimal(begin, begin + (n - i), plain, stop)) {
            *out = negative ? -plain : plain;
            return i + (stop - begin);
        }
    }
    // Only ASCII can be part of a number; stop at the first other character,
    // and after 513 characters.
    constexpr qsizetype MaxLength = 513;
    char ascii[MaxLength];
    const char* first = ascii;
    qsizetype length = 0;
    // The copy also stops at a blank, so digits after a space are never part of the number.
    for (qsizetype j = i; j < n && length < MaxLength && text[j].unicode() < 128 && !isBlank(text[j]); ++j) {
        ascii[length++] = static_cast<char>(text[j].unicode());
    }
    double value = 0.0;
    const char* end = first + length;
    std::from_chars_result r{first, std::errc::invalid_argument};
    const bool hex = length >= 2 && first[0] == '0' && (first[1] == 'x' || first[1] == 'X');
    if (hex) {
        // from_chars takes no 0x prefix, so the prefix is skipped: "0x1p4" gives 16.
        r = std::from_chars(first + 2, end, value, std::chars_format::hex);
        if (r.ec == std::errc::invalid_argument) {
            // "0x" alone reads as 0 followed by text.
            value = 0.0;
            // r.ptr stops at the x, so only the 0 counts as part of the number.
            r.ptr = first + 1;
            r.ec = std::errc();
        }
    } else if (const char* stop = nullptr; fastDecimal(first, end, value, stop)) {
        r = {stop, std::errc()};
    } else {
        // The general form also reads inf, infinity and nan.
        r = std::from_chars(first, end, value, std::chars_format::general);
    }
    if (r.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone; strtod gives 0 for a number too
        // small (a negative exponent) and HUGE_VAL for one too large.
        const std::string_view part(first, static_cast<size_t>(r.ptr - first));
        const size_t exponent = part.find_first_of(hex ? "pP" : "eE");
        // Example: "1e-400" gives 0 and "1e400" gives HUGE_VAL, and the sign is applied
        // afterwards, so "-1e400" gives -HUGE_VAL. A digit run too large with no exponent letter
        // also counts as large.
        const bool tiny = exponent != std::string_view::npos && exponent + 1 < part.size() && part[exponent + 1] == '-';
        value = tiny ? 0.0 : HUGE_VAL;
        r.ec = std::errc();
    }
    if (r.ec != std::errc() || r.ptr == first) {
        *out = 0.0;
        return 0;
    }
    *out = negative ? -value : value;
    return i + (r.ptr - first);
}

} // namespace

long long toLongLong(QStringView text)
{
    return scanLongLong(text);
}

int toInt(QStringView text)
{
    // The value is clamped, not wrapped: "3000000000" gives 2147483647.
    return static_cast<int>(std::clamp<long long>(scanLongLong(text), INT_MIN, INT_MAX));
}

double toDouble(QStringView text)
{
    double v = 0.0;
    scanDouble(text, &v);
    return v;
}

bool isNumber(QStringView text)
{
    double v = 0.0;
    return isNumber(text, v);
}

// Apart from trailing blanks the whole text must be used: "  1.5  " is a number, while "12abc", ""
// and "   " are not. When trailing text makes the result false, v still holds the number read from
// the front.
bool isNumber(QStringView text, double& v)
{
    v = 0.0;
    qsizetype used = scanDouble(text, &v);
    if (used == 0) {
        return false;
    }
    while (used < text.size() && isBlank(text[used])) {
        ++used;
    }
    return used == text.size();
}

// Example: "a,,b," split at "," gives "a" and "b". Empty delimiters give the whole text as one
// token, and an empty text gives none.
QStringList tokens(QStringView text, QStringView delimiters)
{
    // The delimiters are one or two characters: a loop of our own instead of
    // a search call for every character of the text.
    const auto isDelimiter = [delimiters](QChar c) {
        for (const QChar d : delimiters) {
            if (c == d) {
                return true;
            }
        }
        return false;
    };
    QStringList result;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        while (i < n && isDelimiter(text[i])) {
            ++i;
        }
        if (i >= n) {
            break;
        }
        const qsizetype start = i;
        while (i < n && !isDelimiter(text[i])) {
            ++i;
        }
        result.append(text.mid(start, i - start).toString());
    }
    return result;
}

// Example: roundThrough(2.345678, "%.2f") prints "2.35" and returns the double nearest 2.35.
double roundThrough(double v, const char* fmt)
{
    return toDouble(format(fmt, {v}));
}

} // namespace ivra::num
