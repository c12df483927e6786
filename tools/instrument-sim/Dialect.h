#pragma once
// One instrument family's command set and model behind the common engine.
// Dialects are made through the registry (DialectRegistry.h).

#include "ScpiCommand.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

namespace ivra::sim {

class CommandTable;

class Dialect {
public:
    using TimeSource = std::function<std::int64_t()>; // monotonic ms of the simulator's clock

    virtual ~Dialect() = default;
    // Its name in the registry; a dialect class D gives it as D::kName too.
    virtual QString name() const = 0;
    // Adds the dialect's commands; called once. They are looked up before
    // the common ones, so a dialect replaces a common command by adding its
    // own form of it.
    virtual void addCommands(CommandTable& table) = 0;
    // Whether the common commands ("*IDN?", "*CLS", "*RST", "*OPC", "*ESR?",
    // "*STB?", "SYST:ERR?" ...) are there at all: a legacy command set
    // answers "IDN?" and "ERR?" of its own instead and has none of them.
    virtual bool usesCommonCommands() const { return true; }
    // Splits one received message into its commands: SCPI program messages
    // by default; a legacy command set has one command per line.
    virtual QList<ScpiCommand> parse(const QByteArray& message) const { return ScpiCommand::parseMessage(message); }
    // Whether a CR alone ends a message (a serial client of the legacy
    // command set ends its lines in CR); LF always does.
    virtual bool crEndsMessage() const { return false; }
    // Protection or other alarm conditions appear (questionable-status bits).
    virtual void raiseAlarm(int bits) = 0;
    // "*RST".
    virtual void reset() = 0;
};

} // namespace ivra::sim
