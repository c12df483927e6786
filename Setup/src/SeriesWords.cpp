/*
 * Both searches run firstFound over a table of word and name pairs, kept in order. It returns the
 * name paired with the first word the command line contains, or a fixed default.
 * copiesNoiseWaveform reuses the sample search and compares its result with the Mox sample name.
 */
#include "SeriesWords.h"

#include <array>

namespace ivraset {

namespace {

struct Choice {
    const char* word;
    const char* name;
};

// In search order: the first word the command line contains wins.
constexpr std::array<Choice, 13> kFolders = {{
    {"Jor", "IvraJor"},
    {"Lom", "IvraLom"},
    {"Duv4w", "IvraDuv4w"},
    {"Sov", "IvraSov"},
    {"Tiv", "IvraTiv"},
    {"Narla", "IvraNarla"},
    {"Zok", "IvraZok"},
    {"Duv3w", "IvraDuv3w"},
    {"Duvu", "IvraDuvu"},
    {"Hov", "IvraHov"},
    {"Rin", "IvraRin"},
    {"Narm", "IvraNarm"},
    {"Mox", "IvraMox"},
}};

constexpr const char* kMoxSample = "MoxTestData.ivx";

constexpr std::array<Choice, 4> kSamples = {{
    {"Narla", "NarTestData.ivx"},
    {"Sov", "SovTestData.ivx"},
    {"Narm", "NarmTestData.ivx"},
    {"Mox", kMoxSample},
}};

template <size_t N> QString firstFound(const std::array<Choice, N>& table, const QString& commandLine, const char* none)
{
    for (const Choice& c : table) {
        // This is a plain substring test, so the word may sit anywhere, even inside the program's
        // path.
        if (commandLine.contains(QLatin1String(c.word), Qt::CaseSensitive)) {
            return QLatin1String(c.name);
        }
    }
    return QLatin1String(none);
}

} // namespace

QString dataFolderName(const QString& commandLine)
{
    return firstFound(kFolders, commandLine, "IvraData");
}

QString sampleFileName(const QString& commandLine)
{
    return firstFound(kSamples, commandLine, "TestData.ivx");
}

bool copiesNoiseWaveform(const QString& commandLine)
{
    // Order decides this. A command line containing both "Sov" and "Mox" yields "SovTestData.ivx",
    // because Sov comes first in kSamples, so this returns false.
    return sampleFileName(commandLine) == QLatin1String(kMoxSample);
}

} // namespace ivraset
