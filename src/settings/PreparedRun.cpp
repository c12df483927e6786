#include "settings/PreparedRun.h"

#include "document/StepColumn.h"
#include "platform/NumberText.h"
#include "settings/SettingsTexts.h"

namespace ivra {

double PreparedRun::secondsPerUnit(int unit)
{
    switch (unit) {
    case 0:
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

PreparedRun prepare(const StepTable& rows, const MoxModeSettings& settings, int previousSerial)
{
    PreparedRun run;
    run.serial = previousSerial + 1;
    run.settings = settings;
    run.steps = rows;
    run.programSteps = rows.stepCount();
    run.repeat = settings.Repeat;
    double total = 0.0;
    for (int row = 0; row < rows.stepCount(); ++row) {
        total += rows.number(row, StepColumn::Interval);
    }
    run.passSeconds = total * PreparedRun::secondsPerUnit(settings.Unit);
    if (settings.bGroup != 1) {
        run.loopTotal = settings.bInf == 1 ? settingstext::transferText(settingstext::EndlessLoops)
                                           : num::sprintf("/ %d", settings.Repeat);
        run.stepTotal = num::sprintf("/ %d", run.programSteps);
    }
    return run;
}

} // namespace

ConfigSettings PreparedRun::runConfig(const ConfigSettings& frame) const
{
    ConfigSettings config = frame;
    if (serial != 0) {
        config.mode = settings;
    }
    return config;
}

PreparedRun PreparedRun::afterWrite(const StepTable& rows, const MoxModeSettings& settings, int previousSerial)
{
    return prepare(rows, settings, previousSerial);
}

PreparedRun PreparedRun::afterRead(const StepTable& rows, const MoxModeSettings& settings, int previousSerial)
{
    MoxModeSettings read = settings;
    read.bGroup = 0;
    PreparedRun run = prepare(rows, read, previousSerial);
    run.automaticRange = true;
    return run;
}

} // namespace ivra
