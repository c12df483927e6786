#pragma once
// One row per series that speaks SCPI: what the shared exchange helper
// (ScpiExchange) needs to know of it. A series adds its command tables and
// jobs on top; everything in the exchange itself is configured here.
//
//   Mox:   MakerFields "TORVANE"/"MOX", text 147, identity once, 0, {"*CLS"}, lock Mox
//   Duv4w: SeriesAt 8 "DUV" (after "TORVANE,"), text 116, every time, 9, {"*CLS"}, lock Duv4w
//   Zok:   MakerPrefix {"TORV", "Zada"}, text 125, every time, 9,
//          {"OUTP:PROT:CLE", "*CLS"}, no lock
//   Narm:  SeriesAnywhere "NAR", text 145, every time, 0, {"*CLS"} and the
//          continuous-measurement check as afterIdentity, lock Narm, an
//          instrument error keeps a kept link open
//   Rin:   SeriesAnywhere "RIN", text 138, every time, 0, {"*CLS"}, lock Rin

#include "instrument/link/DriverLocks.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace ivra {

class ScpiExchange;

struct ScpiDialect {
    // How the reply to the identity query names the series.
    enum class IdentityRule {
        SeriesAnywhere, // seriesWord anywhere in the reply (case counts)
        SeriesAt,       // seriesWord at seriesPosition (0-based)
        MakerPrefix,    // the reply begins with one of makers, case ignored
        // seriesWord anywhere, and the comma fields are maker (makers[0],
        // exactly), model, serial number and firmware version
        MakerFields,
    };

    QString identityQuery = QStringLiteral("*IDN?");
    IdentityRule identityRule = IdentityRule::SeriesAnywhere;
    QString seriesWord;
    int seriesPosition = 0;
    QStringList makers;
    // The string-table number of the series' name, shown followed by text
    // 244 when another instrument answers.
    int seriesText = 0;
    // CheckIdentity's result for another instrument: 0, or 9 for the series
    // whose callers tell it from a link failure.
    int wrongInstrument = 0;
    // Ask once per link settings (the first accepted reply is kept); false:
    // ask at every check.
    bool identityOnce = false;
    // Sent after every accepted identity check.
    QStringList clearLines = {QStringLiteral("*CLS")};
    // A series' own step after the clear lines (link open, nothing locked);
    // false fails the check with 0 after reporting.
    std::function<bool(ScpiExchange&)> afterIdentity;

    QString errorQuery = QStringLiteral("SYST:ERR?");
    // An instrument error found by SendCommand closes a link the caller
    // keeps open.
    bool errorClosesKeptLink = true;
    // The driver's process-wide lock; none for a series that takes none.
    std::optional<DriverLockId> lock;
};

} // namespace ivra
