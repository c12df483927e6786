#pragma once
// The values of the interface dialog and the checks its connection test and
// OK run on them. Kept apart from the widgets so they can be tested alone.

#include "config/ConfigSettings.h"
#include "instrument/dialogs/InterfaceSearch.h"

#include <QString>
#include <QStringList>

namespace ivra {

struct InterfaceDlgValues {
    int linkChoice = 0;   // LinkChoice
    int portIndex = 0;    // COM1 = 0
    int speed = 0;        // the "9600" box
    int addressIndex = 0; // GPIB address 1 = 0
    QString gpibId;
    int maker = 1;        // 5: the Ratoc USB adapter
    int productIndex = 0; // "Duv1"
    QString serial;       // "SN1"
    QString findUsb;
    QString lanText; // "Tcpip"
    QString findLan;
    QString ipAddr;
    int makerNetIndex = 0;
    int addressNetIndex = 0;
    int nodeIndex = 0; // node 5 = 0

    static InterfaceDlgValues fromSettings(const InterfaceSettings& s);
    void toSettings(InterfaceSettings& s) const;

    enum class Purpose { ConnectionTest, Ok };
    // Trims the texts, fills "FindUsb" and "FindLan" from them (a serial number
    // found by the search gives its whole resource, a typed one stays as
    // typed) and returns the message of the first problem, empty when none.
    // The connection test also wants a serial number of exactly 8 characters.
    QString check(Purpose purpose, const InterfaceSearchResult& found);
    // The older form's check, the same for its connection test and its OK: a
    // serial number of exactly 8 characters for USB, an address for LAN
    // (typed into "IpAddr"); GPIB and RS-232C need nothing.
    QString checkOlderForm();
};

} // namespace ivra
