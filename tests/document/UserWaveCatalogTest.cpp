// The catalogue of the user-waveform slots: how its lines read, what a
// missing, short, long or unreadable file counts as, which lines can be set,
// and that a write keeps the other lines as they were.

#include "document/UserWaveCatalog.h"

#include "document/WaveNames.h"
#include "platform/TextFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ivra;

namespace {

TEST(UserWaveCatalog, Lines)
{
    // Each case is one catalogue line and the slot parseLine should make of it; the three text
    // fields stay empty whenever the line is not read as a user wave.
    struct Case {
        const char* line;
        bool user;
        const char* title;
        const char* name;
        const char* source;
    };
    // As the cases show, a user wave needs first field 1 and a title; a title holding "..", "/" or
    // a backslash rejects the whole line, and empty fields between tabs are skipped before fields
    // are assigned.
    const Case cases[] = {
        {"0", false, "", "", ""},
        {"", false, "", "", ""},
        {"2\tIvx1\tN\ts.arb", false, "", "", ""},
        {"1\tIvx240131235959\tPulse\tpulse.arb", true, "Ivx240131235959", "Pulse", "pulse.arb"},
        {"1\t\tIvx1\t\tPulse", true, "Ivx1", "Pulse", ""}, // empty fields skipped
        {"1\tIvx1", true, "Ivx1", "", ""},
        // The source is data: a path stays as written.
        {"1\tIvx1\tRamp\t/home/u/waves/ramp 1.arb", true, "Ivx1", "Ramp", "/home/u/waves/ramp 1.arb"},
        // A title that would name a copy outside the folder: untrusted, factory.
        {"1\t../../x\tN\ts.arb", false, "", "", ""},
        {"1\tmox/x\tN\ts.arb", false, "", "", ""},
        {"1\ta\\b\tN\ts.arb", false, "", "", ""},
        {"1", false, "", "", ""},
    };
    for (const Case& c : cases) {
        const UserWaveCatalog::Slot s = UserWaveCatalog::parseLine(QString::fromUtf8(c.line));
        EXPECT_EQ(s.holdsUserWave(), c.user) << c.line;
        EXPECT_EQ(s.title, QString::fromUtf8(c.title)) << c.line;
        EXPECT_EQ(s.name, QString::fromUtf8(c.name)) << c.line;
        EXPECT_EQ(s.source, QString::fromUtf8(c.source)) << c.line;
    }
}

// Each test gets its own temporary directory, with the catalogue in its mox subfolder at the path
// pathIn gives for that folder.
class CatalogFile : public ::testing::Test {
protected:
    QString folder() const { return dir.filePath(QStringLiteral("mox")); }
    QString path() const { return UserWaveCatalog::pathIn(folder()); }
    void writeLines(const QStringList& lines)
    {
        // The folder is made first so the catalogue file can be written inside it.
        QDir().mkpath(folder());
        ASSERT_TRUE(text::writeLines(path(), lines).ok);
    }
    // Raw lines, so tests compare the file exactly as written.
    QStringList readLines() const { return text::readLines(path()).lines; }

    QTemporaryDir dir;
};

TEST_F(CatalogFile, MissingOrUnreadableReadsAsFactoryAndIsWrittenAnew)
{
    UserWaveCatalog c;
    // With no file, read reports Missing and all sixteen slots, numbered from 1, count as factory.
    EXPECT_EQ(c.read(folder()), UserWaveCatalog::Status::Missing);
    for (int n = 1; n <= 16; ++n) {
        EXPECT_FALSE(c.slot(n).holdsUserWave());
    }
    // An empty return means setUserWave accepted the line; slot 4 is file index 3.
    EXPECT_TRUE(c.setUserWave(4, "Ivx1", "Four", "four.arb").isEmpty());
    ASSERT_TRUE(c.write(folder()));
    QStringList expected(16, QStringLiteral("0"));
    expected[3] = QStringLiteral("1\tIvx1\tFour\tfour.arb");
    EXPECT_EQ(readLines(), expected);

    // A catalogue that cannot be read (here a folder in its place) is no
    // record either: factory lines.
    QFile::remove(path());
    // A directory at the catalogue's path makes the read Unreadable rather than Missing; the slots
    // still reset, dropping the wave set in slot 4 above.
    QDir().mkpath(path());
    EXPECT_EQ(c.read(folder()), UserWaveCatalog::Status::Unreadable);
    EXPECT_FALSE(c.slot(4).holdsUserWave());
    EXPECT_EQ(c.line(4), QStringLiteral("0"));
}

TEST_F(CatalogFile, ShortAndLongFilesBecomeSixteenLinesAndOtherLinesStayAsRead)
{
    // A factory line, a user line, a malformed line and a line with a rejected title; the last two
    // count as factory but are kept verbatim on write.
    QStringList lines{"0", "1\tIvx2\tTwo\ttwo.arb", "junk\tfield", "1\t../x\tBad\tbad.arb"};
    writeLines(lines);
    UserWaveCatalog c;
    ASSERT_EQ(c.read(folder()), UserWaveCatalog::Status::Read);
    EXPECT_TRUE(c.slot(2).holdsUserWave());
    EXPECT_FALSE(c.slot(16).holdsUserWave());
    c.setFactory(2);
    ASSERT_TRUE(c.write(folder()));
    QStringList expected = lines;
    expected[1] = QStringLiteral("0");
    while (expected.size() < 16) {
        expected << QString(); // lines the file lacked come back empty
    }
    EXPECT_EQ(readLines(), expected);

    // The file now has 4 + 4 + 10 = 18 lines; the read keeps the first sixteen, and the write
    // drops the other two.
    for (int i = 0; i < 4; ++i) {
        lines << QStringLiteral("1\tIvx9\tExtra\textra.arb");
    }
    lines += QStringList(10, QStringLiteral("0"));
    writeLines(lines);
    ASSERT_EQ(c.read(folder()), UserWaveCatalog::Status::Read);
    ASSERT_TRUE(c.write(folder()));
    EXPECT_EQ(readLines(), lines.mid(0, 16));
}

TEST(UserWaveCatalog, LinesThatWouldBreakAreRefused)
{
    struct Case {
        QString title, name, source;
        bool ok;
    };
    // As the cases show, setUserWave refuses an empty or path-like title, a tab in the name, a
    // line break in the source, and a source without a name.
    const Case cases[] = {
        {"Ivx240101090000", "Name", "name.arb", true},
        {"Ivx240101090000", "Name", "/home/u/waves/name.arb", true},
        {"Ivx240101090000", "Name", "", true},
        {"Ivx240101090000", "", "", true}, // a line without a source may lack the name
        {"Ivx240101090000", "", "name.arb", false},
        {"Ivx240101090000", "Na\tme", "name.arb", false},
        {"Ivx240101090000", "Name", "na\nme.arb", false},
        {"Ivx240101090000", "Name", "na\rme.arb", false},
        {"../Ivx240101090000", "Name", "name.arb", false},
        {"dir/Ivx", "Name", "name.arb", false},
        {"", "Name", "name.arb", false},
    };
    for (const Case& c : cases) {
        UserWaveCatalog cat;
        // A fresh catalogue per case, so a refused line must leave slot 7 as the factory "0".
        const QString problem = cat.setUserWave(7, c.title, c.name, c.source);
        EXPECT_EQ(problem.isEmpty(), c.ok) << c.title.toStdString() << "|" << c.name.toStdString();
        EXPECT_EQ(cat.slot(7).holdsUserWave(), c.ok);
        if (c.ok) {
            // An accepted line must survive a round trip through parseLine, keeping even a full
            // path with a blank unchanged.
            EXPECT_EQ(UserWaveCatalog::parseLine(cat.line(7)).source, c.source);
            EXPECT_EQ(cat.slot(7).name, c.name);
        } else {
            EXPECT_EQ(cat.line(7), QStringLiteral("0"));
        }
    }
}

TEST(UserWaveCatalog, FrameTables)
{
    UserWaveCatalog c;
    // Only two lines are given; the other fourteen count as factory.
    c.setLines({"0", "1\tIvx2\tTwo\ttwo.arb"});
    std::array<QString, 16> titles;
    std::array<QString, 16> names;
    // Factory slots get the title Arb plus the slot number and the default name at the same index;
    // user slots get their own title and name.
    c.fillTables(titles, names);
    EXPECT_EQ(titles[0], QStringLiteral("Arb1"));
    EXPECT_EQ(names[0], WaveNames::DefaultWaveNames().at(0));
    EXPECT_EQ(titles[1], QStringLiteral("Ivx2"));
    EXPECT_EQ(names[1], QStringLiteral("Two"));
    EXPECT_EQ(titles[15], QStringLiteral("Arb16"));
}

} // namespace
