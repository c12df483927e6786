#pragma once
// One instrument family's command set and model behind the common SCPI engine.

#include <QByteArray>

#include <cstdint>
#include <functional>

namespace ivra::sim {

class CommandTable;

class Dialect {
public:
    using TimeSource = std::function<std::int64_t()>; // monotonic ms of the simulator's clock

    virtual ~Dialect() = default;
    // Adds the dialect's commands; called once, after the common ones.
    virtual void addCommands(CommandTable& table) = 0;
    // Protection or other alarm conditions appear (questionable-status bits).
    virtual void raiseAlarm(int bits) = 0;
    // "*RST".
    virtual void reset() = 0;
};

} // namespace ivra::sim
