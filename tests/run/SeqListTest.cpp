// The continuous-sequence list: its file (bytes as Windows users' tools keep
// them, the separator rule, broken files), its rows (run numbers, moves,
// the modified flag) and the waveforms its sequences need.
#include "run/SeqList.h"

#include "config/ConfigSettings.h"
#include "document/CSeqFile.h"
#include "document/StepColumn.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "platform/TextFile.h"
#include "run/ContinuousWaves.h"
#include "run/SeqListFile.h"
#include "support/RecordingNotifier.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace ivra {
namespace {

// Builds the path of a checked-in fixture under the folder that IVRA_TEST_DIR names at build time;
// the file name is appended as Latin-1, so fixture names must stay ASCII.
QString fixture(const char* name)
{
    return QStringLiteral(IVRA_TEST_DIR "/fixtures/") + QLatin1String(name);
}

QByteArray bytesOf(const QString& path)
{
    // Returns the raw bytes, so the tests compare encodings and line ends exactly; a file that
    // cannot be opened yields the "<missing>" marker, which makes a failed comparison show why it
    // failed.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// The fixtures name files under /ivra-fixture that need not exist.
bool listedInFixture(const QString& path)
{
    // Passed to read as its existence check: any path under the /ivra-fixture/ root counts as
    // present, and every other path fails this check.
    return path.startsWith(QLatin1String("/ivra-fixture/"));
}

// Each test gets a fresh temporary folder, removed with the fixture.
class SeqListFileTest : public ::testing::Test {
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        // Creates or truncates the named file with exactly these bytes. A failed open is recorded
        // as a test failure, but the path is still returned.
        const QString path = m_dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // Only the file's existence matters to the list tests; the content is a short header line.
    QString touch(const QString& name) { return write(name, "AC\tN\ts\r\n"); }

    QTemporaryDir m_dir;
};

TEST_F(SeqListFileTest, RoundTripKeepsEveryByte)
{
    // listedInFixture lets the fixture's paths pass although they do not exist on this machine.
    const SeqListFile::ReadResult read = SeqListFile::read(fixture("continuous.seq"), listedInFixture);
    ASSERT_TRUE(read.complete()) << read.message.toStdString();
    const QList<SeqListEntry> want = {
        {"/ivra-fixture/シーケンス1.ivx", "シーケンス1.ivx", "OK", 1},
        {"/ivra-fixture/連続 試験/seq 2.ivx", "seq 2.ivx", "NG", 2},
        {"/ivra-fixture/3.ivx", "3.ivx", "ＮＧ", 3}, // any judgement text is kept
    };
    EXPECT_EQ(read.entries, want);

    SeqList list;
    // setEntries loads the rows as read, and the write below must rebuild the fixture file byte
    // for byte.
    list.setEntries(read.entries);
    const QString copy = m_dir.filePath(QStringLiteral("copy.seq"));
    // separatorFor(0) gives the separator the fixture uses, so its line ends and text encoding
    // define the format.
    ASSERT_TRUE(SeqListFile::write(copy, list.entries(), SeqListFile::separatorFor(0)).ok);
    EXPECT_EQ(bytesOf(copy), bytesOf(fixture("continuous.seq")));

    // With Ivx 1 the lines use commas, and read back the same.
    ASSERT_TRUE(SeqListFile::write(copy, list.entries(), SeqListFile::separatorFor(1)).ok);
    // With the comma separator each line still starts with the judgement and then the path.
    EXPECT_TRUE(bytesOf(copy).startsWith("OK,/ivra-fixture/"));
    // read finds the separator from the file itself, so a comma file gives the same three entries.
    EXPECT_EQ(SeqListFile::read(copy, listedInFixture).entries, want);
}

TEST_F(SeqListFileTest, HandBrokenFileKeepsTheLinesBeforeAndNamesTheLine)
{
    // Kept so the test can show below that a failed read leaves the file as it was.
    const QByteArray before = bytesOf(fixture("continuous-broken.seq"));
    const SeqListFile::ReadResult read = SeqListFile::read(fixture("continuous-broken.seq"), listedInFixture);
    EXPECT_TRUE(read.opened);
    EXPECT_FALSE(read.complete());
    // The message is string 3105 with the line number "2" filled in, and the next check pins the
    // Japanese wording.
    EXPECT_EQ(read.message, num::format(str(3105).toUtf8().constData(), {QStringLiteral("2")}));
    EXPECT_EQ(read.message, "2行目の2番目のデータが不正です。");
    // Only the line before the broken one is kept.
    ASSERT_EQ(read.entries.size(), 1);
    EXPECT_EQ(read.entries[0].path, "/ivra-fixture/シーケンス1.ivx");
    // Reading changes nothing in the file.
    EXPECT_EQ(bytesOf(fixture("continuous-broken.seq")), before);
}

TEST_F(SeqListFileTest, SeparatorsFieldsAndMissingFiles)
{
    const QString a = touch(QStringLiteral("a.ivx"));
    const QString b = touch(QStringLiteral("b c.ivx"));
    struct Case {
        const char* name;
        QString text;
        int entries;
        QString message;
    };
    const QString missing = m_dir.filePath(QStringLiteral("gone.ivx"));
    const Case cases[] = {
        // The first line without TAB: commas throughout.
        {"commas", "OK," + a + "\nNG,,," + b + ",more\n", 2, QString()},
        // A line without TAB switches to commas for itself and the rest.
        {"switch", "OK\t" + a + "\nNG," + b + "\nOK\t" + a + "\n", 2, "3行目の2番目のデータが不正です。"},
        {"empty line", "OK\t" + a + "\n\nOK\t" + b + "\n", 1, "2行目のデータが不正です。"},
        {"missing file", "OK\t" + a + "\nNG\t" + missing + "\nOK\t" + b + "\n", 1, "NG\t" + missing + ":" + str(305)},
        {"first line", "NG\t" + missing + "\n", 0, "NG\t" + missing + ":" + str(305)},
        {"long line", "OK\t" + a + "\t" + QString(3000, QChar(u'x')) + "\n", 1, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same l.seq in CP932.
        const QString path = write(QStringLiteral("l.seq"), *text::encodeCp932(c.text));
        // Without a check function, the read tests real existence: a and b exist and gone.ivx does
        // not.
        const SeqListFile::ReadResult r = SeqListFile::read(path);
        EXPECT_EQ(r.entries.size(), c.entries);
        EXPECT_EQ(r.message, c.message);
    }
    // A path longer than any line buffer is read whole.
    const QString deep =
        m_dir.filePath(QString(200, QChar(u'd')) + u'/' + QString(200, QChar(u'e')) + u'/' + QString(200, QChar(u'f')) +
                       u'/' + QString(200, QChar(u'g')) + u'/' + QString(200, QChar(u'h')));
    // Five folders of 200 characters each, so the full path passes 1024 characters, as the
    // assertion after it shows.
    ASSERT_TRUE(QDir().mkpath(deep));
    const QString longPath = deep + QStringLiteral("/seq.ivx");
    ASSERT_TRUE(QFile(longPath).open(QIODevice::WriteOnly));
    ASSERT_GT(longPath.size(), 1024);
    const SeqListFile::ReadResult r =
        SeqListFile::read(write(QStringLiteral("deep.seq"), ("OK\t" + longPath).toUtf8()));
    ASSERT_TRUE(r.complete()) << r.message.toStdString();
    EXPECT_EQ(r.entries[0].path, longPath);

    // A list file that does not exist gives message 305 alone.
    EXPECT_EQ(SeqListFile::read(m_dir.filePath(QStringLiteral("none.seq"))).message, str(305));
}

TEST_F(SeqListFileTest, APathTheLineCannotHoldIsRefusedAndNothingIsWritten)
{
    // Filled in beforehand so the test can show that a refused write leaves the old bytes in
    // place.
    const QString target = write(QStringLiteral("kept.seq"), "OK\t/old.ivx\r\n");
    // A TAB in a path, a line break in the second entry's path, and an empty path. The second case
    // shows that one bad entry refuses the whole list.
    const QList<SeqListEntry> cases[] = {
        {{"/a\tb.ivx", "a", "OK", 1}},
        {{"/a/b.ivx", "b", "OK", 1}, {"/a/c\nd.ivx", "c", "NG", 2}},
        {{"", "", "OK", 1}},
    };
    for (const QList<SeqListEntry>& entries : cases) {
        const SeqListFile::WriteResult w = SeqListFile::write(target, entries, u'\t');
        EXPECT_FALSE(w.ok);
        EXPECT_TRUE(w.message.endsWith(str(3106)));
    }
    // A comma is refused only where it is the separator.
    const SeqListFile::WriteResult comma = SeqListFile::write(target, {{"/a,b.ivx", "a,b", "OK", 1}}, u',');
    EXPECT_FALSE(comma.ok);
    // After all four refusals the file is unchanged, so nothing was written, not even the valid
    // first entry.
    EXPECT_EQ(bytesOf(target), "OK\t/old.ivx\r\n");
}

TEST(SeqList, RunNumbersStayWithTheirRowsAndNeverRepeat)
{
    SeqList list;
    // add returns the new row's index.
    EXPECT_EQ(list.add("/s/1.ivx", "1.ivx"), 0);
    list.add("/s/2.ivx", "2.ivx");
    list.add("/s/3.ivx", "3.ivx");
    EXPECT_TRUE(list.modified());
    // Cleared so that the remove below has to set the flag again.
    list.setModified(false);

    // Removes the row of 2.ivx, which leaves run numbers 1 and 3.
    ASSERT_TRUE(list.remove(1));
    EXPECT_TRUE(list.modified());
    EXPECT_EQ(list.entry(0).runNumber, 1);
    EXPECT_EQ(list.entry(1).runNumber, 3); // no renumbering
    list.add("/s/4.ivx", "4.ivx");
    // The new number is the largest existing number plus one: here 3 + 1 = 4.
    EXPECT_EQ(list.entry(2).runNumber, 4); // the largest + 1, never a second 3

    list.setModified(false);
    // Swaps rows 1 and 2, which gives 4.ivx before 3.ivx.
    ASSERT_TRUE(list.moveUp(2));
    EXPECT_TRUE(list.modified());
    EXPECT_EQ(list.paths(), (QStringList{"/s/1.ivx", "/s/4.ivx", "/s/3.ivx"}));
    EXPECT_EQ(list.entry(1).runNumber, 3); // numbers stay with the rows
    EXPECT_EQ(list.entry(2).runNumber, 4);
    // Moving the first row up or the last row down returns false and leaves the order alone, as
    // the next move's result shows.
    EXPECT_FALSE(list.moveUp(0));
    EXPECT_FALSE(list.moveDown(2));
    ASSERT_TRUE(list.moveDown(0));
    EXPECT_EQ(list.paths(), (QStringList{"/s/4.ivx", "/s/1.ivx", "/s/3.ivx"}));
    EXPECT_EQ(list.entry(0).name, "4.ivx");
    // There are three rows, so index 3 is out of range.
    EXPECT_FALSE(list.remove(3));
}

TEST(SeqList, AJudgementChangeIsAnEdit)
{
    SeqList list;
    // Loading entries does not count as an edit.
    list.setEntries({{"/s/1.ivx", "1.ivx", "OK", 1}});
    EXPECT_FALSE(list.modified());
    ASSERT_TRUE(list.setJudgement(0, "OK"));
    EXPECT_FALSE(list.modified()) << "the same judgement again changes nothing";
    ASSERT_TRUE(list.setJudgement(0, "NG"));
    EXPECT_TRUE(list.modified());
    EXPECT_EQ(list.entry(0).judgement, "NG");
    // Row 1 does not exist, so the call fails.
    EXPECT_FALSE(list.setJudgement(1, "NG"));
}

class ContinuousWavesTest : public ::testing::Test {
protected:
    QString sequence(const QString& name, const QStringList& lines)
    {
        // Writes the lines with text::writeLines in the temporary folder and returns the path.
        const QString path = m_dir.filePath(name);
        EXPECT_TRUE(text::writeLines(path, lines).ok);
        return path;
    }
    // n AC steps, each with its own waveform name (w<first>...).
    QString acSequence(const QString& name, int first, int count)
    {
        // A header line, then one step line per step whose last field is the waveform name.
        QStringList lines{QStringLiteral("AC\tN\ts")};
        for (int i = 0; i < count; ++i) {
            lines << num::sprintf("100\t1\t0\t50\t0\t0\t1\tw%d", first + i);
        }
        return sequence(name, lines);
    }
    QTemporaryDir m_dir;
    ConfigSettings settings;
    test::RecordingNotifier notifier;
};

TEST_F(ContinuousWavesTest, FourteenWaveformsBesidesTheSineFitFifteenDoNot)
{
    // a uses w0 to w7. Combined with b, that gives 14 distinct names.
    const QString a = acSequence(QStringLiteral("a.ivx"), 0, 8);
    const QString b = acSequence(QStringLiteral("b.ivx"), 4, 10); // w4..w13: six of them new
    // A DC sequence names no waveform and adds nothing.
    const QString dc = sequence(QStringLiteral("dc.ivx"), {"DC\tN\ts", "10\t1\t0\t50\t0\t0\t1"});
    // None of the waveform files is there: every name counts as the file gives it.
    ContinuousWaves::Result r = ContinuousWaves::collect({a, dc, b}, settings);
    ASSERT_TRUE(r.ok);
    // Message 400 (the sine) comes first, then the names in the order they first appear, for 1 +
    // 14 = 15.
    EXPECT_EQ(r.names.size(), 15);
    EXPECT_EQ(r.names.first(), str(400));
    EXPECT_EQ(r.names.at(1), "w0");
    EXPECT_EQ(r.names.last(), "w13");

    const QString c = acSequence(QStringLiteral("c.ivx"), 14, 1);
    // c adds w14, which makes 15 names besides the sine. The check fails without any notification,
    // so only r.ok reports it.
    r = ContinuousWaves::collect({a, b, c}, settings);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(notifier.texts().isEmpty());

    // A step without a name plays the sine.
    const QString unnamed = sequence(QStringLiteral("u.ivx"), {"AC\tN\ts", "100\t1\t0\t50\t0\t0\t1"});
    // The unnamed step counts as the sine.
    r = ContinuousWaves::collect({unnamed, c}, settings);
    EXPECT_EQ(r.names, (QStringList{str(400), "w14"}));

    // A file that cannot be read fails the check.
    r = ContinuousWaves::collect({a, m_dir.filePath(QStringLiteral("gone.ivx"))}, settings);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(notifier.texts(), QStringList{str(305)});
}

TEST_F(ContinuousWavesTest, ASequenceWhoseWaveformFileIsMissingIsRefused)
{
    const QString folder = m_dir.filePath(QStringLiteral("waves"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Only "here" gets a waveform file, so "gone" can be refused.
    ASSERT_TRUE(text::writeLines(ContinuousWaves::waveFile(folder, QStringLiteral("here")), {"0\t50"}).ok);
    const QString gone = QDir::toNativeSeparators(ContinuousWaves::waveFile(folder, QStringLiteral("gone")));
    struct Case {
        const char* name;
        int mode;
        QStringList waves;
        QString folder;
        QString refusal;
    };
    // Message 400 always passes. A name with no file is refused with its native path, a line break
    // and message 305; this also holds with an empty folder. "../here" is refused with message
    // 3135, and a DC sequence is not checked.
    const Case cases[] = {
        {"the sine and a file that is there", 0, {str(400), "here"}, folder, QString()},
        {"a file that is not", 2, {"here", "gone"}, folder, gone + u'\n' + str(305)},
        {"no waveform folder",
         0,
         {"here"},
         QString(),
         QDir::toNativeSeparators(ContinuousWaves::waveFile(QString(), QStringLiteral("here"))) + u'\n' + str(305)},
        {"a name that is no file name", 0, {"../here"}, folder, "../here:" + str(3135)},
        {"a DC sequence names none", 1, {QString(), QString()}, QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChainSequence s;
        s.Mode = c.mode;
        // The waveform names go into the Wave column one row each, before the step count is set.
        for (int row = 0; row < c.waves.size(); ++row) {
            s.cells.setCell(row, StepColumn::Wave, c.waves[row]);
        }
        s.cells.setStepCount(int(c.waves.size()));
        // An empty refusal means the sequence is accepted.
        EXPECT_EQ(ContinuousWaves::missingWaveFile(s, c.folder), c.refusal);
    }
}

} // namespace
} // namespace ivra
