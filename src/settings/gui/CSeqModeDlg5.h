#pragma once
// The mode of an electronic load (dialog 188), which no series offers: the
// repeat count, the time unit, CC, CR or CP (unit and mode change only while
// the sequence has no steps) with the limits of each mode and the resistance
// range. The dialog holds its values (values()); no setting keeps them. Each
// limit is held to the range its tip states.

#include "settings/SeriesModeRules.h"
#include "settings/gui/FieldModeDialog.h"

namespace ivra {

class CSeqModeDlg5 : public FieldModeDialog {
    Q_OBJECT
public:
    CSeqModeDlg5(const seriesmode::LoadModeValues& values, std::function<int()> stepCount, QWidget* parent = nullptr);

    const seriesmode::LoadModeValues& values() const { return m_values; }

protected:
    void follow() override;
    bool take() override;

private:
    void showMode();

    seriesmode::LoadModeValues m_values;
    std::function<int()> m_stepCount;
};

} // namespace ivra
