/*
 * Converts between the stored interface settings and the dialog's values, and checks the dialog's
 * text before a connection test or OK. fromSettings and toSettings undo each other: the stored
 * port, GPIB address, network maker and network address count from 1 and the node from 5, while
 * the dialog's indexes count from 0. check and checkOlderForm trim the field of the chosen link in
 * place and return the first problem's message, so toSettings called after a check stores the
 * trimmed text and, after check, the filled search fields.
 */
#include "instrument/dialogs/InterfaceDlgValues.h"

#include "instrument/link/LinkTexts.h"
#include "instrument/link/LinkTypes.h"
#include "instrument/link/VisaResource.h"
#include "platform/StringTable.h"

namespace ivra {

InterfaceDlgValues InterfaceDlgValues::fromSettings(const InterfaceSettings& s)
{
    InterfaceDlgValues v;
    v.linkChoice = s.Interface;
    // Stored port 1 (COM1) becomes index 0; toSettings adds the 1 back.
    v.portIndex = s.Port - 1;
    v.speed = s.Speed;
    v.addressIndex = s.Address - 1;
    v.gpibId = s.GpibId;
    v.maker = s.Maker;
    v.productIndex = s.Duv1;
    v.serial = s.SN1;
    v.findUsb = s.FindUsb;
    v.lanText = s.Tcpip;
    v.findLan = s.FindLan;
    v.ipAddr = s.IpAddr;
    v.makerNetIndex = s.MakerNet - 1;
    v.addressNetIndex = s.AddressNet - 1;
    // Node 5 becomes index 0 and node 7 becomes index 2; toSettings adds the 5 back.
    v.nodeIndex = s.Node - 5;
    return v;
}

void InterfaceDlgValues::toSettings(InterfaceSettings& s) const
{
    s.Interface = linkChoice;
    s.Port = portIndex + 1;
    s.Speed = speed;
    s.Address = addressIndex + 1;
    s.GpibId = gpibId;
    s.Maker = maker;
    s.Duv1 = productIndex;
    s.SN1 = serial;
    s.FindUsb = findUsb;
    s.Tcpip = lanText;
    s.FindLan = findLan;
    s.IpAddr = ipAddr;
    s.MakerNet = makerNetIndex + 1;
    s.AddressNet = addressNetIndex + 1;
    s.Node = nodeIndex + 5;
}

QString InterfaceDlgValues::check(Purpose purpose, const InterfaceSearchResult& found)
{
    // A linkChoice outside the four cases matches none of them and passes with an empty message.
    switch (static_cast<LinkChoice>(linkChoice)) {
    case LinkChoice::Gpib:
        // Maker 5 skips the board check, so gpibId is left untrimmed and unchecked.
        if (maker != 5) {
            gpibId = gpibId.trimmed();
            if (gpibId.isEmpty()) {
                return str(465);
            }
            if (!visa::isValidGpibBoard(gpibId)) {
                return linktext::badResourceText(gpibId);
            }
        }
        break;
    case LinkChoice::Usb: {
        serial = serial.trimmed();
        if (serial.isEmpty()) {
            return str(349);
        }
        const int index = InterfaceSearch::matchIndex(found.serials, serial);
        // findUsb is set before the length and form checks, so it holds a value even when one of
        // them fails. A case-insensitive match takes the found resource at the same index, because
        // serials and usbResources run in parallel.
        findUsb = index >= 0 ? found.usbResources.value(index) : serial;
        if (purpose == Purpose::ConnectionTest && serial.size() != 8) {
            return str(353);
        }
        if (!visa::isValidSerial(serial)) {
            return linktext::badResourceText(serial);
        }
        break;
    }
    case LinkChoice::Lan:
        lanText = lanText.trimmed();
        if (lanText.isEmpty()) {
            return str(464);
        }
        if (!visa::isValidHost(lanText)) {
            return linktext::badResourceText(lanText);
        }
        // findLan is set only once the host has passed both checks.
        findLan = lanText;
        break;
    case LinkChoice::Rs232:
        break;
    }
    return QString();
}

QString InterfaceDlgValues::checkOlderForm()
{
    switch (static_cast<LinkChoice>(linkChoice)) {
    case LinkChoice::Usb:
        serial = serial.trimmed();
        if (serial.isEmpty()) {
            return str(349);
        }
        if (serial.size() != 8) {
            return str(353);
        }
        if (!visa::isValidSerial(serial)) {
            return linktext::badResourceText(serial);
        }
        break;
    case LinkChoice::Lan:
        // This form checks ipAddr, not lanText, and fills neither findUsb nor findLan.
        ipAddr = ipAddr.trimmed();
        if (ipAddr.isEmpty()) {
            return str(464);
        }
        if (!visa::isValidHost(ipAddr)) {
            return linktext::badResourceText(ipAddr);
        }
        break;
    case LinkChoice::Rs232:
    case LinkChoice::Gpib:
        break;
    }
    return QString();
}

} // namespace ivra
