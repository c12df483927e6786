#pragma once
// Direct control of a Duv4w electronic load without widgets: the operation
// mode, the current and voltage ranges, the slew rate (read and set), the
// set points of the two tabs (current or resistance, voltage or power), the
// load ON and OFF with the questions of set points not sent, the alarm clear,
// and monitoring of voltage, current and power, where an alarm other than OHP
// is shown and monitoring goes on. Every display and flag changes only when
// the instrument accepted the command; a refusal shows the instrument's
// error or NG.

#include "direct/DirectControl.h"
#include "direct/DuvDirectSettings.h"

#include <array>

namespace ivra {

class CDuv4w;

class DuvDirectControl : public DirectControl {
    Q_OBJECT
public:
    enum class Quantity { Curr, Res, Volt, Power };
    // The tabs: the current tab shows the current (0) or resistance (1)
    // page, the voltage tab the voltage (0) or power (1) page.
    enum class Tab { Current, Voltage };

    DuvDirectControl(CDuv4w& duv, DriverLink& link, Profile& profile, Timers& timers, Environment environment,
                     QObject* parent = nullptr);

    DuvDirectSettings& settings() { return m_settings; }
    const DuvDirectSettings& settings() const { return m_settings; }
    DirectMonitorSettings& monitorSettings() override { return m_settings.monitor; }
    bool measuresPower() const override { return true; }
    SetPointGroup& group(Quantity q);

    // ---- The tabs' pages.
    int page(Tab tab) const { return m_pages[tab == Tab::Current ? 0 : 1]; }
    void setPage(Tab tab, int page) { m_pages[tab == Tab::Current ? 0 : 1] = page == 1 ? 1 : 0; }
    // The quantity a tab's page sets.
    Quantity quantityOf(Tab tab) const;
    // The pages a mode shows (-1: the tab keeps its page).
    static std::array<int, 2> pagesOf(int mode);
    // Whether the mode sets the quantity (its page's set and step buttons).
    static bool usesQuantity(int mode, Quantity q);
    // Shows the mode's pages.
    void showModePages(int mode);

    // ---- Commands; each leaves its outcome in result().
    void setMode();
    void setCurrentRange();
    void setVoltageRange();
    void setSlewRate();
    void readSlewRate();
    // The value of the tab's page: clamped, formatted and sent; a resistance
    // of 0 is refused with a message (it would be an open circuit).
    void setPoint(Tab tab);
    // The load's input ON (the question of the mode's set points not sent)
    // and OFF.
    void outputOn() override;
    void outputOff() override;
    void clearAlarm() override;

    // The load as the instrument last confirmed it (outputIsOn); the mode and
    // range buttons are locked while it is on.
    bool loadIsOn() const { return outputIsOn(); }
    // The current ranges' labels ("L - 0.33[A]" ...) of the model and its units.
    std::array<QString, 3> currentRangeLabels() const;
    QString modelName() const;

private:
    void writeKeys(const QStringList& keys) override;
    bool prepareMonitoring() override;
    int measure(DirectReadings& readings) override;
    DirectPoll poll() override;
    void monitoringAlarmed() override { showOutput(false); }

    CDuv4w& m_duv;
    DuvDirectSettings m_settings;
    std::array<int, 2> m_pages{0, 0};
    bool m_alarmShown = false; // the name of an alarm monitoring goes on through is on show
};

} // namespace ivra
