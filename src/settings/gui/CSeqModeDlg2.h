#pragma once
// The Lom's sequence mode (dialog 156): the time unit (s, min, h; changed
// only while the sequence has no steps), CV or CC with the limit that goes
// with it, and the repeat count (1 to 9999). Every value is held to its
// range at OK, before the frame takes it and anything is sent.

#include "controls/OkButtonDialog.h"
#include "settings/SeriesModeRules.h"

#include <functional>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace ivra {

class CEditTips;
class UpDownButtons;

class CSeqModeDlg2 : public OkButtonDialog {
    Q_OBJECT
public:
    CSeqModeDlg2(const seriesmode::LimitValues& values, std::function<int()> stepCount, QWidget* parent = nullptr);

    const seriesmode::LimitValues& values() const { return m_values; }

    QComboBox* unitCombo() const { return m_unit; }
    QRadioButton* radio(int control) const;
    CEditTips* repeatEdit() const { return m_repeat; }
    UpDownButtons* repeatUpDown() const { return m_repeatUpDown; }
    QLineEdit* edit(int control) const;

protected:
    void okRequested(bool okHasFocus) override;

private:
    void followMode();

    seriesmode::LimitValues m_values;
    QComboBox* m_unit = nullptr;
    CEditTips* m_repeat = nullptr;
    UpDownButtons* m_repeatUpDown = nullptr;
    CEditTips* m_current = nullptr;
    CEditTips* m_voltage = nullptr;
};

} // namespace ivra
