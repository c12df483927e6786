#pragma once
// The Mox SCPI command set over a MoxModel.

#include "Dialect.h"
#include "MoxModel.h"

namespace ivra::sim {

class Call;

class MoxDialect final : public Dialect {
public:
    static constexpr char kName[] = "mox";

    // Ratings from the model name ("MOX40-10"), else 1000 V and 1000 A.
    MoxDialect(TimeSource now, double speed, const QString& modelName = QString(), int memorySteps = 1024);

    QString name() const override { return QString::fromLatin1(kName); }
    void addCommands(CommandTable& table) override;
    void raiseAlarm(int bits) override { m_model.raiseAlarm(bits); }
    void reset() override { m_model.reset(); }

    MoxModel& model() { return m_model; }

    // The firmware in the identity: 2.2 and later set the (+) and (-) values
    // of the protections and of the limits apart ("VOLT:PROT:OVER",
    // "VOLT:LIM:UPP" ...); older firmware knows one pair of each quantity
    // ("VOLT:PROT:UPP", "VOLT:PROT:LOW"). Call before the commands are added.
    void setFirmware(const QString& firmware);

    // The protection settings the commands set and report.
    struct Protection {
        bool voltTrip = true; // "TRIP": output off with an alarm; false: "LIM" limits
        bool currTrip = true;
        double voltOver = 0, voltUnder = 0, voltUpper = 0, voltLower = 0;
        double currOver = 0, currUnder = 0, currUpper = 0, currLower = 0;
        bool powerOffOnTrip = false;
    };
    const Protection& protection() const { return m_protection; }

    // Number texts of the replies.
    static QByteArray value(double v);   // set values: "%.6E"
    static QByteArray seconds(double v); // step times: "%.4f"

private:
    void addSettingCommands(CommandTable& t);
    void addMeasureCommands(CommandTable& t);
    void addProgramCommands(CommandTable& t);
    void addStepCommands(CommandTable& t);
    void addScriptCommands(CommandTable& t);
    void addSlotCommands(CommandTable& t);
    void addProtectionCommands(CommandTable& t);

    // The selected step of an editable program, or null after the error.
    MoxStep* step(Call& c);
    // The selected program when it may be changed, or null after the error.
    MoxProgram* program(Call& c);
    bool slot(Call& c, int* n);

    MoxModel m_model;
    bool m_newProtection = true;
    Protection m_protection;
};

} // namespace ivra::sim
