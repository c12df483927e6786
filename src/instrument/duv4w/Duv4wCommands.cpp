/*
 * Builds the SCPI lines the Duv4w driver sends and parses the replies it reads back. checkProgram
 * copies the configured mode, ranges and end settings into a Program and checks them. programHead
 * and stepLines then turn that Program and the sheet's rows into lines. The readers map reply
 * keywords back to the codes the writers use, so the current range 1/2/3, the voltage range 1/2
 * and the inverted input-at-end flag survive a write and a read. In CR mode the load keeps a
 * conductance while the sheet shows a resistance, so every CR value passes through reciprocal on
 * the way out and on the way in.
 */
#include "instrument/duv4w/Duv4wCommands.h"

#include "config/MachineKind.h"
#include "document/StepBounds.h"
#include "document/StepColumn.h"
#include "instrument/exchange/DriverExchange.h"
#include "instrument/exchange/ExchangeTexts.h"
#include "instrument/roles/StepCells.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"

#include <cmath>

namespace ivra::duv4wcmd {
namespace {

namespace col = StepColumn;

// The mode code of CR among 0 to 3, the position of "NCR" in the mode words.
constexpr int kCr = 3;

// The sheet's names of the columns a step line sends.
QString columnName(int column, int mode)
{
    // Any column a step line does not send gets an empty name.
    switch (column) {
    case col::Value:
        return str(mode == 0 ? 180 : mode == 1 ? 181 : mode == 2 ? 183 : 182);
    case col::Interval:
        return str(195);
    case col::Transition:
        return str(184);
    case col::Trigger:
        return str(186);
    case col::Output:
        return str(185);
    default:
        return {};
    }
}

// 1 / v, 0 for 0: conductance and resistance of the CR mode.
double reciprocal(double v)
{
    return v == 0.0 ? 0.0 : 1.0 / v;
}

bool isFlag(const QString& text, int& flag)
{
    // Only the keywords "0" and "1" are accepted as flags.
    return DriverExchange::readKeyword(text, {{"0", 0}, {"1", 1}}, flag);
}

// A step's value as the sheet shows it: the field as the load wrote it, or
// in CR mode the resistance of the conductance the load keeps ("%.5f").
bool valueCell(const QString& field, int mode, QString& cell)
{
    double v = 0;
    if (!DriverExchange::readNumber(field, v) || (mode == kCr && v <= 0.0)) {
        return false;
    }
    // In CR mode a conductance of 0.25 shows as "4.00000"; other modes keep the load's own digits.
    cell = mode == kCr ? num::fixed(1.0 / v, 5) : field.trimmed();
    return true;
}

} // namespace

bool checkProgram(const MoxModeSettings& m, const TransferSettings& t, const ConfigSettings& frame, Program& p,
                  QString& error)
{
    // SeqMode 1 selects the fast program, which always uses number 11 and never deletes all
    // programs.
    p.fast = frame.series.SeqMode == 1;
    p.mode = m.Mode;
    p.unit = m.Unit;
    p.repeat = m.Repeat;
    p.number = p.fast ? kFastProgram : t.WriteProgNo;
    p.deleteAll = !p.fast && t.AllDel == 1;
    p.currRange = frame.series.CurrRange;
    p.voltRange = frame.series.nVoltRange;
    p.inputOffAtEnd = frame.run.OutOff != 0;
    p.endValue = frame.series.OffCurr;
    p.intervalMs = frame.series.SeqTime;
    // CV and CP have no fast mode word, so they get their own message, text 632. A mode outside 0
    // to 3 falls through to the general message.
    if (p.fast && modeWord(true, p.mode).isEmpty() && p.mode >= 0 && p.mode <= 3) {
        error = str(632);
        return false;
    }
    // SeqMode must be 0 or 1 and a normal program number 1 to kNormalPrograms. The end value must
    // be finite and, in CR, not negative, since it goes out as a conductance. A fast interval must
    // be finite and above 0.
    const bool ok = (frame.series.SeqMode == 0 || p.fast) && p.mode >= 0 && p.mode <= 3 && p.unit >= 0 && p.unit <= 3 &&
                    p.repeat >= 1 && p.repeat <= 9999 && (p.fast || (p.number >= 1 && p.number <= kNormalPrograms)) &&
                    std::isfinite(p.endValue) && (p.mode != kCr || p.endValue >= 0.0) &&
                    (!p.fast || (std::isfinite(p.intervalMs) && p.intervalMs > 0.0));
    if (!ok) {
        error = exchangetext::badSettings();
    }
    return ok;
}

QString modeWord(bool fast, int mode)
{
    static const char* const normal[] = {"NCV", "NCC", "NCP", "NCR"};
    if (mode < 0 || mode > 3) {
        return {};
    }
    if (fast) {
        // Fast programs know only CC and CR; CV and CP give an empty word.
        return mode == 1 ? QStringLiteral("FCC") : mode == kCr ? QStringLiteral("FCR") : QString();
    }
    return QString::fromLatin1(normal[mode]);
}

bool readModeWord(const QString& reply, bool& fast, int& mode)
{
    // Fast modes count from 10.
    int code = 0;
    if (!DriverExchange::readKeyword(reply, {{"NCV", 0}, {"NCC", 1}, {"NCP", 2}, {"NCR", 3}, {"FCC", 11}, {"FCR", 13}},
                                     code)) {
        return false;
    }
    fast = code >= 10;
    // "FCR" gives 13, which means fast and mode 3; "NCC" gives 1, which means normal and mode 1.
    mode = code % 10;
    return true;
}

QString selectProgram(int number)
{
    return num::format("PROG:NAME %d", {number});
}

QStringList programHead(const Program& p, int stepCount)
{
    QStringList lines;
    if (p.fast) {
        // The fast head selects program 11, sets its step count and sends the interval in seconds,
        // so 250 ms goes out as 0.25.
        lines << selectProgram(kFastProgram) << num::format("PROG:FSP:END %d", {stepCount})
              << num::format("PROG:FSP:TIME %f", {p.intervalMs / 1000.0});
    } else {
        if (p.deleteAll) {
            // With deleteAll the steps of every normal program are cleared. The target program is
            // then selected and cleared again below.
            for (int n = 1; n <= kNormalPrograms; ++n) {
                lines << selectProgram(n) << QString::fromLatin1(kDeleteNormalSteps);
            }
        }
        lines << selectProgram(p.number) << QString::fromLatin1(kDeleteNormalSteps) << QString::fromLatin1(kNoChain);
    }
    lines << QStringLiteral("PROG:MODE ") + modeWord(p.fast, p.mode);
    lines << num::format("PROG:LOOP %d", {p.repeat});
    // Current range 1 is LOW, 2 is MED and any other value is HIGH; voltage range 1 is LOW and any
    // other value is HIGH.
    lines << (p.currRange == 1   ? QStringLiteral("PROG:CRAN LOW")
              : p.currRange == 2 ? QStringLiteral("PROG:CRAN MED")
                                 : QStringLiteral("PROG:CRAN HIGH"));
    lines << (p.voltRange == 1 ? QStringLiteral("PROG:VRAN LOW") : QStringLiteral("PROG:VRAN HIGH"));
    lines << (p.inputOffAtEnd ? QStringLiteral("PROG:LINP OFF") : QStringLiteral("PROG:LINP ON"));
    // A CR end value goes out as its conductance: 4 Ω is sent as 0.25000000, and 0 stays 0.
    lines << (p.mode == kCr ? num::format("PROG:LVAL %.8f", {reciprocal(p.endValue)})
                            : num::format("PROG:LVAL %.4f", {p.endValue}));
    return lines;
}

bool stepLines(const StepSource& source, const Program& p, QStringList& lines, QString& error)
{
    lines.clear();
    const int limit = p.fast ? kFastStepLimit : kNormalStepLimit;
    // Too many rows are refused with the message for this program kind before any cell is read.
    if (source.count > limit) {
        error = str(p.fast ? 309 : 312);
        return false;
    }
    // A positive count needs a cell source.
    if (source.count < 0 || (source.count > 0 && !source.cell)) {
        error = exchangetext::badSettings();
        return false;
    }
    const int mode = p.mode;
    const StepBounds::Range time = StepBounds::interval(MachineKind::Duv4w, p.unit);
    for (int row = 0; row < source.count; ++row) {
        stepcells::RowReader cells(source, row, [mode](int column) { return columnName(column, mode); });
        // The numbers go as the sheet writes them (an empty value stays
        // empty); a resistance goes as its conductance, a time in ms, min or
        // h as seconds.
        QString value;
        if (p.mode == kCr) {
            const double ohm = cells.number(col::Value, StepBounds::Value);
            // A non-positive or unreadable resistance marks the cell as failed, but the line is
            // still built. The row's errors come out together at cells.ok below.
            if (!(ohm > 0.0)) {
                cells.fail(col::Value);
            }
            value = num::fixed(reciprocal(ohm), 8);
        } else {
            value = cells.written(col::Value, StepBounds::Value, 5);
        }
        const int trigger = cells.flag(col::Trigger);
        if (p.fast) {
            lines << num::format("PROG:FSP:EDIT %d,", {row + 1}) + value + num::format(",%d", {trigger});
        } else {
            QString written;
            const double v = cells.stepTime(col::Interval, time, &written);
            // Unit 1 sends the time text as written; unit 0 converts milliseconds to seconds;
            // units above 1 become whole seconds.
            const QString seconds = p.unit == 1   ? written
                                    : p.unit == 0 ? stepcells::millisecondsAsSeconds(v)
                                                  : stepcells::wholeSeconds(v, p.unit);
            const int output = cells.flag(col::Output);
            const int transition = cells.flag(col::Transition);
            // The fields go in the order number, value, seconds, output, transition, trigger and a
            // final 0, the same order readNormalStep reads them back.
            lines << num::format("PROG:NSP:INS %d,", {row + 1}) + value + u',' + seconds +
                         num::format(",%d,%d,%d,0", {output, transition, trigger});
        }
        if (!cells.ok(error)) {
            // The lines are cleared when a row fails, so the caller never gets part of a program.
            lines.clear();
            return false;
        }
    }
    return true;
}

bool readCurrRange(const QString& reply, int& range)
{
    // MED and MEDIUM both read as 2, the code programHead writes as MED.
    return DriverExchange::readKeyword(reply, {{"LOW", 1}, {"MED", 2}, {"MEDIUM", 2}, {"HIGH", 3}}, range);
}

bool readVoltRange(const QString& reply, int& range)
{
    return DriverExchange::readKeyword(reply, {{"LOW", 1}, {"HIGH", 2}}, range);
}

bool readInputOffAtEnd(const QString& reply, int& outOff)
{
    int on = 0;
    if (!readOnOff(reply, on)) {
        return false;
    }
    // The flag is inverted: "PROG:LINP ON" reads as OutOff 0.
    outOff = on ? 0 : 1;
    return true;
}

bool readCount(const QString& reply, int limit, int& count)
{
    double v = 0;
    // Only a whole number from 0 to limit passes: "3.0" reads as 3, while "3.5" fails.
    if (!DriverExchange::readNumber(reply, v) || v != std::floor(v) || v < 0 || v > limit) {
        return false;
    }
    count = int(v);
    return true;
}

bool readNormalStep(const QString& reply, int mode, QStringList& cells, QString& time)
{
    const QStringList f = DriverExchange::replyFields(reply, 5);
    double seconds = 0;
    int flag = 0;
    QString value;
    // Each flag field must be 0 or 1; flag is used only for this check, and the cells keep the
    // trimmed text.
    if (f.size() != 5 || !valueCell(f[0], mode, value) || !DriverExchange::readNumber(f[1], seconds) || seconds < 0 ||
        !isFlag(f[2], flag) || !isFlag(f[3], flag) || !isFlag(f[4], flag)) {
        return false;
    }
    cells[col::Value] = value;
    // The time stays as text so that ConvertReadTimes can place it in a unit.
    time = f[1].trimmed();
    cells[col::Output] = f[2].trimmed();
    cells[col::Transition] = f[3].trimmed();
    cells[col::Trigger] = f[4].trimmed();
    return true;
}

bool readFastStep(const QString& reply, int mode, QStringList& cells)
{
    const QStringList f = DriverExchange::replyFields(reply, 2);
    int trigger = 0;
    QString value;
    if (f.size() != 2 || !valueCell(f[0], mode, value) || !isFlag(f[1], trigger)) {
        return false;
    }
    cells[col::Value] = value;
    cells[col::Trigger] = f[1].trimmed();
    // A fast step reply has no output or transition field, so these cells are fixed at 0 and 1.
    cells[col::Transition] = QStringLiteral("0");
    cells[col::Output] = QStringLiteral("1");
    return true;
}

bool readEndValue(const QString& reply, int mode, double& value)
{
    double v = 0;
    if (!DriverExchange::readNumber(reply, v) || (mode == kCr && v < 0)) {
        return false;
    }
    // In CR a conductance of 0.25 becomes 4, rounded through "%.5f"; a conductance of 0 stays 0.
    value = mode == kCr ? num::roundThrough(reciprocal(v), "%.5f") : v;
    return true;
}

QStringList initialValues(const InitialValueSettings& i)
{
    QStringList lines;
    // Only values whose flag is exactly 1 are sent, in the order current, voltage, power,
    // resistance. The resistance goes out as its conductance.
    if (i.bInitCurr == 1) {
        lines << num::format("CURR %.5f", {i.InitCurr});
    }
    if (i.bInitVolt == 1) {
        lines << num::format("VOLT %.3f", {i.InitVolt});
    }
    if (i.bInitPower == 1) {
        lines << num::format("POW %.4f", {i.InitPower});
    }
    if (i.bInitRes == 1) {
        lines << num::format("COND %.8f", {reciprocal(i.InitRes)});
    }
    return lines;
}

int alarmCode(int w)
{
    if (w == 0) {
        return 0;
    }
    // The first set bit in this order wins: 0x12 has both 0x10 and 0x02 and gives 4. Bits outside
    // these six give 0.
    if (w & 0x800) {
        return 6;
    }
    if (w & 0x10) {
        return 4;
    }
    if (w & 0x01) {
        return 1;
    }
    if (w & 0x02) {
        return 2;
    }
    if (w & 0x08) {
        return 3;
    }
    if (w & 0x200) {
        return 5;
    }
    return 0;
}

bool readTrip(const QString& reply, int& trips)
{
    // TRIP reads as 1, and LIM or LIMIT as 0, matching what protectionCommands writes.
    return DriverExchange::readKeyword(reply, {{"TRIP", 1}, {"LIM", 0}, {"LIMIT", 0}}, trips);
}

bool readOnOff(const QString& reply, int& on)
{
    return DriverExchange::readKeyword(reply, {{"1", 1}, {"ON", 1}, {"0", 0}, {"OFF", 0}}, on);
}

QStringList protectionCommands(double ocp, double opp, double uvp, int ocpTrips, int oppTrips, int uvpOn)
{
    QStringList lines;
    lines << num::format("CURR:PROT %.4f", {ocp});
    // Only a flag of exactly 1 selects TRIP; any other value selects LIM.
    lines << (ocpTrips == 1 ? QStringLiteral("CURR:PROT:ACT TRIP") : QStringLiteral("CURR:PROT:ACT LIM"));
    lines << num::format("POW:PROT %.4f", {opp});
    lines << (oppTrips == 1 ? QStringLiteral("POW:PROT:ACT TRIP") : QStringLiteral("POW:PROT:ACT LIM"));
    // The state goes before the level, and the level is sent only when UVP is on, so uvp is unused
    // otherwise.
    lines << (uvpOn == 1 ? QStringLiteral("VOLT:PROT:STAT ON") : QStringLiteral("VOLT:PROT:STAT OFF"));
    if (uvpOn == 1) {
        lines << num::format("VOLT:PROT:UND %.4f", {uvp});
    }
    return lines;
}

} // namespace ivra::duv4wcmd
