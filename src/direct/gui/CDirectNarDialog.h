#pragma once
// The direct-control dialog of the AC sources: the shared direct-control
// dialog (CDirectDialog) with the mode and range, the waveform bank, the
// measuring kinds, the AC voltage, DC voltage and frequency groups, output ON
// and OFF, the alarm clear, and the range and mode of the last status poll.
// Its three series are variants of one dialog: CDirectNarDlg (Narla),
// CDirectNarmDlg (Narm) and CDirectNarwDlg (Narw) name them; each variant
// shows the controls its instruments have, and a button whose variant has no
// command for it reports NG.

#include "direct/NarDirectControl.h"
#include "direct/gui/CDirectDialog.h"

class QButtonGroup;

namespace ivra {

class CNarla;
class CNarm;

// What the dialogs take from the main frame.
struct DirectNarContext : DirectContext {
    CNarla* narla = nullptr; // the Narla dialog's driver
    CNarm* narm = nullptr;   // the Narm and Narw dialogs' driver
};

class CDirectNarDialog : public CDirectDialog {
    Q_OBJECT
public:
    // Writes the time unit (and the Narm's and Narw's column order).
    ~CDirectNarDialog() override;

    NarDirectControl& core() { return *m_core; }

    void OnSetMode();
    void OnSetRange();
    void OnSetWaveBank();
    void OnSetVoltMeasure();
    void OnSetCurrMeasure();

protected:
    CDirectNarDialog(NarVariant variant, const DirectNarContext& context, QWidget* parent);

    bool readSeriesControls() override;
    void commitSeriesControls() override;
    void writeSeriesControls() override;
    void showSeriesState() override;
    void updateSeriesEnables() override;
    void writeClosingKeys() override;
    // The Narla's columns are its own; the others' are chosen.
    int folderColumns() const override;

private:
    void build();
    void setPoint(NarDirectControl::Group group);

    DirectNarContext m_context;
    std::unique_ptr<NarDirectControl> m_core;
    QButtonGroup* m_mode = nullptr;
    QButtonGroup* m_range = nullptr;
    QButtonGroup* m_voltMeasure = nullptr;
    QButtonGroup* m_currMeasure = nullptr;
    NarDirectSettings m_staged;
};

// The Narla's (dialog 196).
class CDirectNarDlg : public CDirectNarDialog {
    Q_OBJECT
public:
    explicit CDirectNarDlg(const DirectNarContext& context, QWidget* parent = nullptr)
        : CDirectNarDialog(NarVariant::Narla, context, parent)
    {
    }
};

// The Narm's (dialog 204).
class CDirectNarmDlg : public CDirectNarDialog {
    Q_OBJECT
public:
    explicit CDirectNarmDlg(const DirectNarContext& context, QWidget* parent = nullptr)
        : CDirectNarDialog(NarVariant::Narm, context, parent)
    {
    }
};

// The Narw's (dialog 207).
class CDirectNarwDlg : public CDirectNarDialog {
    Q_OBJECT
public:
    explicit CDirectNarwDlg(const DirectNarContext& context, QWidget* parent = nullptr)
        : CDirectNarDialog(NarVariant::Narw, context, parent)
    {
    }
};

} // namespace ivra
