#pragma once
// The PC-side limits every protection dialog edits ("ソフト設定"): the upper
// and lower voltage and current limits, each with its switch (an edit is
// enabled only while its switch is on), and the exemption of the first
// monitor value. The texts are those of the dialog that holds the box.

#include "config/ConfigSettings.h"

#include <QGroupBox>

#include <array>
#include <functional>

class QCheckBox;
class QLineEdit;

namespace ivra {

class SoftLimitsBox : public QGroupBox {
    Q_OBJECT
public:
    // The labels come from the dialog's keys: its title 9001, the units 9006
    // [V] and 9007 [A], the switches by their control numbers.
    SoftLimitsBox(int dialog, QWidget* parent = nullptr);

    // Shows the nine PC-side values of settings.
    void fill(const ProtectionSettings& settings);
    // Takes the nine values into settings; false (after the message, with
    // settings unchanged) when an edit holds no number.
    bool read(ProtectionSettings& settings) const;

    QCheckBox* check(int control) const;
    QLineEdit* edit(int control) const;

    // What a switch takes first: the dialog's values (false, after the
    // message, when an edit holds no number; the switch then goes back). By
    // default a switch only enables or disables its edit.
    void setTakeValues(std::function<bool()> take) { m_takeValues = std::move(take); }

private:
    struct Row {
        int checkControl = 0;
        int editControl = 0;
        int ProtectionSettings::*on = nullptr;
        double ProtectionSettings::*value = nullptr;
        QCheckBox* check = nullptr;
        QLineEdit* edit = nullptr;
    };
    void switched(const Row& row, bool on);

    std::array<Row, 4> m_rows;
    QCheckBox* m_monFirst = nullptr;
    std::function<bool()> m_takeValues;
};

} // namespace ivra
