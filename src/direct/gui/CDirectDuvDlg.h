#pragma once
// The direct-control dialog of the Duv4w loads: the shared direct-control
// dialog (CDirectDialog) with the series (model and parallel units, changed
// in CDuvSeriesDlg), the operation mode, the current and voltage ranges, the
// slew rate, two tabs of set points (current or resistance, voltage or
// power), the load ON and OFF, and three monitored quantities. It shows what
// its control (DuvDirectControl) holds and reports.

#include "direct/DuvDirectControl.h"
#include "direct/gui/CDirectDialog.h"

#include <functional>

class QButtonGroup;
class QTabBar;

namespace ivra {

class CDuv4w;

// What the dialog takes from the main frame.
struct DirectDuvContext : DirectContext {
    CDuv4w* duv = nullptr;
};

class CDirectDuvDlg : public CDirectDialog {
    Q_OBJECT
public:
    using Tab = DuvDirectControl::Tab;

    explicit CDirectDuvDlg(const DirectDuvContext& context, QWidget* parent = nullptr);
    // Writes the time unit and column order of the monitor file.
    ~CDirectDuvDlg() override;

    DuvDirectControl& core() { return *m_core; }
    QTabBar* tabBar(Tab tab) const { return tab == Tab::Current ? m_currentTab : m_voltageTab; }

    void OnSetMode();
    void OnSetCurrentRange();
    void OnSetVoltageRange();
    void OnGetSlewRate();
    void OnSetSlewRate();
    void OnSetCurrent() { setPoint(Tab::Current); }
    void OnSetVoltage() { setPoint(Tab::Voltage); }
    void OnChangeSeries();
    void OnModeRadio();
    // Shows the tab's page (the edits go into the store of the page left).
    void ShowPage(Tab tab, int page);

    // The range dialog, replaceable by tests: false when cancelled.
    std::function<bool(DuvParallelSettings&)> runSeriesDialog;

protected:
    bool readSeriesControls() override;
    void commitSeriesControls() override;
    void writeSeriesControls() override;
    void showSeriesState() override;
    void updateSeriesEnables() override;
    void writeClosingKeys() override;
    int folderColumns() const override { return 4; }
    QString outputStillOnQuestion() const override;

private:
    void build();
    void setPoint(Tab tab);
    // The page's texts, colours and bar.
    void showPageLook(Tab tab);
    void showSeries();

    DirectDuvContext m_context;
    std::unique_ptr<DuvDirectControl> m_core;
    QButtonGroup* m_mode = nullptr;
    QButtonGroup* m_currRange = nullptr;
    QButtonGroup* m_voltRange = nullptr;
    QTabBar* m_currentTab = nullptr;
    QTabBar* m_voltageTab = nullptr;
    bool m_showingPage = false; // the tab's page is being shown, not chosen
    // Staged by readSeriesControls.
    int m_stagedMode = 0, m_stagedCurrRange = 0, m_stagedVoltRange = 0;
    double m_stagedSlew = 0.0;
};

} // namespace ivra
