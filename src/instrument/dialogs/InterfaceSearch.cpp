/*
 * Sorts the resource names of a VISA search into the dialog's USB, LAN and GPIB lists, and matches
 * typed text against those lists case-insensitively. run collects the names through the transport.
 * classify turns them into an InterfaceSearchResult whose serials and hosts stay index-aligned
 * with usbResources and lanResources.
 */
#include "instrument/dialogs/InterfaceSearch.h"

#include "instrument/link/CVisaUsb.h"

namespace ivra {

InterfaceSearchResult InterfaceSearch::classify(const QStringList& resources)
{
    InterfaceSearchResult r;
    for (const QString& name : resources) {
        // A name containing both "USB" and "TCPIP" counts as USB, because this test comes first. A
        // missing field gives an empty string through value().
        if (name.contains(QLatin1String("USB"))) {
            r.usbResources << name;
            // USB0::0x0F5D::0x1234::SERIAL::INSTR split at every ':' holds the serial at 6.
            r.serials << name.split(QLatin1Char(':')).value(6);
        } else if (name.contains(QLatin1String("TCPIP")) && name.contains(QLatin1String("inst0"))) {
            r.lanResources << name;
            // "TCPIP0::host::inst0::INSTR" split at every ':' holds the host at index 2.
            r.hosts << name.split(QLatin1Char(':')).value(2);
        } else if (name.contains(QLatin1String("GPIB"))) {
            const QString board = name.section(QStringLiteral("::"), 0, 0);
            // A board found on several resources is listed once; GPIB1 and GPIB10 are different boards.
            if (matchIndex(r.gpibBoards, board) < 0) {
                r.gpibBoards << board;
            }
        }
    }
    return r;
}

int InterfaceSearch::matchIndex(const QStringList& entries, const QString& text)
{
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).compare(text, Qt::CaseInsensitive) == 0) {
            return i;
        }
    }
    return -1;
}

bool InterfaceSearch::run(CVisaUsb& visa, QStringList& resources)
{
    // The list is cleared first, so a failed open returns false with an empty list.
    resources.clear();
    if (!visa.OpenResourceManager()) {
        return false;
    }
    visa::Session list = 0;
    QString name;
    int count = 0;
    if (visa.FindFirst(list, name, count)) {
        resources << name;
        int found = 1;
        // The loop stops when FindNext fails or reports found as 0. The resource manager is closed
        // either way before true is returned.
        while (visa.FindNext(list, name, found) && found) {
            resources << name;
        }
    }
    visa.CloseResourceManager();
    return true;
}

} // namespace ivra
