#pragma once
// The Mox sequence mode (dialog 209): polarity, operation mode, time unit,
// repeat count, the optional step columns, the response speeds, and the
// group table of a sequence split into programs, edited in place in its grid.
// The frame hands in its settings and takes settings() back on OK.

#include "config/ConfigSettings.h"
#include "controls/OkButtonDialog.h"
#include "settings/MoxModeRules.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QTableWidget;

namespace ivra {

class CEditTips;
class UpDownButtons;

class CSeqModeDlg8 : public OkButtonDialog {
    Q_OBJECT
public:
    // stepCount: the open sequence's step count now (the unit rule asks it).
    CSeqModeDlg8(const MoxModeSettings& settings, std::function<int()> stepCount, QWidget* parent = nullptr);

    // The settings as the controls and the grid hold them (after OK: as accepted).
    const MoxModeSettings& settings() const { return m_settings; }
    const GroupTableEdit& groupTable() const { return m_groups; }

    // The grid's editing, as its events run it: a digit typed on the grid
    // (typed empty: double-click or Enter) opens the editor over the current
    // cell; ending it (Enter, focus elsewhere) takes its value, Escape drops it.
    void StartCellEdit(const QString& typed);
    void EndCellEdit(bool cancelled);
    void DeleteGroupEntries();
    bool editing() const { return m_editing; }

    QTableWidget* grid() const { return m_grid; }
    QLineEdit* cellEditor() const { return m_cellEdit; }
    QComboBox* unitCombo() const { return m_unit; }
    QComboBox* modelCombo() const { return m_model; }
    QComboBox* currentResponseCombo() const { return m_currResponse; }
    QComboBox* voltageResponseCombo() const { return m_voltResponse; }
    CEditTips* repeatEdit() const { return m_repeat; }
    UpDownButtons* repeatUpDown() const { return m_repeatUpDown; }
    QCheckBox* check(int control) const;
    QRadioButton* radio(int control) const;

protected:
    void okRequested(bool okHasFocus) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillControls();
    void readControls();
    void fillGrid();
    void fitGridColumns();
    void FillCurrentResponses();
    void OnUnitChange(int index);
    void OnModelChange();
    void enableByFlags();

    MoxModeSettings m_settings;
    GroupTableEdit m_groups;
    std::function<int()> m_stepCount;
    int m_shownUnit = 1;
    int m_shownModel = 0;
    bool m_editing = false;
    int m_editRow = 0;
    int m_editColumn = 0;

    QRadioButton* m_bipolar = nullptr;
    QRadioButton* m_unipolar = nullptr;
    QRadioButton* m_cv = nullptr;
    QRadioButton* m_cc = nullptr;
    QComboBox* m_unit = nullptr;
    CEditTips* m_repeat = nullptr;
    UpDownButtons* m_repeatUpDown = nullptr;
    QCheckBox* m_infinite = nullptr;
    QCheckBox* m_ac = nullptr;
    QCheckBox* m_rampStart = nullptr;
    QCheckBox* m_group = nullptr;
    QCheckBox* m_amp = nullptr;
    QCheckBox* m_freq = nullptr;
    QCheckBox* m_trig = nullptr;
    QCheckBox* m_out = nullptr;
    QCheckBox* m_pause = nullptr;
    QCheckBox* m_phase = nullptr;
    QCheckBox* m_duty = nullptr;
    QComboBox* m_voltResponse = nullptr;
    QComboBox* m_currResponse = nullptr;
    QComboBox* m_model = nullptr;
    QTableWidget* m_grid = nullptr;
    QLineEdit* m_cellEdit = nullptr;
};

} // namespace ivra
