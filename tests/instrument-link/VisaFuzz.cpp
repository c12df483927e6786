// libFuzzer target over the texts the link reads from outside: VISA resource
// names (typed, found by a search or kept in the profile) and the headers of
// definite-length blocks in an instrument's reply. Even first bytes: the rest
// is a resource name, and the host, serial number or board name it would be
// as the user typed it; odd: the rest is a reply holding a block, read in one
// piece and in pieces the second byte sizes. Nothing may crash, leak or trip
// a sanitizer; a resource read as valid holds valid parts, a typed part the
// checks accept stays what it is in the resource formed with it, and a block
// read as complete is exactly its declared length within the room.

#include "instrument/link/BlockRead.h"
#include "instrument/link/VisaResource.h"
#include "platform/TextFile.h"
#include "support/FuzzSupport.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace {

using ivra::BlockRead;
using ivra::test::require;
using ivra::visa::Resource;

void fuzzResource(const QString& text)
{
    const Resource r = Resource::parse(text);
    switch (r.type) {
    case Resource::Type::Vxi11:
        require(ivra::visa::isValidHost(r.host) && !r.device.isEmpty());
        break;
    case Resource::Type::Socket:
        require(ivra::visa::isValidHost(r.host) && r.port > 0 && r.port < 65536);
        break;
    case Resource::Type::Usb:
        require(ivra::visa::isValidSerial(r.serial) && r.vendor >= 0 && r.vendor <= 0xFFFF && r.product >= 0 &&
                r.product <= 0xFFFF);
        break;
    case Resource::Type::Gpib:
        require(r.primary >= 0 && r.primary <= 30 && r.secondary >= -1 && r.secondary <= 30);
        break;
    case Resource::Type::Serial:
        require(r.serialDevice.startsWith(u'/') && !r.serialDevice.contains(QStringLiteral("..")));
        break;
    case Resource::Type::Invalid:
        break;
    }
    // The text as a part the user typed, in the resources the link forms.
    const QString part = text.trimmed();
    if (ivra::visa::isValidHost(part)) {
        const Resource lan = Resource::parse(QStringLiteral("TCPIP::") + part + QStringLiteral("::inst0::INSTR"));
        require(lan.type == Resource::Type::Vxi11 && lan.host == part);
    }
    if (ivra::visa::isValidSerial(part)) {
        const Resource usb =
            Resource::parse(QStringLiteral("USB0::0x0F5D::0x1014::") + part + QStringLiteral("::INSTR"));
        require(usb.type == Resource::Type::Usb && usb.serial == part);
    }
    if (ivra::visa::isValidGpibBoard(part)) {
        require(Resource::parse(part + QStringLiteral("::5::INSTR")).type == Resource::Type::Gpib);
    }
}

void checkOutcome(const BlockRead::Outcome& o, int room)
{
    require(o.received >= 0 && o.received <= room);
    if (o.complete()) {
        require(o.received == o.expected && o.expected >= 3);
    }
    o.detail();
}

void fuzzBlock(const QByteArray& reply, int piece, int room)
{
    checkOutcome(BlockRead::check(reply.constData(), int(reply.size()), true), int(reply.size()));
    const int known = int(std::min<qsizetype>(reply.size(), room));
    checkOutcome(BlockRead::check(reply.constData(), known, false), known);

    QByteArray buffer(room, '\0');
    qsizetype pos = 0;
    const auto readSome = [&](char* data, int count, int& got, bool& end) {
        got = int(std::min<qsizetype>({qsizetype(count), qsizetype(piece), reply.size() - pos}));
        std::memcpy(data, reply.constData() + pos, size_t(got));
        pos += got;
        end = pos >= reply.size();
        return true;
    };
    const BlockRead::Outcome o = BlockRead::read(readSome, buffer.data(), room);
    checkOutcome(o, room);
    if (o.complete()) {
        require(std::memcmp(buffer.constData(), reply.constData(), size_t(o.received)) == 0);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2) {
        return 0;
    }
    const QByteArray rest(reinterpret_cast<const char*>(data + 2), static_cast<qsizetype>(size - 2));
    if (data[0] & 1) {
        // Rooms as the drivers give them: small, the Mox slot's 2065 bytes, large.
        static constexpr int kRooms[] = {2, 16, 2065, 65536};
        fuzzBlock(rest, 1 + data[1] % 128, kRooms[(data[0] >> 1) % 4]);
    } else {
        fuzzResource(ivra::text::decode(QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1))));
    }
    return 0;
}
