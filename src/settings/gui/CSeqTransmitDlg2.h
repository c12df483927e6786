#pragma once
// The transfer dialog of the Duv4w loads (dialog 153): the repeat count, the
// program to write (1 to 10, or the fast program 11 alone at fast speed) and
// to read (1 to 11), erasing every step first, the input switched off after
// the run with the value kept then, the current and voltage ranges, and the
// slew rate, read from or written to the instrument in the current range.
// The work is SeriesTransfer's and SlewRate's. The frame hands in values()
// and takes them back when the dialog is closed with its Close button; a
// write or read stores its own part at once.

#include "config/ConfigSettings.h"
#include "settings/gui/SeriesTransmitDialog.h"

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;

namespace ivra {

class CommandRole;
class SeriesTransfer;

class CSeqTransmitDlg2 : public SeriesTransmitDialog {
    Q_OBJECT
public:
    // The settings the dialog edits.
    struct Values {
        int Repeat = 1;
        double OffCurr = 0.0;
        int WriteProgNo = 1;
        int ReadProgNo = 1;
        int OutOff = 1;
        int AllDel = 1;
        double Slew = 0.0;
        int bSlew = 0;
        int CurrRange = 3;
        int nVoltRange = 2;

        static Values of(const ConfigSettings& config);
        void storeIn(ConfigSettings& config) const;
    };

    struct Context {
        SeriesTransfer* transfer = nullptr;
        CommandRole* commands = nullptr; // the Duv4w driver's commands: the slew rate
        std::function<CMainDoc*()> activeDocument;
        DocumentHost host;
        std::function<void()> pump;
    };

    CSeqTransmitDlg2(const Values& values, Context context, QWidget* parent = nullptr);
    ~CSeqTransmitDlg2() override;

    // The values as the controls hold them (the last read ones where a box
    // does not hold a number).
    Values values() const;

    void OnWrite() override;
    void OnRead() override;
    void OnSlewCheck();
    void OnSlewGet();
    void OnSlewSet();

    QComboBox* writeProgramCombo() const { return m_writeProgram; }
    QComboBox* readProgramCombo() const { return m_readProgram; }
    QCheckBox* allDeleteCheck() const { return m_allDelete; }
    QCheckBox* outputOffCheck() const { return m_outputOff; }
    QLineEdit* endValueEdit() const;
    QLabel* endValueLabel() const { return m_endLabel; }
    QComboBox* currentRangeCombo() const { return m_currentRange; }
    QComboBox* voltageRangeCombo() const { return m_voltageRange; }
    QCheckBox* slewCheck() const { return m_slewCheck; }
    QLineEdit* slewEdit() const;
    QPushButton* slewGetButton() const { return m_slewGet; }
    QPushButton* slewSetButton() const { return m_slewSet; }

protected:
    void enableOwnControls(bool enable) override;

private:
    bool fastSpeed() const;
    // The write combo by the speed (writeIndex chosen at normal speed), the
    // end value's label by the mode.
    void fillForSpeedAndMode(int writeIndex);
    void showValues(const Values& values);
    // Reads the boxes into m_values; false (the box focused) when one is wrong.
    bool readControls();
    // The lists' and check boxes' choices into the values.
    void takeChoices(Values& v) const;

    Context m_context;
    Values m_values;
    QComboBox* m_writeProgram = nullptr;
    QComboBox* m_readProgram = nullptr;
    QCheckBox* m_allDelete = nullptr;
    QCheckBox* m_outputOff = nullptr;
    QLabel* m_endLabel = nullptr;
    CEditTips* m_endValue = nullptr;
    UpDownButtons* m_endUpDown = nullptr;
    QComboBox* m_currentRange = nullptr;
    QComboBox* m_voltageRange = nullptr;
    QCheckBox* m_slewCheck = nullptr;
    CEditTips* m_slew = nullptr;
    QPushButton* m_slewGet = nullptr;
    QPushButton* m_slewSet = nullptr;
};

} // namespace ivra
