/*
 * Writes the waveforms the steps name into the instrument's banks before a program goes out, as
 * the two SeriesTransfer hooks that hooks() returns. check runs first and, when writing all,
 * numbers the steps' waveforms on a copy of the sheet. beforeProgram then picks writeAll or addNew
 * from the add-waveforms choice; each opens the driver's special mode, calls writeBank once per
 * bank and leaves the mode again. The StepWaveTables are the shared state: they grow as banks
 * succeed and are cut back on a failure.
 */
#include "settings/NarlaWaveBanks.h"

#include "document/CMainDoc.h"
#include "document/StepWaveTables.h"
#include "instrument/roles/WaveBankRole.h"
#include "platform/Folders.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "settings/SeriesTexts.h"
#include "views/WaveViewLink.h"
#include "waveforms/CArbitray.h"

namespace ivra {
namespace {

namespace text = seriestext;

// A bank's storing time follows its samples on the progress bar.
constexpr int kBankRange = 1224;
constexpr int kPolyphaseBankRange = 1524;

// A waveform name becomes part of a file's path: no folder of its own.
bool safeName(const QString& name)
{
    // Rejects an empty name, either slash and any "..", so the name joined with the waveform
    // folder and ".arb" cannot reach outside that folder; for example, "sub/a" and "..x" are both
    // refused.
    return !name.isEmpty() && !name.contains(u'/') && !name.contains(u'\\') && !name.contains(QLatin1String(".."));
}

} // namespace

SeriesTransfer::Hooks NarlaWaveBanks::hooks()
{
    SeriesTransfer::Hooks h;
    h.check = [this](CMainDoc& document) { return check(document); };
    h.beforeProgram = [this](CMainDoc& document, TransferView& v) { return beforeProgram(document, v); };
    return h;
}

views::WaveViewWriteInfo* NarlaWaveBanks::waveView() const
{
    return m_context.view ? m_context.view() : nullptr;
}

bool NarlaWaveBanks::check(CMainDoc& document)
{
    // With the add-waveforms choice on, nothing is numbered here, because addNew collects the new
    // waveforms from the sheet when the banks are written.
    if (m_context.addWaves && m_context.addWaves() != 0) {
        return true;
    }
    // Numbered on a copy: the writer finds each step's bank by its waveform's
    // name, so the sheet's hidden index column needs no change.
    StepTable numbering = document.cells();
    const bool numbered = m_context.waves->BuildStepWaveTable(numbering);
    if (views::WaveViewWriteInfo* v = waveView()) {
        v->clearWriteInfo();
    }
    if (!numbered) {
        Notifier::instance().warning(text::text(text::TooManyWaves));
        return false;
    }
    return true;
}

TransferOutcome NarlaWaveBanks::beforeProgram(CMainDoc& document, TransferView& view)
{
    if (m_context.config->mode.Mode == 1) {
        return TransferOutcome::Done; // DC: no waveform
    }
    return m_context.addWaves && m_context.addWaves() != 0 ? addNew(document, view) : writeAll(view);
}

bool NarlaWaveBanks::writeBank(const QString& name, int bank, int shown, int last, TransferView& view, int& kind,
                               bool& loadFailed)
{
    WaveBankRole& driver = *m_context.driver;
    loadFailed = false;
    // Each bank restarts the progress bar, with the larger range when the driver reports the
    // polyphase option.
    view.restartProgress(driver.PolyphaseOption() != 0 ? kPolyphaseBankRange : kBankRange);
    view.showStatusText(
        num::format("%s(%d/%d)-%s", {text::text(text::ArbitraryWave), shown, last, text::text(text::Writing)}));
    view.showDetail(num::format("%s: %s", {text::text(text::Wave), name}));

    CArbitray wave;
    // A refused name counts as a load failure, like a file that does not load or a Generate result
    // below zero: the special mode is still open and the caller must leave it.
    if (!safeName(name)) {
        Notifier::instance().warning(num::format(text::text(text::BadWaveName).toUtf8().constData(), {name}));
        loadFailed = true;
        return false;
    }
    wave.path = Folders::join(m_context.config->environment.WaveFolder, name + QStringLiteral(".arb"));
    if (!wave.Load() || wave.Generate() < 0) {
        loadFailed = true;
        return false;
    }
    // The view takes its copy of the samples, as integers, before FormatHex runs; a peak-clip
    // waveform shows no samples, only its crest.
    if (views::WaveViewWriteInfo* v = waveView(); v && v->followOn()) {
        QList<int> samples;
        if (wave.kind != CArbitray::kPeakClip) {
            for (const QString& sample : wave.samples) {
                samples << num::toInt(sample);
            }
        }
        v->showBankWave(name, samples, wave.crest);
    }
    wave.FormatHex();
    // A peak-clip waveform goes out as its crest alone and any other kind as its sample list; only
    // a result of 1 counts as success.
    const int written = wave.kind == CArbitray::kPeakClip ? driver.WriteWavePeakClip(&view, wave.crest, bank)
                                                          : driver.WriteWaveBank(&view, wave.samples, bank);
    if (written != 1) {
        return false; // the driver left the special mode and showed why
    }
    kind = wave.kind;
    return true;
}

TransferOutcome NarlaWaveBanks::writeAll(TransferView& view)
{
    StepWaveTables& waves = *m_context.waves;
    // Keeps only the first entry of each list, the sine of bank 0, and empties the view's write
    // information; used when entering the special mode or a bank write fails.
    const auto backToSine = [this, &waves] {
        waves.StepWaveNames = waves.StepWaveNames.mid(0, 1);
        waves.StepWaveTypes = waves.StepWaveTypes.mid(0, 1);
        waves.WrittenStepWaves = waves.WrittenStepWaves.mid(0, 1);
        if (views::WaveViewWriteInfo* v = waveView()) {
            v->clearWriteInfo();
        }
    };
    const int count = static_cast<int>(waves.StepWaveNames.size());
    if (count <= 1) {
        return TransferOutcome::Done; // the sine alone is the instrument's own
    }
    WaveBankRole& driver = *m_context.driver;
    if (driver.EnterSpecialMode() != 1) {
        view.showStatus(text::Failed);
        backToSine();
        return TransferOutcome::Failed;
    }
    // Index 0 is the sine, so banks run from 1 to count-1; for example, four names write banks 1
    // to 3, shown as (1/3) to (3/3).
    for (int bank = 1; bank < count; ++bank) {
        const QString name = waves.StepWaveNames.at(bank);
        int kind = 3;
        bool loadFailed = false;
        if (!writeBank(name, bank, bank, count - 1, view, kind, loadFailed)) {
            // Only a load failure leaves the mode open; otherwise the driver has already left it.
            if (loadFailed) {
                driver.LeaveSpecialMode();
            }
            view.showStatus(text::Failed);
            backToSine();
            return TransferOutcome::Failed;
        }
        waves.StepWaveTypes[bank] = kind;
        waves.WrittenStepWaves << name;
        if (views::WaveViewWriteInfo* v = waveView()) {
            v->setWriteInfoName(bank, name);
        }
    }
    if (driver.LeaveSpecialMode() != 1) {
        view.showStatus(text::Failed);
        return TransferOutcome::Failed;
    }
    return TransferOutcome::Done;
}

TransferOutcome NarlaWaveBanks::addNew(CMainDoc& document, TransferView& view)
{
    StepWaveTables& waves = *m_context.waves;
    Notifier& notifier = Notifier::instance();
    if (!waves.CollectNewStepWaves(document.cells())) {
        notifier.warning(text::text(text::TooManyWaves));
        return TransferOutcome::Refused;
    }
    const QStringList fresh = waves.NewStepWaves;
    const int n = static_cast<int>(fresh.size());
    if (n == 0) {
        return TransferOutcome::Done;
    }
    const int count = static_cast<int>(waves.StepWaveNames.size());
    // With only the sine in the table (count below 2), the question speaks of writing waveforms
    // rather than adding them; an n of 1 picks the singular text.
    const int question =
        count < 2 ? (n == 1 ? text::WriteOneWave : text::WriteWaves) : (n == 1 ? text::AddOneWave : text::AddWaves);
    if (notifier.show(num::format("%d%s", {n, text::text(question)}), MessageIcon::Warning, MessageButtons::OkCancel,
                      MessageAnswer::Cancel) != MessageAnswer::Ok) {
        view.showStatus(text::Aborted);
        return TransferOutcome::Cancelled;
    }
    WaveBankRole& driver = *m_context.driver;
    if (driver.EnterSpecialMode() != 1) {
        view.showStatus(text::Failed);
        return TransferOutcome::Failed;
    }
    QList<int> kinds;
    for (int i = 0; i < n; ++i) {
        // New waveforms take the banks after the table's; for example, the sine and two waveforms
        // (count 3) plus two new ones write banks 3 and 4, shown as (3/4) and (4/4).
        const int bank = count + i;
        int kind = 3;
        bool loadFailed = false;
        if (!writeBank(fresh.at(i), bank, bank, count + n - 1, view, kind, loadFailed)) {
            if (loadFailed) {
                driver.LeaveSpecialMode();
            }
            view.showStatus(text::Failed);
            // The written list is cut back to the table's count, and the view is refilled from the
            // tables, whose names and types are still untouched.
            waves.WrittenStepWaves = waves.WrittenStepWaves.mid(0, count);
            if (views::WaveViewWriteInfo* v = waveView()) {
                v->refillWaves();
            }
            return TransferOutcome::Failed;
        }
        kinds << kind;
        waves.WrittenStepWaves << fresh.at(i);
        if (views::WaveViewWriteInfo* v = waveView()) {
            v->setWriteInfoName(bank, fresh.at(i));
        }
    }
    if (driver.LeaveSpecialMode() != 1) {
        view.showStatus(text::Failed);
        waves.WrittenStepWaves = waves.WrittenStepWaves.mid(0, count);
        return TransferOutcome::Failed;
    }
    // Names and types grow only after the special mode was left, so every failure above leaves
    // them as they were.
    waves.StepWaveNames << fresh;
    waves.StepWaveTypes << kinds;
    return TransferOutcome::Done;
}

} // namespace ivra
