#pragma once
// The values of the direct-control dialogs of the AC sources (Narla, Narm,
// Narw) and their profile keys: the AC voltage, DC voltage and frequency
// groups, the mode, range, waveform bank and measuring kinds, and the
// monitor keys every direct-control dialog shares, with these dialogs'
// defaults and formats. A stored selection outside the variant's radios or
// list reads as the default. OK writes every selection: those whose controls
// the variant shows as chosen there, those it hides back as they were stored,
// so a value another dialog keeps under a shared key is never changed by a
// control nobody saw.

#include "direct/DirectBarColors.h"
#include "direct/DirectMonitorSettings.h"
#include "direct/SetPointGroup.h"

#include <QStringList>

#include <map>

namespace ivra {

class Profile;

enum class NarVariant { Narla, Narm, Narw };

struct NarDirectSettings : DirectBarColors {
    SetPointGroup ac;          // "DirectVolt", "m_dVoltMax", "m_dVoltMin", "dVoltStep"
    SetPointGroup dc;          // "DirectCurr", "m_dCurrMax", "m_dCurrMin", "dCurrStep"
    SetPointGroup frequency;   // "DirectPower", "m_dPowerMax", "m_dPowerMin", "dPowerStep"
    double m_dDirectRes = 0.0; // "DirectRes": kept for the dialogs that set it
    int nMode = 0;             // 0 AC, 1 AC-S (Narla only), 2 DC, 3 AC+DC
    int nRange = 0;            // Narla 0 100 V, 1 200 V; Narm 135, 270, AUTO; Narw 100, 200, (AUTO)
    int nBank = 0;             // Narla: waveform bank 0 to 14
    int nVoltMode = 0;         // Narla, Narw: 0 RMS, 1 peak, 2 average
    int nCurrMode = 0;
    double m_dVoltMonMax = 120.0, m_dVoltMonMin = 80.0;
    double m_dCurrMonMax = 120.0, m_dCurrMonMin = 80.0;
    double m_dPowerMonMax = 200.0, m_dPowerMonMin = 80.0;
    DirectMonitorSettings monitor;
    // The selections whose controls the variant hides, as stored.
    std::map<QString, int> hiddenSelections;

    NarDirectSettings();

    void load(const Profile& profile, NarVariant variant);
    void write(Profile& profile, const QStringList& keys) const;

    // The keys the OK button writes, and those the variant writes whenever
    // the dialog goes.
    static const QStringList& closingKeys();
    static QStringList lastingKeys(NarVariant variant);
};

} // namespace ivra
