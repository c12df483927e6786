#pragma once
// Helpers of the direct-control tests: the Mox control on the simulated
// instrument with the fake clock and timers, a temporary profile and monitor
// folder, and a sound player that records what it was asked to play.

#include "direct/MoxDirectControl.h"
#include "instrument-mox/SimFixture.h"
#include "instrument-sim/MoxDialect.h"
#include "platform/Profile.h"
#include "support/FakeTimers.h"
#include "support/RecordingSounds.h"

#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace ivra::test {

// The process clock of the direct-control tests: the fake clock, whose waits
// first let the simulated instrument finish every line sent so far, as the
// real wait would (a wait after lines sent without a reply counts from when
// the instrument had them).
class PacedClock final : public Clock {
public:
    PacedClock(FakeClock& clock, std::function<void()> settle) : m_clock(clock), m_settle(std::move(settle)) {}
    QDateTime now() const override { return m_clock.now(); }
    std::int64_t monotonicMs() const override { return m_clock.monotonicMs(); }
    void sleepMs(int ms) override
    {
        m_settle();
        m_clock.sleepMs(ms);
    }

private:
    FakeClock& m_clock;
    std::function<void()> m_settle;
};

class MoxDirectSimTest : public MoxSimTest {
protected:
    void SetUp() override
    {
        sim::SimulatorOptions options;
        options.clock = &clock;
        startSim(options);
        ASSERT_TRUE(monitorDir.isValid());
        makeControl();
    }

    // A new control (a new opening of the dialog) on the same profile;
    // comma 0 separates the monitor file's columns by TAB.
    void makeControl(int comma = 1)
    {
        if (!m_profile) {
            freshProfile();
        }
        control.reset();
        MoxDirectControl::Environment environment;
        environment.sound = 1;
        environment.soundFiles = {QStringLiteral("Pin1.wav"),     QStringLiteral("piko.wav"),
                                  QStringLiteral("Clk3Sec1.wav"), QStringLiteral("bubu.wav"),
                                  QStringLiteral("PIPO1.WAV"),    QStringLiteral("dadada.wav")};
        environment.monitorFolder = monitorDir.path();
        environment.commaSeparator = comma;
        control = std::make_unique<MoxDirectControl>(mox, mox, wire, *m_profile, timers, environment);
    }

    // What the instrument heard since the last clear, without the identity
    // check and the error queries every command brings.
    QStringList commands() const
    {
        QStringList lines = received();
        lines.removeIf([](const QString& l) {
            return l == QLatin1String("*IDN?") || l == QLatin1String("*CLS") || l == QLatin1String("SYST:ERR?");
        });
        return lines;
    }

    // An empty profile of its own for what follows.
    void freshProfile()
    {
        control.reset();
        m_profile = std::make_unique<Profile>(
            QDir(profileDir.path()).filePath(QStringLiteral("Mox2-%1.ini").arg(++m_profiles)));
    }
    Profile& profile() { return *m_profile; }

    QString key(const char* name) const
    {
        return m_profile->getString(QStringLiteral("Config"), QString::fromLatin1(name), QStringLiteral("<none>"));
    }

    void faults(const sim::FaultPlan& plan)
    {
        m_dropping = m_dropping || plan.dropOn.enabled;
        simulator().instrument().setFaults(plan);
    }
    void clearTranscript()
    {
        received();
        m_receivedBefore += simulator().transcript().received().size();
        MoxSimTest::clearTranscript();
    }
    // After a dropped connection: what the driver sent into it never
    // arrives, so the transcript starts again without waiting for it.
    void forgetTranscript()
    {
        m_dropping = false;
        m_receivedBefore = simulator().instrument().messageCount();
        simulator().transcript().clear();
        wire.reset();
    }
    // Waits until the instrument has handled every line it received (not
    // while a connection may drop: what went into it never arrives).
    void settle()
    {
        if (m_dropping) {
            return;
        }
        received();
        const std::int64_t total = m_receivedBefore + simulator().transcript().received().size();
        QElapsedTimer timer;
        timer.start();
        while (simulator().instrument().messageCount() < total && timer.elapsed() < 10000) {
            QThread::yieldCurrentThread();
        }
        simulator().instrument().locked([](sim::Instrument&) { return 0; }); // the last one has finished
    }
    static sim::FaultPlan dropOn(const char* pattern)
    {
        sim::FaultPlan plan;
        plan.dropOn = {true, QByteArray(pattern)};
        return plan;
    }
    static sim::FaultPlan errorOn(const char* pattern, int code = -221)
    {
        sim::FaultPlan plan;
        plan.errors << sim::FaultPlan::CommandError{QByteArray(pattern), code};
        return plan;
    }

    FakeClock clock;
    PacedClock pacedClock{clock, [this] { settle(); }};
    ScopedClock scopedClock{&pacedClock};
    FakeTimers timers{clock};
    RecordingSounds sounds;
    QTemporaryDir profileDir;
    QTemporaryDir monitorDir;
    std::unique_ptr<MoxDirectControl> control;

private:
    std::unique_ptr<Profile> m_profile;
    int m_profiles = 0;
    std::int64_t m_receivedBefore = 0; // lines the instrument received before the transcript's first
    bool m_dropping = false;           // a connection drop was asked for and not yet forgotten
};

} // namespace ivra::test
