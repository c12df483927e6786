// The sequence writer and reader of the Narla driver.
#include "config/MachineKind.h"
#include "document/SeqFields.h"
#include "instrument/narla/CNarla.h"
#include "instrument/narla/NarlaTexts.h"
#include "platform/Clock.h"
#include "platform/Notifier.h"

namespace ivra {

int CNarla::WriteProgram(const StepSource& steps, const MoxModeSettings& settings, const TransferSettings&,
                         TransferProgress* progress)
{
    if (const int refusal = narlacmd::firstStepRefusal(steps, settings.Mode)) {
        Notifier::instance().warning(str(refusal));
        return 0;
    }
    QList<QStringList> lines;
    QString error;
    if (!narlacmd::buildSteps(steps, lineSettings(settings), lines, error)) {
        Notifier::instance().warning(error);
        return 0;
    }
    return m_exchange.guarded([&] {
        if (!m_jobs.openChecked()) {
            return 0;
        }
        Clock::instance().sleepMs(100);
        bool off = false;
        if (!m_jobs.readOutput(off)) {
            return 0;
        }
        if (off) {
            if (m_polyphase) {
                // The polyphase instrument runs AC sequences only.
                if (settings.Mode != 0) {
                    m_jobs.refuse(str(narlatext::kAcOnly));
                    return 0;
                }
            } else if (!m_jobs.send(
                           narlacmd::modeCommand(settings.Mode, frame().series.Acs, narlacmd::LineForm::Narla))) {
                return 0;
            }
        }
        NarlaJobs::StepPacing pacing;
        pacing.progress = progress;
        if (m_jobs.writeSequence(lines, settings.Repeat, pacing) != NarlaJobs::WriteEnd::Written) {
            return 0;
        }
        Clock::instance().sleepMs(500);
        return m_jobs.close() ? 1 : 0;
    });
}

int CNarla::ReadProgram(int, const MoxModeSettings& current, ProgramReadBack& result)
{
    ProgramReadBack read;
    read.mode = current;
    const int seqMode = frame().series.SeqMode;
    const int ok = m_exchange.guarded([&] {
        if (!m_jobs.openChecked()) {
            return 0;
        }
        if (!m_jobs.readSequence(false, seqMode, SeqFields::readerStepLimit(MachineKind::Narla, seqMode).steps, read)) {
            return 0;
        }
        Clock::instance().sleepMs(100);
        return m_jobs.close() ? 1 : 0;
    });
    if (ok) {
        result = read;
    }
    return ok;
}

} // namespace ivra
