#pragma once
// Reader and writer of the sequence text file (".ivx", also ".txt"): a header
// line with the frame's sequence settings, one line per step, an empty line
// and the table of the user waveforms the steps use. Written in CP932 with
// CR LF through a temporary file; read from CP932 or UTF-8 with CR LF or LF.

#include "document/DocumentContext.h"
#include "document/StepTable.h"
#include "document/UserWaveCatalog.h"

#include <QMap>
#include <QString>
#include <QStringList>

#include <array>

namespace ivra {

class CMainDoc;
struct ConfigSettings;

// One sequence of a continuous-sequence list, read in the Narla layout.
struct ChainSequence {
    StepTable cells; // columns 1-8 as in the document, 10 the waveform name, 11 the bank number (runner)
    int Mode = 0;    // 0 AC, 1 DC, 2 AC+DC (3 and the others as in the header table)
    int Acs = 0;
    int bCv = 0;
    int bCc = 0;
    int SeqMode = 0; // 1 fast
    int Unit = 1;    // 0 ms, 1 s, 2 min, 3 h
    int Unit2 = 1;
    double totalTime = 0.0; // sum of the step times in the file's unit (runner)
    // Steps whose waveform name the loader's list lacks: row → the name as
    // the file gives it (the step itself reads as the sine).
    QMap<int, QString> unlistedWaves;
};

class CSeqFile {
public:
    explicit CSeqFile(CMainDoc* document);
    // A file without a document, for the continuous-sequence dialogs: only the
    // chain loaders work (Load and Save return false).
    explicit CSeqFile(DocumentContext context);

    const DocumentContext& context() const;

    // Reads the file into the document and, when its header is accepted, the
    // frame's sequence settings. False when the file cannot be opened or its
    // header is refused; the settings are then unchanged.
    bool Load(const QString& path);
    // Writes the document and the frame's sequence settings. False (after its
    // message) when the file cannot be written.
    bool Save(const QString& path);
    // Refills the catalogue cache; false when the user-waveform folder is unknown.
    bool ReadWaveCatalog();

    // The continuous-sequence loaders: a file in the Narla layout into an entry
    // of their own (its mode, speed and unit included); no catalogue, no Mox
    // fields, no waveform table. The runner also numbers each step's waveform by
    // its place in the runner's list (column 11) and writes normal-speed
    // intervals in ms without decimals.
    bool LoadForChainEdit(const QString& path, ChainSequence& entry);
    bool LoadForChainRun(const QString& path, ChainSequence& entry, const QStringList& runnerWaveNames);

    const QString& path() const { return m_path; }
    // The last Load kept only the steps before a refused line or the step limit.
    bool readInPart() const { return m_readInPart; }
    const UserWaveCatalog& catalog() const { return m_catalog; }
    int messageFlag = 0; // 1: the chain loaders ask about waveform names not in the list

private:
    using UsedSlots = std::array<bool, 16>;
    void readWaveTable(const QList<QStringView>& lines, qsizetype from, int lineNo, QChar d, const UsedSlots& used);

    enum class ChainUse { Edit, Run };
    bool loadChain(const QString& path, ChainSequence& entry, ChainUse use, const QStringList& waveNames);

    CMainDoc* m_document;
    DocumentContext m_ownContext;
    QString m_path;
    bool m_readInPart = false;
    UserWaveCatalog m_catalog;
};

} // namespace ivra
