#pragma once
// The waveform view: a modeless window beside the main window. Its first tab
// previews one of the 19 AC waveforms (sine, triangle, square, user slots 1
// to 16) as the slot holds it; its second tab lists what the catalogue says
// the slots hold, checks the slots' titles against the instrument and, after
// a check that found differences, can mark every slot as factory again. The
// frame creates and deletes it; the sheet and the graph can make it follow
// the current step.
//
// For the series other than Mox the second tab is the write information
// instead: sixteen rows "1" to "16" naming the waveforms the last sequence
// transfer wrote into the instrument's banks (row n: bank n), without the
// check against the instrument.

#include "controls/CResizeDlg.h"
#include "document/UserWaveCatalog.h"
#include "waveforms/WaveShapes.h"

#include <QString>

#include <array>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace ivra {

class CPicCtl3;
class Profile;
class UserWaveSlots;

struct WaveViewContext {
    Profile* profile = nullptr;  // settings and placement; may be null
    int bPos = 0;                // the frame's "bPos": 1 restores the placement at every opening
    bool* openedInRun = nullptr; // the frame's flag: the view was opened in this run
    QString userWaveFolder;
    std::array<QString, 16>* titles = nullptr; // the frame's UserWaveTitles and UserWaveNames
    std::array<QString, 16>* names = nullptr;
    std::function<UserWaveSlots()> slots; // the check against the instrument
    std::function<void()> closed;         // the user closed the view
};

class CWaveVwDlg : public CResizeDlg {
    Q_OBJECT
public:
    explicit CWaveVwDlg(WaveViewContext context, QWidget* owner = nullptr);
    ~CWaveVwDlg() override;

    // Previews the waveform selected in the combo.
    void ShowPreview();
    // Reads the catalogue, refreshes the frame's slot titles and names and
    // refills the slot list.
    void LoadCatalog();
    // The combo's entries (the frame's waveform names), entry 0 selected,
    // with its preview.
    void FillCombo(const QStringList& names);
    // Selects waveform n (0..18) and previews it.
    void ShowWave(int n);
    bool followOn() const;
    // The check button: the titles of the 16 slots against the catalogue.
    void OnCheck();
    // The list's menu command: every slot recorded as factory again.
    void OnResetToDefault();
    void ShowTabPage(int index);
    void SaveSettings();

    // ---- The write information (series other than Mox).
    // Makes the second tab the write information, its rows named by written
    // (entry n for row n; the sine of entry 0 included), or (false) the
    // catalogue's slots again.
    void ShowWriteInfo(bool on, const QStringList& written = {});
    bool writeInfoShown() const { return m_writeInfo; }
    // Empties the write information: the rows "1" to "16" and nothing else.
    void ClearWriteInfo();
    // Names the waveform of a row (0..15) of the write information.
    void SetWriteInfoName(int row, const QString& name);
    // Selects the waveform of that name in the combo, when it is there,
    // shows its caption and plots the bank written from it: its 12-bit
    // samples, or (none) the peak clip of the crest factor.
    void ShowBankWave(const QString& name, const QList<int>& samples, double crest);

    // ---- Controls (for the frame and tests).
    QComboBox* combo() const { return m_combo; }
    QLabel* captionLabel() const { return m_caption; }
    QCheckBox* followCheck() const { return m_follow; }
    CPicCtl3* graph() const { return m_graph; }
    QTreeWidget* slotList() const { return m_list; }
    QPushButton* checkButton() const { return m_check; }
    QLabel* resultLabel() const { return m_result; }
    QTabWidget* tabs() const { return m_tabs; }
    bool checkFoundDifferences() const { return m_checkFlag; }
    const UserWaveCatalog& catalog() const { return m_catalog; }

protected:
    void okRequested(bool okHasFocus) override;
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void restore();
    void showSlotMenu(const QPoint& at);
    void plot(const wave::WavePoints& points);

    WaveViewContext m_context;
    UserWaveCatalog m_catalog;
    bool m_checkFlag = false;
    bool m_saved = false;
    bool m_writeInfo = false;
    QLabel* m_checkLabel = nullptr;
    QTabWidget* m_tabs = nullptr;
    QComboBox* m_combo = nullptr;
    QLabel* m_caption = nullptr;
    QCheckBox* m_follow = nullptr;
    CPicCtl3* m_graph = nullptr;
    QTreeWidget* m_list = nullptr;
    QPushButton* m_check = nullptr;
    QLabel* m_result = nullptr;
};

} // namespace ivra
