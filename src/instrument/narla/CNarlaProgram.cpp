// The sequence writer and reader of the Narla driver.
#include "instrument/narla/CNarla.h"
#include "instrument/narla/NarlaTexts.h"
#include "platform/Clock.h"

namespace ivra {

int CNarla::WriteProgram(const StepSource& steps, const ConfigSettings& config, TransferProgress* progress)
{
    const MoxModeSettings& settings = config.mode;
    return m_jobs.writeProgram(steps, lineSettings(config), settings.Repeat, progress, [&] {
        Clock::instance().sleepMs(100);
        bool off = false;
        if (!m_jobs.readOutput(off)) {
            return false;
        }
        outputOn() = off ? 0 : 1;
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
        return m_jobs.send(narlacmd::modeCommand(settings.Mode, config.series.Acs, narlacmd::LineForm::Narla));
    });
}

int CNarla::ReadProgram(const ConfigSettings& config, ProgramReadBack& result)
{
    return m_jobs.readProgram(false, config.series.SeqMode, config.mode, result);
}

} // namespace ivra
