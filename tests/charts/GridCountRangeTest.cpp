// Grid counts from the profile: every chart holds a stored count to what the
// tick-count dialog allows (1 to 100) when it reads it, so that a hand-edited
// or damaged profile can neither build millions of grid lines nor leave a
// chart without its grid.
#include "charts/ChartEnvironment.h"
#include "charts/ChartFrame.h"
#include "charts/ConvGraph.h"
#include "charts/MonGraph.h"
#include "charts/SeqGraph.h"
#include "charts/SeqGraphSettings.h"
#include "platform/Profile.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace ivra {
namespace {

// A stored text and the count a chart takes from it.
struct StoredCount {
    const char* text;
    int held;
};

void PrintTo(const StoredCount& c, std::ostream* os)
{
    *os << '"' << c.text << "\" held at " << c.held;
}

const StoredCount kCounts[] = {
    {"10000000", 100}, {"2147483647", 100}, {"99999999999999", 100}, {"101", 100}, {"100", 100}, {"7", 7}, {"1", 1},
    {"0", 1},          {"-1", 1},           {"-2147483648", 1},      {"abc", 1},
};

struct GridCountRange : ::testing::TestWithParam<StoredCount> {
    QTemporaryDir dir;
    std::unique_ptr<Profile> profile;
    ConfigSettings config;
    std::unique_ptr<ScopedChartEnvironment> scope;

    void SetUp() override
    {
        profile = std::make_unique<Profile>(dir.filePath(QStringLiteral("p.ini")));
        ChartEnvironment env;
        env.settings = &config;
        env.profile = profile.get();
        scope = std::make_unique<ScopedChartEnvironment>(env);
    }

    void store(const char* section, std::initializer_list<const char*> keys)
    {
        for (const char* key : keys) {
            profile->writeString(QLatin1String(section), QLatin1String(key), QLatin1String(GetParam().text));
        }
    }
    static std::size_t lines() { return static_cast<std::size_t>(GetParam().held); }
};

TEST_P(GridCountRange, SequenceGraphOfTheRunDialog)
{
    store("Graph", {"GridX2", "GridY2"});
    SeqGraph g;
    ASSERT_EQ(g.settings.GridX2, GetParam().held);
    ASSERT_EQ(g.settings.GridY2, GetParam().held);
    g.SetupChart({0, 0, 600, 400});
    EXPECT_EQ(g.layer(0).gridLinesH.size(), lines());
    EXPECT_EQ(g.layer(0).gridLinesV.size(), lines());
}

TEST_P(GridCountRange, WaveformGraphsOfTheEditorAndTheView)
{
    for (const char* section : {"Graph1", "Graph2"}) {
        store(section, {"GridX2", "GridY2"});
        SeqGraphSettings s = SeqGraphSettings::waveformDefaults();
        s.load(*profile, QLatin1String(section));
        EXPECT_EQ(s.GridX2, GetParam().held) << section;
        EXPECT_EQ(s.GridY2, GetParam().held) << section;
    }
}

TEST_P(GridCountRange, MonitorGraph)
{
    store("Graph", {"GridX3", "GridY3"});
    {
        MonGraph g;
        ASSERT_EQ(g.settings.GridX3, GetParam().held);
        ASSERT_EQ(g.settings.GridY3, GetParam().held);
        g.SetSampledTraces(1, 1, 0);
        g.LoadSettings({0, 0, 600, 400}, 0);
        EXPECT_EQ(g.layer.gridLinesH.size(), lines());
        EXPECT_EQ(g.layer.gridLinesV.size(), lines());
    }
    // What it writes back on closing is the count it used.
    EXPECT_EQ(profile->getInt(QStringLiteral("Graph"), QStringLiteral("GridX3"), 0), GetParam().held);
}

TEST_P(GridCountRange, ConverterGraph)
{
    store("Graph4", {"GridX", "GridY"});
    ConvGraph g;
    g.SetupChart({0, 0, 600, 400});
    EXPECT_EQ(g.GridX, GetParam().held);
    EXPECT_EQ(g.GridY, GetParam().held);
    EXPECT_EQ(g.layer.gridLinesH.size(), lines());
    EXPECT_EQ(g.layer.gridLinesV.size(), lines());
}

INSTANTIATE_TEST_SUITE_P(StoredCounts, GridCountRange, ::testing::ValuesIn(kCounts));

} // namespace
} // namespace ivra
