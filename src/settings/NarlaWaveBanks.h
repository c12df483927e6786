#pragma once
// What the Narla's transfer adds: the waveforms its steps name (StepWaveTables)
// written into the instrument's banks before the program, each from its file
// in the waveform folder (name + ".arb"), while the waveform view shows which.
// Bank 0 is the sine and is never written. Two ways:
// - write all (the add-waveforms choice off): the steps' waveforms are
//   numbered afresh (at most 14 besides the sine, else 600) and every one is
//   written, bank 1 upwards;
// - add (the choice on): only those the table lacks (at most 14 in all, else
//   600) are written after a question, into the banks after the table's.
// Banks go only in the AC modes (Mode 0 and 2). Every path out of the special
// mode leaves it; a failure shows "エラー", writes no program and cuts the
// written list back (write all: the tables back to the sine); it claims
// nothing written.

#include "config/ConfigSettings.h"
#include "settings/SeriesTransfer.h"

#include <QList>
#include <QString>

#include <functional>

namespace ivra {

class CMainDoc;
class WaveBankRole;
struct StepWaveTables;

namespace views {
class WaveViewWriteInfo;
}

class NarlaWaveBanks {
public:
    struct Context {
        ConfigSettings* config = nullptr; // the mode and the waveform folder
        WaveBankRole* driver = nullptr;   // the special mode and the bank writes
        StepWaveTables* waves = nullptr;  // the frame's step-waveform tables
        std::function<int()> addWaves;    // the dialog's add-waveforms choice
        // The waveform view while it is open, else null.
        std::function<views::WaveViewWriteInfo*()> view;
    };

    explicit NarlaWaveBanks(Context context) : m_context(std::move(context)) {}

    // The transfer's hooks: check and beforeProgram below.
    SeriesTransfer::Hooks hooks();

    // Before anything is sent: writing all, the steps' waveforms numbered
    // (the view's write information emptied); more than 14: 600, refused.
    bool check(CMainDoc& document);
    // With the controls off: the banks, as above. Done when the program may follow.
    TransferOutcome beforeProgram(CMainDoc& document, TransferView& view);

private:
    // Writes one waveform into bank; shown as "(shown/last)". False after
    // its message; loadFailed tells whether the special mode is still open.
    bool writeBank(const QString& name, int bank, int shown, int last, TransferView& view, int& kind, bool& loadFailed);
    TransferOutcome writeAll(TransferView& view);
    TransferOutcome addNew(CMainDoc& document, TransferView& view);
    views::WaveViewWriteInfo* waveView() const;

    Context m_context;
};

} // namespace ivra
