#pragma once
// The run dialog of the series other than the Mox (dialog 139): the power
// row, and what each series shows of its own (the Narla's range and output
// mode, the Duv4w's rest, the CV and CC lamps of the supplies, the program
// the Zok will start). The Lom plays the sequence of the open document: the
// dialog loads it each time it opens. Escape never closes it; it always opens
// on the setting graph.

#include "run/gui/RunDialog.h"

namespace ivra {

class CSeqRunDlg : public RunDialog {
    Q_OBJECT
public:
    CSeqRunDlg(int machineKind, RunDevice device, ConfigSettings& config, Profile* profile, int bPos,
               QWidget* parent = nullptr, Timers* timers = nullptr);

    int machineKind() const { return m_kind; }

protected:
    void setUpSeries() override;
    bool escapeCloses() const override { return false; }
    bool restoresTab() const override { return false; }

private:
    void loadActiveSequence();
    void captionInitialValues();

    int m_kind;
    int m_serial = 0;
};

} // namespace ivra
