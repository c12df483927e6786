#pragma once
// One row per series that speaks the legacy command set (header-less line
// commands: "IDN?", "ERR?", "RUNNING?", "OUT?", "IOUT?" ...): what the shared
// exchange helper (LegacyExchange) needs to know of it. A series adds its
// command tables and jobs on top.
//
//   Sov:   FirstWord "SOV", text 110, 0, firmware in the identity, lock Sov, kind 0
//   Tiv:   FirstWord "TIV", text 111, 0, firmware in the identity, lock Tiv, kind 1
//   Duv3w: At 0 "DUV", text 112, 9, no lock, kind 2
//   Kev:   FirstWord "KEV", text 115, 0, firmware in the identity, no lock, kind 4
//   Lom:   FieldPrefix 1 "FEJ63" (the controller), text 118, 0, {"*CLS"} and the
//          node check as afterIdentity, errors read as numbers, lock Lom, kind 6
//   Narla: At 0 "NAR", text 113, 9, {"*CLS"} and the option query as
//          afterIdentity, "LOC" asks for no error, lock Narla, kind 3
//   Narl:  At 0 "NAR", text 114, 9, no lock
//   Hov:   At 9 "HOV", text 136, 0, an "ERR?" read after the identity
//
// Lines end in CR on RS-232C for every kind here (the link adds the
// terminator by machine kind and sends "TERM 0"/"HEAD 0" after opening);
// replies end CR LF and reach the driver without it.

#include "instrument/link/DriverLocks.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace ivra {

class LegacyExchange;

struct LegacyDialect {
    // How the reply to "IDN?" names the series (case counts in every rule).
    enum class IdentityRule {
        FirstWord,   // the first blank-separated word equals seriesWord
        At,          // seriesWord at character seriesPosition (0-based)
        FieldPrefix, // comma field seriesPosition (0-based) begins with seriesWord
    };
    // How the reply to the error query tells that there is no error.
    enum class ErrorForm {
        Zeros,  // exactly "000", "00" or "0"
        Number, // a whole number whose value is 0, blanks around it allowed
    };

    QString identityQuery = QStringLiteral("IDN?");
    IdentityRule identityRule = IdentityRule::FirstWord;
    QString seriesWord;
    int seriesPosition = 0;
    // The identity's third blank-separated word carries the firmware version
    // from its fourth character ("VER1.26").
    bool firmwareInIdentity = false;
    // The string-table number of the series' name, shown followed by text 244
    // when another instrument answers.
    int seriesText = 0;
    // CheckIdentity's result for another instrument: 0, or 9 for the series
    // whose callers tell it from a link failure.
    int wrongInstrument = 0;
    // Sent after every accepted identity check.
    QStringList clearLines;
    // A series' own step after the clear lines (link open, nothing locked):
    // false fails the check with 0 (the step has shown why).
    std::function<bool(LegacyExchange&)> afterIdentity;

    QString errorQuery = QStringLiteral("ERR?");
    ErrorForm errorForm = ErrorForm::Zeros;
    // Commands (compared without surrounding blanks, case counting) after
    // which SendCommand asks for no error.
    QStringList uncheckedCommands;
    // The driver's process-wide lock; none for a series that takes none.
    std::optional<DriverLockId> lock;
    // The MachineKind the link is set to for the series.
    int machineKind = 0;
};

} // namespace ivra
