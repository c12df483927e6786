#pragma once
// What the interface dialog makes of the VISA search: found USB and LAN
// resources and the entries of its serial-number, LAN-address and GPIB-board
// lists.

#include <QString>
#include <QStringList>

namespace ivra {

class CVisaUsb;

struct InterfaceSearchResult {
    QStringList usbResources; // whole resource names, in the order found
    QStringList lanResources;
    QStringList serials;    // one per USB resource
    QStringList hosts;      // one per LAN resource
    QStringList gpibBoards; // each board once
};

class InterfaceSearch {
public:
    // Sorts resource names into the three lists.
    static InterfaceSearchResult classify(const QStringList& resources);
    // The index of the entry equal to text (case-insensitive), -1 when none.
    static int matchIndex(const QStringList& entries, const QString& text);
    // Runs "?*::INSTR" on the transport: false when the resource manager
    // cannot be opened; an empty list when nothing is found.
    static bool run(CVisaUsb& visa, QStringList& resources);
};

} // namespace ivra
