#pragma once
// The direct-control role: measurements and the alarm status on a link the
// dialog opened itself (after CommandRole::CheckIdentity). Each exchange
// holds the driver's lock, so the dialog's timers and buttons cannot come
// between a query and its reply. Nothing is shown; the link stays open.

#include <QString>

namespace ivra {

class DirectRole {
public:
    virtual ~DirectRole() = default;

    // Measures the quantities whose flag is 1 ("%.3f"). function as
    // RunRole::Measure; timed: a timed measurement (a sample not ready yet
    // leaves the texts, then the next one is started). 1, or 0 when an
    // exchange failed or a reply is no number.
    virtual int MeasureDirect(QString& current, QString& voltage, int voltFlag, int currFlag, int function,
                              int timed) = 0;
    // The alarm of the questionable-status register: -1 failed, 0 none, and
    // the series' own alarm codes (1 OVP, 2 OCP, 3 OPP, 4 OHP, 9 other ...).
    virtual int ReadStatus() = 0;
    // The output's regulation the last ReadStatus found: 1 CV, 2 CC, 0
    // neither or not reported by the series.
    virtual int CcCvState() const { return 0; }
};

} // namespace ivra
