/*
 * Converts the series choice between its stored profile values and Series. read parses the machine
 * kind and, only for the NAR-L kind, the variant, replacing bad values with defaults, and passes
 * both to seriesOf. write stores the reverse through machineKindOf plus a variant number.
 */
#include "config/SeriesChoice.h"

#include "config/ConfigSettings.h"
#include "platform/Profile.h"

namespace ivra {

Series seriesOf(int machineKind, int narVariant)
{
    // A kind such as -1 or 12 becomes the Mox.
    if (machineKind < MachineKind::Sov || machineKind > MachineKind::Mox) {
        return Series::Mox;
    }
    if (machineKind == MachineKind::Narla) {
        if (narVariant == 1) {
            return Series::Narm;
        }
        if (narVariant == 2) {
            return Series::Narw;
        }
    }
    // Series values 0 to 8 equal the machine kind constants, so the cast holds. NAR-L with variant
    // 0, or with any other variant, also ends here as Series::Narla.
    return static_cast<Series>(machineKind);
}

namespace series {

const QString& kindKey()
{
    static const QString key = QStringLiteral("MachineKind");
    return key;
}

const QString& variantKey()
{
    static const QString key = QStringLiteral("NarSeries");
    return key;
}

Series read(const Profile& profile)
{
    const QString& sec = ConfigSettings::section();
    // A stored text that is no whole number in range reads as the default:
    // "x" must not mean the Sov.
    const auto stored = [&](const QString& key, int lowest, int highest, int fallback) {
        bool ok = false;
        const int v = profile.getString(sec, key, QString()).trimmed().toInt(&ok);
        return ok && v >= lowest && v <= highest ? v : fallback;
    };
    const int kind = stored(kindKey(), MachineKind::Sov, MachineKind::Mox, MachineKind::Mox);
    // The variant key is read only for the NAR-L kind; for every other kind a stored NarSeries is
    // ignored.
    const int variant = kind == MachineKind::Narla ? stored(variantKey(), 0, 2, 0) : 0;
    return seriesOf(kind, variant);
}

void write(Profile& profile, Series s)
{
    const QString& sec = ConfigSettings::section();
    profile.writeInt(sec, kindKey(), machineKindOf(s));
    // A variant is always written, 0 for every series other than NAR-M and NAR-W.
    const int variant = s == Series::Narm ? 1 : s == Series::Narw ? 2 : 0;
    profile.writeInt(sec, variantKey(), variant);
}

} // namespace series

} // namespace ivra
