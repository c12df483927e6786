#pragma once
// Helpers of the direct-control tests: the controls on the simulated
// instrument with the fake clock and timers, a temporary profile and monitor
// folder, a sound player that records what it was asked to play, and the
// texts and file bytes the tests compare.

#include "direct/MoxDirectControl.h"
#include "instrument-mox/SimFixture.h"
#include "instrument-sim/MoxDialect.h"
#include "platform/Profile.h"
#include "platform/TextFile.h"
#include "support/FakeTimers.h"
#include "support/RecordingSounds.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace ivra::test {

inline QString u8(const char* text)
{
    return QString::fromUtf8(text);
}

// A text as the monitor files hold it.
inline QByteArray cp932(const QString& text)
{
    return *text::encodeCp932(text);
}

// A file's bytes ("<missing>" without the file).
inline QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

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

// What the direct-control tests share on a simulated instrument: the fake
// clock and timers, sounds, a temporary profile and monitor folder, the
// lines the instrument heard without the exchanges every command brings, and
// the faults.
class DirectSimHelpers {
protected:
    explicit DirectSimHelpers(SimSession& session) : m_session(session) {}

    // What the instrument heard since the last clear, without the identity
    // check and the error queries every command brings.
    QStringList commands() const
    {
        QStringList lines = m_session.received();
        lines.removeIf([](const QString& l) {
            return l == QLatin1String("*IDN?") || l == QLatin1String("IDN?") || l == QLatin1String("*CLS") ||
                   l == QLatin1String("SYST:ERR?") || l == QLatin1String("ERR?");
        });
        return lines;
    }

    // An empty profile of its own for what follows.
    void freshProfile()
    {
        m_profile = std::make_unique<Profile>(
            QDir(profileDir.path()).filePath(QStringLiteral("Mox2-%1.ini").arg(++m_profiles)));
    }
    Profile& profile()
    {
        if (!m_profile) {
            freshProfile();
        }
        return *m_profile;
    }
    bool hasProfile() const { return m_profile != nullptr; }

    QString key(const char* name) const
    {
        return m_profile->getString(QStringLiteral("Config"), QString::fromLatin1(name), QStringLiteral("<none>"));
    }

    void faults(const sim::FaultPlan& plan)
    {
        m_dropping = m_dropping || plan.dropOn.enabled || plan.dropAfterLines > 0;
        m_session.simulator().instrument().setFaults(plan);
    }
    void clearTranscript()
    {
        m_session.received();
        m_receivedBefore += m_session.simulator().transcript().received().size();
        m_session.clearTranscript();
    }
    // After a dropped connection: what the driver sent into it never
    // arrives, so the transcript starts again without waiting for it.
    void forgetTranscript()
    {
        m_dropping = false;
        m_receivedBefore = m_session.simulator().instrument().messageCount();
        m_session.simulator().transcript().clear();
        m_session.wire.reset();
    }
    // Waits until the instrument has handled every line it received (not
    // while a connection may drop: what went into it never arrives).
    void settle()
    {
        if (m_dropping || !m_running) {
            return;
        }
        m_session.received();
        const std::int64_t total = m_receivedBefore + m_session.simulator().transcript().received().size();
        QElapsedTimer timer;
        timer.start();
        while (m_session.simulator().instrument().messageCount() < total && timer.elapsed() < 10000) {
            QThread::yieldCurrentThread();
        }
        m_session.simulator().instrument().locked([](sim::Instrument&) { return 0; }); // the last one has finished
    }
    // The simulator runs (settle waits for it only then).
    void setRunning(bool running) { m_running = running; }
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
    static sim::FaultPlan replyTo(const char* pattern, const char* bytes)
    {
        sim::FaultPlan plan;
        plan.replies << sim::FaultPlan::Reply{QByteArray(pattern), QByteArray(bytes)};
        return plan;
    }
    // The frame's environment of the tests: the run sounds, the monitor
    // folder, comma (1) or TAB (0) between the file's columns.
    DirectControl::Environment environment(int comma = 1) const
    {
        DirectControl::Environment e;
        e.sound = 1;
        e.soundFiles = {QStringLiteral("Pin1.wav"), QStringLiteral("piko.wav"),  QStringLiteral("Clk3Sec1.wav"),
                        QStringLiteral("bubu.wav"), QStringLiteral("PIPO1.WAV"), QStringLiteral("dadada.wav")};
        e.monitorFolder = monitorDir.path();
        e.commaSeparator = comma;
        return e;
    }

    FakeClock clock;
    PacedClock pacedClock{clock, [this] { settle(); }};
    ScopedClock scopedClock{&pacedClock};
    FakeTimers timers{clock};
    RecordingSounds sounds;
    QTemporaryDir profileDir;
    QTemporaryDir monitorDir;

private:
    SimSession& m_session;
    std::unique_ptr<Profile> m_profile;
    int m_profiles = 0;
    std::int64_t m_receivedBefore = 0; // lines the instrument received before the transcript's first
    bool m_dropping = false;           // a connection drop was asked for and not yet forgotten
    bool m_running = true;
};

class MoxDirectSimTest : public MoxSimTest, protected DirectSimHelpers {
protected:
    MoxDirectSimTest() : DirectSimHelpers(session) {}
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
        control.reset();
        control = std::make_unique<MoxDirectControl>(mox, mox, wire, profile(), timers, environment(comma));
    }
    // An empty profile of its own for what follows.
    void freshProfile()
    {
        control.reset();
        DirectSimHelpers::freshProfile();
    }
    using DirectSimHelpers::clearTranscript;

    std::unique_ptr<MoxDirectControl> control;
};

// Direct control of another series: the simulator in the series' dialect
// with the model, on the fake clock; the test makes its own control or dialog.
class SeriesDirectSimTest : public ::testing::Test, protected DirectSimHelpers {
protected:
    SeriesDirectSimTest() : DirectSimHelpers(session) {}
    void TearDown() override { session.stop(); }

    void startSim(const char* dialect, const char* model, const sim::FaultPlan& faults = {})
    {
        sim::SimulatorOptions o;
        o.dialect = QString::fromLatin1(dialect);
        o.identity.model = QString::fromLatin1(model);
        o.faults = faults;
        startSim(std::move(o));
    }
    // The simulator with the options (on the fake clock).
    void startSim(sim::SimulatorOptions o)
    {
        stopSim();
        o.clock = &clock;
        session.start(std::move(o));
        setRunning(true);
        wire.reset();
        ASSERT_TRUE(monitorDir.isValid());
    }
    void stopSim()
    {
        setRunning(false);
        session.stop();
    }
    sim::Simulator& simulator() { return session.simulator(); }
    QStringList received() const { return session.received(); }

    RecordingNotifier notifier;
    SimSession session;
    TransportDriverLink& link = session.link;
    CountingLink& wire = session.wire;
};

} // namespace ivra::test
