#pragma once
// The direct-control dialog of the Mox series: the shared direct-control
// dialog (CDirectDialog) with the Mox controls: polarity, CV/CC and AC
// superposition with their set buttons, responses and model, the AC waveform
// with phase, duty and sweep, the measurement function and time, soft start
// and soft stop with their countdowns. It shows what its control
// (MoxDirectControl) holds and reports.

#include "direct/MoxDirectControl.h"
#include "direct/gui/CDirectDialog.h"

#include <QString>

#include <array>

class QButtonGroup;

namespace ivra {

// What the dialog takes from the main frame.
struct DirectMoxContext : DirectContext {
    CommandRole* commands = nullptr;
    DirectRole* direct = nullptr;
    std::array<QString, 16> userWaveNames; // the names of the user-waveform slots
};

class CDirectMoxDlg : public CDirectDialog {
    Q_OBJECT
public:
    explicit CDirectMoxDlg(const DirectMoxContext& context, QWidget* parent = nullptr);
    // Writes the time unit and column order of the monitor file.
    ~CDirectMoxDlg() override;

    MoxDirectControl& core() { return *m_core; }

    // ---- Handlers (each exchanges the controls first).
    void OnSetDcValue() { setPoint(MoxDirectControl::Group::Dc); }
    void OnSetAcValue() { setPoint(MoxDirectControl::Group::Ac); }
    void OnSetFrequency() { setPoint(MoxDirectControl::Group::Frequency); }
    void OnSetPolarity();
    void OnSetCvCc();
    void OnSetAcState();
    void OnSetResponse();
    void OnModelChange();
    void OnWaveformChange();
    void OnSetWaveform();
    void OnSetMeasurement();

protected:
    bool readSeriesControls() override;
    void commitSeriesControls() override;
    void writeSeriesControls() override;
    void showSeriesState() override;
    void updateSeriesEnables() override;
    void writeClosingKeys() override;

private:
    void build();
    void setPoint(MoxDirectControl::Group group);
    void relabelRange();
    void fillCurrentResponses();
    QString waveName(int wave) const;

    DirectMoxContext m_context;
    std::unique_ptr<MoxDirectControl> m_core;
    MoxDirectSettings m_staged; // the controls read, until every check passed
    QButtonGroup* m_polarity = nullptr;
    QButtonGroup* m_cvcc = nullptr;
    QButtonGroup* m_acMode = nullptr;
    QButtonGroup* m_measure = nullptr;
    int m_shownModel = -1;
};

} // namespace ivra
