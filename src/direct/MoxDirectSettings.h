#pragma once
// The values of the Mox direct-control dialog and their profile keys (section
// "Config", shared with the other series' direct-control dialogs, which give
// some keys other meanings, and "Graph" for the level-bar colours). One table
// holds each key's name, type, format and default; a stored index outside
// its control's items (a value another series left) reads as the default.

#include "direct/DirectBarColors.h"
#include "direct/DirectMonitorSettings.h"
#include "direct/SetPointGroup.h"

#include <QString>
#include <QStringList>

namespace ivra {

class Profile;

struct MoxDirectSettings : DirectBarColors {
    // Set points: value, limits and step of each group.
    SetPointGroup dc;        // "DirectVolt", "m_dVoltMax", "m_dVoltMin", "dVoltStep"
    SetPointGroup ac;        // "DirectCurr", "m_dCurrMax", "m_dCurrMin", "dCurrStep"
    SetPointGroup frequency; // "DirectPower", "m_dPowerMax", "m_dPowerMin", "dPowerStep"
    double m_dVoltMonMax = 20.0, m_dVoltMonMin = 0.0;
    double m_dCurrMonMax = 20.0, m_dCurrMonMin = 0.0;

    int nMode = 2;   // 2 DC, 3 AC+DC
    int nRange = 0;  // 0 CV, 1 CC
    int nRange2 = 0; // 0 bipolar, 1 unipolar
    int m_nVoltResp = 0, m_nCurrResp = 0, m_nModelResp = 0;
    int nBank = 0; // waveform 0..18
    int m_bPhase = 0;
    int m_nDeg = 0;
    int m_bDuty = 0;
    double m_dDuty = 50.0;
    int m_bSweep = 0;
    double m_dStartFreq = 100.0, m_dEndFreq = 1000.0, m_dFreqTime = 1.0;
    int m_nSweep = 0;    // 0 linear, 1 logarithmic
    int m_nMeasMode = 0; // 0 DC, 1 AC, 2 DC+AC, 3 peak maximum, 4 peak minimum
    int m_bMeasTime = 0;
    double m_dMeasTime = 0.1;
    int m_bSoftStart = 0, m_bSoftStop = 0;
    double m_dSoftStart = 10.0, m_dSoftStop = 10.0;
    DirectMonitorSettings monitor;

    MoxDirectSettings();

    // Reads every key; a missing key, or an index outside its items, keeps
    // the default.
    void load(const Profile& profile);
    // Writes the named keys of section "Config" in their formats.
    void write(Profile& profile, const QStringList& keys) const;

    // The keys the close button writes, and those written whenever the
    // dialog goes.
    static const QStringList& closingKeys();
    static const QStringList& lastingKeys();
};

} // namespace ivra
