/*
 * Parses VISA resource names into a Resource by splitting at "::" and dispatching on the prefix of
 * the first field: TCPIP, USB, GPIB or ASRL. Each branch checks the field count, the trailing
 * keyword and the characters of each field. Any name that fails these checks keeps type Invalid.
 * The same helpers back the public host, serial and board checks.
 */
#include "instrument/link/VisaResource.h"

#include "platform/NumberText.h"

#include <QRegularExpression>
#include <QStringList>

namespace ivra::visa {

namespace {

bool allChars(const QString& text, const QString& extra)
{
    // Empty text is never valid, so an empty host or serial is refused.
    if (text.isEmpty()) {
        return false;
    }
    for (const QChar c : text) {
        const ushort u = c.unicode();
        // Only ASCII letters and digits count; non-ASCII letters are refused.
        const bool alnum = (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
        if (!alnum && !extra.contains(c)) {
            return false;
        }
    }
    return true;
}

// "0x0F5D" or "3933": the number, or -1.
int parseNumber(const QString& text)
{
    bool ok = false;
    int v = -1;
    // Hex after a 0x prefix, e.g. "0x0F5D" gives 3933; "0x" on its own fails and gives -1.
    if (text.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        v = text.mid(2).toInt(&ok, 16);
    } else if (num::isNumber(text) && !text.contains(QLatin1Char('.'))) {
        v = num::toInt(text);
        ok = v >= 0;
    }
    return ok ? v : -1;
}

// "GPIB12" with prefix "GPIB": 12; "GPIB": 0; anything else -1.
int boardNumber(const QString& word, const QString& prefix)
{
    if (!word.startsWith(prefix, Qt::CaseInsensitive)) {
        return -1;
    }
    const QString rest = word.mid(prefix.size());
    if (rest.isEmpty()) {
        return 0;
    }
    // Only plain decimal digits are accepted: e.g. "TCPIP1" gives 1, while "GPIB0x1" and "GPIB-1"
    // give -1.
    return allChars(rest, QString()) && parseNumber(rest) >= 0 &&
                   !rest.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)
               ? parseNumber(rest)
               : -1;
}

} // namespace

bool isValidHost(const QString& host)
{
    return allChars(host, QStringLiteral(".-_")) && !host.startsWith(QLatin1Char('-'));
}

bool isValidSerial(const QString& serial)
{
    return allChars(serial, QStringLiteral("-_."));
}

bool isValidGpibBoard(const QString& board)
{
    return boardNumber(board, QStringLiteral("GPIB")) >= 0;
}

bool isUsbResource(const QString& resource)
{
    return Resource::parse(resource).type == Resource::Type::Usb;
}

Resource Resource::parse(const QString& name)
{
    Resource r;
    // Fewer than two fields, e.g. a name without "::", stays Invalid.
    const QStringList parts = name.trimmed().split(QStringLiteral("::"));
    if (parts.size() < 2) {
        return r;
    }
    const QString& head = parts.first();
    // The tail is upper-cased so "instr" matches; the head prefix is matched ignoring case in
    // boardNumber.
    const QString tail = parts.last().toUpper();
    // Once the head is TCPIP the function returns from this branch, so board is set even when the
    // type stays Invalid.
    if (int b = boardNumber(head, QStringLiteral("TCPIP")); b >= 0) {
        r.board = b;
        if (parts.size() == 4 && tail == QLatin1String("SOCKET")) {
            const int port = parseNumber(parts[2]);
            if (isValidHost(parts[1]) && port > 0 && port < 65536) {
                r.type = Type::Socket;
                r.host = parts[1];
                r.port = port;
            }
        } else if ((parts.size() == 3 || parts.size() == 4) && tail == QLatin1String("INSTR")) {
            // The three-field form has no device field and defaults to inst0.
            const QString device = parts.size() == 4 ? parts[2] : QStringLiteral("inst0");
            // The device name may contain ',' and '_', as in "gpib0,5".
            if (isValidHost(parts[1]) && allChars(device, QStringLiteral(",_"))) {
                r.type = Type::Vxi11;
                r.host = parts[1];
                r.device = device;
            }
        }
        return r;
    }
    if (int b = boardNumber(head, QStringLiteral("USB")); b >= 0) {
        // Five fields are vendor::product::serial::INSTR; the six-field form has one more field
        // before INSTR, which is neither checked nor stored.
        if ((parts.size() == 5 || parts.size() == 6) && tail == QLatin1String("INSTR")) {
            const int vendor = parseNumber(parts[1]);
            const int product = parseNumber(parts[2]);
            if (vendor >= 0 && vendor <= 0xFFFF && product >= 0 && product <= 0xFFFF && isValidSerial(parts[3])) {
                r.type = Type::Usb;
                r.board = b;
                r.vendor = vendor;
                r.product = product;
                r.serial = parts[3];
            }
        }
        return r;
    }
    if (int b = boardNumber(head, QStringLiteral("GPIB")); b >= 0) {
        if ((parts.size() == 3 || parts.size() == 4) && tail == QLatin1String("INSTR")) {
            const int primary = parseNumber(parts[1]);
            const int secondary = parts.size() == 4 ? parseNumber(parts[2]) : -1;
            // Addresses 0 to 30; the secondary address is read only from the four-field form and
            // stays -1 otherwise.
            if (primary >= 0 && primary <= 30 && (parts.size() == 3 || (secondary >= 0 && secondary <= 30))) {
                r.type = Type::Gpib;
                r.board = b;
                r.primary = primary;
                r.secondary = secondary;
            }
        }
        return r;
    }
    if (head.startsWith(QLatin1String("ASRL"), Qt::CaseInsensitive) && parts.size() == 2 &&
        tail == QLatin1String("INSTR")) {
        const QString rest = head.mid(4);
        // An absolute path after ASRL is taken as the device, e.g. "ASRL/dev/ttyS0::INSTR", unless
        // it contains "..".
        if (rest.startsWith(QLatin1Char('/')) && !rest.contains(QLatin1String(".."))) {
            r.type = Type::Serial;
            r.serialDevice = rest;
        } else if (const int n = parseNumber(rest); n >= 1 && !rest.startsWith(QLatin1String("0x"))) {
            r.type = Type::Serial;
            // A port number n from 1 maps to /dev/ttyUSB(n-1), so "ASRL1::INSTR" gives
            // /dev/ttyUSB0.
            r.serialDevice = num::sprintf("/dev/ttyUSB%d", n - 1);
        }
    }
    return r;
}

} // namespace ivra::visa
