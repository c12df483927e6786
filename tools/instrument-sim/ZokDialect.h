#pragma once
// The Zok SCPI command set over a ZokModel.

#include "Dialect.h"
#include "ZokModel.h"

namespace ivra::sim {

class Call;

class ZokDialect final : public Dialect {
public:
    static constexpr char kName[] = "zok";

    ZokDialect(TimeSource now, double speed);

    QString name() const override { return QString::fromLatin1(kName); }
    void addCommands(CommandTable& table) override;
    void raiseAlarm(int bits) override { m_model.raiseAlarm(bits); }
    void reset() override { m_model.reset(); }

    ZokModel& model() { return m_model; }

    // A step time as the supply reports it: "h:mm:ss.sss".
    static QByteArray clockTime(double seconds);

private:
    void addSettingCommands(CommandTable& t);
    void addProgramCommands(CommandTable& t);
    ZokProgram* program(Call& c);

    ZokModel m_model;
};

} // namespace ivra::sim
