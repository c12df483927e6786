#pragma once
// The Rin SCPI command set: a DC supply without program memory (the PC sets
// each step) into a resistive load, with OVP and OCP that trip the output,
// the questionable status of the trips and the operation status of its
// constant-voltage or constant-current state.

#include "Dialect.h"

namespace ivra::sim {

class RinDialect final : public Dialect {
public:
    static constexpr char kName[] = "rin";

    // Questionable-status bits: OVP, OCP, and the operation-status bits of
    // the output state.
    static constexpr int kOvp = 0x01, kOcp = 0x02, kCv = 0x100, kCc = 0x400;

    struct State {
        double volt = 0.0, curr = 0.0;
        double ovp = 0.0, ocp = 0.0; // 0: off
        bool output = false;
        int alarm = 0;
        double loadOhm = 10.0;
    };

    QString name() const override { return QString::fromLatin1(kName); }
    void addCommands(CommandTable& table) override;
    void raiseAlarm(int bits) override;
    void reset() override;

    State& state() { return m_state; }
    // The output into the load now (volts, amperes), after the trips.
    double outputVolt();
    double outputCurr();
    int operation();

private:
    void checkTrips();

    State m_state;
};

} // namespace ivra::sim
