#pragma once
// VISA resource names: parsing for the built-in backends, and the checks that
// keep a typed host, serial number or board name from changing what a
// resource name says.

#include <QString>

namespace ivra::visa {

struct Resource {
    enum class Type { Invalid, Vxi11, Socket, Usb, Gpib, Serial };
    Type type = Type::Invalid;
    QString host;         // TCPIP
    QString device;       // VXI-11 device name ("inst0")
    int port = 0;         // SOCKET port
    int board = 0;        // GPIBn / USBn / TCPIPn
    int primary = 0;      // GPIB primary address
    int secondary = -1;   // GPIB secondary address, -1 none
    int vendor = 0;       // USB
    int product = 0;      // USB
    QString serial;       // USB serial number
    QString serialDevice; // ASRL device path

    static Resource parse(const QString& name);
};

// A host name or IPv4 address: letters, digits, '.', '-' and '_' only.
bool isValidHost(const QString& host);
// A serial number: letters, digits, '-', '_' and '.' only.
bool isValidSerial(const QString& serial);
// A GPIB board name such as "GPIB0".
bool isValidGpibBoard(const QString& board);
// A whole USB instrument resource (USBn::vendor::product::serial[::n]::INSTR).
bool isUsbResource(const QString& resource);

} // namespace ivra::visa
