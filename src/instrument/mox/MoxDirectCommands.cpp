/*
 * Builds each direct-control command line from one dialog value. The switch helpers map an index
 * to a fixed keyword line, and the numeric helpers format the value through num::checked. An index
 * outside a helper's cases gives an empty line. The functions share no state and need no call
 * order; the caller sends each non-empty line on its own.
 */
#include "instrument/mox/MoxDirectCommands.h"

#include "document/WaveNames.h"
#include "platform/NumberText.h"

namespace ivra::moxcmd {

namespace {

// Range 0 picks the CV format and 1 the CC format. Any other range gives an empty line without
// formatting the value, so level(2, ...) is empty whatever the value.
QString level(int range, const char* cv, const char* cc, double value)
{
    if (range != 0 && range != 1) {
        return {};
    }
    return num::checked(range == 0 ? cv : cc, value);
}

} // namespace

QString dcLevel(int range, double value)
{
    return level(range, "VOLT %.4f", "CURR %.4f", value);
}

QString acAmplitude(int range, double value)
{
    return level(range, "VOLT:AC %.4f", "CURR:AC %.4f", value);
}

QString frequencyLevel(double hertz)
{
    return num::checked("FREQ %.2f", hertz);
}

QString polarityLine(int unipolar)
{
    switch (unipolar) {
    case 0:
        return QStringLiteral("FUNC:POL BIP");
    case 1:
        return QStringLiteral("FUNC:POL UNIP");
    default:
        return {};
    }
}

QString operationModeLine(int range)
{
    switch (range) {
    case 0:
        return QStringLiteral("FUNC:MODE CV");
    case 1:
        return QStringLiteral("FUNC:MODE CC");
    default:
        return {};
    }
}

// Only modes 2 and 3 have a line; modes such as 0 or 1 give an empty line, so no AC state is sent
// for them.
QString acStateLine(int mode)
{
    switch (mode) {
    case 2:
        return QStringLiteral("AC:STAT OFF");
    case 3:
        return QStringLiteral("AC:STAT ON");
    default:
        return {};
    }
}

// The wave index is a position in the Mox keyword list. A negative index, or one at or past the
// list's size, gives an empty line instead of reading outside the list.
QString waveShapeLine(int wave)
{
    const QStringList& keywords = WaveNames::MoxWaveKeywords();
    if (wave < 0 || wave >= keywords.size()) {
        return {};
    }
    return QStringLiteral("FUNC ") + keywords[wave];
}

// Only on == 1 counts as on, so 2 is off. When off, phase 0 is sent whatever degrees holds.
QString startPhaseLine(int on, int degrees)
{
    return on == 1 ? num::format("PHAS %d,ON", {degrees}) : QStringLiteral("PHAS 0,OFF");
}

// When off, the duty is set back to 50.0 rather than left at its last value.
QString squareDutyLine(int on, double duty)
{
    return on == 1 ? num::checked("SQU:DCYC %.1f", duty) : QStringLiteral("SQU:DCYC 50.0");
}

// When on, four commands are chained with ";:" so the time, both frequencies and the spacing are
// set in the same line that turns the sweep on. If any of the three formatted parts is empty, the
// whole line is empty, so no partial sweep is sent.
QString sweepLine(int on, double seconds, double start, double stop, int logarithmic)
{
    if (on != 1) {
        return QStringLiteral("SWE:STAT OFF");
    }
    const QString time = num::checked("SWE:TIME %.4f", seconds);
    const QString from = num::checked(";:SWE:FREQ:STAR %.2f", start);
    const QString to = num::checked(";:SWE:FREQ:STOP %.2f", stop);
    if (time.isEmpty() || from.isEmpty() || to.isEmpty()) {
        return {};
    }
    return time + from + to +
           (logarithmic == 1 ? QStringLiteral(";:SWE:SPAC LOG;:SWE:STAT ON")
                             : QStringLiteral(";:SWE:SPAC LIN;:SWE:STAT ON"));
}

// When off, a zero rise time is sent, so an earlier soft start does not stay in effect.
QString softStartLine(int on, double seconds)
{
    return on == 1 ? num::checked("TRIG:OUTP:SST:RISE %.4f", seconds) : QStringLiteral("TRIG:OUTP:SST:RISE 0.0");
}

QString softStopLine(int on, double seconds)
{
    return on == 1 ? num::checked("TRIG:OUTP:SST:FALL %.4f", seconds) : QStringLiteral("TRIG:OUTP:SST:FALL 0.0");
}

// When untimed, the fixed 0.1 s aperture line is sent and seconds is ignored.
QString directAperture(int timed, double seconds)
{
    return timed == 1 ? num::checked("SENS:APER %.4f", seconds) : QString::fromLatin1(kDefaultAperture);
}

} // namespace ivra::moxcmd
