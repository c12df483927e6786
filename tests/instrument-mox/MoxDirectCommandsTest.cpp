// The lines of direct control, from the values a dialog holds; a value no
// line stands for gives none (the dialog then sends nothing).
#include "instrument/mox/MoxDirectCommands.h"

#include <gtest/gtest.h>

#include <limits>

namespace ivra::test {
namespace {

TEST(MoxDirectCommands, Lines)
{
    using namespace moxcmd;
    const std::pair<QString, const char*> cases[] = {
        {dcLevel(0, 1.23456), "VOLT 1.2346"},
        {dcLevel(1, -2.5), "CURR -2.5000"},
        {dcLevel(2, 1.0), ""},
        {acAmplitude(0, 20.0), "VOLT:AC 20.0000"},
        {acAmplitude(1, 0.5), "CURR:AC 0.5000"},
        {frequencyLevel(50.0), "FREQ 50.00"},
        {frequencyLevel(0.005), "FREQ 0.01"},
        {polarityLine(0), "FUNC:POL BIP"},
        {polarityLine(1), "FUNC:POL UNIP"},
        {polarityLine(-1), ""},
        {operationModeLine(0), "FUNC:MODE CV"},
        {operationModeLine(1), "FUNC:MODE CC"},
        {acStateLine(2), "AC:STAT OFF"},
        {acStateLine(3), "AC:STAT ON"},
        {acStateLine(0), ""},
        {waveShapeLine(0), "FUNC SIN"},
        {waveShapeLine(2), "FUNC SQU"},
        {waveShapeLine(18), "FUNC USER16"},
        {waveShapeLine(19), ""},
        {waveShapeLine(-1), ""},
        {startPhaseLine(1, 90), "PHAS 90,ON"},
        {startPhaseLine(0, 90), "PHAS 0,OFF"},
        {squareDutyLine(1, 25.04), "SQU:DCYC 25.0"},
        {squareDutyLine(0, 25.0), "SQU:DCYC 50.0"},
        {sweepLine(0, 1.0, 100.0, 1000.0, 0), "SWE:STAT OFF"},
        {sweepLine(1, 1.0, 100.0, 1000.0, 0),
         "SWE:TIME 1.0000;:SWE:FREQ:STAR 100.00;:SWE:FREQ:STOP 1000.00;:SWE:SPAC LIN;:SWE:STAT ON"},
        {sweepLine(1, 0.5, 10.0, 20.5, 1),
         "SWE:TIME 0.5000;:SWE:FREQ:STAR 10.00;:SWE:FREQ:STOP 20.50;:SWE:SPAC LOG;:SWE:STAT ON"},
        {softStartLine(1, 10.0), "TRIG:OUTP:SST:RISE 10.0000"},
        {softStartLine(0, 10.0), "TRIG:OUTP:SST:RISE 0.0"},
        {softStopLine(1, 1.5), "TRIG:OUTP:SST:FALL 1.5000"},
        {softStopLine(0, 1.5), "TRIG:OUTP:SST:FALL 0.0"},
        {directAperture(1, 0.25), "SENS:APER 0.2500"},
        {directAperture(0, 0.25), "SENS:APER 0.1"},
    };
    for (const auto& [line, expected] : cases) {
        EXPECT_EQ(line.toStdString(), expected);
    }
}

// A value that is no finite number of a sane size gives no line at all, so
// the dialog sends nothing instead of "VOLT nan" or a 300-digit number.
TEST(MoxDirectCommands, NoLineForANumberNoInstrumentTakes)
{
    using namespace moxcmd;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const QString lines[] = {
        dcLevel(0, nan),
        dcLevel(1, -inf),
        acAmplitude(0, 1e308),
        frequencyLevel(inf),
        squareDutyLine(1, nan),
        sweepLine(1, nan, 100.0, 1000.0, 0),
        sweepLine(1, 1.0, 1e308, 1000.0, 0),
        sweepLine(1, 1.0, 100.0, -inf, 1),
        softStartLine(1, inf),
        softStopLine(1, 1e12),
        directAperture(1, nan),
    };
    for (const QString& line : lines) {
        EXPECT_TRUE(line.isEmpty()) << line.toStdString();
    }
}

} // namespace
} // namespace ivra::test
