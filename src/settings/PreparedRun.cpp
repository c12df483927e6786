/*
 * Builds the PreparedRun value the run dialog reads. afterWrite and afterRead wrap the Mox's mode
 * in a PreparedSeries and pass it to forSeries, which any series can use, while emptied gives a
 * run with no program. Each one raises the serial by one from the caller's previous value.
 */
#include "settings/PreparedRun.h"

#include "document/StepColumn.h"
#include "platform/NumberText.h"
#include "settings/SettingsTexts.h"

namespace ivra {

double PreparedRun::secondsPerUnit(int unit)
{
    switch (unit) {
    case 0:
        // Unit 0 is milliseconds, 2 minutes and 3 hours; any other unit counts as seconds.
        return 0.001;
    case 2:
        return 60.0;
    case 3:
        return 3600.0;
    default:
        return 1.0;
    }
}

namespace {

// The Mox's own settings as a series row: groups and the endless mark as its mode says.
PreparedSeries moxSeries(const MoxModeSettings& settings)
{
    PreparedSeries series;
    series.mode = settings;
    // The Mox always marks an endless repeat, and groups follow bGroup, so forSeries keeps bGroup
    // only when it was 1.
    series.endlessMark = true;
    series.groups = settings.bGroup == 1;
    return series;
}

} // namespace

PreparedRun PreparedRun::forSeries(const StepTable& rows, const PreparedSeries& series, bool read, int previousSerial)
{
    PreparedRun run;
    run.serial = previousSerial + 1;
    run.settings = series.mode;
    // The mode's group and endless flags mean something only where the series says so.
    run.settings.bGroup = series.groups ? 1 : 0;
    if (!series.endlessMark) {
        run.settings.bInf = 0;
    }
    run.steps = rows;
    run.programSteps = rows.stepCount();
    run.repeat = run.settings.Repeat;
    // Sums the Interval column over all rows and scales the total by the unit; for example,
    // intervals of 1.5 and 2.5 in unit 2 give 4 × 60 = 240 seconds.
    double total = 0.0;
    for (int row = 0; row < rows.stepCount(); ++row) {
        total += rows.number(row, StepColumn::Interval);
    }
    run.passSeconds = total * PreparedRun::secondsPerUnit(run.settings.Unit);
    // A group script leaves the loop and step totals empty.
    if (!series.groups) {
        run.loopTotal = run.settings.bInf == 1 ? settingstext::transferText(settingstext::EndlessLoops)
                                               : num::sprintf("/ %d", run.settings.Repeat);
        run.stepTotal = num::sprintf("/ %d", run.programSteps);
    }
    if (series.sequences > 0) {
        run.sequenceTotal = num::sprintf("/ %d", series.sequences);
    }
    run.currentRange = series.currentRange;
    run.voltageRange = series.voltageRange;
    run.automaticRange = read;
    return run;
}

ConfigSettings PreparedRun::runConfig(const ConfigSettings& frame) const
{
    ConfigSettings config = frame;
    // A serial of 0 means no transfer has prepared a run yet, so the frame's own mode is kept.
    if (serial != 0) {
        config.mode = settings;
    }
    return config;
}

PreparedRun PreparedRun::emptied(const MoxModeSettings& settings, int previousSerial)
{
    PreparedRun run;
    run.serial = previousSerial + 1;
    run.settings = settings;
    run.settings.bGroup = 0;
    run.repeat = settings.Repeat;
    run.loopTotal = QStringLiteral(" ");
    run.stepTotal = QStringLiteral(" ");
    return run;
}

PreparedRun PreparedRun::afterWrite(const StepTable& rows, const MoxModeSettings& settings, int previousSerial)
{
    return forSeries(rows, moxSeries(settings), false, previousSerial);
}

PreparedRun PreparedRun::afterRead(const StepTable& rows, const MoxModeSettings& settings, int previousSerial)
{
    PreparedSeries series = moxSeries(settings);
    series.groups = false; // a read gives one program, never a script
    return forSeries(rows, series, true, previousSerial);
}

} // namespace ivra
