#pragma once
// The Lom's sequence mode (dialog 156): the time unit (s, min, h; changed
// only while the sequence has no steps), CV or CC with the limit that goes
// with it, and the repeat count (1 to 9999). Every value is held to its
// range at OK, before the frame takes it and anything is sent.

#include "settings/SeriesModeRules.h"
#include "settings/gui/FieldModeDialog.h"

namespace ivra {

class CSeqModeDlg2 : public FieldModeDialog {
    Q_OBJECT
public:
    CSeqModeDlg2(const seriesmode::LimitValues& values, std::function<int()> stepCount, QWidget* parent = nullptr);

    const seriesmode::LimitValues& values() const { return m_values; }

    CEditTips* repeatEdit() const { return m_repeat; }

protected:
    void follow() override;
    bool take() override;

private:
    seriesmode::LimitValues m_values;
    CEditTips* m_repeat = nullptr;
    CEditTips* m_current = nullptr;
    CEditTips* m_voltage = nullptr;
};

} // namespace ivra
