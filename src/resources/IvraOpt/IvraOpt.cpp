// The English resource library: the program's texts in English under the same
// numbers as the built-in Japanese texts. Ivra loads it by name at start-up when
// the system language is not Japanese.

#include "platform/StringTable.h"

namespace {

using ivra::StringEntry;
#include "resources/IvraOpt/StringsEn.inc"

} // namespace

extern "C" __attribute__((visibility("default"))) const StringEntry* IvraOptStrings(int* count)
{
    if (count) {
        *count = kEnglishCount;
    }
    return kEnglish;
}
