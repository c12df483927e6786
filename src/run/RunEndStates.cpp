/*
 * Maps each run end code to how the run dialog shows it: a string-table text or a fixed literal,
 * its colours, and the sound to play. runEndState reads the Mox table and seriesEndState the table
 * of the other series. Both index their array directly by the code, so each row must sit at its
 * own code's position. A code outside a table gets that table's communication-error row.
 */
#include "run/RunEndStates.h"

#include "platform/StringTable.h"

#include <array>

namespace ivra {

namespace {

using namespace runcolor;

constexpr const char* kEndSound = "PIPO1.WAV";
constexpr const char* kAlarmSound = "dadada.wav";

// The array is indexed by end code, so the row order must follow the End* values. A row with text
// id 0 shows its literal instead.
const std::array<RunEndState, 16> kRows = {{
    {EndFinished, 210, nullptr, kBlack, kGrey, false, false, kEndSound},
    {EndStopped, 207, nullptr, kBlack, kYellow, false, false, nullptr},
    {EndCommError, 209, nullptr, kWhite, kRed, false, false, kAlarmSound},
    {EndMinusOvp, 0, "-OVP", kBlack, kOrange, true, true, kAlarmSound},
    {EndMinusOcp, 0, "-OCP", kBlack, kOrange, true, true, kAlarmSound},
    {EndOcp, 214, nullptr, kBlack, kOrange, true, true, kAlarmSound},
    {EndOhp, 213, nullptr, kWhite, kOrange, false, true, kAlarmSound},
    {EndOvp, 215, nullptr, kBlack, kOrange, true, true, kAlarmSound},
    {EndError, 209, nullptr, kWhite, kRed, false, false, kAlarmSound},
    {EndAlarm, 216, nullptr, kBlack, kOrange, false, true, kAlarmSound},
    {EndLimit, 0, "LIMIT", kBlack, kYellow, false, false, kAlarmSound},
    {EndOpp, 0, "OPP", kBlack, kOrange, false, true, kAlarmSound},
    {EndRev, 0, "REV", kBlack, kOrange, false, true, kAlarmSound},
    {EndVLimit, 0, "V-LIMIT", kBlack, kOrange, false, false, kAlarmSound},
    {EndILimit, 0, "I-LIMIT", kBlack, kOrange, false, false, kAlarmSound},
    {EndPLimit, 0, "P-LIMIT", kBlack, kOrange, false, false, kAlarmSound},
}};

// The series other than the Mox: no sounds; UVP and UCP for the lower
// limits; OPP and REV in full-width letters; no V-, I- or P-LIMIT.
const std::array<RunEndState, 13> kSeriesRows = {{
    {EndFinished, 210, nullptr, kBlack, kGrey, false, false, nullptr},
    {EndStopped, 207, nullptr, kBlack, kYellow, false, false, nullptr},
    {EndCommError, 209, nullptr, kWhite, kRed, false, false, nullptr},
    {EndMinusOvp, 211, nullptr, kBlack, kOrange, true, true, nullptr},
    {EndMinusOcp, 212, nullptr, kBlack, kOrange, true, true, nullptr},
    {EndOcp, 214, nullptr, kBlack, kOrange, true, true, nullptr},
    {EndOhp, 213, nullptr, kWhite, kOrange, false, true, nullptr},
    {EndOvp, 215, nullptr, kBlack, kOrange, true, true, nullptr},
    {EndError, 209, nullptr, kWhite, kRed, false, false, nullptr},
    {EndAlarm, 216, nullptr, kBlack, kOrange, false, true, nullptr},
    {EndLimit, 0, "LIMIT", kBlack, kYellow, false, false, nullptr},
    {EndOpp, 3002, nullptr, kBlack, kOrange, false, true, nullptr},
    {EndRev, 3003, nullptr, kBlack, kOrange, false, true, nullptr},
}};

} // namespace

// Text id 0 marks a row without string-table text, and its literal is then read as Latin-1.
QString RunEndState::text() const
{
    return textId != 0 ? str(textId) : QString::fromLatin1(literal);
}

// Only rows marked yellowWhenSoft turn yellow under a soft limit; the other rows keep their own
// background.
std::uint32_t RunEndState::backgroundFor(bool soft) const
{
    return soft && yellowWhenSoft ? kYellow : background;
}

// For example, code -1 or code 16 falls outside the 16 rows and shows exactly as a communication
// error.
const RunEndState& runEndState(int code)
{
    if (code < 0 || code >= static_cast<int>(kRows.size())) {
        return kRows[EndCommError];
    }
    return kRows[static_cast<std::size_t>(code)];
}

// This table has only 13 rows. Any code from 13 up, the positions of V-, I- and P-LIMIT in the Mox
// table, gets the communication-error row.
const RunEndState& seriesEndState(int code)
{
    if (code < 0 || code >= static_cast<int>(kSeriesRows.size())) {
        return kSeriesRows[EndCommError];
    }
    return kSeriesRows[static_cast<std::size_t>(code)];
}

} // namespace ivra
