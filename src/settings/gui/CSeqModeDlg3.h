#pragma once
// The Zok's sequence mode (dialog 164): the time unit (s, min, h; changed
// only while the sequence has no steps), CV or CC with the limit that goes
// with it, the power limit, and how a step's OVP is set (a percentage of its
// voltage, or a fixed value; both are kept, nOvp says which applies). At OK
// every value is held to its range, then the power is rounded to one decimal
// and the limits and fixed OVP to two, as the instrument takes them.

#include "settings/SeriesModeRules.h"
#include "settings/gui/FieldModeDialog.h"

namespace ivra {

class CSeqModeDlg3 : public FieldModeDialog {
    Q_OBJECT
public:
    CSeqModeDlg3(const seriesmode::LimitValues& values, std::function<int()> stepCount, QWidget* parent = nullptr);

    const seriesmode::LimitValues& values() const { return m_values; }

protected:
    void follow() override;
    bool take() override;

private:
    void fill();

    seriesmode::LimitValues m_values;
    CEditTips* m_current = nullptr;
    CEditTips* m_voltage = nullptr;
    CEditTips* m_power = nullptr;
    CEditTips* m_percent = nullptr;
    CEditTips* m_fixed = nullptr;
};

} // namespace ivra
