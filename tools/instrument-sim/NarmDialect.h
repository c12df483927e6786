#pragma once
// The SCPI command set of the Narm and Narw AC sources (a model beginning
// "NARW" is a Narw): output and its coupling, AC and DC voltage and current
// limits, continuous measurement ("INIT:CONT:SEQ3"), measurements by coupling,
// the questionable status (Narm) or the status byte and mode word (Narw), and
// the older line commands their first-step start can use ("ACDC", "FSET",
// "ACVSET", "DCVSET", "OUT", "ERR?", "MOD?"). Over a serial line the program
// ends its lines in CR and first sends "SILENT 1", "TERM 0" and "HEAD 0".

#include "Dialect.h"
#include "Instrument.h"

namespace ivra::sim {

class NarmDialect final : public Dialect {
public:
    static constexpr char kName[] = "narm";

    explicit NarmDialect(Instrument& instrument, double loadOhm = 10.0);

    QString name() const override { return QString::fromLatin1(kName); }
    void addCommands(CommandTable& table) override;
    // A serial client of these sources ends its lines in CR.
    bool crEndsMessage() const override { return true; }
    void raiseAlarm(int bits) override;
    void reset() override;

    struct State {
        bool narw = false;
        bool continuous = false; // INIT:CONT:SEQ3
        bool output = false;
        int coupling = 0;       // 0 AC, 1 DC, 2 AC+DC
        bool range200 = false;  // Narw: the 200 V range
        int range = 0;          // Narm: 0 135 V, 1 270 V
        bool autoRange = false; // Narm: the range follows the voltage
        int voltMeasure = 0;    // Narw: 0 RMS, 1 peak, 2 average
        int currMeasure = 0;
        double voltAc = 0.0, voltDc = 0.0, frequency = 50.0;
        double currAc = 10.0, currDc = 10.0; // current limits
        int limitBehaviour = 0;              // 0 CC, 1 alarm
        int alarm = 0;                       // questionable-status bits
        double loadOhm = 10.0;
    };
    State& state() { return m_state; }

private:
    // A reading by coupling: the AC part for ac, else the DC part.
    double volt(bool ac) const;

    Instrument* m_instrument; // a pointer, so that a saved state can be assigned back
    State m_state;
};

} // namespace ivra::sim
