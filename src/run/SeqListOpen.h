#pragma once
// Opening a continuous-sequence list as its editor and its runner do: the
// list file read, then every listed sequence loaded once to prove it can be
// run. The messages go through the notifier: a line that stops the reading
// (the rows before it are kept), a list without entries, a sequence that
// cannot be loaded or holds no steps (the list is then emptied).

#include "run/SeqListFile.h"

namespace ivra {

class CSeqFile;
struct ChainSequence;

class SeqListOpen {
public:
    struct Result {
        QList<SeqListEntry> entries; // what the list shows now
        bool complete = false;       // every line read and every sequence loaded
    };

    // loader reads the sequences (its message flag decides the waveform-name
    // questions); loaded gets the first entry at the end. A listed file that
    // is not there is named by its whole line, or with namePathOnly by its
    // path alone (the runner's wording).
    static Result open(const QString& path, CSeqFile& loader, ChainSequence& loaded, bool namePathOnly = false);
};

} // namespace ivra
