#pragma once
// The waveform-bank role of the AC sources: the special mode that takes the
// banks, and a bank written from its samples or, for a peak clip, from its
// crest factor. The transfer of a sequence writes the banks its steps name
// before the program; the continuous sequences use it too.

#include "instrument/roles/TransferProgress.h"

#include <QStringList>

namespace ivra {

class WaveBankRole {
public:
    virtual ~WaveBankRole() = default;

    // Opens the link and the special mode; the link stays open. 1, or 0
    // (shown, link closed, the mode left).
    virtual int EnterSpecialMode() = 0;
    // Leaves the special mode and closes the link. 1, or 0 (shown).
    virtual int LeaveSpecialMode() = 0;
    // In the special mode: the samples ("#Hxxx" codes) of a bank, or the
    // peak clip of a crest factor. progress (may be null) moves over the
    // samples and the storing time. 1 written; 0 failed (shown, the special
    // mode left, the link closed).
    virtual int WriteWaveBank(TransferProgress* progress, const QStringList& samples, int bank) = 0;
    virtual int WriteWavePeakClip(TransferProgress* progress, double crest, int bank) = 0;
    // 1 when the instrument has the polyphase option (its banks take longer to store).
    virtual int PolyphaseOption() const = 0;
};

} // namespace ivra
