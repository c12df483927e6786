/*
 * Drives the Narl source through a LegacyExchange built from the Narl dialect and a NarlaJobs
 * without a driver lock, which carries every exchange. The write and read jobs use Narl-form line
 * settings from the configuration. Run opens the link and leaves it open; PollStatus, Stop and
 * Measure then work on that open link. OutputOff is the shared final step of the poll and the
 * stop.
 */
#include "instrument/narla/CNar.h"

#include "config/MachineKind.h"
#include "instrument/exchange/ExchangeTexts.h"
#include "instrument/link/InterfaceDriverLink.h"
#include "instrument/narla/NarlaTexts.h"
#include "platform/Clock.h"
#include "platform/Notifier.h"

namespace ivra {
// The identity must carry "NAR" at position 0, and any other instrument gives 9. No clear lines
// follow the identity.
LegacyDialect CNar::Dialect()
{
    LegacyDialect d;
    d.identityRule = LegacyDialect::IdentityRule::At;
    d.seriesWord = QStringLiteral("NAR");
    d.seriesPosition = 0;
    d.seriesText = narlatext::kNarlSeries;
    d.wrongInstrument = 9;
    d.clearLines = {};
    d.machineKind = MachineKind::Narla;
    return d;
}

// Member order matters: m_exchange is built before m_jobs, which takes it. Null means the jobs
// hold no driver lock.
CNar::CNar(DriverLink& link) : m_exchange(link, Dialect()), m_jobs(m_exchange, nullptr)
{
}

// m_ownLink is declared first, so the wrapped link exists before m_exchange refers to it.
CNar::CNar(CInterface& link)
    : m_ownLink(std::make_unique<InterfaceDriverLink>(link)), m_exchange(*m_ownLink, Dialect()),
      m_jobs(m_exchange, nullptr)
{
}

CNar::~CNar() = default;

int CNar::SendCommand(const QString& command, QString& reply, int keepOpen, int skipErrorCheck)
{
    return m_exchange.SendCommand(command, reply, keepOpen, skipErrorCheck);
}

// The mode line is given to the writer as a callback, so the job sends it at its own point in the
// write.
int CNar::WriteProgram(const StepSource& steps, const ConfigSettings& config, TransferProgress* progress)
{
    const MoxModeSettings& settings = config.mode;
    narlacmd::LineSettings s;
    s.form = narlacmd::LineForm::Narl;
    s.mode = settings.Mode;
    s.unit = settings.Unit;
    s.freq = config.series.Freq;
    return m_jobs.writeProgram(steps, s, settings.Repeat, progress, [&] {
        return m_jobs.send(narlacmd::modeCommand(settings.Mode, 0, narlacmd::LineForm::Narl));
    });
}

int CNar::ReadProgram(const ConfigSettings& config, ProgramReadBack& result)
{
    return m_jobs.readProgram(true, config.series.SeqMode, config.mode, result);
}

// The unnamed int is clearProtection, which this driver does not use.
int CNar::Run(QString& current, QString& voltage, QString& power, int, const ConfigSettings& config)
{
    return run(true, current, voltage, power, config);
}

// The texts only satisfy run's signature; with measure false, nothing is measured into them.
int CNar::RunWithoutMeasure(const ConfigSettings& config)
{
    QString current, voltage, power;
    return run(false, current, voltage, power, config);
}

int CNar::run(bool measure, QString& current, QString& voltage, QString& power, const ConfigSettings& config)
{
    // A busy exchange is refused with a warning, and the link is not touched.
    if (m_exchange.busy()) {
        Notifier::instance().warning(exchangetext::linkBusy());
        return 0;
    }
    bool off = false;
    if (!m_jobs.openChecked() || !m_jobs.readOutput(off)) {
        return 0;
    }
    // The mode line is sent only when the output reads off; with the output on, the run starts in
    // the mode already set.
    if (off) {
        if (!m_jobs.send(narlacmd::modeCommand(config.mode.Mode, 0, narlacmd::LineForm::Narl))) {
            return 0;
        }
        Clock::instance().sleepMs(100);
    }
    const MonitorSettings& m = config.monitor;
    // A first sample is taken only when measuring, with both File and MonStart at 1. If it fails,
    // the failure is reported and the link closed.
    if (measure && m.File == 1 && m.MonStart == 1 && !Measure(current, voltage, power, m)) {
        m_jobs.reportAndClose();
        return 0;
    }
    return m_jobs.runSequence() ? 1 : 0;
}

int CNar::PollStatus(SeriesPoll&, const RunSettings& run)
{
    QString reply;
    int state = 0;
    // A failed exchange or a reply that is no integer gives a silent PollFailed.
    if (!m_jobs.exchange(narlacmd::line(narlacmd::kRunning), &reply, NarlaJobs::OnFailure::Silent) ||
        !narlacmd::readInteger(reply, state)) {
        return PollFailed;
    }
    // A state the instrument has none of (it knows 0 to 2) is a run that
    // ended, not a failed poll.
    const bool ended = narlacmd::isZero(reply) || !narlacmd::isRunState(state);
    // The output is switched off only at the end and only when OutOff is 1. If switching it off
    // fails, the poll becomes PollFailed.
    if (ended && run.OutOff == 1 && !OutputOff()) {
        return PollFailed;
    }
    // A running state maps to state + 1, so 1 gives 2 and 2 gives 3. A zero reply or an unknown
    // state gives PollIdle.
    return ended ? PollIdle : state + 1;
}

int CNar::Stop(int& alarmBits, const RunSettings& run)
{
    alarmBits = 0;
    // Anything but 1, whether 9 or 0, closes the link and fails the stop before "SEQSTOP" is sent.
    if (CheckIdentity() != 1) {
        m_jobs.close();
        return 0;
    }
    if (!m_jobs.send(narlacmd::line(narlacmd::kSeqStop)) || (run.OutOff == 1 && !OutputOff())) {
        return 0;
    }
    Clock::instance().sleepMs(100);
    return 1;
}

int CNar::OutputOff()
{
    return m_jobs.send(narlacmd::line(narlacmd::kOutputOff)) ? 1 : 0;
}

int CNar::Measure(QString& current, QString& voltage, QString& power, const MonitorSettings& monitor)
{
    // texts and wanted share one index, 0 current, 1 voltage and 2 power; the callback stores each
    // reply in the text of the index the job passes.
    QString* texts[3] = {&current, &voltage, &power};
    const bool wanted[3] = {monitor.Curr == 1, monitor.Volt == 1, monitor.Power == 1};
    return m_jobs.measure(wanted, false, [&texts](int which, const QString& reply) { *texts[which] = reply; });
}

} // namespace ivra
