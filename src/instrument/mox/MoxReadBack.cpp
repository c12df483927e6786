/*
 * Sets the Mox thresholds and millisecond decimals in a ReadTimeRule, then hands the conversion to
 * the shared converter.
 */
#include "instrument/mox/MoxReadBack.h"

#include "instrument/roles/ReadTimes.h"

namespace ivra::moxread {

void ConvertReadTimes(ProgramReadBack& read)
{
    ReadTimeRule rule;
    rule.minutesAbove = 99999.9;
    rule.hoursAbove = 599994.0;
    rule.msDecimals = 1;
    ivra::ConvertReadTimes(read, rule);
}

} // namespace ivra::moxread
