// The two searches of the command line that choose the data folder and the
// sample file.

#include "SeriesWords.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    const char* line;
    const char* folder;
    const char* sample;
    bool noise;
};

TEST(SeriesWords, FirstWordOfEachTableWinsOverTheWholeCommandLine)
{
    const Case cases[] = {
        {"/usr/bin/ivraset", "IvraData", "TestData.ivx", false},
        {"ivraset Mox", "IvraMox", "MoxTestData.ivx", true},
        {"ivraset Narla", "IvraNarla", "NarTestData.ivx", false},
        {"ivraset Narm", "IvraNarm", "NarmTestData.ivx", false},
        {"ivraset Sov", "IvraSov", "SovTestData.ivx", false},
        {"ivraset Jor", "IvraJor", "TestData.ivx", false},
        {"ivraset Duv4w", "IvraDuv4w", "TestData.ivx", false},
        // Case-sensitive: lower-case words select nothing.
        {"ivraset mox narla", "IvraData", "TestData.ivx", false},
        // The program's own path counts.
        {"/opt/IvraMox/bin/ivraset", "IvraMox", "MoxTestData.ivx", true},
        // Each table's order decides, not the place in the line.
        {"ivraset Mox Tiv", "IvraTiv", "MoxTestData.ivx", true},
        {"ivraset Rin Lom", "IvraLom", "TestData.ivx", false},
        {"ivraset Mox Sov", "IvraSov", "SovTestData.ivx", false},
        // A word inside a longer one counts.
        {"ivraset HovMoxx", "IvraHov", "MoxTestData.ivx", true},
    };
    for (const Case& c : cases) {
        const QString line = QString::fromUtf8(c.line);
        EXPECT_EQ(ivraset::dataFolderName(line), QString::fromUtf8(c.folder)) << c.line;
        EXPECT_EQ(ivraset::sampleFileName(line), QString::fromUtf8(c.sample)) << c.line;
        EXPECT_EQ(ivraset::copiesNoiseWaveform(line), c.noise) << c.line;
    }
}

} // namespace
