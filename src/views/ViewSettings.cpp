/*
 * Converts the persisted ConfigSettings into the ViewSettings the views read. It also rebuilds the
 * small ConfigSettings part that SeqFields needs to format a kind's cells. documentSettingsSource
 * wraps the conversion in a callable that rereads the document's context on every call. Views
 * therefore always see the current settings, not a copy taken once.
 */
#include "views/ViewSettings.h"

#include "config/ConfigSettings.h"
#include "document/CMainDoc.h"
#include "document/SeqFields.h"

namespace ivra::views {

namespace {

// The settings the document's cell formats read.
ConfigSettings formSettings(const ViewSettings& s)
{
    // Only the mode, unit, sequence mode and decimal places are copied; every other field keeps
    // ConfigSettings' defaults.
    ConfigSettings c;
    c.mode.Mode = s.mode;
    c.mode.Unit = s.unit;
    c.series.SeqMode = s.seqMode;
    c.display.VoltPlace = s.voltPlace;
    c.display.CurrPlace = s.currPlace;
    c.display.PowerPlace = s.powerPlace;
    c.display.ResistPlace = s.resistPlace;
    return c;
}

} // namespace

const char* valueFormatOf(const ViewSettings& s)
{
    return SeqFields::valueFormat(s.machineKind, formSettings(s));
}

QString intervalTextOf(double value, const ViewSettings& s)
{
    return SeqFields::interval(value, s.machineKind, formSettings(s));
}

ViewSettings viewSettingsFrom(const ConfigSettings& c, int machineKind)
{
    ViewSettings s;
    s.machineKind = machineKind;
    s.mode = c.mode.Mode;
    s.unit = c.mode.Unit;
    // A Mox always reads as normal sequence mode, so the fast mode's editing limits never apply to
    // it.
    s.seqMode = machineKind == KindMox ? 0 : c.series.SeqMode;
    // The option flags are the Mox's: the other kinds' columns mean other things.
    const bool mox = machineKind == KindMox;
    // Each option flag is false for other kinds, even when the config sets it.
    s.bTrig = mox && c.mode.bTrig != 0;
    s.bOut = mox && c.mode.bOut != 0;
    s.bPause = mox && c.mode.bPause != 0;
    s.bRamp = mox && c.mode.bRamp != 0;
    s.bGroup = mox && c.mode.bGroup != 0;
    s.bAc = mox && c.mode.bAc != 0;
    s.bAmp = mox && c.mode.bAmp != 0;
    s.bFreq = mox && c.mode.bFreq != 0;
    s.bPhase = mox && c.mode.bPhase != 0;
    s.bDuty = mox && c.mode.bDuty != 0;
    // The initial values are copied for every kind.
    s.bInitVolt = c.initial.bInitVolt != 0;
    s.bInitCurr = c.initial.bInitCurr != 0;
    s.bInitPower = c.initial.bInitPower != 0;
    s.bInitRes = c.initial.bInitRes != 0;
    s.initVolt = c.initial.InitVolt;
    s.initCurr = c.initial.InitCurr;
    s.initPower = c.initial.InitPower;
    s.initRes = c.initial.InitRes;
    s.bCv = c.series.bCv != 0;
    s.bCc = c.series.bCc != 0;
    s.cvVal = c.series.CvVal;
    s.ccVal = c.series.CcVal;
    s.offCurr = c.series.OffCurr;
    s.state = c.series.State;
    s.freq = c.series.Freq;
    s.seqTime = c.series.SeqTime;
    s.limitVolt = c.protection.LimitVolt;
    s.limitCurr = c.protection.LimitCurr;
    s.nOvp = c.protection.nOvp;
    s.constOvp = c.protection.ConstOvp;
    s.persentOvp = c.protection.PersentOvp;
    s.voltPlace = c.display.VoltPlace;
    s.currPlace = c.display.CurrPlace;
    s.powerPlace = c.display.PowerPlace;
    s.resistPlace = c.display.ResistPlace;
    s.resolutionTime = c.display.m_nResolutionTime;
    s.resolutionValue = c.display.m_nResolutionValue;
    s.onlyStep = c.display.m_nOnlyStep;
    return s;
}

ViewSettingsSource documentSettingsSource(const CMainDoc& doc)
{
    // The document is captured by reference, so the source must not be called after the document
    // is gone.
    return [&doc] {
        const DocumentContext& ctx = doc.context();
        // Without settings the defaults are used, but the wave folder and names still come from
        // the context.
        ViewSettings s = ctx.settings != nullptr ? viewSettingsFrom(*ctx.settings, ctx.machineKind) : ViewSettings();
        s.userWaveFolder = ctx.userWaveFolder;
        s.waveNames = ctx.waveNames;
        return s;
    };
}

} // namespace ivra::views
