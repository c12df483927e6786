/*
 * Builds one RunSeries per machine kind. The Mox row is filled from the header defaults, and every
 * other series starts from otherSeries and overrides only what differs; Tiv is a copy of Sov with
 * the lamp off. forKind picks the row, and the controller then asks it what a poll code means
 * (meaningOf), which end an alarm word gives (endCodeOfAlarmBits) or statusAlarmEndCode, and which
 * mode and polarity prefixes the monitor file name takes.
 */
#include "run/RunSeries.h"

#include "config/MachineKind.h"
#include "run/MonitorColumns.h"
#include "run/RunEndStates.h"

namespace ivra {

namespace {

using P = PollMeaning;

// The poll of a series that stores its program: 1 over, 2 running, 3 a
// pause or wait step.
const QList<RunSeries::PollCode> kProgramPoll = {
    {0, P::Failed, EndCommError}, {1, P::Ended, EndFinished}, {2, P::Running, EndRunning}, {3, P::Paused, EndRunning}};

// The row the other series share: no sounds, one failed poll ends the run,
// their end displays and limit captions, the output question 614.
RunSeries otherSeries(int kind)
{
    // Starts from the header's default member values; only the fields set below differ from them.
    RunSeries s;
    s.kind = kind;
    s.pollCodes = kProgramPoll;
    // A poll code without a row ends the run; meaningOf gives it EndCommError.
    s.otherCodes = P::Ended;
    s.failedPollsToEnd = 1;
    // These series have no alarm-bit table unless they set one, so with firstMatch false and no
    // table, endCodeOfAlarmBits returns the caller's code unchanged.
    s.firstMatch = false;
    s.otherBitsCode = -1;
    s.limitPrefix[0] = QStringLiteral("OVP");
    s.limitPrefix[1] = QStringLiteral("OCP");
    s.limitPrefix[2] = QStringLiteral("UVP");
    s.limitPrefix[3] = QStringLiteral("UCP");
    s.clearResetsOutput = false;
    // Fixed columns in this order. Kev and Lom replace the list without power, while Sov, Tiv and
    // Duv4w switch to stored codes.
    s.columns = RunSeries::Columns::Fixed;
    s.fixedColumns = {MC_TIME, MC_CURR, MC_VOLT, MC_POWER};
    return s;
}

} // namespace

// Example: alarm 4 gives EndOhp. Any value not listed, 0 included, ends as a communication error.
int RunSeries::statusAlarmEndCode(int alarm)
{
    switch (alarm) {
    case 3:
        return EndOcp;
    case 4:
        return EndOhp;
    case 5:
        return EndOvp;
    case 6:
        return EndError;
    case 9:
        return EndAlarm;
    case 10:
        return EndLimit;
    default:
        return EndCommError;
    }
}

// With firstMatch, rows are tested in table order and the first set bit wins. Mox bits 0x0030 give
// EndOpp, because 0x0020 comes before 0x0010 in its table. Otherwise each set bit overwrites code,
// so the last matching row wins: Duv4w bits 0x0011 give EndOvp, then EndOhp.
int RunSeries::endCodeOfAlarmBits(int bits, int code) const
{
    // No alarm bits: the end the poll or stop gave stands.
    if (bits == 0) {
        return code;
    }
    if (firstMatch) {
        for (const AlarmBit& a : alarmBits) {
            if (bits & a.bit) {
                return a.endCode;
            }
        }
        // Only bits outside the table are set. Mox bits 0x0004 give otherBitsCode (EndRev); a
        // negative otherBitsCode keeps the caller's code.
        return otherBitsCode >= 0 ? otherBitsCode : code;
    }
    for (const AlarmBit& a : alarmBits) {
        if (bits & a.bit) {
            code = a.endCode;
        }
    }
    return code;
}

// The first row with this code wins. An unknown code gets a row built from otherCodes: the Mox's
// code 7 counts as a failed poll (EndRunning), while Sov's or Lom's code 7 ends the run as
// EndCommError.
RunSeries::PollCode RunSeries::meaningOf(int code) const
{
    for (const PollCode& p : pollCodes) {
        if (p.code == code) {
            return p;
        }
    }
    return {code, otherCodes, otherCodes == P::Ended ? EndCommError : EndRunning};
}

// Mode 0 to 3 picks the prefix; the kind and the series flags refine it. Example: Sov in mode 0
// with bCv 1 gives "CVCC_", and Narla in mode 0 with Acs 1 gives "ACS_". Any other mode gives an
// empty prefix.
QString RunSeries::modePrefix(const ConfigSettings& config) const
{
    const int mode = config.mode.Mode;
    const bool supplyWithLimits = kind == MachineKind::Sov || kind == MachineKind::Kev;
    switch (mode) {
    case 0:
        if (kind == MachineKind::Narla) {
            return config.series.Acs == 1 ? QStringLiteral("ACS_") : QStringLiteral("AC_");
        }
        return supplyWithLimits && config.series.bCv == 1 ? QStringLiteral("CVCC_") : QStringLiteral("CV_");
    case 1:
        if (kind == MachineKind::Narla) {
            return QStringLiteral("DC_");
        }
        return supplyWithLimits && config.series.bCc == 1 ? QStringLiteral("CCCV_") : QStringLiteral("CC_");
    case 2:
        return kind == MachineKind::Narla ? QStringLiteral("ACDC_") : QStringLiteral("CP_");
    case 3:
        return QStringLiteral("CR_");
    default:
        return QString();
    }
}

// The Mox reads SeqMode2 from the mode settings, and the other series read SeqMode from the series
// settings. Narla and Lom take no polarity prefix.
QString RunSeries::polarityPrefix(const ConfigSettings& config) const
{
    switch (kind) {
    case MachineKind::Mox:
        return config.mode.SeqMode2 != 0 ? QStringLiteral("U_") : QStringLiteral("B_");
    case MachineKind::Narla:
    case MachineKind::Lom:
        return QString();
    default:
        return config.series.SeqMode != 0 ? QStringLiteral("F_") : QStringLiteral("N_");
    }
}

RunSeries RunSeries::mox()
{
    RunSeries s;
    s.kind = MachineKind::Mox;
    s.pollCodes = kProgramPoll;
    // An unknown poll code counts toward the three failed polls instead of ending the run at once.
    s.otherCodes = P::Failed;
    s.failedPollsToEnd = 3;
    // The order matters under firstMatch: OPP (0x0020) is listed before OHP (0x0010), so it wins
    // when both are set.
    s.alarmBits = {{0x0001, EndOvp},    {0x0002, EndOcp},    {0x0020, EndOpp},   {0x0010, EndOhp},
                   {0x0100, EndVLimit}, {0x0200, EndILimit}, {0x1000, EndPLimit}};
    s.firstMatch = true;
    s.otherBitsCode = EndRev;
    s.sounds = true;
    s.canContinue = true;
    s.runLineAlways = false;
    s.limitWindowFromProgram = true;
    s.moxEndStates = true;
    s.limitPrefix[0] = QStringLiteral("+OVP");
    s.limitPrefix[1] = QStringLiteral("+OCP");
    s.limitPrefix[2] = QStringLiteral("-OVP");
    s.limitPrefix[3] = QStringLiteral("-OCP");
    s.outputOffCommand = QStringLiteral("OUTP 0");
    s.protectionClear = {QStringLiteral("OUTP:PROT:CLE")};
    s.clearResetsOutput = true;
    s.closesAfterProtectionEnd = true;
    s.columns = Columns::Codes;
    s.codeCount = 3;
    s.offered = {MC_TIME, MC_VOLT, MC_CURR};
    return s;
}

RunSeries RunSeries::sov()
{
    // The columns switch from the baseline's Fixed list to stored codes; fixedColumns keeps the
    // baseline value but is no longer used for columns.
    RunSeries s = otherSeries(MachineKind::Sov);
    s.pollGivesLamp = true;
    s.columns = Columns::Codes;
    s.codeCount = 3;
    s.offered = {MC_TIME, MC_VOLT, MC_CURR};
    s.outputOffCommand = QStringLiteral("OUT OFF");
    s.protectionClear = {QStringLiteral("RESET")};
    s.clearAfterStatusEnds = true;
    return s;
}

RunSeries RunSeries::tiv()
{
    // Everything is Sov's, the output command and the RESET clear included, except the kind and
    // the lamp.
    RunSeries s = sov();
    s.kind = MachineKind::Tiv;
    s.pollGivesLamp = false;
    return s;
}

RunSeries RunSeries::duv3w()
{
    RunSeries s = otherSeries(MachineKind::Duv3w);
    s.measuresPower = true;
    s.outputOffCommand = QStringLiteral("LOAD OFF");
    return s;
}

RunSeries RunSeries::narla()
{
    RunSeries s = otherSeries(MachineKind::Narla);
    s.pollGivesProgram = false;
    s.pollGivesCounters = false;
    s.loops = Loops::PassTime;
    s.measuresPower = true;
    s.phaseReadings = true;
    s.columns = Columns::Phases;
    s.outputOffCommand = QStringLiteral("OUT OFF");
    return s;
}

RunSeries RunSeries::kev()
{
    RunSeries s = otherSeries(MachineKind::Kev);
    s.pollGivesProgram = false;
    s.fixedColumns = {MC_TIME, MC_CURR, MC_VOLT};
    s.outputOffCommand = QStringLiteral("OUT OFF");
    return s;
}

RunSeries RunSeries::duv4w()
{
    RunSeries s = otherSeries(MachineKind::Duv4w);
    // With firstMatch false, the last matching row decides: once 0x0800 is set, EndRev overrides
    // every other bit. Bits outside the table leave the code as it is.
    s.alarmBits = {{0x0001, EndOvp}, {0x0002, EndOcp},      {0x0008, EndOpp},
                   {0x0010, EndOhp}, {0x0200, EndMinusOvp}, {0x0800, EndRev}};
    s.firstMatch = false;
    s.otherBitsCode = -1;
    s.fastLoopsByTime = true;
    s.restPeriod = true;
    s.clearsLatchedProtection = true;
    s.measuresPower = true;
    s.limitWindowFromProgram = true;
    s.asksOutputAfterStop = true;
    s.outputOffVisible = false;
    // Sent in this order until one fails; with clearLastMayFail, the result of "OUTP OFF" is not
    // checked.
    s.protectionClear = {QStringLiteral("OUTP:PROT:CLE"), QStringLiteral("PROG:STAT STOP"), QStringLiteral("OUTP OFF")};
    s.clearLastMayFail = true;
    s.clearResetsOutput = true;
    s.clearHidesButton = false;
    s.closeQuestion = 617;
    s.columns = Columns::Codes;
    s.codeCount = 4;
    s.offered = {MC_TIME, MC_VOLT, MC_CURR, MC_POWER};
    return s;
}

RunSeries RunSeries::lom()
{
    RunSeries s = otherSeries(MachineKind::Lom);
    // The Lom's status word: it never reports a program of its own.
    s.pollCodes = {{0, P::Failed, EndCommError}, {2, P::Running, EndRunning}};
    s.pollGivesLamp = true;
    s.pollGivesProgram = false;
    s.pollGivesCounters = false;
    s.pollSavesCounters = false;
    s.loops = Loops::Stepped;
    s.pcStepped = true;
    s.fixedColumns = {MC_TIME, MC_CURR, MC_VOLT};
    s.outputOffCommand = QStringLiteral("OUT 0");
    return s;
}

RunSeries RunSeries::zok()
{
    RunSeries s = otherSeries(MachineKind::Zok);
    // Code 9 ends the run with the alarm display rather than as a communication error.
    s.pollCodes = {
        {0, P::Failed, EndCommError}, {1, P::Ended, EndFinished}, {2, P::Running, EndRunning}, {9, P::Ended, EndAlarm}};
    s.pollGivesProgram = false;
    s.pollChecksShutdown = true;
    s.pollQueriesStep = true;
    s.loops = Loops::PassOrStep;
    s.measuresPower = true;
    s.endRunAfterFailure = true;
    s.outputOffCommand = QStringLiteral("OUTP OFF");
    return s;
}

// Each listed kind builds its own row. Every other value, the Mox's own kind included, falls to
// the default and gets the Mox row.
RunSeries RunSeries::forKind(int machineKind)
{
    switch (machineKind) {
    case MachineKind::Sov:
        return sov();
    case MachineKind::Tiv:
        return tiv();
    case MachineKind::Duv3w:
        return duv3w();
    case MachineKind::Narla:
        return narla();
    case MachineKind::Kev:
        return kev();
    case MachineKind::Duv4w:
        return duv4w();
    case MachineKind::Lom:
        return lom();
    case MachineKind::Zok:
        return zok();
    default:
        return mox();
    }
}

} // namespace ivra
