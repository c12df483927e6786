#pragma once
// Writing waveforms into the instrument's sixteen user slots and reading them
// back, with the record the program keeps of them in the user-waveform
// folder: the catalogue "Arbitray.mox", a copy of each user waveform written
// (its slot title + ".mox"), and the frame's tables of slot titles and names.
//
// A slot write stops at the first failure: the link, an instrument error, a
// file. The catalogue line of a slot changes only after the data and the
// title are in the slot and the copy is written, so the catalogue never
// claims what the slot does not hold. A line that could not be written is
// refused before anything is sent. Failures are shown where they happen (the
// driver shows the link's and the instrument's); the procedures only stop.

#include "waveforms/ArbWaveRecord.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace ivra {

class CMox;
class TransferProgress;
class WaveMismatchList;

struct UserWaveSlotsContext {
    CMox* mox = nullptr;     // required: the driver of the program's link
    QString userWaveFolder;  // catalogue, copies and default shapes
    QString waveFolder;      // the setting "WaveFolder": the user's waveform files
    int interfaceChoice = 0; // the setting "Interface": GPIB (1) and USB (2) carry the data as one block
    int ivx = 0;             // the setting "Ivx": separator of the copies
    int bArbMsg = 1;         // the setting "bArbMsg": 1 asks before a slot is written or read
    std::array<QString, 16>* titles = nullptr; // the frame's UserWaveTitles and UserWaveNames
    std::array<QString, 16>* names = nullptr;
    WaveMismatchList* mismatches = nullptr; // the frame's mismatch list
    std::function<void()> slotWritten;      // after each slot written: waveform view, sequence graph
};

class UserWaveSlots {
public:
    explicit UserWaveSlots(UserWaveSlotsContext context);

    const UserWaveSlotsContext& context() const { return m_context; }
    bool blockForm() const;

    // The title of a user waveform written at that local time: "Ivx" and
    // yymmddHHMMSS.
    static QString timeTitle(const QDateTime& local);

    // One slot: what it receives and what the program records of it.
    struct SlotWrite {
        int slot = 0; // 1..16
        wave::WavePoints samples{};
        QString title;
        bool blockForm = true;
        bool byteOrderFirst = true; // also before the values of the per-value form
        QStringList copyLines;      // the copy's file lines; empty: no copy
        bool userWave = true;       // the catalogue line: "1" title name [source], or "0"
        QString name;
        QString source;
    };
    // Sends the data and the title, writes the copy, then the slot's
    // catalogue line and the frame's tables; the copy named by the slot's
    // previous line goes. False at the first failure (shown).
    bool writeSlot(const SlotWrite& write, TransferProgress* progress);

    enum class Outcome {
        Written,
        Cancelled,   // the user said no
        NameMissing, // the editor's waveform has no name (shown)
        Refused,     // a check before anything was sent (shown)
        Failed,      // a failure on the way (shown)
    };

    // The editor's waveform into slot slotIndex + 1, or a default shape back
    // into its own slot arbNoIndex + 1 under its factory title. A user
    // waveform needs a name and a saved file (fileName, the catalogue's
    // source). The mismatch entry this write satisfies goes from the list.
    Outcome writeEditorWave(const ArbWaveRecord& record, const wave::WavePoints& points, int slotIndex, int arbNoIndex,
                            const QString& fileName, TransferProgress* progress);

    // Every entry of the mismatch list, in order, regenerated from its file.
    // Each entry written leaves the list at once (entryWritten follows it);
    // the first failure ends the run.
    Outcome writeMismatches(TransferProgress* progress, const std::function<void()>& entryWritten);

    // The file a mismatch entry names: a full path as written, a bare name
    // in the waveform folder.
    QString sourcePath(const QString& source) const;

    struct ReadBack {
        wave::WavePoints points{};
        QString title;
        QString name; // the factory shape's, the written waveform's, or "不明な波形"
    };
    // Reads slot 1..16 (asks first when bArbMsg is 1), in the form the link
    // takes. Empty when cancelled or failed (shown).
    std::optional<ReadBack> readSlot(int slot, TransferProgress* progress);
    // The same asking only when told, in the form given.
    std::optional<ReadBack> readSlot(int slot, TransferProgress* progress, bool askFirst, bool inBlockForm);
    // Asks before slot n is written, when bArbMsg is 1; false for Cancel.
    bool askWrite(int slot) const;
    // The name of the waveform a slot titled so holds.
    QString nameForTitle(const QString& title) const;

    // The sixteen slot titles as the instrument reports them. False when the
    // exchange failed (shown).
    bool readTitles(QStringList& titles);

    // Records that every slot holds its factory waveform again: the copies
    // ("Ivx*") go and the catalogue becomes sixteen lines "0". Nothing is
    // sent. False when the catalogue cannot be written (shown).
    static bool resetToFactory(const QString& userWaveFolder);

private:
    bool ask(const QString& question) const;
    void removeSatisfiedMismatch(int slot, bool defaultShape, const QString& fileName);

    UserWaveSlotsContext m_context;
};

} // namespace ivra
