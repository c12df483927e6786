/*
 * Reads each small dialog's values out of ConfigSettings and replaces any stored value outside
 * what the control offers with that control's default. storeIn writes the values back.
 */
#include "settings/SeriesOptions.h"

#include "config/MachineKind.h"

namespace ivra {
namespace {

int within(int value, int low, int high, int fallback)
{
    return value >= low && value <= high ? value : fallback;
}

} // namespace

int ProgramOptions::programCount(int machineKind)
{
    return machineKind == MachineKind::Zok ? 10 : 8;
}

ProgramOptions ProgramOptions::of(const ConfigSettings& config, int machineKind)
{
    const int count = programCount(machineKind);
    ProgramOptions o;
    // A program number past the kind's count falls back to 1; for example, 9 on a non-Zok, which
    // has 8 programs, reads as 1.
    o.WriteProgNo = within(config.transfer.WriteProgNo, 1, count, 1);
    o.ReadProgNo = within(config.transfer.ReadProgNo, 1, count, 1);
    // Any Memory value other than 1 reads as 0.
    o.Memory = config.series.Memory == 1 ? 1 : 0;
    return o;
}

void ProgramOptions::storeIn(ConfigSettings& config, int machineKind) const
{
    config.transfer.WriteProgNo = WriteProgNo;
    config.transfer.ReadProgNo = ReadProgNo;
    config.series.Memory = Memory;
    if (machineKind != MachineKind::Zok) {
        config.run.RunProgNo = WriteProgNo;
    }
}

DecimalPlaces DecimalPlaces::of(const ConfigSettings& config)
{
    const DecimalPlaces defaults;
    DecimalPlaces p;
    // The upper bound is the combo's item count minus one. An index outside it falls back to that
    // field's default; for example, a stored CurrPlace of 4 reads as 2.
    p.VoltPlace = within(config.display.VoltPlace, 0, kCounts[0] - 1, defaults.VoltPlace);
    p.CurrPlace = within(config.display.CurrPlace, 0, kCounts[1] - 1, defaults.CurrPlace);
    p.PowerPlace = within(config.display.PowerPlace, 0, kCounts[2] - 1, defaults.PowerPlace);
    p.ResistPlace = within(config.display.ResistPlace, 0, kCounts[3] - 1, defaults.ResistPlace);
    return p;
}

void DecimalPlaces::storeIn(ConfigSettings& config) const
{
    config.display.VoltPlace = VoltPlace;
    config.display.CurrPlace = CurrPlace;
    config.display.PowerPlace = PowerPlace;
    config.display.ResistPlace = ResistPlace;
}

std::array<int, 5> waveTypesOf(const ConfigSettings& config)
{
    std::array<int, 5> types{};
    for (size_t i = 0; i < types.size(); ++i) {
        // Any nonzero stored type reads as 1 (RMS).
        types[i] = config.series.WaveType[i] == 0 ? 0 : 1;
    }
    return types;
}

int nodeOf(const ConfigSettings& config)
{
    return within(config.iface.Node, 5, 36, 5);
}

bool initialPowerAndResistance(int machineKind)
{
    return machineKind == MachineKind::Duv3w || machineKind == MachineKind::Duv4w;
}

} // namespace ivra
