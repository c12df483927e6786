#pragma once
// The replies of a well-behaved Mox for the scripted link, and helpers of the
// Mox driver tests.

#include "config/ConfigSettings.h"
#include "instrument-exchange/ScriptedLink.h"

#include <utility>

namespace ivra::test {

// A responder for a well-behaved Mox: identity, empty error queue, "0" else.
inline QString moxReply(const QString& query)
{
    if (query == QStringLiteral("*IDN?")) {
        return QStringLiteral("TORVANE,MOX1205,A001,2.20");
    }
    if (query == QStringLiteral("SYST:ERR?")) {
        return QStringLiteral("0,\"No error\"");
    }
    return QStringLiteral("0");
}

// Sets the group entries (program, repeat) of the mode settings.
inline void setGroups(MoxModeSettings& m, std::initializer_list<std::pair<int, int>> entries)
{
    m.nGrpCount = int(entries.size());
    size_t i = 0;
    for (const auto& [program, repeat] : entries) {
        m.nGrpRun[i] = program;
        m.nGrpRepeat[i] = repeat;
        ++i;
    }
}

} // namespace ivra::test
