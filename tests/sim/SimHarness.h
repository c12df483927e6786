#pragma once
// An in-process Mox simulator on a fake clock, talked to message by message.

#include "instrument-sim/Instrument.h"
#include "instrument-sim/MoxDialect.h"
#include "support/FakeClock.h"

#include <QByteArray>

#include <memory>

namespace ivra::sim::test {

class MoxHarness {
public:
    explicit MoxHarness(double speed = 1.0, QString model = QStringLiteral("MOX40-10"))
        : instrument(Identity{QStringLiteral("TORVANE"), model, QStringLiteral("SN1"), QStringLiteral("2.20")}, &clock)
    {
        auto d = std::make_unique<MoxDialect>(instrument.timeSource(), speed, model);
        mox = d.get();
        instrument.setDialect(std::move(d));
    }

    // Sends one message; the reply, or "<none>" when there is none.
    QByteArray ask(const QByteArray& message)
    {
        const Instrument::Response r = instrument.handle(message + '\n');
        return r.hasReply ? r.reply : QByteArray("<none>");
    }
    // Sends a command and returns the error it left ("0" when none).
    QByteArray error(const QByteArray& message)
    {
        instrument.handle(message + '\n');
        return ask("SYST:ERR?").split(',').first();
    }
    void sendAll(std::initializer_list<const char*> messages)
    {
        for (const char* m : messages) {
            instrument.handle(QByteArray(m) + '\n');
        }
    }
    MoxModel& model() { return mox->model(); }

    ivra::test::FakeClock clock;
    Instrument instrument;
    MoxDialect* mox = nullptr;
};

} // namespace ivra::sim::test
