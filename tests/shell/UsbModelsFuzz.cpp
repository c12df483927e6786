// libFuzzer target: any bytes as the product profile that lists the USB
// models ("PN1" ... in its unnamed section) and as the program's profile with
// the interface settings. The first byte picks the machine kind (Mox or
// Duv4w), the interface and the model chosen; the rest is the file. The list
// is read, its model names and product ids taken, and the link's VISA
// resource formed from them as the frame forms it. A resource the link would
// open must read back as the resource meant: the USB instrument with the
// serial number given, or the LAN host given. Nothing may crash, leak or trip
// a sanitizer.

#include "config/ConfigSettings.h"
#include "config/MachineKind.h"
#include "config/ProductList.h"
#include "instrument/link/CInterface.h"
#include "instrument/link/VisaResource.h"
#include "platform/Profile.h"
#include "shell/core/InterfaceApply.h"
#include "support/FuzzSupport.h"

#include <QTemporaryDir>

#include <cstdint>

namespace {

using ivra::test::require;
using ivra::visa::Resource;

struct Bench {
    Bench() : dir(ivra::test::fuzzFolderTemplate()), path(dir.filePath(QStringLiteral("products.ini"))) {}
    QTemporaryDir dir;
    QString path;
    ivra::CInterface link;
};

Bench& bench()
{
    static Bench b;
    return b;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1) {
        return 0;
    }
    Bench& b = bench();
    const QString& path = b.path;
    ivra::test::writeInput(path, data + 1, size - 1);
    const int kind = (data[0] & 1) ? ivra::MachineKind::Duv4w : ivra::MachineKind::Mox;
    ivra::ProductList products;
    if (products.load(kind, path)) {
        for (int i = 0; i < ivra::ProductList::kCount; ++i) {
            require(!products.model(i).contains(u','));
            products.productId(i);
        }
    }
    ivra::ConfigSettings config;
    {
        const ivra::Profile profile(path);
        config.load(profile, kind, QStringLiteral("/nonexistent/"));
    }
    config.iface.Interface = 2 + ((data[0] >> 1) & 1); // USB or LAN
    config.iface.Duv1 = (data[0] >> 2) % ivra::ProductList::kCount;
    ivra::CInterface::Settings settings;
    ivra::applyInterfaceSettings(settings, config.iface, products, kind, config.iface.SN1);
    b.link.setSettings(settings);
    for (const bool alternate : {false, true}) {
        QString problem;
        const QString resource = b.link.visaResource(alternate, &problem);
        if (resource.isEmpty()) {
            continue;
        }
        const Resource r = Resource::parse(resource);
        if (alternate ||
            (settings.address != ivra::kLanAddress && !ivra::visa::isUsbResource(settings.findUsb.trimmed()))) {
            // Formed from a serial number: a USB resource with that serial, or none.
            const QString serial = (alternate ? settings.spareSerial : settings.findUsb).trimmed();
            require(r.type == Resource::Type::Invalid || (r.type == Resource::Type::Usb && r.serial == serial));
        } else if (settings.address == ivra::kLanAddress) {
            require(r.type == Resource::Type::Vxi11 && r.host == settings.findLan.trimmed());
        }
    }
    ivra::test::forgetProfile(path);
    return 0;
}
