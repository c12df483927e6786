#pragma once
// The Duv4w range dialog ("レンジ範囲"): the connected model and its parallel
// slave or booster units, and the current (CC), power (CP) and resistance
// (CR) ranges L, M, H that the combination offers. It talks to no
// instrument; the rules are in DuvRanges. The caller sets `settings`, runs
// the dialog and takes `settings` back when it ends with Accepted. OK takes
// the counts only when both are 1 to 19; Enter elsewhere shows the ranges
// of what was typed.

#include "controls/OkButtonDialog.h"
#include "settings/DuvRanges.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;

namespace ivra {

class CDuvSeriesDlg final : public OkButtonDialog {
public:
    explicit CDuvSeriesDlg(QWidget* parent = nullptr);

    DuvParallelSettings settings;

    // Shows the settings, the enabling and the ranges (when the dialog is
    // first shown).
    void OnInitDialog();

    QComboBox* modelCombo() const { return m_model; }
    QCheckBox* parallelCheck() const { return m_parallel; }
    QRadioButton* slaveRadio() const { return m_slave; }
    QRadioButton* boosterRadio() const { return m_booster; }
    QComboBox* slaveCountCombo() const { return m_slaveCount; }
    QComboBox* boosterCountCombo() const { return m_boosterCount; }
    // The range boxes: current, power, resistance, each L, M, H.
    const std::array<QLineEdit*, 9>& rangeEdits() const { return m_ranges; }

protected:
    void okRequested(bool okHasFocus) override;
    void showEvent(QShowEvent* event) override;

private:
    // Takes the controls' choices into the settings.
    void takeChoices();
    void applyEnabling();
    // Reads the counts and shows the ranges they give.
    void UpdateRanges();

    QComboBox* m_model;
    QCheckBox* m_parallel;
    QRadioButton* m_slave;
    QRadioButton* m_booster;
    QComboBox* m_slaveCount;
    QComboBox* m_boosterCount;
    std::array<QLineEdit*, 9> m_ranges{};
    bool m_initialised = false;
};

} // namespace ivra
