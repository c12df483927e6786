// The editor's point and harmonic tables and its profile values, without a
// dialog.

#include "platform/NumberText.h"
#include "platform/Profile.h"
#include "waveforms/ArbEditorSettings.h"
#include "waveforms/HarmonicTableModel.h"
#include "waveforms/PointTableModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ivra;

namespace {

// Builds `count` number texts counting up from `first`; for example, numbers(5, -3) gives -3, -2,
// -1, 0, 1.
QStringList numbers(int count, int first = 0)
{
    QStringList texts;
    for (int i = 0; i < count; ++i) {
        texts.append(QString::number(first + i));
    }
    return texts;
}

TEST(PointTable, ShowsSamplePercentAndPhase)
{
    PointTableModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The braces zero every sample, so only the two samples set here differ from 0.
    wave::WavePoints p{};
    p[0] = -32768;
    p[256] = 16384;
    m.setPoints(p);
    EXPECT_EQ(m.rowCount(), 1024);
    EXPECT_EQ(m.cellText(0, PointTableModel::SampleColumn), QStringLiteral("-32768"));
    // Negative samples are shown against 32768 and positive ones against 32767, so -32768 gives
    // exactly -100.000 while 16384 gives 50.002.
    EXPECT_EQ(m.cellText(0, PointTableModel::PercentColumn), QStringLiteral("-100.000"));
    EXPECT_EQ(m.cellText(256, PointTableModel::PercentColumn), QStringLiteral("50.002")); // 1638400 / 32767
    // Point 256 of 1024 is a quarter period: 256 / 1024 * 360 = 90.00 degrees.
    EXPECT_EQ(m.cellText(256, PointTableModel::PhaseColumn), QStringLiteral("90.00"));
    EXPECT_EQ(m.headerData(1023, Qt::Vertical).toString(), QStringLiteral("1023"));
}

TEST(PointTable, EditsOnlyTheSamplesOfAnEditedWaveformWithinRange)
{
    PointTableModel m;
    QSignalSpy edited(&m, &PointTableModel::samplesEdited);
    const QModelIndex cell = m.index(5, PointTableModel::SampleColumn);
    // Until setEditable(true), every edit is refused.
    EXPECT_FALSE(m.setData(cell, QStringLiteral("5")));
    m.setEditable(true);
    EXPECT_FALSE(m.flags(m.index(5, PointTableModel::PercentColumn)) & Qt::ItemIsEditable);
    EXPECT_TRUE(m.setData(cell, QStringLiteral("5")));
    // Samples must lie in -32768 to 32767, so 40000 and -32769 are both refused and leave point 5
    // at 5.
    EXPECT_FALSE(m.setData(cell, QStringLiteral("40000")));
    EXPECT_FALSE(m.setData(cell, QStringLiteral("-32769")));
    EXPECT_EQ(m.point(5), 5);
    // Only the one accepted edit emits samplesEdited; refused edits emit nothing.
    EXPECT_EQ(edited.count(), 1);
}

TEST(PointTable, PasteIsCutAtTheLastRow)
{
    PointTableModel m;
    m.setEditable(true);
    // 1100 texts from the first row: 1024 kept.
    EXPECT_EQ(m.paste(0, PointTableModel::SampleColumn, numbers(1100, 1)), 1024);
    EXPECT_EQ(m.point(0), 1);
    EXPECT_EQ(m.point(1023), 1024);
    // Five texts at point 1021 (row 1022 of the grid): three rows.
    EXPECT_EQ(m.paste(1021, PointTableModel::SampleColumn, numbers(5, -3)), 3);
    // The rows from 1021 to 1023 take -3, -2 and -1, and the texts 0 and 1 find no row.
    EXPECT_EQ(m.point(1021), -3);
    EXPECT_EQ(m.point(1023), -1);
    // Out-of-range texts are dropped; the computed columns take nothing.
    EXPECT_EQ(m.paste(0, PointTableModel::SampleColumn, {QStringLiteral("99999"), QStringLiteral("7")}), 1);
    EXPECT_EQ(m.point(0), 1);
    EXPECT_EQ(m.paste(0, PointTableModel::PercentColumn, numbers(3)), 0);
    // A clipboard holds at most 2048 texts, one per line (CR LF or LF).
    EXPECT_EQ(PointTableModel::clipboardTexts(QStringLiteral("1\r\n2\n3")), (QStringList{"1", "2", "3"}));
    // The 3000 lines are cut to the first 2048.
    EXPECT_EQ(PointTableModel::clipboardTexts(numbers(3000).join(u'\n')).size(), 2048);
}

TEST(PointTable, CopyKeepsTheLastColumnOfEachRowAndFillRepeatsACell)
{
    PointTableModel m;
    wave::WavePoints p{};
    p[9] = 32767;
    p[10] = -16384;
    m.setPoints(p);
    // Rows 10 to 12 of the grid (points 9 to 11), sample and percent columns.
    EXPECT_EQ(m.copyTexts(11, 9, 0, 1), (QStringList{"100.000", "-50.000", "0.000"}));
    m.setEditable(true);
    // Both row bounds are included, so 0 to 49 fills 50 points and leaves point 50 untouched.
    EXPECT_EQ(m.fill(0, 49, QStringLiteral("100")), 50);
    EXPECT_EQ(m.point(49), 100);
    EXPECT_EQ(m.point(50), 0);
}

// A pasted or filled number keeps its text; the sample is its integer part.
// An edit, and new points, show the sample.
TEST(PointTable, PastedAndFilledNumbersKeepTheirText)
{
    PointTableModel m;
    m.setEditable(true);
    EXPECT_EQ(m.paste(0, PointTableModel::SampleColumn, {QStringLiteral("5.518"), QStringLiteral("-7.9")}), 2);
    EXPECT_EQ(m.cellText(0, PointTableModel::SampleColumn), QStringLiteral("5.518"));
    EXPECT_EQ(m.data(m.index(0, PointTableModel::SampleColumn)).toString(), QStringLiteral("5.518"));
    EXPECT_EQ(m.point(0), 5);
    // The integer part is cut toward zero, so -7.9 gives -7, not -8.
    EXPECT_EQ(m.point(1), -7);
    // The percent column is worked out from the integer sample 5, not from the text 5.518.
    EXPECT_EQ(m.cellText(0, PointTableModel::PercentColumn), num::fixed(wave::samplePercent(5), 3));
    EXPECT_EQ(m.copyTexts(0, 1, 0, 0), (QStringList{"5.518", "-7.9"}));
    EXPECT_EQ(m.fill(2, 3, m.cellText(0, PointTableModel::SampleColumn)), 2);
    EXPECT_EQ(m.cellText(3, PointTableModel::SampleColumn), QStringLiteral("5.518"));
    // A text that is no number is taken as atoi takes it and shows the sample.
    EXPECT_EQ(m.paste(4, PointTableModel::SampleColumn, {QStringLiteral("12abc")}), 1);
    EXPECT_EQ(m.cellText(4, PointTableModel::SampleColumn), QStringLiteral("12"));
    EXPECT_TRUE(m.setData(m.index(0, PointTableModel::SampleColumn), QStringLiteral("5.518")));
    // A typed edit drops the kept text, so the cell shows the sample 5 again.
    EXPECT_EQ(m.cellText(0, PointTableModel::SampleColumn), QStringLiteral("5"));
    m.setPoints(wave::WavePoints{});
    // New points drop every kept text, including the one filled into point 3.
    EXPECT_EQ(m.cellText(3, PointTableModel::SampleColumn), QStringLiteral("0"));
}

TEST(HarmonicTable, NewRowsAreTypedIntoTheRowAfterTheLast)
{
    HarmonicTableModel m;
    QAbstractItemModelTester tester(&m, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy changed(&m, &HarmonicTableModel::rowsChanged);
    m.setRows({{1, 100, 0}, {3, 50, 0}, {5, 25, 0}});
    // A degree typed first fills in 100 % and 0 degrees and appends the row.
    EXPECT_TRUE(m.setData(m.index(3, HarmonicTableModel::DegreeColumn), QStringLiteral("7")));
    ASSERT_EQ(m.rows().size(), 4);
    EXPECT_EQ(m.rows()[3], (wave::HarmonicRow{7, 100.0, 0.0}));
    EXPECT_EQ(m.data(m.index(3, HarmonicTableModel::AmplitudeColumn)).toString(), QStringLiteral("100.000"));
    EXPECT_EQ(changed.count(), 1);
    // An amplitude first: no row yet, and a degree then fills in nothing.
    EXPECT_TRUE(m.setData(m.index(4, HarmonicTableModel::AmplitudeColumn), QStringLiteral("12.5")));
    EXPECT_TRUE(m.setData(m.index(4, HarmonicTableModel::DegreeColumn), QStringLiteral("9")));
    EXPECT_EQ(m.rows().size(), 4);
    // No defaults were filled in, because the amplitude came first.
    EXPECT_EQ(m.data(m.index(4, HarmonicTableModel::PhaseColumn)).toString(), QString());
    // The third typed cell completes the row, so it is appended.
    EXPECT_TRUE(m.setData(m.index(4, HarmonicTableModel::PhaseColumn), QStringLiteral("359.99")));
    ASSERT_EQ(m.rows().size(), 5);
    EXPECT_EQ(m.rows()[4], (wave::HarmonicRow{9, 12.5, 359.99}));
    // Rows further down cannot be typed into.
    EXPECT_FALSE(m.flags(m.index(6, 0)) & Qt::ItemIsEditable);
}

TEST(HarmonicTable, CellRanges)
{
    HarmonicTableModel m;
    m.setRows({{1, 100, 0}});
    const QModelIndex degree = m.index(0, HarmonicTableModel::DegreeColumn);
    const QModelIndex amplitude = m.index(0, HarmonicTableModel::AmplitudeColumn);
    const QModelIndex phase = m.index(0, HarmonicTableModel::PhaseColumn);
    // Degrees run from 1 to 999, amplitudes up to 100, and phases stay below 360.
    EXPECT_FALSE(m.setData(degree, QStringLiteral("0")));
    EXPECT_FALSE(m.setData(degree, QStringLiteral("1000")));
    EXPECT_TRUE(m.setData(degree, QStringLiteral("999")));
    EXPECT_FALSE(m.setData(amplitude, QStringLiteral("100.01")));
    EXPECT_TRUE(m.setData(amplitude, QStringLiteral("100")));
    EXPECT_FALSE(m.setData(phase, QStringLiteral("360")));
    EXPECT_TRUE(m.setData(phase, QStringLiteral("359.99")));
    EXPECT_EQ(m.rows().first(), (wave::HarmonicRow{999, 100.0, 359.99}));
    m.setEditable(false);
    // Once the table is no longer editable, even a degree in range is refused.
    EXPECT_FALSE(m.setData(degree, QStringLiteral("2")));
}

TEST(HarmonicTable, DeletionKeepsOneRow)
{
    HarmonicTableModel m;
    m.setRows({{1, 100, 0}, {2, 50, 0}, {3, 40, 0}, {4, 30, 0}, {5, 20, 0}});
    using D = HarmonicTableModel::Deletion;
    // Taking rows 0 to 4 would remove all five, so the plan is refused.
    EXPECT_EQ(m.planDeletion(4, 0).kind, D::Refused);
    EXPECT_EQ(m.planDeletion(0, 9).kind, D::Refused); // the selection runs past the rows
    // Rows 2 to 3 of five: rows 4 and 5 move up.
    const D plan = m.planDeletion(2, 1);
    // The bounds are put in order, so (2, 1) plans rows 1 to 2.
    EXPECT_EQ(plan.kind, D::Rows);
    EXPECT_EQ(plan.first, 1);
    EXPECT_EQ(plan.last, 2);
    EXPECT_TRUE(m.apply(plan));
    ASSERT_EQ(m.rows().size(), 3);
    EXPECT_EQ(m.rows()[1].degree, 4);
    // Row 3 is now the empty row for typing in a new harmonic.
    EXPECT_EQ(m.data(m.index(3, 0)).toString(), QString());
    // The new row's typed cells are emptied; rows beyond are nothing.
    m.setData(m.index(3, HarmonicTableModel::AmplitudeColumn), QStringLiteral("5"));
    EXPECT_EQ(m.planDeletion(3, 3).kind, D::ClearNewRow);
    EXPECT_TRUE(m.apply(m.planDeletion(3, 3)));
    EXPECT_EQ(m.data(m.index(3, HarmonicTableModel::AmplitudeColumn)).toString(), QString());
    // Rows past the new row hold nothing, so there is nothing to delete.
    EXPECT_EQ(m.planDeletion(7, 8).kind, D::Nothing);
    HarmonicTableModel one;
    one.setRows({{1, 100, 0}});
    // A lone row may not be deleted.
    EXPECT_EQ(one.planDeletion(0, 0).kind, D::Refused);
}

class EditorProfile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // dir is declared first, so it exists before the profile takes a path inside it.
    Profile profile{dir.filePath(QStringLiteral("p.ini"))};
};

TEST_F(EditorProfile, DefaultsAndRoundTrip)
{
    ArbEditorSettings s;
    s.load(profile);
    // An empty profile gives the values checked here, including two harmonic rows.
    EXPECT_DOUBLE_EQ(s.crest, 1.41);
    EXPECT_DOUBLE_EQ(s.d3(), 30.0);
    ASSERT_EQ(s.harmonics.size(), 2);
    EXPECT_EQ(s.harmonics[1], (wave::HarmonicRow{100, 4.95, 0.0}));
    s.squareDuty = 12.5;
    s.harmonics = {{3, 33.3333, 12.5}};
    s.save(profile);
    // The square duty is written with two decimals, while the amplitude keeps its four.
    EXPECT_EQ(profile.getString(QStringLiteral("Config"), QStringLiteral("m_dSqu"), QString()), "12.50");
    EXPECT_EQ(profile.getString(QStringLiteral("Config"), QStringLiteral("m_dAmpli0"), QString()), "33.3333");
    // Row 1 was not written over: it keeps the default.
    EXPECT_FALSE(profile.contains(QStringLiteral("Config"), QStringLiteral("m_nDegree1")));
    ArbEditorSettings again;
    again.load(profile);
    EXPECT_DOUBLE_EQ(again.squareDuty, 12.5);
    // Only the one saved row is read back.
    EXPECT_EQ(again.harmonics, (QList<wave::HarmonicRow>{{3, 33.3333, 12.5}}));
}

TEST_F(EditorProfile, StoredValuesAreHeldToTheirControlsRanges)
{
    const QString c = QStringLiteral("Config");
    profile.writeString(c, QStringLiteral("m_dClip"), QStringLiteral("1.5"));
    profile.writeString(c, QStringLiteral("m_dD1"), QStringLiteral("70"));
    profile.writeString(c, QStringLiteral("m_dD2"), QStringLiteral("50"));
    profile.writeString(c, QStringLiteral("m_dSqu"), QStringLiteral("-3"));
    profile.writeString(c, QStringLiteral("m_dTri"), QStringLiteral("nan"));
    profile.writeInt(c, QStringLiteral("m_nArbNo"), 40);
    profile.writeInt(c, QStringLiteral("m_nHarmoStep"), 75);
    profile.writeInt(c, QStringLiteral("m_nDegree0"), 0);
    profile.writeString(c, QStringLiteral("m_dPha0"), QStringLiteral("400"));
    profile.writeInt(c, QStringLiteral("m_nStartPosition"), -2);
    ArbEditorSettings s;
    s.load(profile);
    // A crest of 1.5 is refused, so it stays at 1.41, as with an empty profile.
    EXPECT_DOUBLE_EQ(s.crest, 1.41);
    EXPECT_DOUBLE_EQ(s.d1, 70.0);
    // The fall is cut to 100 - 70 = 30, so the third share, d3, comes to 0.
    EXPECT_DOUBLE_EQ(s.d2, 30.0); // what the rise leaves
    EXPECT_DOUBLE_EQ(s.d3(), 0.0);
    // A negative square duty is raised to 0, and the nan triangle duty becomes 50.
    EXPECT_DOUBLE_EQ(s.squareDuty, 0.0);
    EXPECT_DOUBLE_EQ(s.triangleDuty, 50.0);
    // The stored 40 is brought down to 15, the 75 harmonic steps to 50 rows, degree 0 up to 1, the
    // phase 400 down to 359.99, and the start position -2 up to 1.
    EXPECT_EQ(s.arbNo, 15);
    EXPECT_EQ(s.harmonics.size(), 50); // "m_nHarmoStep" above 50
    EXPECT_EQ(s.harmonics[0].degree, 1);
    EXPECT_DOUBLE_EQ(s.harmonics[0].phase, 359.99);
    EXPECT_EQ(s.startPosition, 1);
    profile.writeInt(c, QStringLiteral("m_nHarmoStep"), 0);
    s.load(profile);
    // A step count of 0 still loads one harmonic row.
    EXPECT_EQ(s.harmonics.size(), 1);
}

} // namespace
