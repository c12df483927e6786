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

#include "charts/ChartHosts.h"
#include "controls/CResizeDlg.h"
#include "waveforms/ArbWaveRecord.h"
#include "waveforms/gui/CArbitrayDlg1.h"

#include <QString>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ivra {

class CEditTips;
class CPicCtl3;
class PointTableModel;
class UpDownButtons;
class WaveTableView;

class CArbitrayDlg : public CResizeDlg, public GraphRowHost {
    Q_OBJECT
public:
    // The editor's context: profile, "Ivx", "WaveFolder", "bPos", the slots.
    explicit CArbitrayDlg(ArbEditorContext context, QWidget* parent = nullptr);
    ~CArbitrayDlg() override;

    int m_nKind = ArbWaveKind::Square;
    int m_nLastKind = ArbWaveKind::Square;
    double m_dDuty1 = 50.0;
    double m_dDuty2 = 50.0;
    double m_dDuty3 = 0.0;
    double m_dCrest = 1.41;
    int m_nSlot = 0;
    QString m_strName;
    QString m_strPath;
    QString m_strFileName;
    int m_bModified = 0;

    ArbWaveRecord record() const;
    const wave::WavePoints& points() const;

    bool UpdateData(bool saveAndValidate = true);
    // The points of the kind from the parameters (their checks first).
    bool Generate();
    void RedrawFromGrid();
    void EnableKindControls();
    void OnKindRadio(int kind);
    bool ReadWaveFile(const QString& path);
    bool WriteWaveFile();
    bool SaveAs(const QString& proposed);
    void OnOpen();
    void OnSave();
    void OnImportText();
    void OnWriteSlot();
    void OnReadSlot();
    void SelectGridRow(int n) override;
    void reject() override;
    void done(int result) override;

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
    WaveTableView* pointTable() const { return m_pointView; }
    PointTableModel* pointModel() const { return m_points; }
    CPicCtl3* graph() const { return m_graph; }
    UpDownButtons* duty1Spin() const { return m_duty1Spin; }

protected:
    virtual QString askOpenPath(const QString& startFolder, const QString& filter);
    virtual QString askSavePath(const QString& proposed, const QString& filter);
    virtual int runConverter(CConvertDlg& converter);
    void okRequested(bool okHasFocus) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void setCaption();
    void savePlacement();
    void setRadio();
    void showPoints(const wave::WavePoints& points);
    bool askSaveChanges();
    void stepDuty(bool first, int delta);
    void stepCrest(int delta);

    ArbEditorContext m_context;
    bool m_placementSaved = false;
    PointTableModel* m_points = nullptr;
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
    CPicCtl3* m_graph = nullptr;
    WaveTableView* m_pointView = nullptr;
};

} // namespace ivra
