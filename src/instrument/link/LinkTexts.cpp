/*
 * Turns the error codes of each transport into message texts. Most makers' codes go through a
 * table of code and string-table text number. A code not in its table falls back to a formatted
 * "error code" line carrying the maker's prefix. Fixed messages come straight from the string
 * table, and some have numbers filled in.
 */
#include "instrument/link/LinkTexts.h"

#include "platform/NumberText.h"
#include "platform/StringTable.h"

#include <array>
#include <utility>

namespace ivra::linktext {

namespace {

// code -> text number; an unlisted code gives otherFmt filled with the code
// (or an empty text without one).
template <std::size_t N> QString lookup(const std::array<std::pair<int, int>, N>& table, int code, const char* otherFmt)
{
    // Linear search in table order; if a code were listed twice, the first entry would win.
    for (const auto& [c, id] : table) {
        if (c == code) {
            return str(id);
        }
    }
    // Without a format, as for RS-232C, an unlisted code gives the empty text; for example,
    // rs232(7) is empty.
    return otherFmt ? num::sprintf(otherFmt, code) : QString();
}

} // namespace

QString rs232(int code)
{
    // Only codes 0 to 6 have texts.
    static constexpr std::array<std::pair<int, int>, 7> table{
        {{0, 506}, {1, 507}, {2, 508}, {3, 509}, {4, 510}, {5, 511}, {6, 512}}};
    return lookup(table, code, nullptr);
}

// lan chooses both the table and the fallback prefix. Codes 1 to 5 map to different text numbers
// in each table. For example, visa(6, true) gives "LAN: error code 6".
QString visa(int code, bool lan)
{
    static constexpr std::array<std::pair<int, int>, 5> usb{{{1, 500}, {2, 501}, {3, 502}, {4, 503}, {5, 504}}};
    static constexpr std::array<std::pair<int, int>, 5> net{{{1, 587}, {2, 588}, {3, 589}, {4, 592}, {5, 593}}};
    return lan ? lookup(net, code, "LAN: error code %d") : lookup(usb, code, "USB: error code %d");
}

QString visaGpib(int code)
{
    // The same mapping as the tables, written as a switch; code 9 gives "GPIB: error code 9".
    switch (code) {
    case 1:
        return str(620);
    case 2:
        return str(621);
    case 3:
        return str(622);
    case 4:
        return str(623);
    case 5:
        return str(624);
    default:
        return num::sprintf("GPIB: error code %d", code);
    }
}

QString blockMalformed()
{
    return str(625);
}

QString blockShort(int received, int expected)
{
    // The string-table text is the format, passed as UTF-8 bytes, with received filled in before
    // expected.
    return num::format(str(626).toUtf8().constData(), {received, expected});
}

QString blockTooLarge(int expected)
{
    return num::format(str(627).toUtf8().constData(), {expected});
}

QString linkBusy()
{
    return str(715);
}

QString connectionClosed()
{
    return str(638);
}

QString visaMissing()
{
    return str(586);
}

QString unknownLinkKind(int kind)
{
    // The string-table text serves as the printf format, with kind filled in.
    return num::sprintf(str(628).toUtf8().constData(), kind);
}

QString badResourceText(const QString& text)
{
    // The offending resource text is appended after the fixed text.
    return str(629) + text;
}

QString gpibMissing()
{
    return str(513);
}
QString rpGpibMissing()
{
    return str(579);
}
QString siclMissing()
{
    // The same text as gpibMissing, with the maker name in front.
    return QStringLiteral("Agilent: ") + str(513);
}
QString unsupportedSystem()
{
    return str(558);
}

QString ratoc(int code)
{
    static constexpr std::array<std::pair<int, int>, 11> table{{{1, 559},
                                                                {2, 560},
                                                                {3, 561},
                                                                {4, 562},
                                                                {5, 563},
                                                                {6, 564},
                                                                {7, 565},
                                                                {8, 566},
                                                                {9, 567},
                                                                {10, 568},
                                                                {11, 569}}};
    // Only codes 1 to 11 are listed; 12 gives "GPIB[Ratoc]: error code 12".
    return lookup(table, code, "GPIB[Ratoc]: error code %d");
}

QString interfaceCorp(int code)
{
    // This maker's codes are negative. Codes between the listed ones, such as -3, fall back to the
    // formatted line.
    static constexpr std::array<std::pair<int, int>, 16> table{{{-999, 541},
                                                                {-998, 540},
                                                                {-997, 539},
                                                                {-996, 538},
                                                                {-995, 537},
                                                                {-50, 536},
                                                                {-22, 535},
                                                                {-20, 534},
                                                                {-16, 533},
                                                                {-14, 532},
                                                                {-13, 531},
                                                                {-12, 530},
                                                                {-7, 529},
                                                                {-4, 528},
                                                                {-2, 527},
                                                                {-1, 526}}};
    return lookup(table, code, "GPIB[Interface]: error code %d");
}

QString nationalInstruments(int code)
{
    // The table has gaps: 9, 13 and 17 to 19 are absent. For example, code 9 gives "GPIB[National
    // Instruments]: error code 9".
    static constexpr std::array<std::pair<int, int>, 16> table{{{0, 542},
                                                                {1, 543},
                                                                {2, 544},
                                                                {3, 545},
                                                                {4, 546},
                                                                {5, 547},
                                                                {6, 548},
                                                                {7, 549},
                                                                {8, 550},
                                                                {10, 551},
                                                                {11, 552},
                                                                {12, 553},
                                                                {14, 554},
                                                                {15, 555},
                                                                {16, 556},
                                                                {20, 557}}};
    return lookup(table, code, "GPIB[National Instruments]: error code %d");
}

QString contec(int code)
{
    static constexpr std::array<std::pair<int, int>, 12> table{{{3, 514},
                                                                {80, 515},
                                                                {82, 516},
                                                                {128, 517},
                                                                {140, 518},
                                                                {240, 519},
                                                                {242, 520},
                                                                {243, 521},
                                                                {252, 522},
                                                                {253, 523},
                                                                {254, 524},
                                                                {255, 525}}};
    return lookup(table, code, "GPIB[Contec]: error code %d");
}

QString contecNet(int code)
{
    static constexpr std::array<std::pair<int, int>, 9> table{
        {{80, 570}, {82, 571}, {101, 572}, {128, 573}, {200, 574}, {252, 575}, {253, 576}, {254, 577}, {255, 578}}};
    // This uses the same prefix as contec, but its own table: code 80 maps to text 570 here and to
    // 515 there.
    return lookup(table, code, "GPIB[Contec]: error code %d");
}

QString sicl(int code)
{
    static constexpr std::array<std::pair<int, int>, 5> table{{{1, 580}, {2, 581}, {3, 582}, {4, 583}, {10, 584}}};
    // There is no fallback format, so an unlisted code comes back empty and is replaced by text
    // 585. For example, sicl(5) gives text 585.
    const QString text = lookup(table, code, nullptr);
    return text.isEmpty() ? str(585) : text;
}

} // namespace ivra::linktext
