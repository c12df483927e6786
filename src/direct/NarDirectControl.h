#pragma once
// Direct control of the AC sources without widgets: the Narla (its own line
// commands through CNarla), the Narm (SCPI) and the Narw (the older line
// commands), the last two through CNarm. One control; each variant is a row
// of commands (NarDirectRow) and its status poll:
//
// - the instrument settings: mode, range, and for the Narla the waveform
//   bank, for the Narla and Narw the measuring kinds of voltage and current;
// - the AC voltage, DC voltage and frequency set points, output ON (with the
//   questions of set points not set) and OFF, and the alarm clear, each with
//   the command the variant's driver has; a button without one sends nothing
//   and reports NG (a set point is still kept, clamped and on its bar);
// - monitoring: the Narla per phase, with its file's columns per phase; the
//   Narm and Narw with the coupling and four columns in the chosen order.
//
// Every display and flag of a command sent changes only when the instrument
// took it.

#include "direct/DirectControl.h"
#include "direct/NarDirectSettings.h"

#include <array>

namespace ivra {

class CNarla;
class CNarm;

// The commands of one variant; null or empty where it has none.
struct NarDirectRow {
    NarVariant variant = NarVariant::Narla;
    std::array<const char*, 4> modes{};  // by mode index (AC, AC-S, DC, AC+DC)
    std::array<const char*, 3> ranges{}; // by range index
    const char* bank = nullptr;          // "WAVEBANK %d"
    std::array<const char*, 3> voltMeasures{};
    std::array<const char*, 3> currMeasures{};
    const char* acSet = nullptr; // formats of the set points
    const char* dcSet = nullptr;
    const char* frequencySet = nullptr;
    const char* outputOn = nullptr;
    const char* outputOff = nullptr;
    const char* alarmClear = nullptr;
    static NarDirectRow of(NarVariant variant);
};

class NarDirectControl : public DirectControl {
    Q_OBJECT
public:
    enum class Group { Ac, Dc, Frequency };

    // The Narla through its own driver.
    NarDirectControl(CNarla& narla, DriverLink& link, Profile& profile, Timers& timers, Environment environment,
                     QObject* parent = nullptr);
    // The Narm or Narw through the Narm driver.
    NarDirectControl(NarVariant variant, CNarm& narm, DriverLink& link, Profile& profile, Timers& timers,
                     Environment environment, QObject* parent = nullptr);

    NarVariant variant() const { return m_row.variant; }
    NarDirectSettings& settings() { return m_settings; }
    const NarDirectSettings& settings() const { return m_settings; }
    DirectMonitorSettings& monitorSettings() override { return m_settings.monitor; }
    bool measuresPower() const override { return true; }
    SetPointGroup& group(Group g);

    // ---- Commands; each leaves its outcome in result().
    void setMode();
    void setRange();
    void setBank();
    void setVoltMeasure();
    void setCurrMeasure();
    // Clamps the group's value, rounds it to what is sent and sends it (or
    // keeps it, without a command).
    void setPoint(Group g);
    // The questions of the set points the mode needs (each once per
    // opening), then ON.
    void outputOn() override;
    void outputOff() override;
    void clearAlarm() override;

    // The range and mode boxes: "--" until a status poll or a measurement
    // filled them.
    QString rangeText() const { return m_rangeText; }
    QString modeText() const { return m_modeText; }

    // The phases of the Narla's readings (1, 2 or 3), as its identity check
    // found its options; 1 for the others.
    int phases() const { return m_phases; }
    // One reply of a quantity (0 current, 1 voltage, 2 power) as the file's
    // fields of that quantity: split at commas, an empty field kept in its
    // place, as many fields as the columns of the phases (the power one
    // more, its sum) with empty fields for the missing ones.
    static QStringList phaseFields(const QString& reply, int quantity, int phases);

private:
    NarDirectControl(NarVariant variant, CommandRole& commands, CNarla* narla, CNarm* narm, DriverLink& link,
                     Profile& profile, Timers& timers, Environment environment, QObject* parent);
    void writeKeys(const QStringList& keys) override;
    bool selection(const char* command, const QString& item);
    bool prepareMonitoring() override;
    int measure(DirectReadings& readings) override;
    DirectPoll poll() override;
    QStringList fileTitles(int passTime) const override;
    QStringList fileFields(const QString& time, const DirectReadings& readings, int passTime) const override;
    void monitoringAlarmed() override { showOutput(false); }
    void showModeWord(int word);

    NarDirectRow m_row;
    CNarla* m_narla;
    CNarm* m_narm;
    NarDirectSettings m_settings;
    QString m_rangeText = QStringLiteral("--");
    QString m_modeText = QStringLiteral("--");
    int m_phases = 1;
    std::array<QStringList, 3> m_replyFields; // the Narla's replies as fields: current, voltage, power
};

} // namespace ivra
