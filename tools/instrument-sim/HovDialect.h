#pragma once
// The line commands of the HovM1 electronic load, driven step by step from
// the computer: "IDN?" (the series at characters 10 to 12), "ERR?", the load
// switch, the operation mode (1 CC, 2 CR, 3 CP), the set values and limits,
// the fault register and the readings. The load draws from a source of
// sourceVolt.

#include "Dialect.h"
#include "Instrument.h"

namespace ivra::sim {

class HovDialect final : public Dialect {
public:
    static constexpr char kName[] = "hov";
    // The ratings the set values are checked against.
    static constexpr double kMaxCurrent = 60.0;
    static constexpr double kMaxPower = 600.0;
    static constexpr double kMaxResistance = 1000.0;

    explicit HovDialect(Instrument& instrument);

    QString name() const override { return QString::fromLatin1(kName); }
    void addCommands(CommandTable& table) override;
    bool usesCommonCommands() const override { return false; }
    QList<ScpiCommand> parse(const QByteArray& message) const override;
    bool crEndsMessage() const override { return true; }
    void raiseAlarm(int bits) override;
    void reset() override {}

    struct State {
        bool load = false;
        int mode = 1; // CCRP: 1 CC, 2 CR, 3 CP
        double current = 0.0, resistance = 1000.0, power = 0.0;
        double currentLimit = kMaxCurrent, powerLimit = kMaxPower;
        int crRange = 1;
        int faults = 0; // "FAU?" bits: 0x04, 0x08, 0x10
        double sourceVolt = 24.0;
        QList<QByteArray> history; // every set value and load switch, in order
    };
    State& state() { return m_state; }
    // What the load draws now.
    double drawn() const;

private:
    Instrument* m_instrument; // a pointer, so that a saved state can be assigned back
    State m_state;
};

} // namespace ivra::sim
