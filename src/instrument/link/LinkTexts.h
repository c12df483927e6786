#pragma once
// The messages the link and its transports show, by transport and code.

#include <QString>

namespace ivra::linktext {

// RS-232C, codes 0 to 6; any other code gives an empty text (nothing shown).
QString rs232(int code);
// VISA over USB (lan false) or LAN (lan true), codes 1 to 5, else "USB: error code %d".
QString visa(int code, bool lan);
// GPIB through VISA, codes 1 to 5, else "GPIB: error code %d".
QString visaGpib(int code);
// No VISA library and no built-in backend can serve the resource.
QString visaMissing();
// The link is still waiting for a reply: nothing else may use it.
QString linkBusy();
// A link kind outside the known ones.
QString unknownLinkKind(int kind);
// A typed serial number, host or board name that cannot form a resource.
QString badResourceText(const QString& text);

// Detail lines of a block read that failed: no valid block header (or more
// than a terminator after the block); a block cut short (bytes received and
// declared, header included); a block larger than the room for it.
QString blockMalformed();
QString blockShort(int received, int expected);
QString blockTooLarge(int expected);
// Detail line of a serial port whose other end hung up.
QString connectionClosed();

// Board libraries.
QString gpibMissing();   // "GPIBがセットアップされていません。"
QString rpGpibMissing(); // Contec network library missing
QString siclMissing();   // "Agilent: " + gpibMissing()
QString unsupportedSystem();
QString ratoc(int code);
QString interfaceCorp(int code);
QString nationalInstruments(int code);
QString contec(int code);
QString contecNet(int code);
QString sicl(int code);

} // namespace ivra::linktext
