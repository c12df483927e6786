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

    // The selected step of an editable program, or null after the error.
    MoxStep* step(Call& c);
    // The selected program when it may be changed, or null after the error.
    MoxProgram* program(Call& c);
    bool slot(Call& c, int* n);

    MoxModel m_model;
};

} // namespace ivra::sim
