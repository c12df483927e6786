#pragma once
// The values of the Duv4w direct-control dialog and their profile keys: the
// four set-point stores (current, resistance, voltage, power), the mode and
// ranges, the slew rate, the model and its parallel units, and the monitor
// keys every direct-control dialog shares, with this dialog's defaults and
// formats. A stored mode, range or model outside its items reads as the
// default.

#include "direct/DirectBarColors.h"
#include "direct/DirectMonitorSettings.h"
#include "direct/SetPointGroup.h"
#include "settings/DuvRanges.h"

#include <QStringList>

namespace ivra {

class Profile;

struct DuvDirectSettings : DirectBarColors {
    SetPointGroup curr;      // "DirectCurr", "m_dCurrMax", "m_dCurrMin", "dCurrStep"
    SetPointGroup res;       // "DirectRes", "m_dResMax", "m_dResMin", "dResStep"
    SetPointGroup volt;      // "DirectVolt", "m_dVoltMax", "m_dVoltMin", "dVoltStep"
    SetPointGroup power;     // "DirectPower", "m_dPowerMax", "m_dPowerMin", "dPowerStep"
    int nMode = 1;           // 0 CV, 1 CC, 2 CP, 3 CR, 4 CC+CV, 5 CR+CV
    int m_nCurrRange = 2;    // 0 L, 1 M, 2 H
    int m_nVoltRange = 1;    // 0 L, 1 H
    double DirectSlew = 0.0; // A/us
    // The model and its parallel units; the kind ("m_nParaKind") is booster
    // units until the dialog stored another.
    DuvParallelSettings parallel{0, 0, 1, 1, 1};
    double m_dVoltMonMax = 150.0, m_dVoltMonMin = 0.0;
    double m_dCurrMonMax = 10.0, m_dCurrMonMin = 0.0;
    double m_dPowerMonMax = 150.0, m_dPowerMonMin = 0.0;
    DirectMonitorSettings monitor;

    DuvDirectSettings();

    void load(const Profile& profile);
    void write(Profile& profile, const QStringList& keys) const;

    // The keys the OK button writes, and those written whenever the dialog goes.
    static const QStringList& closingKeys();
    static const QStringList& lastingKeys();
};

} // namespace ivra
