#pragma once
// The mode of an AC source (dialog 203), which no series offers: AC, DC or
// AC+DC with the default frequency and DC value that each uses, the repeat
// count and the time unit (changed only while the sequence has no steps).
// The dialog holds its values (values()); no setting keeps them.

#include "controls/OkButtonDialog.h"
#include "settings/SeriesModeRules.h"

#include <functional>

class QLineEdit;
class QRadioButton;

namespace ivra {

class UpDownButtons;

class CSeqModeDlg7 : public OkButtonDialog {
    Q_OBJECT
public:
    CSeqModeDlg7(const seriesmode::AcModeValues& values, std::function<int()> stepCount, QWidget* parent = nullptr);

    const seriesmode::AcModeValues& values() const { return m_values; }
    QRadioButton* radio(int control) const;
    QLineEdit* edit(int control) const;
    UpDownButtons* repeatUpDown() const { return m_repeatUpDown; }

protected:
    void okRequested(bool okHasFocus) override;

private:
    void follow();

    seriesmode::AcModeValues m_values;
    UpDownButtons* m_repeatUpDown = nullptr;
};

} // namespace ivra
