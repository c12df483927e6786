/*
 * Tests the diagram control, which lays each added step out in a 120-pixel column as a level and a
 * polyline. It covers level moves, ramps, square waves whose amplitude and frequency change, user
 * waveforms read through a sample cache, and the parsing of those waveform files. Each test adds
 * steps with AddStep, then reads back a step's levels, its left edge or its polyline. Clear
 * empties the steps and resets the next column's left edge.
 */
#include "platform/TextFile.h"
#include "views/CDiagramCtl.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ivra::views;

TEST(Diagram, LevelsMoveByThirtyPixels)
{
    CDiagramCtl d;
    for (double v : {1.0, 2.0, 2.0, 0.5})
        d.AddStep(v, 0, 0, 0, 0, 0);
    // Traced: 1 starts at 105; 2 is higher, so it goes 30 pixels up to 75; the equal 2 stays at
    // 75; 0.5 is lower, so it goes back down to 105.
    const double expected[] = {105, 75, 75, 105};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(d.step(i).m_dStart, expected[i]) << i;
        EXPECT_EQ(d.step(i).m_dLeft, 120 * i);
        ASSERT_EQ(d.polyline(i).size(), 2);
        EXPECT_EQ(d.polyline(i).last().x() - d.polyline(i).first().x(), 120);
    }
    EXPECT_EQ(d.GetMinLevel(), 75);
    EXPECT_EQ(d.GetMaxLevel(), 105);
}

TEST(Diagram, RampsAndStartJumps)
{
    CDiagramCtl rising;
    rising.AddStep(5, 1, 0, 0, 0, 0);
    // From the 105 start, a rising ramp ends 30 pixels up at 75 and a falling one ends 30 pixels
    // down at 135.
    EXPECT_EQ(rising.step(0).m_dEnd, 75);
    CDiagramCtl falling;
    falling.AddStep(5, -1, 0, 0, 0, 0);
    EXPECT_EQ(falling.step(0).m_dEnd, 135);
    // A ramp whose start lies above the previous value jumps up first.
    falling.AddStep(9, 1, 0, 0, 0, 1);
    EXPECT_EQ(falling.step(1).m_dStart, 105);
    EXPECT_EQ(falling.step(1).m_dEnd, 75);
    falling.Clear();
    EXPECT_EQ(falling.stepCount(), 0);
    EXPECT_EQ(falling.m_nNextLeft, 0);
}

TEST(Diagram, SquareWithFallingAmplitudeAndRisingFrequency)
{
    CDiagramCtl d;
    d.AddStep(1, 0, 3, -1, -1, 0);
    const QVector<QPoint>& p = d.polyline(0);
    // Vertical edges at 30, 60, 80, 100 and 110 pixels into the column.
    QList<int> edges;
    // An edge is a pair of neighbouring points with the same x and different y; the gaps 30, 30,
    // 20, 20 and 10 are the shrinking half periods.
    for (int i = 1; i < p.size(); ++i)
        if (p[i].x() == p[i - 1].x() && p[i].y() != p[i - 1].y())
            edges << p[i].x();
    EXPECT_EQ(edges, QList<int>({30, 60, 80, 100, 110}));
    EXPECT_EQ(p.first().y(), 105 - 30); // full amplitude at the start
    EXPECT_EQ(p.last().y(), 105 + 15);  // half amplitude at the end
    EXPECT_EQ(p.last().x(), 120);
}

TEST(Diagram, UserWaveformsAreReadOncePerUnchangedFile)
{
    QTemporaryDir dir;
    QStringList lines{"5\tnoise"};
    for (int k = 0; k < 1024; ++k)
        lines << QString::number(k % 2 ? 32767 : -32768);
    ASSERT_TRUE(ivra::text::writeLines(dir.filePath("Slot1.mox"), lines).ok);
    // Short.mox keeps the header and only 500 samples, so sample 501 is the one reported as
    // invalid below.
    ASSERT_TRUE(ivra::text::writeLines(dir.filePath("Short.mox"), lines.mid(0, 501)).ok);

    CDiagramCtl d;
    d.setUserWaveSource(dir.path(), [](int slot) {
        return slot == 1 ? QString("Slot1") : slot == 2 ? QString("Short") : QString("../escape");
    });
    for (int round = 0; round < 3; ++round) {
        d.Clear();
        for (int i = 0; i < 8; ++i)
            d.AddStep(i, 0, 4, 0, 0, 0);
    }
    // Twenty-four steps over three rounds read Slot1 once, so Clear keeps the cache.
    EXPECT_EQ(d.cache().readCount(), 1);
    EXPECT_TRUE(d.takeProblems().isEmpty());
    // One point per sample for three periods, plus one closing point.
    EXPECT_EQ(d.polyline(0).size(), 3 * 1024 + 1);
    EXPECT_EQ(d.polyline(0).last().x(), 120); // three periods of 40 pixels

    d.AddStep(1, 0, 5, 0, 0, 0);
    d.AddStep(1, 0, 5, 0, 0, 0);
    d.AddStep(1, 0, 6, 0, 0, 0);
    const QStringList problems = d.takeProblems();
    ASSERT_EQ(problems.size(), 2); // one text per file, not per step
    EXPECT_TRUE(problems[0].endsWith("501番目の任意波形データは、不正です。")) << problems[0].toStdString();
    EXPECT_TRUE(problems[1].contains("../escape"));
    EXPECT_TRUE(d.takeProblems().isEmpty());
}

TEST(Diagram, WaveFileParsing)
{
    EXPECT_EQ(WaveSampleCache::parse({}).problem, "データがありません。");
    EXPECT_EQ(WaveSampleCache::parse({",,"}).problem, "1行目の1番目のデータが不正です。");
    QStringList lines{"1,a"};
    for (int k = 0; k < 1024; ++k)
        lines << (k == 9 ? "40000" : "7");
    EXPECT_EQ(WaveSampleCache::parse(lines).problem, "10番目の任意波形データは、不正です。");
    // Index 10 is sample 10, since index 0 is the header; -32768 is taken where 40000 was refused.
    lines[10] = "-32768";
    const auto ok = WaveSampleCache::parse(lines);
    EXPECT_TRUE(ok.problem.isEmpty());
    EXPECT_EQ((*ok.samples)[9], -32768);
    EXPECT_EQ(userWavePath("/w", "a/b"), "");
    EXPECT_EQ(userWavePath("/w", ".."), "");
    EXPECT_EQ(userWavePath("/w", ""), "");
    EXPECT_EQ(userWavePath("/w", "Noise"), "/w/Noise.mox");
}
