#pragma once
// One row per series that keeps sequences in its memory and speaks the legacy
// command set (Sov, Kev, Tiv, Duv3w): its exchange row and what its writer,
// reader and run control do differently. The shared driver (LegacyDriver)
// reads nothing else of a series.
//
//                 Sov         Kev        Tiv         Duv3w
//   sequences     CV CC CVCC  CV CC      CV CC       CV CC CP CR
//                 CCCV fast   CVCC CCCV  fast CV CC  fast CC CR
//                 CV CC       (reads
//                             fast CV CC)
//   step layout   Supply      Supply     Tiv         Load
//   "EXECUTE 0"   yes         yes        yes         no (write, read)
//   "FSAVE 0"     yes         yes        yes         no
//   header check  no          no         no          yes
//   empty value   skipped     skipped    skipped     sent
//   gate          1.15        1.26       1.15        none
//   no repeat     refused     refused    refused     repeat 0
//   interval      over RS-232C too       as Sov      always
//                             only off RS-232C
//   initial       both        both       by mode     load (CCCR, four)
//   output flag   yes         no         yes         no
//   status word   in the poll no         no          no
//   chains        yes         no         yes         no

#include "instrument/exchange/LegacyDialect.h"

#include <QString>

#include <array>
#include <optional>
#include <utility>

namespace ivra {

// The sequence types of the "NEWSEQ" command and the mode query.
enum class LegacySequence { None, Cv, Cc, Cvcc, Cccv, Cp, Cr, FastCv, FastCc, FastCr };

constexpr unsigned sequenceBit(LegacySequence s)
{
    return 1u << static_cast<unsigned>(s);
}

// A status word ("STS?"): the alarms tested in order (bit, result), and the
// bits of the CV and CC lamps.
struct LegacyStatusWord {
    std::array<std::pair<int, int>, 3> alarms{};
    int cvBit = 0;
    int ccBit = 0;
};

struct LegacySeries {
    // How a "STEP" line and its read-back lay the cells out.
    enum class Layout {
        Supply, // n, V transition, value "V", A transition, value "A", trigger, output, 0, time
        Tiv,    // n, transition, value "V" or "A", trigger, output, 0, time
        Load,   // n, transition, value, time, trigger, output, 0, 0
    };
    // Which initial values a run sets first.
    enum class Initial {
        Both,   // "ISET" and "VSET" as enabled, whatever the mode
        ByMode, // "ISET" in CC, "VSET" in CV
        Load,   // "CCCR" by mode, then "ISET", "VSET", "PSET", "RSET" as enabled
    };

    LegacyDialect dialect;
    Layout layout = Layout::Supply;
    unsigned sequences = 0; // sequenceBit of each type the series keeps
    // Types the reader takes besides these: a program the instrument holds
    // that the writer does not make (the Kev's fast sequences).
    unsigned readOnlySequences = 0;

    // ---- Writer.
    bool editState = true;       // "EXECUTE 0" before a write or a read-back
    bool saveMemory = true;      // "FSAVE 0" after a write when config.series.Memory is 1
    bool checkHeader = false;    // the error query right after the "SEQUENCE" line
    bool skipEmptyValues = true; // a row without a value sends no line (its step number is used up)
    bool commaAfterFast = false; // a fast "NEWSEQ" ends in a comma ("NEWSEQ 12,")
    bool chains = false;         // writes chains of sequences

    // ---- Reader.
    // Over RS-232C the header is asked only from this firmware (see
    // LegacyExchange::FirmwareGate); 0: always.
    double firmwareGate = 0.0;
    // The fast interval comes from the header whenever it was asked; false:
    // only off RS-232C.
    bool intervalOverSerial = true;
    bool modeFirst = false; // the mode query before the header query
    // A header reply without a repeat count (fewer than three fields, or an
    // empty third) reads as repeat 0; false: it ends the read-back.
    bool missingRepeatIsZero = false;
    QString modeQuery;   // "SEQMODE?"
    QString headerQuery; // "SEQUENCE?,%d"
    QString stepQuery;   // "STEP?,%d"

    // ---- Run control.
    Initial initial = Initial::Both;
    int initialErrorText = 243;       // shown when the initial values are refused
    bool runErrorText = false;        // ... and when the start itself is
    bool outputBeforeExecute = false; // a fast run switches the output on before "EXECUTE 1"
    QString outputOn;                 // a fast run's output on
    QString outputOff;
    bool keepsOutputFlag = false; // "OUT?" after a run or stop sets the frame's flag; OutputOff clears it
    // The poll reads "STS?" for the lamps and the alarms; none: it does not.
    std::optional<LegacyStatusWord> pollStatus;
    bool stopChecksIdentity = false; // Stop asks for the identity first
    bool swapCounters = false;       // the poll's fourth field is the second counter
    // The measurement queries of current, voltage and power (empty: none).
    std::array<QString, 3> measure;
    bool measureLocked = false; // each measurement exchange holds the lock
};

} // namespace ivra
