#pragma once
// The main-frame settings that the sequence views read: machine kind, operation
// mode, time unit, speed, the Mox option flags, the initial values and the
// resolution settings of graph editing. The host fills it from its persisted
// settings and hands the views a source that returns the current values.

#include <QString>
#include <QStringList>

#include <functional>

namespace ivra::views {

enum MachineKindValue {
    KindSov = 0,
    KindTiv = 1,
    KindDuv3w = 2,
    KindNarla = 3,
    KindKev = 4,
    KindDuv4w = 5,
    KindLom = 6,
    KindZok = 7,
    KindMox = 8
};

struct ViewSettings {
    int machineKind = KindMox;
    int mode = 0;    // 0 CV, 1 CC, 2 CP, 3 CR
    int unit = 1;    // 0 ms, 1 s, 2 min, 3 h
    int seqMode = 0; // 0 normal, 1 fast

    // Mox option flags (which optional sheet columns show, how ramps start).
    bool bTrig = false;
    bool bOut = false;
    bool bPause = false;
    bool bRamp = false;
    bool bGroup = false;
    bool bAc = false;
    bool bAmp = false;
    bool bFreq = false;
    bool bPhase = false;
    bool bDuty = false;

    // The other kinds' sequence settings: per-step limits of Sov and Kev,
    // what a new step of those kinds gets, the limits of a run, the fast
    // interval in ms.
    bool bCv = false;
    bool bCc = false;
    double cvVal = 0.0;
    double ccVal = 0.0;
    double offCurr = 0.0;
    int state = 0;
    double freq = 50.0;
    double seqTime = 1.0;
    double limitVolt = 10.0;
    double limitCurr = 1.0;
    // Zok: the OVP a new step gets, fixed or a percentage of its value or limit.
    int nOvp = 0;
    double constOvp = 0.0;
    int persentOvp = 5;
    // Duv4w: decimal places of the values by mode.
    int voltPlace = 1;
    int currPlace = 2;
    int powerPlace = 2;
    int resistPlace = 1;
    // The waveform names a Narla step may use.
    QStringList waveNames;

    // Initial values by operation mode.
    bool bInitVolt = false;
    bool bInitCurr = false;
    bool bInitPower = false;
    bool bInitRes = false;
    double initVolt = 0.0;
    double initCurr = 0.0;
    double initPower = 0.0;
    double initRes = 0.0;

    // Graph editing: decimals of dragged times (-1..2) and values (-1..3);
    // onlyStep 0 draws every new step as a step.
    int resolutionTime = -1;
    int resolutionValue = -1;
    int onlyStep = 0;

    // Keep window positions and column widths ("bPos").
    bool savePositions = false;

    // Folder of the user-waveform files and the titles of the sixteen slots.
    QString userWaveFolder;
    QString userWaveTitles[16];

    // Initial value of sequence slot 0 by the operation mode and its flag.
    double initialValue() const
    {
        switch (mode) {
        case 0:
            return bInitVolt ? initVolt : 0.0;
        case 1:
            return bInitCurr ? initCurr : 0.0;
        case 2:
            return bInitPower ? initPower : 0.0;
        case 3:
            return bInitRes ? initRes : 0.0;
        default:
            return 0.0;
        }
    }
};

using ViewSettingsSource = std::function<ViewSettings()>;

} // namespace ivra::views

namespace ivra {
struct ConfigSettings;
class CMainDoc;
} // namespace ivra

namespace ivra::views {

// The views' values taken from the main frame's settings.
ViewSettings viewSettingsFrom(const ConfigSettings& config, int machineKind);

// The formats the document gives the kind's cells (document/SeqFields): of a
// value, and the text of a step time (a Lom's in seconds moved to the nearest
// half second).
const char* valueFormatOf(const ViewSettings& s);
QString intervalTextOf(double value, const ViewSettings& s);
// A source that reads the settings the document's context points at (the
// defaults when it has none).
ViewSettingsSource documentSettingsSource(const CMainDoc& doc);

} // namespace ivra::views
