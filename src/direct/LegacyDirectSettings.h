#pragma once
// The values of the direct-control dialog of the legacy series (Sov, Tiv,
// Duv3w, Kev, Lom, Zok) and their profile keys: the keys every direct-control
// dialog shares, with this dialog's meanings, defaults and formats.

#include "direct/DirectBarColors.h"
#include "direct/DirectMonitorSettings.h"
#include "direct/SetPointGroup.h"

#include <QStringList>

namespace ivra {

class Profile;

struct LegacyDirectSettings : DirectBarColors {
    SetPointGroup volt;                        // "DirectVolt", "m_dVoltMax", "m_dVoltMin", "dVoltStep"
    SetPointGroup curr;                        // "DirectCurr", "m_dCurrMax", "m_dCurrMin", "dCurrStep"
    double DirectPower = 0.0, DirectRes = 0.0; // kept for the dialogs that set them
    double m_dVoltMonMax = 80.0, m_dVoltMonMin = 0.0;
    double m_dCurrMonMax = 25.0, m_dCurrMonMin = 0.0;
    double m_dPowerMonMax = 400.0, m_dPowerMonMin = 0.0;
    DirectMonitorSettings monitor;

    LegacyDirectSettings();

    // Reads every key; a missing key, or an index outside its items, keeps
    // the default; a step of 0 or less reads as the default step.
    void load(const Profile& profile);
    void write(Profile& profile, const QStringList& keys) const;

    // The keys the OK button writes, and those written whenever the dialog goes.
    static const QStringList& closingKeys();
    static const QStringList& lastingKeys();
};

} // namespace ivra
