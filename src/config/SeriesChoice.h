#pragma once
// The instrument series the user works with: a machine kind and, for the
// NAR-L kind, the AC source whose direct-control and protection dialogs apply
// (NAR-M and NAR-W share the NAR-L documents, sheet and files). The choice is
// kept in section "Config" as "MachineKind" (0 to 8, default 8) and
// "NarSeries" (0 NAR-L, 1 NAR-M, 2 NAR-W; read only with the NAR-L kind).

#include "config/MachineKind.h"

#include <QString>

#include <bitset>
#include <initializer_list>

namespace ivra {

class Profile;

enum class Series { Sov = 0, Tiv, Duv3w, Narla, Kev, Duv4w, Lom, Zok, Mox, Narm, Narw };

constexpr int kSeriesCount = 11;

// Every series in the order the series dialog lists them.
constexpr Series kSeriesOrder[] = {Series::Sov, Series::Tiv, Series::Duv3w, Series::Narla, Series::Kev, Series::Duv4w,
                                   Series::Lom, Series::Zok, Series::Mox,   Series::Narm,  Series::Narw};

// The machine kind a series works as (NAR-M and NAR-W: the NAR-L kind).
constexpr int machineKindOf(Series s)
{
    return s == Series::Narm || s == Series::Narw ? MachineKind::Narla : static_cast<int>(s);
}

// The series of a machine kind and NAR variant (0 NAR-L, 1 NAR-M, 2 NAR-W);
// a kind outside 0 to 8 is the Mox.
Series seriesOf(int machineKind, int narVariant = 0);

// A set of series: the ones a command serves.
class SeriesSet {
public:
    constexpr SeriesSet() = default;
    SeriesSet(std::initializer_list<Series> series)
    {
        for (Series s : series) {
            m_bits.set(static_cast<size_t>(s));
        }
    }
    static SeriesSet all()
    {
        SeriesSet s;
        s.m_bits.set();
        return s;
    }
    // Every series but the Mox.
    static SeriesSet others()
    {
        SeriesSet s = all();
        s.m_bits.reset(static_cast<size_t>(Series::Mox));
        return s;
    }
    bool contains(Series s) const { return m_bits.test(static_cast<size_t>(s)); }
    SeriesSet without(std::initializer_list<Series> series) const
    {
        SeriesSet s = *this;
        for (Series x : series) {
            s.m_bits.reset(static_cast<size_t>(x));
        }
        return s;
    }
    bool empty() const { return m_bits.none(); }

private:
    std::bitset<kSeriesCount> m_bits;
};

namespace series {

// The profile keys of the choice.
const QString& kindKey();    // "MachineKind"
const QString& variantKey(); // "NarSeries"

// The stored choice; a kind outside 0 to 8 reads as the Mox, a variant
// outside 0 to 2 as NAR-L.
Series read(const Profile& profile);
void write(Profile& profile, Series s);

} // namespace series

} // namespace ivra
