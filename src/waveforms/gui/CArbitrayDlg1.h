#pragma once
// The waveform editor: makes the 1024 points of a user waveform from a few
// parameters (square, triangle, trapezoid, peak clip, harmonics), loads a
// factory default shape, combines two waveform files, lets the points be
// edited by hand, and opens and saves waveform files. The frame builds it on
// the stack for F10 and runs it modally.
//
// The shapes, the file, the tables and the settings are logic of their own
// (waveforms/); the dialog exchanges its members with its controls, asks its
// questions through the notifier and shows the points in its graph.
//
// The slot transfer goes through the slot writer the context gives (its
// button stays disabled without one); the text import runs the editor's own
// converter, kept from one import to the next.

#include "waveforms/ArbEditorSettings.h"
#include "waveforms/gui/WaveDialogParts.h"

#include <QString>

#include <optional>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QWidget;

namespace ivra {

class CEditTips;
class HarmonicTableModel;

class CArbitrayDlg1 : public WaveEditorDlg {
    Q_OBJECT
public:
    // Radio indexes of the kinds, in the order of the radio group.
    enum KindRadio {
        HarmonicsRadio = 0,
        TriangleRadio = 1,
        TrapezoidRadio = 2,
        SquareRadio = 3,
        PeakClipRadio = 4,
        DefaultRadio = 5,
        ImportRadio = 6,
        EditedRadio = 7,
    };
    static int radioOfKind(int kind);

    explicit CArbitrayDlg1(ArbEditorContext context, QWidget* parent = nullptr);
    ~CArbitrayDlg1() override;

    // ---- The editor's state (the kind, name and file in WaveEditorDlg) -------
    int m_nKindRadio = HarmonicsRadio;
    double m_dSqu = 50.0;
    double m_dTri = 50.0;
    double m_dD1 = 30.0;
    double m_dD2 = 40.0;
    double m_dD3 = 30.0;
    double m_dClip = 1.41;
    int m_nArbNo = 0;       // default-shape number - 1
    int m_nSlot = 0;        // slot - 1
    int m_nTransferDir = 0; // 0 write, 1 read
    int m_bSynthesis = 0;
    int m_nSynthFileRadio = 0;
    QString m_strSynthFile1; // the names shown
    QString m_strSynthFile2;
    QString m_strSynthPath1; // the files picked
    QString m_strSynthPath2;
    int m_nSynthOp = 0; // 0 sum, 1 difference
    int m_bStartPosition = 0;
    int m_bStartPosition2 = 0;
    int m_nStartPosition = 1;  // import start line (combo 1312)
    int m_nStartPosition2 = 1; // import column (combo 1314)

    // The waveform as it stands: kind, parameters, name, harmonic rows and
    // the points of the table.
    ArbWaveRecord record() const override;

    // ---- Operations ------------------------------------------------------------
    // Members from the controls (true) with the range checks, or the controls
    // from the members (false). A refused value is reported and focused, and
    // nothing is taken.
    bool UpdateData(bool saveAndValidate = true) override;
    // Applies the parameters: the checks of the kind, then its points.
    bool Generate() override;
    void MakeSquare(int count);
    void MakeTriangle(int rise);
    void MakeTrapezoid(int rise, int top);
    void MakePeakClip(double crest);
    bool MakeHarmonics();
    void EnableKindControls() override;
    // Reads a file into the editor: nothing changes unless the file reads and
    // its points can be made; the messages are shown.
    bool ReadWaveFile(const QString& path);
    void OnOpen();
    void OnSave();
    void OnKindRadio(int radio);
    void OnSelchangeDefaultWave();
    void OnSynthesisCheck();
    void OnSynthFileRadio(int which);
    void OnBrowseSynthFile(int which);
    void OnSynthesize();
    // The transfer button: the editor's waveform into its slot, or a slot
    // read back as an edited waveform.
    void OnTransfer();
    // The import button: a column of a text file through the converter.
    void OnImportText();
    CConvertDlg* converter() const { return m_pConvert; }
    void DeleteHarmonicRows();

    // ---- Controls (for the hosts of later tools and for tests) --------------
    WaveTableView* harmonicTable() const { return m_harmonicView; }
    HarmonicTableModel* harmonicModel() const { return m_harmonics; }
    QRadioButton* kindRadio(int radio) const;
    QLineEdit* nameEdit() const { return m_nameEdit; }
    CEditTips* squareEdit() const { return m_squEdit; }
    CEditTips* triangleEdit() const { return m_triEdit; }
    CEditTips* d1Edit() const { return m_d1Edit; }
    CEditTips* d2Edit() const { return m_d2Edit; }
    QLineEdit* d3Edit() const { return m_d3Edit; }
    CEditTips* crestEdit() const { return m_clipEdit; }
    QComboBox* defaultShapeCombo() const { return m_arbNoCombo; }
    QComboBox* slotCombo() const { return m_slotCombo; }
    QComboBox* synthOpCombo() const { return m_synthOp; }
    QCheckBox* synthesisCheck() const { return m_synthCheck; }
    QPushButton* synthesizeButton() const { return m_synthRun; }
    QPushButton* openButton() const { return m_openButton; }
    QPushButton* saveButton() const { return m_saveButton; }
    QPushButton* transferButton() const { return m_transferButton; }
    QPushButton* importButton() const { return m_importButton; }
    QPushButton* closeButton() const { return m_closeButton; }
    QProgressBar* progressBar() const { return m_progress; }
    QWidget* spinUp(QWidget* edit) const;
    QWidget* spinDown(QWidget* edit) const;

protected:
    bool askSaveChanges() override;
    // The values taken from the controls first.
    bool mayClose() override;
    // The parameters, the graph's settings and the placement.
    void saveSettings() override;

private:
    void build();
    QWidget* buildKindGroup();
    QWidget* buildCentre();
    QWidget* buildRight();
    void initialise();
    void setRadio(int radio);
    void setRadioFromKind();
    QString waveFolderPath(const QString& name) const;
    QString proposedPath() const;
    bool askReset(bool keepModified);
    void stepSpin(QWidget* edit, int direction);
    void updateSynthesisControls();
    void onSamplesEdited();
    void onHarmonicsChanged();
    // A file read into a copy with its points made; the messages shown on failure.
    struct Loaded {
        ArbWaveRecord record;
        wave::WavePoints points{};
    };
    std::optional<Loaded> load(const QString& path);
    // Puts a loaded file into the editor: radio, controls, enabling, points, file name.
    void showLoaded(const QString& path);

    CConvertDlg* m_pConvert = nullptr; // owned: lives as long as the editor
    ArbEditorSettings m_settings;
    bool m_settingsSaved = false;

    HarmonicTableModel* m_harmonics = nullptr;

    QPushButton* m_openButton = nullptr;
    QPushButton* m_saveButton = nullptr;
    QPushButton* m_closeButton = nullptr;
    QButtonGroup* m_kindGroup = nullptr;
    WaveTableView* m_harmonicView = nullptr;
    CEditTips* m_triEdit = nullptr;
    CEditTips* m_d1Edit = nullptr;
    CEditTips* m_d2Edit = nullptr;
    QLineEdit* m_d3Edit = nullptr;
    CEditTips* m_squEdit = nullptr;
    CEditTips* m_clipEdit = nullptr;
    QComboBox* m_arbNoCombo = nullptr;
    QPushButton* m_importButton = nullptr;
    QCheckBox* m_startRowCheck = nullptr;
    QComboBox* m_startRowCombo = nullptr;
    QCheckBox* m_startColumnCheck = nullptr;
    QComboBox* m_startColumnCombo = nullptr;
    QLineEdit* m_nameEdit = nullptr;
    QCheckBox* m_synthCheck = nullptr;
    QButtonGroup* m_synthFileGroup = nullptr;
    QLineEdit* m_synthEdit1 = nullptr;
    QLineEdit* m_synthEdit2 = nullptr;
    QPushButton* m_synthPick1 = nullptr;
    QPushButton* m_synthPick2 = nullptr;
    QComboBox* m_synthOp = nullptr;
    QPushButton* m_synthRun = nullptr;
    QComboBox* m_slotCombo = nullptr;
    QButtonGroup* m_directionGroup = nullptr;
    QPushButton* m_transferButton = nullptr;
    QProgressBar* m_progress = nullptr;
    // The up and down buttons of each number edit.
    QList<QPair<QWidget*, QPair<QWidget*, QWidget*>>> m_spins;
};

} // namespace ivra
