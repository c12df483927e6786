/*
 * Looks up texts by number in two tables sorted by id: an English table taken from a loaded
 * library, searched first while one is set, then the built-in Japanese table. loadEnglish and
 * useJapanese swap the English table through atomics and raise a generation counter, so that
 * callers holding texts can tell they were made for another language.
 */
#include "platform/StringTable.h"

#include <QLibrary>

#include <algorithm>
#include <atomic>

namespace ivra {

namespace {

#include "resources/strings/StringsJa.inc"

using EnglishTableFn = const StringEntry* (*)(int*);

struct Table {
    const StringEntry* entries = nullptr;
    int count = 0;
};

// Set once at start-up, read from any thread afterwards.
std::atomic<const StringEntry*> g_englishEntries{nullptr};
std::atomic<int> g_englishCount{0};
std::atomic<int> g_generation{0};

// Binary search by id, so entries must be sorted ascending by id; a missing id gives null, e.g. id
// 5 among ids 3 and 7 lands on 7 and returns null.
const char* find(const StringEntry* entries, int count, int id)
{
    const StringEntry* end = entries + count;
    const StringEntry* it =
        std::lower_bound(entries, end, id, [](const StringEntry& e, int key) { return e.id < key; });
    return (it != end && it->id == id) ? it->text : nullptr;
}

} // namespace

QString StringTable::text(int id)
{
    if (const StringEntry* en = g_englishEntries.load()) {
        if (const char* t = find(en, g_englishCount.load(), id)) {
            return QString::fromUtf8(t);
        }
    }
    if (const char* t = find(kJapanese, kJapaneseCount, id)) {
        return QString::fromUtf8(t);
    }
    return QString();
}

bool StringTable::loadEnglish(const QString& libraryPath)
{
    QLibrary lib(libraryPath);
    if (!lib.load()) {
        return false;
    }
    auto fn = reinterpret_cast<EnglishTableFn>(lib.resolve(kEnglishSymbol));
    if (!fn) {
        lib.unload();
        return false;
    }
    int count = 0;
    const StringEntry* entries = fn(&count);
    if (!entries || count <= 0) {
        lib.unload();
        return false;
    }
    // The library stays loaded for the rest of the run: its texts are used until the end.
    g_englishCount.store(count);
    g_englishEntries.store(entries);
    ++g_generation;
    return true;
}

void StringTable::useJapanese()
{
    g_englishEntries.store(nullptr);
    g_englishCount.store(0);
    ++g_generation;
}

int StringTable::generation()
{
    return g_generation.load();
}

bool StringTable::isEnglish()
{
    return g_englishEntries.load() != nullptr;
}

} // namespace ivra
