// The waveform file: byte-exact round trips of a file of every kind, the
// message of each broken form, the separator rules and the names that could
// not come back whole.

#include "waveforms/ArbWaveFile.h"

#include "support/RecordingNotifier.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

using namespace ivra;

namespace {

// Builds the path of a checked-in sample file from the IVRA_TEST_DIR directory the build defines,
// so the tests run from any working directory.
QString fixture(const char* name)
{
    return QStringLiteral(IVRA_TEST_DIR "/fixtures/") + QString::fromLatin1(name);
}

// Reads a whole file for byte comparison; a file that cannot be opened gives an empty array rather
// than failing the test here.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class WaveFile : public ::testing::Test {
protected:
    // Puts the given bytes into the temporary directory under the given name and returns the path.
    // A second call with the same name replaces the file, so each loop case reads only its own
    // bytes.
    QString write(const char* name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Deleted with its contents when the fixture ends, so written files never build up between
    // tests.
    QTemporaryDir dir;
};

TEST_F(WaveFile, EveryKindComesBackByteForByte)
{
    struct Case {
        const char* file;
        QChar separator;
        ArbWaveFile::ShapeKind shapeKind;
    };
    // Each fixture is written back with the separator and shape kind it was saved with, since a
    // byte-exact match needs both: the triangle file uses commas, and only the default shape is
    // written as a default shape.
    const Case cases[] = {
        {"square.arb", u'\t', ArbWaveFile::ShapeKind::AsEdited},
        {"triangle.arb", u',', ArbWaveFile::ShapeKind::AsEdited},
        {"trapezoid.arb", u'\t', ArbWaveFile::ShapeKind::AsEdited},
        {"peakclip.arb", u'\t', ArbWaveFile::ShapeKind::AsEdited},
        {"edited.arb", u'\t', ArbWaveFile::ShapeKind::AsEdited},
        {"harmonics.arb", u'\t', ArbWaveFile::ShapeKind::AsEdited},
        {"default.mox", u'\t', ArbWaveFile::ShapeKind::AsDefaultShape},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ArbWaveFile::ReadResult r = ArbWaveFile::read(fixture(c.file));
        ASSERT_TRUE(r.ok) << r.message.toStdString();
        // The copy goes into the temporary directory under the fixture's own name, so the fixtures
        // themselves are never overwritten.
        const QString out = dir.filePath(QString::fromLatin1(c.file));
        ASSERT_TRUE(ArbWaveFile::write(out, r.record, c.separator, c.shapeKind).ok);
        // Comparing raw bytes also checks the line ends and the CP932 bytes of the name, not just
        // the parsed values.
        EXPECT_EQ(bytesOf(out), bytesOf(fixture(c.file)));
    }
}

TEST_F(WaveFile, WhatTheFixturesHold)
{
    const ArbWaveFile::ReadResult square = ArbWaveFile::read(fixture("square.arb"));
    EXPECT_EQ(square.record.kind, ArbWaveKind::Square);
    EXPECT_DOUBLE_EQ(square.record.squareDuty, 50.0);
    // The fixture stores this name as CP932 bytes, and reading must turn them into these Unicode
    // characters.
    EXPECT_EQ(square.record.name, QStringLiteral("方形波テスト")); // from CP932
    const ArbWaveFile::ReadResult trap = ArbWaveFile::read(fixture("trapezoid.arb"));
    EXPECT_DOUBLE_EQ(trap.record.d3, 30.0);
    const ArbWaveFile::ReadResult h = ArbWaveFile::read(fixture("harmonics.arb"));
    ASSERT_EQ(h.record.harmonics.size(), 3);
    // The third harmonic row holds degree 5, amplitude 20 and phase 359.99, so a fraction just
    // below 360 must survive the read.
    EXPECT_EQ(h.record.harmonics[2], (wave::HarmonicRow{5, 20.0, 359.99}));
    const ArbWaveFile::ReadResult shape = ArbWaveFile::read(fixture("default.mox"));
    EXPECT_EQ(shape.record.kind, ArbWaveKind::DefaultShape);
    // The default shape's samples reach both ends of the 16-bit range: -32768 at the front and
    // 32767 at the back.
    EXPECT_EQ(shape.record.samples.front(), -32768);
    EXPECT_EQ(shape.record.samples.back(), 32767);
    // Written as every save writes it, a default shape becomes an edited waveform.
    const QStringList lines = ArbWaveFile::format(shape.record, u'\t', nullptr);
    // The edited kind 4 comes first, then the name, joined by the tab passed as separator.
    EXPECT_EQ(lines.first(), QStringLiteral("4\tRAMP(POSI)"));
    // 1025 lines: the header line plus one line for each of the 1024 samples.
    EXPECT_EQ(lines.size(), 1025);
}

TEST_F(WaveFile, EachBrokenFormHasItsMessage)
{
    // Makes count sample lines of "0" followed by the extra bytes, to build files whose samples
    // run short or end on a bad value.
    const auto samples = [](int count, const char* extra = "") -> QByteArray {
        QByteArray b;
        for (int i = 0; i < count; ++i) {
            b += "0\r\n";
        }
        return b + extra;
    };
    struct Case {
        const char* what;
        QByteArray bytes;
        const char* message;
        MessageIcon icon;
    };
    const Case cases[] = {
        {"empty file", "", "データがありません。", MessageIcon::Warning},
        {"empty line 1", "\r\n", "1行目の1番目のデータが不正です。", MessageIcon::Error},
        {"separators only", ",,\r\n", "1行目の1番目のデータが不正です。", MessageIcon::Error},
        {"kind never written", "9\tX\r\n", "1行目の1番目のデータが不正です。", MessageIcon::Error},
        {"square without duty", "0\r\n", "1行目の2番目のデータが不正です。", MessageIcon::Error},
        {"square without name", "0\t50\r\n", "1行目の3番目のデータが不正です。", MessageIcon::Error},
        {"triangle without name", "1,50\r\n", "1行目の3番目のデータが不正です。", MessageIcon::Error},
        {"trapezoid without D2", "2\t30\r\n", "1行目の3番目のデータが不正です。", MessageIcon::Error},
        {"trapezoid without name", "2\t30\t40\r\n", "1行目の4番目のデータが不正です。", MessageIcon::Error},
        {"peak clip without name", "3\t1.41\r\n", "1行目の3番目のデータが不正です。", MessageIcon::Error},
        {"edited without name", "4\r\n", "1行目の2番目のデータが不正です。", MessageIcon::Error},
        {"1023 samples", "4\tA\r\n" + samples(1023), "1024番目の任意波形データは、不正です。", MessageIcon::Error},
        {"sample 32768", "4\tA\r\n" + samples(4, "32768\r\n"), "5番目の任意波形データは、不正です。",
         MessageIcon::Error},
        {"sample -32769", "6\tA\r\n-32769\r\n", "1番目の任意波形データは、不正です。", MessageIcon::Error},
        {"harmonics without count", "5\r\n", "1行目の2番目のデータが不正です。", MessageIcon::Error},
        {"harmonics without rows", "5\t0\tH\r\n", "1行目の2番目のデータが不正です。", MessageIcon::Error},
        {"harmonics without name", "5\t1\r\n", "1行目の3番目のデータが不正です。", MessageIcon::Error},
        {"harmonic row missing", "5\t2\tH\r\n1\t100\t0\r\n", "2番目の任意波形データは、不正です。", MessageIcon::Error},
        {"harmonic row short", "5\t1\tH\r\n1\t100\r\n", "1番目の任意波形データは、不正です。", MessageIcon::Error},
        {"harmonic of degree 0", "5\t1\tH\r\n0\t100\t0\r\n", "1番目の任意波形データは、不正です。", MessageIcon::Error},
    };
    for (const Case& c : cases) {
        // Every case reuses the name broken.arb; write replaces the file, so no earlier case's
        // bytes remain.
        const ArbWaveFile::ReadResult r = ArbWaveFile::read(write("broken.arb", c.bytes));
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.message.toStdString(), c.message) << c.what;
        EXPECT_EQ(r.icon, c.icon) << c.what;
    }
    // A path that was never written gets its own message. It is checked apart from the table
    // because no bytes go with it.
    const ArbWaveFile::ReadResult missing = ArbWaveFile::read(dir.filePath(QStringLiteral("none.arb")));
    EXPECT_EQ(missing.message.toStdString(), "ファイルが存在しないため、開けませんでした。");
}

TEST_F(WaveFile, FieldsSeparatorsAndLines)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        QString name;
    };
    // Each case has at least the fields its kind needs, so the read succeeds and only the name
    // shows how the line was split.
    const Case cases[] = {
        // No TAB on line 1: the comma separates; a TAB keeps commas in the name.
        {"comma", "1,50,A\r\n", QStringLiteral("A")},
        {"comma in a TAB file", "1\t50\tA,B\r\n", QStringLiteral("A,B")},
        // Empty fields are skipped.
        {"two commas", "0,,50,,S\r\n", QStringLiteral("S")},
        {"leading TAB", "\t3\t1.2\tC\r\n", QStringLiteral("C")},
        // Fields after the name are ignored.
        {"extra field", "3\t1.2\tC\tmore\r\n", QStringLiteral("C")},
        // Bare LF reads the same; a name of any length comes back whole.
        {"LF", "1\t50\tLF\n", QStringLiteral("LF")},
        {"long name", "1\t50\t" + QByteArray(5000, 'n') + "\r\n", QString(5000, u'n')},
    };
    for (const Case& c : cases) {
        const ArbWaveFile::ReadResult clean = ArbWaveFile::read(write("f.arb", c.bytes));
        ASSERT_TRUE(clean.ok) << c.what << ": " << clean.message.toStdString();
        EXPECT_EQ(clean.record.name, c.name) << c.what;
    }
    // Sample lines: "12" followed by letters reads 12, an empty line 0.
    QByteArray body = "4\tA\r\n12abc\r\n\r\n";
    // Index 0 gets "12abc" and index 1 the empty line, so this loop adds indexes 2 to 1023, making
    // exactly 1024 samples.
    for (int i = 2; i < 1024; ++i) {
        body += "-7\r\n";
    }
    // A line past the 1024th sample; it must not take the place of sample 1023.
    body += "not read\r\n";
    const ArbWaveFile::ReadResult r = ArbWaveFile::read(write("s.arb", body));
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.record.samples[0], 12);
    EXPECT_EQ(r.record.samples[1], 0);
    EXPECT_EQ(r.record.samples[1023], -7);
    // A count of 60 rows reads 50 and leaves the rest unread.
    QByteArray rows = "5\t60\tMany\r\n";
    // Only 50 rows follow the count of 60, yet the read still succeeds, so the reader takes no
    // more than 50 rows.
    for (int i = 1; i <= 50; ++i) {
        rows += QByteArray::number(i) + "\t1\t0\r\n";
    }
    // Sits where row 51 would be. It is not a valid row, so the successful read shows it was never
    // taken.
    rows += "garbage\r\n";
    const ArbWaveFile::ReadResult many = ArbWaveFile::read(write("h.arb", rows));
    ASSERT_TRUE(many.ok);
    EXPECT_EQ(many.record.harmonics.size(), 50);
    EXPECT_EQ(many.record.harmonics.last().degree, 50);
}

TEST_F(WaveFile, NamesThatWouldComeBackCutAreRefused)
{
    // One record is reused across the cases; only its name changes between them.
    ArbWaveRecord r;
    r.kind = ArbWaveKind::Square;
    struct Case {
        QString name;
        QChar separator;
        const char* message; // empty: written
    };
    // An empty message means the name is written and must read back whole. A comma is refused only
    // when the comma is the separator, while a tab or line break is refused with either separator.
    const Case cases[] = {
        {QStringLiteral("a,b"), u',', "波形名称に、カンマは使用できません（ファイルの区切り文字です）。"},
        {QStringLiteral("a,b"), u'\t', ""},
        {QStringLiteral("a\tb"), u'\t', "波形名称に、タブや改行は使用できません。"},
        {QStringLiteral("a\tb"), u',', "波形名称に、タブや改行は使用できません。"},
        {QStringLiteral("a\nb"), u'\t', "波形名称に、タブや改行は使用できません。"},
        {QStringLiteral("波形😀"), u'\t', "波形名称に、ファイルに保存できない文字があります。"},
        {QString(), u'\t', "波形名称を入力してください。"},
    };
    for (const Case& c : cases) {
        r.name = c.name;
        const QString path = dir.filePath(QStringLiteral("n.arb"));
        // Removed first, so the exists check below sees only what this write did.
        QFile::remove(path);
        const ArbWaveFile::WriteResult w = ArbWaveFile::write(path, r, c.separator);
        EXPECT_EQ(w.message.toStdString(), c.message) << c.name.toStdString();
        // A refused name must leave no file behind, and a written one must exist.
        EXPECT_EQ(w.ok, QFile::exists(path));
        if (w.ok) {
            EXPECT_EQ(ArbWaveFile::read(path).record.name, c.name);
        }
    }
    r.name = QStringLiteral("x");
    // The writer refuses a text-import record with its own message.
    r.kind = ArbWaveKind::TextImport;
    EXPECT_EQ(ArbWaveFile::write(dir.filePath(QStringLiteral("k.arb")), r, u'\t').message,
              QStringLiteral("Range Error!"));
    r.kind = ArbWaveKind::Square;
    // The folder does not exist, so creating the file fails and the write reports it.
    const ArbWaveFile::WriteResult blocked =
        ArbWaveFile::write(dir.filePath(QStringLiteral("no/such/folder/k.arb")), r, u'\t');
    EXPECT_EQ(blocked.message.toStdString(), "ファイルが存在しないか、新しく作成できませんでした。");
}

TEST_F(WaveFile, ReportShowsTheMessageWithItsIcon)
{
    // Collects the messages that report shows, with their icons, for as long as it lives.
    test::RecordingNotifier notifier;
    // "4\r\n" is an edited waveform without a name, so this read fails with an Error icon.
    ArbWaveFile::report(ArbWaveFile::read(write("e.arb", "4\r\n")));
    ASSERT_EQ(notifier.texts().size(), 1);
    EXPECT_EQ(notifier.icons().first(), MessageIcon::Error);
    ArbWaveFile::report(ArbWaveFile::read(fixture("square.arb")));
    // Still one message, so a successful read adds none.
    EXPECT_EQ(notifier.texts().size(), 1); // nothing for a success
}

} // namespace
