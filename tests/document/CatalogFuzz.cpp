// libFuzzer target: any bytes as the catalogue of the user-waveform slots.
// Every slot it trusts has a title that stays inside the folder, and what the
// catalogue writes reads back to the same slots. Nothing may crash, leak or
// trip a sanitizer.

#include "document/UserWaveCatalog.h"
#include "platform/Folders.h"
#include "platform/TextFile.h"

#include <QByteArray>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    ivra::UserWaveCatalog catalog;
    catalog.setLines(ivra::text::splitLines(ivra::text::decode(bytes)));
    ivra::UserWaveCatalog again;
    again.setLines(catalog.lines());
    for (int n = 1; n <= ivra::UserWaveCatalog::SlotCount; ++n) {
        const ivra::UserWaveCatalog::Slot& s = catalog.slot(n);
        if (s.holdsUserWave() && !ivra::Folders::isPlainFileName(s.title)) {
            std::abort(); // a title that reaches outside the folder is never trusted
        }
        const ivra::UserWaveCatalog::Slot& t = again.slot(n);
        if (s.flag != t.flag || s.title != t.title || s.name != t.name || s.source != t.source) {
            std::abort(); // the catalogue reads back what it writes
        }
    }
    return 0;
}
