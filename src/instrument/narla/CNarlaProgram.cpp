// The sequence writer and reader of the Narla driver.
#include "instrument/narla/CNarla.h"
#include "instrument/narla/NarlaTexts.h"
#include "platform/Clock.h"

namespace ivra {

int CNarla::WriteProgram(const StepSource& steps, const MoxModeSettings& settings, const TransferSettings&,
                         TransferProgress* progress)
{
    return m_jobs.writeProgram(steps, lineSettings(settings), settings.Repeat, progress, [&] {
        Clock::instance().sleepMs(100);
        bool off = false;
        if (!m_jobs.readOutput(off)) {
            return false;
        }
        if (!off) {
            return true; // the mode changes only while the output is off
        }
        if (m_polyphase) {
            // The polyphase instrument runs AC sequences only.
            if (settings.Mode != 0) {
                m_jobs.refuse(str(narlatext::kAcOnly));
                return false;
            }
            return true;
        }
        return m_jobs.send(narlacmd::modeCommand(settings.Mode, frame().series.Acs, narlacmd::LineForm::Narla));
    });
}

int CNarla::ReadProgram(int, const MoxModeSettings& current, ProgramReadBack& result)
{
    return m_jobs.readProgram(false, frame().series.SeqMode, current, result);
}

} // namespace ivra
