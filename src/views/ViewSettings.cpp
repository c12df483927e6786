#include "views/ViewSettings.h"

#include "config/ConfigSettings.h"
#include "document/CMainDoc.h"

namespace ivra::views {

ViewSettings viewSettingsFrom(const ConfigSettings& c, int machineKind)
{
    ViewSettings s;
    s.machineKind = machineKind;
    s.mode = c.mode.Mode;
    s.unit = c.mode.Unit;
    s.seqMode = machineKind == KindMox ? 0 : c.series.SeqMode;
    s.bTrig = c.mode.bTrig != 0;
    s.bOut = c.mode.bOut != 0;
    s.bPause = c.mode.bPause != 0;
    s.bRamp = c.mode.bRamp != 0;
    s.bGroup = c.mode.bGroup != 0;
    s.bAc = c.mode.bAc != 0;
    s.bAmp = c.mode.bAmp != 0;
    s.bFreq = c.mode.bFreq != 0;
    s.bPhase = c.mode.bPhase != 0;
    s.bDuty = c.mode.bDuty != 0;
    s.bInitVolt = c.initial.bInitVolt != 0;
    s.bInitCurr = c.initial.bInitCurr != 0;
    s.bInitPower = c.initial.bInitPower != 0;
    s.bInitRes = c.initial.bInitRes != 0;
    s.initVolt = c.initial.InitVolt;
    s.initCurr = c.initial.InitCurr;
    s.initPower = c.initial.InitPower;
    s.initRes = c.initial.InitRes;
    s.resolutionTime = c.display.m_nResolutionTime;
    s.resolutionValue = c.display.m_nResolutionValue;
    s.onlyStep = c.display.m_nOnlyStep;
    return s;
}

ViewSettingsSource documentSettingsSource(const CMainDoc& doc)
{
    return [&doc] {
        const DocumentContext& ctx = doc.context();
        ViewSettings s = ctx.settings != nullptr ? viewSettingsFrom(*ctx.settings, ctx.machineKind) : ViewSettings();
        s.userWaveFolder = ctx.userWaveFolder;
        return s;
    };
}

} // namespace ivra::views
