#pragma once
// The mode of an AC source (dialog 203), which no series offers: AC, DC or
// AC+DC with the default frequency and DC value that each uses, the repeat
// count and the time unit (changed only while the sequence has no steps).
// The dialog holds its values (values()); no setting keeps them.

#include "settings/SeriesModeRules.h"
#include "settings/gui/FieldModeDialog.h"

namespace ivra {

class CSeqModeDlg7 : public FieldModeDialog {
    Q_OBJECT
public:
    CSeqModeDlg7(const seriesmode::AcModeValues& values, std::function<int()> stepCount, QWidget* parent = nullptr);

    const seriesmode::AcModeValues& values() const { return m_values; }

protected:
    void follow() override;
    bool take() override;

private:
    seriesmode::AcModeValues m_values;
};

} // namespace ivra
