// What the waveform view shows: the slot list from the catalogue, the marks of
// the check against the instrument, and the previews, which show the points
// the slots hold.

#include "waveforms/WaveViewData.h"

#include "document/UserWaveCatalog.h"
#include "document/WaveNames.h"
#include "platform/StringTable.h"
#include "waveforms/ArbWaveFile.h"
#include "waveforms/WaveTexts.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace ivra;
using namespace ivra::waveview;

namespace {

UserWaveCatalog catalogOf(const QStringList& lines)
{
    UserWaveCatalog c;
    c.setLines(lines);
    return c;
}

TEST(WaveViewData, SlotRows)
{
    const UserWaveCatalog c = catalogOf({"0", "0", "0", "0", "1\tIvx240131235959\tPulse\tpulse.arb"});
    const QList<SlotRow> rows = slotRows(c, false);
    ASSERT_EQ(rows.size(), 16);
    EXPECT_EQ(rows[4].number, QStringLiteral("5"));
    EXPECT_EQ(rows[4].name, QStringLiteral("Pulse"));
    EXPECT_EQ(rows[4].file, QStringLiteral("pulse.arb"));
    EXPECT_EQ(rows[4].remark, QStringLiteral("24/01/31 23:59:59"));
    EXPECT_EQ(slotRows(c, true)[4].remark, QStringLiteral("01/31/24 23:59:59"));
    EXPECT_EQ(rows[0].name, WaveNames::DefaultWaveNames().at(0));
    EXPECT_EQ(rows[0].file, str(wavetext::FactoryWave));
    EXPECT_EQ(rows[0].remark, QStringLiteral("--"));
}

TEST(WaveViewData, CheckMarks)
{
    const UserWaveCatalog c = catalogOf({"0", "0", "1\tIvx1\tA\ta.arb", "1\tIvx2\tB\tb.arb", "1\tIvx3\tC\tc.arb"});
    QStringList titles = WaveNames::DefaultWaveTitles();
    titles[0] = QStringLiteral("RAMP(POSI) "); // holds its factory title: no mark
    titles[1] = QStringLiteral("Other");       // a factory slot holding something else
    titles[2] = QStringLiteral("Ivx1");        // as written
    titles[3] = QStringLiteral("RAMP(POSI)");  // a written slot back at a factory waveform
    titles[4] = QStringLiteral("Ivx9");        // a written slot holding something else
    const QList<Mark> marks = checkMarks(c, titles);
    EXPECT_EQ(marks.mid(0, 6),
              (QList<Mark>{Mark::None, Mark::Unknown, Mark::None, Mark::Factory, Mark::Unknown, Mark::None}));
    EXPECT_EQ(markText(Mark::Factory), str(wavetext::MarkFactory));
    EXPECT_EQ(formatTime(QStringLiteral("%y/%m/%d %H:%M:%S %%"), QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7))),
              QStringLiteral("26/03/04 05:06:07 %"));
    EXPECT_TRUE(resultText(QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7)), false).endsWith(str(wavetext::NotMatched)));
}

TEST(WaveViewData, PreviewSources)
{
    const UserWaveCatalog c = catalogOf({"0", "1\tIvx2\tTwo\ttwo.arb"});
    EXPECT_TRUE(previewSource(0, c).fileName.isEmpty()); // the sine needs no file
    EXPECT_EQ(previewSource(2, c).fileName, QStringLiteral("ArbSqu.mox"));
    EXPECT_EQ(previewSource(2, c).caption, WaveNames::MoxWaveNames().at(2));
    EXPECT_EQ(previewSource(3, c).fileName, QStringLiteral("Arb1.mox"));
    EXPECT_EQ(previewSource(3, c).caption, WaveNames::DefaultWaveNames().at(0));
    EXPECT_EQ(previewSource(4, c).fileName, QStringLiteral("Ivx2.mox"));
    EXPECT_EQ(previewSource(4, c).caption, QStringLiteral("Two"));
}

// A square of duty 75 in a slot holds 768 points at full scale; the preview
// shows the same 768, not 767.
TEST(WaveViewData, PreviewsShowThePointsTheSlotHolds)
{
    QTemporaryDir dir;
    ArbWaveRecord square;
    square.kind = ArbWaveKind::Square;
    square.squareDuty = 75.0;
    square.name = QStringLiteral("Sq75");
    const QString path = dir.filePath(QStringLiteral("Ivx1.mox"));
    ASSERT_TRUE(ArbWaveFile::write(path, square, u'\t').ok);
    const PreviewPoints p = previewPoints(path);
    ASSERT_TRUE(p.ok);
    EXPECT_EQ(std::count(p.points.begin(), p.points.end(), 32767), 768);
    EXPECT_EQ(p.points[767], 32767);
    EXPECT_EQ(p.points[768], -32768);

    // A triangle preview is the slot's triangle, at full scale.
    ArbWaveRecord tri;
    tri.kind = ArbWaveKind::Triangle;
    tri.triangleDuty = 50.0;
    tri.name = QStringLiteral("Tri");
    ASSERT_TRUE(ArbWaveFile::write(path, tri, u'\t').ok);
    EXPECT_EQ(previewPoints(path).points[256], 32767);
    EXPECT_EQ(previewPoints(path).points[768], -32768);

    // A square whose duty the editor refuses gives the editor's message.
    square.squareDuty = 0.001; // stored as 0.00
    ASSERT_TRUE(ArbWaveFile::write(path, square, u'\t').ok);
    EXPECT_FALSE(previewPoints(path).ok);
    EXPECT_EQ(previewPoints(path).message, str(wavetext::DutyTooSmall));
    EXPECT_FALSE(previewPoints(dir.filePath(QStringLiteral("none.mox"))).ok);
    EXPECT_EQ(sinePoints()[256], 32767);
}

} // namespace
