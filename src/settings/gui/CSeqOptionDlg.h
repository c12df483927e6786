#pragma once
// The options dialog of the Sov, Tiv, Duv3w, Kev and Zok series (dialog
// 149): the program a write fills and a read takes (1 to 8; the Zok 1 to
// 10), and whether a write also stores the program in the instrument's
// internal memory (not for the Zok). The frame takes options() back on OK.

#include "controls/OkButtonDialog.h"
#include "settings/SeriesOptions.h"

class QCheckBox;
class QComboBox;

namespace ivra {

class CSeqOptionDlg final : public OkButtonDialog {
    Q_OBJECT
public:
    CSeqOptionDlg(int machineKind, const ProgramOptions& options, QWidget* parent = nullptr);

    ProgramOptions options() const;

    QComboBox* writeProgramCombo() const { return m_write; }
    QComboBox* readProgramCombo() const { return m_read; }
    QCheckBox* memoryCheck() const { return m_memory; }

private:
    QComboBox* m_write;
    QComboBox* m_read;
    QCheckBox* m_memory;
};

} // namespace ivra
