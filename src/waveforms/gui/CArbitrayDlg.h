#pragma once
// The first-generation waveform editor: five kinds (square, triangle,
// trapezoid, peak clip, points edited by hand) from one set of duty
// parameters, files without a name field, a text import through the
// converter, and a direct write into one user slot or read of one. No
// command of the frame opens it; it is kept complete beside the editor
// CArbitrayDlg1, whose placement keys it shares. Its points follow the first
// generation's rules (WaveGenerator::Rules::FirstGeneration); its slot write
// follows the program's rule: it stops at the first failure and the
// catalogue changes only once data, title and copy are in place.

#include "waveforms/gui/WaveDialogParts.h"

#include <QString>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ivra {

class CEditTips;
class UpDownButtons;

class CArbitrayDlg : public WaveEditorDlg {
    Q_OBJECT
public:
    // The editor's context: profile, "Ivx", "WaveFolder", "bPos", the slots.
    explicit CArbitrayDlg(ArbEditorContext context, QWidget* parent = nullptr);
    ~CArbitrayDlg() override;

    int m_nLastKind = ArbWaveKind::Square;
    double m_dDuty1 = 50.0;
    double m_dDuty2 = 50.0;
    double m_dDuty3 = 0.0;
    double m_dCrest = 1.41;
    int m_nSlot = 0;

    ArbWaveRecord record() const override;

    bool UpdateData(bool saveAndValidate = true) override;
    // The points of the kind from the parameters (their checks first).
    bool Generate() override;
    void EnableKindControls() override;
    void OnKindRadio(int kind);
    bool ReadWaveFile(const QString& path);
    void OnOpen();
    void OnSave();
    void OnImportText();
    void OnWriteSlot();
    void OnReadSlot();

    // ---- Controls (for tests).
    QRadioButton* kindRadio(int kind) const;
    CEditTips* duty1Edit() const { return m_duty1; }
    CEditTips* duty2Edit() const { return m_duty2; }
    QLineEdit* duty3Edit() const { return m_duty3; }
    CEditTips* crestEdit() const { return m_crest; }
    QLabel* parameterLabel() const { return m_paramLabel; }
    QComboBox* slotCombo() const { return m_slotCombo; }
    QLineEdit* nameEdit() const { return m_nameEdit; }
    QPushButton* updateButton() const { return m_update; }
    QPushButton* importButton() const { return m_import; }
    QPushButton* writeButton() const { return m_write; }
    QPushButton* readButton() const { return m_read; }
    UpDownButtons* duty1Spin() const { return m_duty1Spin; }

protected:
    // Not under the name of the sine ("正弦波").
    bool acceptSavePath(const QString& path) override;
    bool askSaveChanges() override;
    bool mayClose() override;
    // The placement alone.
    void saveSettings() override;

private:
    void build();
    void setRadio();
    void stepDuty(bool first, int delta);
    void stepCrest(int delta);

    bool m_placementSaved = false;
    QButtonGroup* m_kinds = nullptr;
    QLabel* m_paramLabel = nullptr;
    CEditTips* m_duty1 = nullptr;
    CEditTips* m_duty2 = nullptr;
    QLineEdit* m_duty3 = nullptr;
    CEditTips* m_crest = nullptr;
    UpDownButtons* m_duty1Spin = nullptr;
    UpDownButtons* m_duty2Spin = nullptr;
    UpDownButtons* m_crestSpin = nullptr;
    QList<QWidget*> m_dutyControls;
    QPushButton* m_update = nullptr;
    QPushButton* m_open = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_import = nullptr;
    QComboBox* m_slotCombo = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    QPushButton* m_write = nullptr;
    QPushButton* m_read = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace ivra
