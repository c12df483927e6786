/*
 * Builds the Zok command lines and parses the supply's replies for the driver's program, run and
 * protection jobs, holding no state between calls. checkProgram checks the settings into a
 * Program, which stepLines then turns into one insert line per sheet row. The read-back goes the
 * other way: stepQuery and readStep handle each step, and clockSeconds turns the step's h:m:s time
 * into seconds. The sheet's spare columns hold what a Zok step adds: the limit quantity, the power
 * limit and the OVP.
 */
#include "instrument/zok/ZokCommands.h"

#include "config/MachineKind.h"
#include "document/StepBounds.h"
#include "document/StepColumn.h"
#include "instrument/exchange/DriverExchange.h"
#include "instrument/exchange/ExchangeTexts.h"
#include "instrument/roles/StepCells.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"

#include <cmath>

namespace ivra::zokcmd {
namespace {

namespace col = StepColumn;

// The Zok's own meanings of the sheet's columns.
constexpr int kLimitColumn = col::RampStart; // the quantity the mode does not set: current in CV, voltage in CC
constexpr int kPowerColumn = col::Frequency; // the power limit a step was written with
constexpr int kOvpColumn = col::Trigger;     // the step's OVP

// The sheet's names of the columns a step line sends.
QString columnName(int column, int mode)
{
    // The names only label a bad cell in the error text; mode 1 swaps the names of the value and
    // limit columns.
    switch (column) {
    case col::Value:
        return str(mode == 0 ? 180 : 181);
    case kLimitColumn:
        return str(mode == 0 ? 181 : 180);
    case col::Interval:
        return str(195);
    case kOvpColumn:
        return QStringLiteral("OVP");
    default:
        return {};
    }
}

} // namespace

bool checkProgram(const MoxModeSettings& m, const TransferSettings& t, double limitPower, Program& p, QString& error)
{
    p.mode = m.Mode;
    p.unit = m.Unit;
    p.repeat = m.Repeat;
    p.number = t.WriteProgNo;
    p.limitPower = limitPower;
    // program is filled even when the check fails; only the result and error tell the caller to
    // stop.
    const bool ok = (p.mode == 0 || p.mode == 1) && p.unit >= 0 && p.unit <= 3 && p.repeat >= 1 && p.number >= 1 &&
                    p.number <= 16 && std::isfinite(limitPower) && limitPower >= 0;
    if (!ok) {
        error = exchangetext::badSettings();
    }
    return ok;
}

QString selectProgram(int number)
{
    return num::format("PROG:NAME %d", {number});
}

QString repeatCommand(int repeat)
{
    // For example, 5 gives "PROG:REP 5", while 9999 or 20000 gives "PROG:REP FOR".
    return repeat >= kEndless ? QStringLiteral("PROG:REP FOR") : num::format("PROG:REP %d", {repeat});
}

bool stepLines(const StepSource& source, const Program& p, QStringList& lines, QString& error)
{
    lines.clear();
    if (source.count > kStepLimit) {
        error = str(315);
        return false;
    }
    // A null cell source is refused only when there are rows to read; zero rows give an empty list
    // and success.
    if (source.count < 0 || (source.count > 0 && !source.cell)) {
        error = exchangetext::badSettings();
        return false;
    }
    // The power limit is sent with one decimal on every line, so 6180 goes as 6180.0.
    const QString power = num::fixed(p.limitPower, 1);
    const int mode = p.mode;
    const StepBounds::Range range = StepBounds::interval(MachineKind::Zok, p.unit);
    for (int row = 0; row < source.count; ++row) {
        stepcells::RowReader cells(source, row, [mode](int column) { return columnName(column, mode); });
        // The cells go as the sheet writes them; a time in ms, min or h as
        // seconds.
        const QString value = cells.written(col::Value, StepBounds::Value);
        const QString other = cells.written(kLimitColumn, StepBounds::Value);
        const QString ovp = cells.written(kOvpColumn, StepBounds::Value);
        QString written;
        const double v = cells.stepTime(col::Interval, range, &written);
        const QString time = p.unit == 1   ? written
                             : p.unit == 0 ? stepcells::millisecondsAsSeconds(v)
                                           : stepcells::wholeSeconds(v, p.unit);
        // All cells of the row are read before ok is asked, and a failure clears lines so the
        // caller never gets a partial program.
        if (!cells.ok(error)) {
            lines.clear();
            return false;
        }
        const QString& volt = p.mode == 0 ? value : other;
        const QString& curr = p.mode == 0 ? other : value;
        // In mode 0 the value cell is the voltage, so row 0 with value 12, limit 3, OVP 15 and 10
        // s gives "PROG:STEP1:INS 12,3,6180.0,15,10".
        lines << num::format("PROG:STEP%d:INS ", {row + 1}) + volt + u',' + curr + u',' + power + u',' + ovp + u',' +
                     time;
    }
    return true;
}

QString stepQuery(int step)
{
    return num::format("PROG:STEP%d?", {step});
}

bool clockSeconds(const QString& text, double& seconds)
{
    const QStringList parts = text.trimmed().split(u':');
    if (parts.size() != 3) {
        return false;
    }
    double total = 0;
    for (int i = 0; i < 3; ++i) {
        double v = 0;
        if (!DriverExchange::readNumber(parts[i], v) || v < 0) {
            return false;
        }
        // Each part multiplies the running total by 60 before it is added, so "1:02:03.5" gives
        // (1*60+2)*60+3.5 = 3723.5 seconds; parts are not bounded by 59.
        total = total * 60.0 + v;
    }
    seconds = total;
    return true;
}

bool readStep(const QString& reply, int mode, QStringList& cells, double& seconds)
{
    const QStringList f = DriverExchange::replyFields(reply, 5);
    // seconds is set before the numeric fields are checked, so it can change on a false result;
    // cells change only on success.
    if (f.size() != 5 || !clockSeconds(f[4], seconds)) {
        return false;
    }
    for (int i = 0; i < 4; ++i) {
        double v = 0;
        if (!DriverExchange::readNumber(f[i], v)) {
            return false;
        }
    }
    // The fields as the supply wrote them.
    cells[mode == 0 ? col::Value : kLimitColumn] = f[0].trimmed();
    cells[mode == 0 ? kLimitColumn : col::Value] = f[1].trimmed();
    cells[kPowerColumn] = f[2].trimmed();
    cells[kOvpColumn] = f[3].trimmed();
    cells[col::Transition] = QStringLiteral("0");
    cells[col::Output] = QStringLiteral("1");
    return true;
}

bool readRepeat(const QString& reply, int& repeat)
{
    if (reply.trimmed() == QLatin1String(kForeverReply)) {
        repeat = kEndless;
        return true;
    }
    double v = 0;
    // Only the exact text of kForeverReply means endless; a numeric 9999 or more, or a fraction,
    // is refused.
    if (!DriverExchange::readNumber(reply, v) || v != std::floor(v) || v < 1 || v >= kEndless) {
        return false;
    }
    repeat = int(v);
    return true;
}

QStringList protectionCommands(double ovp, double ocp, double opp)
{
    // Values are sent with two decimals, so 60 goes as ":VOLT:PROT 60.00".
    return {num::format(":VOLT:PROT %.2f", {ovp}), num::format(":CURR:PROT %.2f", {ocp}),
            num::format(":POW:PROT %.2f", {opp})};
}

QStringList foldbackCommands(int mode, double delay)
{
    static const char* const words[] = {"NONE", "CC", "CV", "CP"};
    if (mode < 0 || mode > 3) {
        return {};
    }
    QStringList lines = {QStringLiteral("OUTP:PROT:FOLD ") + QString::fromLatin1(words[mode])};
    // Mode 0 sends no delay line, so a delay given with it is dropped.
    if (mode != 0) {
        lines << num::format("OUTP:PROT:FOLD:DEL %.2f", {delay});
    }
    return lines;
}

bool readFoldback(const QString& reply, int& mode)
{
    return DriverExchange::readKeyword(reply, {{"NONE", 0}, {"CC", 1}, {"CV", 2}, {"CP", 3}}, mode);
}

} // namespace ivra::zokcmd
