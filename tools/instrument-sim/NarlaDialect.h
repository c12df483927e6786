#pragma once
// The line commands of the Narla AC sources and their predecessor, the Narl,
// over a NarlaModel: one command per line (lines may end in CR), "IDN?",
// "ERR?", the "SEDIT " sequence memory, the run, the special mode and the
// waveform banks. The family is the one the model names: a model beginning
// "NARL" but not "NARLA" is a Narl (its "SEDIT n?" reply begins with the step
// number; it has no options, special mode, banks or self test).

#include "Dialect.h"
#include "Instrument.h"
#include "NarlaModel.h"
#include "NarlaOptions.h"

namespace ivra::sim {

class NarlaDialect final : public Dialect {
public:
    static constexpr char kName[] = "narla";

    static NarlaModel::Family familyOf(const QString& model);

    NarlaDialect(Instrument& instrument, double speed, const NarlaOptions& options);

    QString name() const override { return QString::fromLatin1(kName); }
    void addCommands(CommandTable& table) override;
    bool usesCommonCommands() const override { return false; }
    // As the legacy command set, and a '?' at the end of the line ("SEDIT 3?")
    // makes a query.
    QList<ScpiCommand> parse(const QByteArray& message) const override;
    bool crEndsMessage() const override { return true; }
    void raiseAlarm(int bits) override { m_model.raiseAlarm(bits); }
    void reset() override {}

    NarlaModel& model() { return m_model; }

private:
    void addSequenceCommands(CommandTable& t);
    void addBankCommands(CommandTable& t);

    Instrument* m_instrument; // a pointer, so that a saved state can be assigned back
    NarlaModel m_model;
};

} // namespace ivra::sim
