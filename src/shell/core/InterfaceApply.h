#pragma once
// CMainFrame::ApplyInterfaceSettings: what the link takes from the interface
// settings. Written for the link's settings record (CInterface::Settings);
// fields a choice does not name keep their values.

#include "config/ConfigSettings.h"
#include "config/ProductList.h"

namespace ivra {

// The link address that makes the link open the LAN resource built from "FindLan".
constexpr int kLanAddress = 99;

template <typename LinkSettings>
void applyInterfaceSettings(LinkSettings& link, const InterfaceSettings& s, const ProductList& products,
                            int machineKind, const QString& spareSerial)
{
    switch (s.Interface) {
    case 0: // RS-232C
        link.linkKind = 0;
        link.address = s.Port;
        link.baudFlag = s.Speed;
        break;
    case 1: // GPIB: the USB adapter's library or VISA
        link.linkKind = s.Maker == 5 ? 5 : 1;
        link.address = s.Address;
        if (link.linkKind == 1) {
            link.gpibId = s.GpibId;
        }
        break;
    case 2: { // USB through VISA
        const QString& entry = products.entry(s.Duv1);
        const qsizetype comma = entry.indexOf(u',');
        link.linkKind = 6;
        link.address = products.productId(s.Duv1);
        link.spareSerial = spareSerial;
        link.sn1 = s.SN1;
        link.findUsb = s.FindUsb;
        link.host = comma < 0 ? QString() : entry.mid(comma + 1);
        break;
    }
    case 3: // LAN through VISA
        link.linkKind = 6;
        link.address = kLanAddress;
        link.host = s.IpAddr;
        link.findLan = s.FindLan;
        link.tcpip = s.Tcpip;
        break;
    default:
        break;
    }
    link.machineKind = machineKind;
}

} // namespace ivra
