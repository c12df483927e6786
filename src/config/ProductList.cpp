/*
 * Fills and parses the nine model entries that the USB link chooses from. load picks the source by
 * machine kind: a fixed entry for Lom, profile keys for Mox and Duv4w, and nothing for any other
 * kind. model and productId then split one entry at its first comma. entry guards the index, so an
 * out-of-range index gives an empty string instead of touching the array.
 */
#include "config/ProductList.h"

#include "config/MachineKind.h"
#include "platform/NumberText.h"
#include "platform/Profile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ivra {

QString ProductList::profilePath(int machineKind)
{
    // The profile sits under the user's generic config location. Duv4w has a file of its own, and
    // every other kind gets the Mox2 path.
    const QDir base(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    if (machineKind == MachineKind::Duv4w) {
        return base.filePath(QStringLiteral("Torvane/Ivra/Duv4w-Product.ini"));
    }
    return base.filePath(QStringLiteral("Torvane/Ivra6/Mox2-Product.ini"));
}

bool ProductList::load(int machineKind, const QString& path)
{
    // Cleared first, so kinds without a profile and failed reads leave every entry empty rather
    // than keeping values from an earlier load.
    m_entries.fill(QString());
    if (machineKind == MachineKind::Lom) {
        m_entries[0] = QStringLiteral("FEJ6350,1014");
        return true;
    }
    if (machineKind != MachineKind::Mox && machineKind != MachineKind::Duv4w) {
        return true;
    }
    const QFileInfo info(path);
    // A file that does not exist is not a failure here; only one that exists but cannot be read
    // returns false.
    if (info.exists() && !info.isReadable()) {
        return false;
    }
    Profile profile(path);
    if (profile.hasError()) {
        return false;
    }
    // The key number is the index plus one: Mox reads PN1 into entry 0 only, and Duv4w reads PN1
    // to PN9 into entries 0 to 8.
    const int count = machineKind == MachineKind::Mox ? 1 : kCount;
    for (int i = 0; i < count; ++i) {
        m_entries[static_cast<size_t>(i)] = profile.getString(QString(), num::sprintf("PN%d", i + 1), QString());
    }
    return true;
}

const QString& ProductList::entry(int index) const
{
    // A static empty string keeps the returned reference valid for an index such as -1 or 9.
    static const QString none;
    return (index >= 0 && index < kCount) ? m_entries[static_cast<size_t>(index)] : none;
}

void ProductList::setEntry(int index, const QString& text)
{
    if (index >= 0 && index < kCount) {
        m_entries[static_cast<size_t>(index)] = text;
    }
}

QString ProductList::model(int index) const
{
    const QString& e = entry(index);
    // For example, "AB12,1234" gives the model "AB12"; a text without a comma is returned whole.
    const qsizetype comma = e.indexOf(u',');
    return comma < 0 ? e : e.left(comma);
}

int ProductList::productId(int index) const
{
    const QString& e = entry(index);
    const qsizetype comma = e.indexOf(u',');
    // The same "AB12,1234" gives 1234; without a comma the id is 0.
    return comma < 0 ? 0 : num::toInt(QStringView(e).mid(comma + 1));
}

} // namespace ivra
