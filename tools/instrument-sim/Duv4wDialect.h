#pragma once
// The Duv4w SCPI command set over a Duv4wModel.

#include "Dialect.h"
#include "Duv4wModel.h"

namespace ivra::sim {

class Call;

class Duv4wDialect final : public Dialect {
public:
    static constexpr char kName[] = "duv4w";

    Duv4wDialect(TimeSource now, double speed);

    QString name() const override { return QString::fromLatin1(kName); }
    void addCommands(CommandTable& table) override;
    void raiseAlarm(int bits) override { m_model.raiseAlarm(bits); }
    void reset() override { m_model.reset(); }

    Duv4wModel& model() { return m_model; }

private:
    void addSettingCommands(CommandTable& t);
    void addProgramCommands(CommandTable& t);
    void addStepCommands(CommandTable& t);
    // The selected program when it may be changed, or null after the error.
    Duv4wProgram* program(Call& c);

    Duv4wModel m_model;
};

} // namespace ivra::sim
