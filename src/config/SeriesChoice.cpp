#include "config/SeriesChoice.h"

#include "config/ConfigSettings.h"
#include "platform/Profile.h"

namespace ivra {

Series seriesOf(int machineKind, int narVariant)
{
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
    const int kind = profile.getInt(sec, kindKey(), MachineKind::Mox);
    if (kind < MachineKind::Sov || kind > MachineKind::Mox) {
        return Series::Mox;
    }
    const int variant = kind == MachineKind::Narla ? profile.getInt(sec, variantKey(), 0) : 0;
    return seriesOf(kind, variant >= 0 && variant <= 2 ? variant : 0);
}

void write(Profile& profile, Series s)
{
    const QString& sec = ConfigSettings::section();
    profile.writeInt(sec, kindKey(), machineKindOf(s));
    const int variant = s == Series::Narm ? 1 : s == Series::Narw ? 2 : 0;
    profile.writeInt(sec, variantKey(), variant);
}

} // namespace series

} // namespace ivra
