#pragma once
// The direct-control dialog of the legacy series (Sov, Tiv, Duv3w, Kev, Lom,
// Zok): the shared direct-control dialog (CDirectDialog) with a voltage and a
// current set-point group, output ON and OFF, the alarm clear and the CC and
// CV lamps. The buttons of the upper half send nothing: each reports NG
// (LegacyDirectControl); monitoring talks to the instrument.

#include "direct/LegacyDirectControl.h"
#include "direct/gui/CDirectDialog.h"

namespace ivra {

class CStatusStaic;

// What the dialog takes from the main frame.
struct DirectLegacyContext : DirectContext {
    int kind = 0;                               // MachineKind 0, 1, 2, 4, 6, 7
    CommandRole* commands = nullptr;            // the series' driver (nothing is sent through it)
    LegacyDirectControl::Monitoring monitoring; // empty for a series without it
};

class CDirectDlg : public CDirectDialog {
    Q_OBJECT
public:
    explicit CDirectDlg(const DirectLegacyContext& context, QWidget* parent = nullptr);
    // Writes the time unit and column order of the monitor file.
    ~CDirectDlg() override;

    LegacyDirectControl& core() { return *m_core; }

    void OnSetVoltage() { setPoint(LegacyDirectControl::Group::Volt); }
    void OnSetCurrent() { setPoint(LegacyDirectControl::Group::Curr); }

protected:
    void showSeriesState() override;
    void writeClosingKeys() override;
    int folderColumns() const override { return 4; }

private:
    void build();
    void setPoint(LegacyDirectControl::Group group);

    DirectLegacyContext m_context;
    std::unique_ptr<LegacyDirectControl> m_core;
};

} // namespace ivra
