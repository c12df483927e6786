#pragma once
// The environment dialog: file formats of the sequence and monitor files,
// the monitor-file extension, the menu style and, by machine kind, the
// user-waveform folder, run sounds, write confirmations and the graph-colour
// reset. CEnvDlg3 serves Mox, CEnvDlg2 Narla and CEnvDlg the other kinds.
// The frame passes its settings in and takes values() back after Accepted;
// the dialog reads and writes no profile itself.

#include "controls/OkButtonDialog.h"
#include "shell/dialogs/EnvDialogValues.h"

#include <memory>

class QButtonGroup;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;

namespace ivra {

class CEnvDlg : public OkButtonDialog {
    Q_OBJECT
public:
    explicit CEnvDlg(const EnvDialogValues& values, QWidget* parent = nullptr);

    // The dialog for a machine kind (8 Mox, 3 Narla, else the plain one).
    // openSequenceSteps: step count of the open sequence, -1 when none.
    static std::unique_ptr<CEnvDlg> create(int machineKind, const EnvDialogValues& values, int openSequenceSteps,
                                           QWidget* parent = nullptr);

    EnvDialogKind kind() const { return m_kind; }
    // The values as they stood when the dialog closed with OK (the values
    // passed in until then).
    const EnvDialogValues& values() const { return m_values; }
    QString initialFolder() const { return m_initialFolder; }

    QComboBox* extensionCombo() const { return m_extension; }
    QLineEdit* folderEdit() const { return m_folder; }
    QCheckBox* resetColoursBox() const { return m_resetColours; }
    QGroupBox* menuStyleGroup() const { return m_menuGroup; }

protected:
    CEnvDlg(EnvDialogKind kind, const EnvDialogValues& values, int openSequenceSteps, QWidget* parent);

    void okRequested(bool okHasFocus) override;
    // Asks for a folder starting at start; empty when the user cancels.
    virtual QString browseForFolder(const QString& start);

private:
    void build();
    void toControls(const EnvDialogValues& v);
    EnvDialogValues fromControls() const;
    void browse();

    EnvDialogKind m_kind;
    EnvDialogValues m_values;
    QString m_initialFolder;
    int m_openSequenceSteps;

    QButtonGroup* m_sequenceSeparator = nullptr;
    QButtonGroup* m_monitorSeparator = nullptr;
    QButtonGroup* m_menuStyle = nullptr;
    QGroupBox* m_menuGroup = nullptr;
    QComboBox* m_extension = nullptr;
    QLineEdit* m_folder = nullptr;
    QCheckBox* m_sound = nullptr;
    QCheckBox* m_confirmSequence = nullptr;
    QCheckBox* m_confirmWaveform = nullptr;
    QCheckBox* m_resetColours = nullptr;
};

} // namespace ivra
