// The special mode and the waveform-bank downloads of the Narla driver.
#include "instrument/narla/CNarla.h"
#include "instrument/narla/NarlaTexts.h"
#include "platform/Clock.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"

#include <array>
#include <cmath>

namespace ivra {
namespace {

using OnFailure = NarlaJobs::OnFailure;

// The sample number (from 1) of the first sample that is no "#Hxxx" code,
// 0 when all are.
int badSample(const QStringList& samples)
{
    // Returns the 1-based index of the first invalid sample. A fully valid list whose length is
    // not kBankSamples returns size + 1; for example, 3 valid samples give 4. A 0 result therefore
    // guarantees the exact count that the write loop indexes.
    for (int i = 0; i < samples.size(); ++i) {
        if (!narlacmd::isSample(samples[i])) {
            return i + 1;
        }
    }
    return samples.size() == narlacmd::kBankSamples ? 0 : int(samples.size()) + 1;
}

bool isBank(int bank)
{
    return bank >= narlacmd::kFirstBank && bank <= narlacmd::kLastBank;
}

} // namespace

// m_specialMode is set before the second code is sent, so a failure after that point still tries
// to leave the mode. Polyphase instruments need a second access code, sent 100 ms after the first.
int CNarla::EnterSpecialMode()
{
    return m_exchange.guarded([&] {
        if (!m_jobs.openChecked() || !m_jobs.send(narlacmd::specialMode(frame().series.NarlaSpecCode1))) {
            return 0;
        }
        m_specialMode = true;
        if (m_polyphase) {
            Clock::instance().sleepMs(100);
            if (!m_jobs.send(narlacmd::specialMode(frame().series.NarlaSpecCode2), OnFailure::Silent)) {
                QStringList causes = m_jobs.takeReport();
                // The second send failed, so the link is treated as dropped and leaveSpecialMode
                // reconnects to send the leave.
                if (!leaveSpecialMode(false, causes)) {
                    causes << narlatext::specialModeKept();
                }
                Notifier::instance().warning(causes.join(u'\n'));
                return 0;
            }
        }
        return 1;
    });
}

// When special mode was never entered, only the link is closed, and that counts as success.
int CNarla::LeaveSpecialMode()
{
    if (!m_specialMode) {
        m_jobs.close();
        return 1;
    }
    QStringList causes;
    if (leaveSpecialMode(true, causes)) {
        return 1;
    }
    causes << narlatext::specialModeKept();
    Notifier::instance().warning(causes.join(u'\n'));
    return 0;
}

// First tries the leave on the open link, closing it if that send fails; otherwise it reopens and
// retries. held.take() appends the messages gathered during the retry to causes. Whatever happens,
// the link ends closed and m_specialMode false; the result is whether the leave was sent.
bool CNarla::leaveSpecialMode(bool linkOpen, QStringList& causes)
{
    const QString leave = QString::fromLatin1(narlacmd::kLeaveSpecialMode);
    bool left = linkOpen && m_jobs.send(leave, OnFailure::Close);
    if (!left) {
        // The link dropped: the instrument is still in the mode until it
        // hears the leave over a new connection.
        DeferredMessages held;
        m_jobs.close();
        left = m_jobs.open() && m_jobs.send(leave, OnFailure::Report);
        causes << held.take();
    }
    m_jobs.close();
    m_specialMode = false;
    return left;
}

// Always returns 0, so callers can return its result directly. The warning lists the bank failure,
// then the given causes, then any causes from leaving the mode.
int CNarla::bankFailed(int bank, bool linkOpen, const QStringList& causes)
{
    QStringList lines = {narlatext::bankFailed(bank)};
    lines << causes;
    if (!leaveSpecialMode(linkOpen, lines)) {
        lines << narlatext::specialModeKept();
    }
    Notifier::instance().warning(lines.join(u'\n'));
    return 0;
}

// The bank and samples are checked before anything is sent, so a refusal leaves special mode over
// the still-open link. Each sample is preceded by a wait[0] pause.
int CNarla::WriteWaveBank(TransferProgress* progress, const QStringList& samples, int bank)
{
    return m_exchange.guarded([&] {
        if (!isBank(bank)) {
            return bankFailed(bank, true, {});
        }
        if (const int bad = badSample(samples)) {
            return bankFailed(bank, true, {num::sprintf("%d", bad) + str(316)});
        }
        if (!m_jobs.send(narlacmd::waveWrite(bank), OnFailure::Silent)) {
            // A silently failed send is treated as a dropped link: false makes the leave
            // reconnect, and takeReport supplies its causes.
            return bankFailed(bank, false, m_jobs.takeReport());
        }
        const std::array<int, 4>& wait = frame().series.Wait;
        for (int b = 0; b < narlacmd::kBankSamples; ++b) {
            if (progress) {
                progress->setPosition(b + 1);
                progress->pump();
            }
            Clock::instance().sleepMs(wait[0]);
            if (!m_jobs.send(narlacmd::waveSample(samples[b]), OnFailure::Silent)) {
                return bankFailed(bank, false, m_jobs.takeReport());
            }
            // Error checks run after samples 0, 100, 200 and so on; here the link is still intact,
            // so the leave goes over it.
            if (b % 100 == 0) {
                QStringList causes;
                if (!m_jobs.checkError(&causes)) {
                    return bankFailed(bank, true, causes);
                }
            }
        }
        Clock::instance().sleepMs(100);
        // The instrument stores the waveform meanwhile.
        const int positions = m_polyphase ? 25 : 10;
        const int pauseMs = !m_polyphase ? wait[1] : m_twoPhase ? wait[2] : wait[3];
        for (int k = 0; k < positions; ++k) {
            if (progress) {
                progress->setPosition(narlacmd::kBankSamples + 20 * k);
                progress->pump();
            }
            Clock::instance().sleepMs(pauseMs);
        }
        QStringList causes;
        if (!m_jobs.checkError(&causes)) {
            return bankFailed(bank, true, causes);
        }
        return 1;
    });
}

int CNarla::WriteWavePeakClip(TransferProgress* progress, double crest, int bank)
{
    return m_exchange.guarded([&] {
        // The crest must be finite and strictly between 0 and 100. It is sent with two decimals,
        // for example 1.414 becomes "1.41".
        if (!isBank(bank) || !std::isfinite(crest) || crest <= 0 || crest >= 100) {
            return bankFailed(bank, true, {});
        }
        if (!m_jobs.send(narlacmd::wavePeakClip(bank, crest), OnFailure::Silent)) {
            return bankFailed(bank, false, m_jobs.takeReport());
        }
        if (progress) {
            progress->setPosition(narlacmd::kBankSamples);
        }
        Clock::instance().sleepMs(100);
        QStringList causes;
        if (!m_jobs.checkError(&causes)) {
            return bankFailed(bank, true, causes);
        }
        return 1;
    });
}

} // namespace ivra
