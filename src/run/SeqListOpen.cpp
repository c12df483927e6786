/*
 * Opens a continuous-sequence list: SeqListFile reads it, the notifier warns when reading stops
 * early or finds no entries, and then loader loads each listed sequence to check it.
 */
#include "run/SeqListOpen.h"

#include "document/CSeqFile.h"
#include "platform/Notifier.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "run/ContinuousTexts.h"

namespace ivra {

SeqListOpen::Result SeqListOpen::open(const QString& path, CSeqFile& loader, ChainSequence& loaded, bool namePathOnly)
{
    Result r;
    const SeqListFile::ReadResult read = SeqListFile::read(path);
    r.entries = read.entries;
    if (!read.complete()) {
        // With namePathOnly a missing file is named by its path alone; otherwise the reader's own
        // message is shown.
        const bool byPath = namePathOnly && !read.missing.isEmpty();
        Notifier::instance().warning(byPath ? read.missing + u':' + str(seqstext::kFileMissing) : read.message);
        return r;
    }
    if (r.entries.isEmpty()) {
        Notifier::instance().warning(str(seqstext::kNoSequenceFiles));
        return r;
    }
    for (const SeqListEntry& e : r.entries) {
        if (!loader.LoadForChainEdit(e.path, loaded)) {
            r.entries.clear();
            return r;
        }
        if (loaded.cells.stepCount() == 0) {
            Notifier::instance().warning(num::format(str(seqstext::kEmptySequence).toUtf8().constData(), {e.path}));
            r.entries.clear();
            return r;
        }
    }
    // The checks leave the last entry in loaded, so the first entry is loaded again.
    loader.LoadForChainEdit(r.entries.first().path, loaded);
    r.complete = true;
    return r;
}

} // namespace ivra
