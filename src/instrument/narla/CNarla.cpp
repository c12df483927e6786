/*
 * Builds the Narla driver: its dialect, constructors that chain the option query into the identity
 * check, the command path without an identity check, and the line settings the program writer
 * uses. The exchange and the jobs share the Narla driver lock. queryOptions runs inside
 * CheckIdentity's hold and updates the atomic polyphase flags that other threads read.
 */
#include "instrument/narla/CNarla.h"

#include "config/MachineKind.h"
#include "instrument/exchange/ExchangeTexts.h"
#include "instrument/link/InterfaceDriverLink.h"
#include "instrument/narla/NarlaTexts.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"

#include <QMutexLocker>

namespace ivra {

// After the identity, the clear-status line is sent; the local command is exempt from the error
// query.
LegacyDialect CNarla::Dialect()
{
    LegacyDialect d;
    d.identityRule = LegacyDialect::IdentityRule::At;
    d.seriesWord = QStringLiteral("NAR");
    d.seriesPosition = 0;
    d.seriesText = narlatext::kNarlaSeries;
    d.wrongInstrument = 9;
    d.clearLines = {QString::fromLatin1(narlacmd::kClearStatus)};
    d.uncheckedCommands = {QString::fromLatin1(narlacmd::kLocal)};
    d.lock = DriverLockId::Narla;
    d.machineKind = MachineKind::Narla;
    return d;
}

namespace {

// The dialect is taken by value, so Dialect() itself keeps no option query; the exchange argument
// of the hook is ignored.
LegacyDialect withOptionQuery(LegacyDialect d, std::function<bool()> query)
{
    d.afterIdentity = [query = std::move(query)](LegacyExchange&) { return query(); };
    return d;
}

} // namespace

// The lambda captures this, but it runs only once an identity check is made, which is after
// construction.
CNarla::CNarla(DriverLink& link)
    : m_exchange(link, withOptionQuery(Dialect(), [this] { return queryOptions(); })),
      m_jobs(m_exchange, &driverLock(DriverLockId::Narla))
{
}

CNarla::CNarla(CInterface& link)
    : m_ownLink(std::make_unique<InterfaceDriverLink>(link)),
      m_exchange(*m_ownLink, withOptionQuery(Dialect(), [this] { return queryOptions(); })),
      m_jobs(m_exchange, &driverLock(DriverLockId::Narla))
{
}

CNarla::~CNarla() = default;

int CNarla::SendCommand(const QString& command, QString& reply, int keepOpen, int skipErrorCheck)
{
    return m_exchange.SendCommand(command, reply, keepOpen, skipErrorCheck);
}

int CNarla::SendCommandNoIdentity(const QString& command, QString& reply)
{
    // The link is opened without an identity check. It is closed afterwards unless the result is a
    // link failure, which leaves the link as the failure left it.
    return m_exchange.guarded([&] {
        if (!m_exchange.open()) {
            return int(CommandRole::LinkFailure);
        }
        const int result = m_exchange.sendCommand(command, reply, 1, 0);
        if (result != CommandRole::LinkFailure) {
            m_jobs.close();
        }
        return result;
    });
}

int CNarla::CheckIdentity()
{
    // held is declared before guard, so it is destroyed after the lock is released.
    DeferredMessages held;
    QMutexLocker guard(m_jobs.lock());
    return m_exchange.CheckIdentity();
}

bool CNarla::queryOptions()
{
    // Runs inside the identity check, which holds the lock.
    DriverLink& l = m_exchange.link();
    QString reply;
    // If the send or the read fails, the previous options are kept and the identity is still
    // accepted.
    if (!l.SendLine(QString::fromLatin1(narlacmd::kOptions)) || !l.ReadLine(reply)) {
        // The options stay as they were; the identity is accepted.
        l.ReportError();
        return true;
    }
    int options = 0;
    // A reply that is no number is shown (at most 200 characters of it), the link is closed and
    // the identity check fails.
    if (!narlacmd::readInteger(reply, options)) {
        Notifier::instance().warning(exchangetext::badReply(QString::fromLatin1(narlacmd::kOptions)) +
                                     QStringLiteral("\n") + reply.left(200));
        l.Close();
        return false;
    }
    // The two-phase flag is updated only when a polyphase option is present; otherwise it keeps
    // its last value.
    m_polyphase = (options & narlacmd::kPolyphaseBits) != 0 ? 1 : 0;
    if (m_polyphase) {
        m_twoPhase = (options & narlacmd::kTwoPhaseBit) != 0 ? 1 : 0;
    }
    return true;
}

narlacmd::LineSettings CNarla::lineSettings(const ConfigSettings& config) const
{
    narlacmd::LineSettings s;
    s.form = narlacmd::LineForm::Narla;
    s.mode = config.mode.Mode;
    s.unit = config.mode.Unit;
    s.freq = config.series.Freq;
    s.waveTypes = config.series.WaveType;
    // Without a frame table, a default StepWaveTables supplies the names and kinds of the
    // waveforms.
    if (m_waves) {
        s.waveNames = m_waves->StepWaveNames;
        s.waveKinds = m_waves->StepWaveTypes;
    } else {
        const StepWaveTables sine;
        s.waveNames = sine.StepWaveNames;
        s.waveKinds = sine.StepWaveTypes;
    }
    return s;
}

} // namespace ivra
