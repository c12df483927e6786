// The monitor file: columns and titles, time texts, the name, and the writer
// in both modes (bytes as a Windows user's tools read them, no file ever
// replaced, nothing lost when the folder refuses the file at the end), and
// the files a run left in the holding folder, moved at the next start.
#include "platform/FileLock.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"
#include "platform/TextFile.h"
#include "run/HeldMonitorFiles.h"
#include "run/MonitorColumns.h"
#include "run/MonitorFileName.h"
#include "run/MonitorFileWriter.h"
#include "support/RecordingNotifier.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

namespace ivra {
namespace {

QByteArray cp932(const QString& text)
{
    return *text::encodeCp932(text);
}

QByteArray contents(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

TEST(MonitorColumns, KeepsTheOfferedCodesInFileOrderAndEveryLineEnds)
{
    const MonitorValues v{QStringLiteral("1.500"), QStringLiteral("2.000"), QStringLiteral("0.250"),
                          QStringLiteral("0.500")};
    struct Case {
        QList<int> codes;
        int passTime;
        QStringList titles;
        QStringList fields;
    };
    const QList<int> mox = {MC_TIME, MC_VOLT, MC_CURR};
    const Case cases[] = {
        {{0, 1, 2}, 0, {"時間[s]", "電圧[V]", "電流[A]"}, {"1.500", "2.000", "0.250"}},
        {{2, 0, 1}, 1, {"電流[A]", "時間[h:m:s]", "電圧[V]"}, {"0.250", "1.500", "2.000"}},
        // A power code stored by other means: no title and no field.
        {{0, 1, 3}, 0, {"時間[s]", "電圧[V]"}, {"1.500", "2.000"}},
        {{3, 2, 1}, 0, {"電流[A]", "電圧[V]"}, {"0.250", "2.000"}},
        {{-1, 9, 0}, 0, {"時間[s]"}, {"1.500"}},
    };
    for (const Case& c : cases) {
        const MonitorColumns columns(c.codes, mox, c.passTime);
        EXPECT_EQ(columns.titles(), c.titles);
        EXPECT_EQ(columns.fields(v), c.fields);
    }
    const MonitorColumns withPower({0, 3, 2, 1}, {0, 1, 2, 3}, 0);
    EXPECT_EQ(withPower.titles(), (QStringList{"時間[s]", "電力[W]", "電流[A]", "電圧[V]"}));
    EXPECT_EQ(withPower.fields(v), (QStringList{"1.500", "0.500", "0.250", "2.000"}));
}

TEST(MonitorColumns, TimeTexts)
{
    struct Case {
        std::int64_t ms;
        const char* seconds;
        const char* hms;
    };
    const Case cases[] = {
        {0, "0.000", "0:00:0.000"},       {65250, "65.250", "0:01:5.250"},        {3723004, "3723.004", "1:02:3.004"},
        {59999, "59.999", "0:00:59.999"}, {90061000, "90061.000", "25:01:1.000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(monitorTimeText(c.ms, 0), QString::fromLatin1(c.seconds));
        EXPECT_EQ(monitorTimeText(c.ms, 1), QString::fromLatin1(c.hms));
    }
}

TEST(MonitorFileName, StampOfTheStartTime)
{
    const QDateTime start(QDate(2024, 5, 1), QTime(13, 2, 9));
    EXPECT_EQ(monitorFileName(QStringLiteral("CV_B_"), start, QStringLiteral("txt")),
              QStringLiteral("CV_B_24年05月01日13時02分09秒.txt"));
    EXPECT_EQ(monitorStampText(QStringLiteral("%Y-%m-%d %H:%M:%S.%q%%"), start),
              QStringLiteral("2024-05-01 13:02:09.%q%"));
    EXPECT_EQ(monitorStampText(QString(200, u'x'), start), QString()); // too long for the C library's buffer
}

// The English name travels to shares and tools that take neither colons nor
// blanks in a file name; the Japanese one has neither already.
TEST(MonitorFileName, EnglishNameHasNoColonsOrBlanks)
{
    ASSERT_TRUE(StringTable::loadEnglish(QStringLiteral(IVRA_BIN_DIR "/IvraOpt")));
    const QDateTime start(QDate(2026, 12, 14), QTime(17, 56, 29));
    const QString english = monitorFileName(QStringLiteral("Ivra_"), start, QStringLiteral("txt"));
    StringTable::useJapanese();
    EXPECT_EQ(english, QStringLiteral("Ivra_26-12-14_17-56-29.txt"));
    EXPECT_EQ(monitorFileName(QStringLiteral("Ivra_"), start, QStringLiteral("txt")),
              QStringLiteral("Ivra_26年12月14日17時56分29秒.txt"));
}

class MonitorWriter : public ::testing::Test {
protected:
    MonitorFileWriter::Options options(MonitorFileWriter::Mode mode = MonitorFileWriter::Mode::Direct)
    {
        MonitorFileWriter::Options o;
        o.folder = folder.path();
        o.name = QStringLiteral("CV_B_24年05月01日13時02分09秒.csv");
        o.separator = QStringLiteral(",");
        o.header = {QStringLiteral("時間[s]"), QStringLiteral("電圧[V]"), QStringLiteral("電流[A]")};
        o.mode = mode;
        o.holdingFolder = holding.path();
        return o;
    }
    QByteArray expected(int records) const
    {
        QByteArray out = cp932(QStringLiteral("時間[s],電圧[V],電流[A]\r\n"));
        for (int i = 0; i < records; ++i) {
            out += QByteArray::number(i) + ".000,1.234,0.567\r\n";
        }
        return out;
    }
    void append(MonitorFileWriter& w, int records)
    {
        for (int i = 0; i < records; ++i) {
            ASSERT_TRUE(w.append(
                {QString::number(i) + QStringLiteral(".000"), QStringLiteral("1.234"), QStringLiteral("0.567")}));
        }
    }

    QTemporaryDir folder;
    QTemporaryDir holding;
};

TEST_F(MonitorWriter, DirectModeWritesEachRecordThroughAndNeverReplacesAFile)
{
    MonitorFileWriter first;
    ASSERT_TRUE(first.open(options())) << first.errorString().toStdString();
    const QString path = QDir(folder.path()).filePath(QStringLiteral("CV_B_24年05月01日13時02分09秒.csv"));
    EXPECT_EQ(first.filePath(), path);
    append(first, 2);
    // Written through: another reader sees every record while the file is open.
    EXPECT_EQ(contents(path), expected(2));

    // A second run started within the same second.
    MonitorFileWriter second;
    ASSERT_TRUE(second.open(options()));
    EXPECT_EQ(second.fileName(), QStringLiteral("CV_B_24年05月01日13時02分09秒_2.csv"));
    append(second, 1);
    ASSERT_TRUE(first.finish());
    ASSERT_TRUE(second.finish());
    EXPECT_EQ(contents(path), expected(2));
    EXPECT_EQ(contents(second.filePath()), expected(1));
}

TEST_F(MonitorWriter, RecordsAppendedBeforeASigkillAreInTheFile)
{
    GTEST_FLAG_SET(death_test_style, "fast"); // the child shares this test's folders
    const QString path = QDir(folder.path()).filePath(QStringLiteral("CV_B_24年05月01日13時02分09秒.csv"));
    EXPECT_EXIT(
        {
            MonitorFileWriter w;
            if (w.open(options())) {
                append(w, 50);
            }
            std::raise(SIGKILL);
        },
        ::testing::KilledBySignal(SIGKILL), "");
    EXPECT_EQ(contents(path), expected(50));
}

TEST_F(MonitorWriter, DirectModeRefusesAFolderThatIsNotThere)
{
    MonitorFileWriter w;
    MonitorFileWriter::Options o = options();
    o.folder = folder.filePath(QStringLiteral("missing"));
    EXPECT_FALSE(w.open(o));
    EXPECT_FALSE(w.isOpen());
    EXPECT_TRUE(w.errorString().contains(QStringLiteral("missing"))) << w.errorString().toStdString();
    EXPECT_FALSE(w.append({QStringLiteral("0.000")}));
    o = options();
    o.name = QStringLiteral("../escape.txt");
    EXPECT_FALSE(w.open(o));
}

TEST_F(MonitorWriter, BufferedModeTouchesTheFolderOnlyAtTheEnd)
{
    MonitorFileWriter w;
    ASSERT_TRUE(w.open(options(MonitorFileWriter::Mode::Buffered)));
    append(w, 3);
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    EXPECT_TRUE(w.filePath().startsWith(holding.path()));
    EXPECT_EQ(contents(w.filePath()), expected(3)); // the waiting records are on disk, not in memory
    ASSERT_TRUE(w.finish());
    EXPECT_EQ(w.filePath(), QDir(folder.path()).filePath(QStringLiteral("CV_B_24年05月01日13時02分09秒.csv")));
    EXPECT_EQ(contents(w.filePath()), expected(3));
    EXPECT_TRUE(QDir(holding.path()).isEmpty());
}

TEST_F(MonitorWriter, BufferedRunWithoutRecordsWritesNoFile)
{
    MonitorFileWriter w;
    ASSERT_TRUE(w.open(options(MonitorFileWriter::Mode::Buffered)));
    ASSERT_TRUE(w.finish());
    EXPECT_TRUE(w.filePath().isEmpty());
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    EXPECT_TRUE(QDir(holding.path()).isEmpty());
}

TEST_F(MonitorWriter, BufferedRecordsSurviveAFolderThatRefusesTheFile)
{
    MonitorFileWriter w;
    MonitorFileWriter::Options o = options(MonitorFileWriter::Mode::Buffered);
    o.folder = folder.filePath(QStringLiteral("gone"));
    ASSERT_TRUE(w.open(o));
    append(w, 4);
    EXPECT_FALSE(w.finish());
    EXPECT_TRUE(w.isWaiting());
    EXPECT_TRUE(w.errorString().contains(QStringLiteral("gone"))) << w.errorString().toStdString();
    EXPECT_EQ(contents(w.filePath()), expected(4)); // still waiting, whole
    EXPECT_FALSE(w.finish());                       // retried: still gone
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("other")));
    ASSERT_TRUE(w.finish(folder.filePath(QStringLiteral("other"))));
    EXPECT_EQ(contents(w.filePath()), expected(4));
    EXPECT_TRUE(w.filePath().startsWith(folder.filePath(QStringLiteral("other"))));
    EXPECT_TRUE(QDir(holding.path()).isEmpty());
}

TEST_F(MonitorWriter, BufferedMoveKeepsAFileOfTheSameName)
{
    {
        MonitorFileWriter direct;
        ASSERT_TRUE(direct.open(options()));
        append(direct, 1);
    }
    MonitorFileWriter w;
    ASSERT_TRUE(w.open(options(MonitorFileWriter::Mode::Buffered)));
    append(w, 2);
    ASSERT_TRUE(w.finish());
    EXPECT_EQ(w.fileName(), QStringLiteral("CV_B_24年05月01日13時02分09秒_2.csv"));
    EXPECT_EQ(contents(folder.filePath(QStringLiteral("CV_B_24年05月01日13時02分09秒.csv"))), expected(1));
    EXPECT_EQ(contents(w.filePath()), expected(2));
}

// A buffered file in the holding folder that nothing moved: what a run
// killed while it wrote leaves (the writer no longer holds it).
class HeldFiles : public MonitorWriter {
protected:
    QString leave(const QString& name, int records)
    {
        MonitorFileWriter w;
        MonitorFileWriter::Options o = options(MonitorFileWriter::Mode::Buffered);
        o.name = name;
        EXPECT_TRUE(w.open(o));
        append(w, records);
        w.abandon();
        return w.filePath();
    }
    static QString moved(const QString& path) { return num::sprintf(str(646).toUtf8().constData(), path); }

    test::RecordingNotifier notifier;
};

TEST_F(HeldFiles, LeftFilesGoToTheMonitorFolderUnderTheirNamesAndNoneIsReplaced)
{
    leave(QStringLiteral("CV_B_a.txt"), 3);
    leave(QStringLiteral("CV_B_b.txt"), 1);
    const QString empty = leave(QStringLiteral("CV_B_c.txt"), 0);
    // The user's own file of the second one's name stays as it is.
    const QString users = folder.filePath(QStringLiteral("CV_B_b.txt"));
    ASSERT_TRUE(text::writeLines(users, {"mine"}).ok);
    // A run that still writes its file (another copy of the program).
    MonitorFileWriter live;
    MonitorFileWriter::Options o = options(MonitorFileWriter::Mode::Buffered);
    o.name = QStringLiteral("CV_B_d.txt");
    ASSERT_TRUE(live.open(o));
    append(live, 2);

    const HeldMonitorFiles::Result r = HeldMonitorFiles::recover(folder.path(), holding.path());
    ASSERT_EQ(r.moved.size(), 2);
    EXPECT_TRUE(r.kept.isEmpty());
    EXPECT_EQ(r.inUse, 1);
    const QString a = folder.filePath(QStringLiteral("CV_B_a.txt"));
    const QString b = folder.filePath(QStringLiteral("CV_B_b_2.txt"));
    EXPECT_EQ(r.moved[0].to, a);
    EXPECT_EQ(r.moved[1].to, b);
    EXPECT_EQ(contents(a), expected(3));
    EXPECT_EQ(contents(b), expected(1));
    EXPECT_EQ(contents(users), "mine\r\n");
    EXPECT_FALSE(QFile::exists(empty)) << "no record: nothing to keep";
    EXPECT_EQ(QDir(holding.path()).entryList(QDir::Files), QStringList{"CV_B_d.txt"});
    EXPECT_EQ(notifier.texts(), QStringList{moved(QDir::toNativeSeparators(a) + u'\n' + QDir::toNativeSeparators(b))});
    EXPECT_EQ(notifier.icons(), QList<MessageIcon>{MessageIcon::Information});

    // The live run goes on and ends as usual; nothing is left to move.
    append(live, 1);
    ASSERT_TRUE(live.finish());
    EXPECT_EQ(contents(live.filePath()), expected(2) + "0.000,1.234,0.567\r\n");
    notifier.clear();
    EXPECT_TRUE(HeldMonitorFiles::recover(folder.path(), holding.path()).moved.isEmpty());
    EXPECT_TRUE(notifier.texts().isEmpty());
}

// A second copy of the program that opened a left file just before this one
// moved it must neither move it again (a second copy of the data) nor write
// into it (records lost with a file that has no name): its lock says the file
// is gone, also when a new file has since taken the name.
TEST_F(HeldFiles, AFileMovedOrReplacedAfterAnotherCopyOpenedItIsGoneForThatCopy)
{
    const QString left = leave(QStringLiteral("CV_B_a.txt"), 2);
    QFile opened(left);
    ASSERT_TRUE(opened.open(QIODevice::ReadOnly));
    const HeldMonitorFiles::Result r = HeldMonitorFiles::recover(folder.path(), holding.path());
    ASSERT_EQ(r.moved.size(), 1);
    EXPECT_EQ(filelock::tryLock(opened), filelock::Result::Gone);
    EXPECT_EQ(contents(r.moved[0].to), expected(2));

    ASSERT_TRUE(text::writeLines(left, {"new"}).ok); // a new file of that name
    EXPECT_EQ(filelock::tryLock(opened), filelock::Result::Gone);
    QFile named(left);
    ASSERT_TRUE(named.open(QIODevice::ReadOnly));
    EXPECT_EQ(filelock::tryLock(named), filelock::Result::Locked);
}

TEST_F(HeldFiles, AFileThatCannotMoveStaysWholeAndTheUserIsToldWhere)
{
    struct Case {
        const char* name;
        QString folder;
        QString reason; // the start of it
    };
    const Case cases[] = {
        {"no monitor folder", folder.filePath(QStringLiteral("gone")), str(258)},
        {"no monitor folder set", QString(), str(258)},
        {"a folder that takes no file", QStringLiteral("/proc"), QStringLiteral("/proc/CV_B_a.txt")},
    };
    const QString left = leave(QStringLiteral("CV_B_a.txt"), 2);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notifier.clear();
        const HeldMonitorFiles::Result r = HeldMonitorFiles::recover(c.folder, holding.path());
        EXPECT_TRUE(r.moved.isEmpty());
        ASSERT_EQ(r.kept.size(), 1);
        EXPECT_EQ(r.kept[0].from, left);
        EXPECT_TRUE(r.kept[0].error.startsWith(c.reason)) << r.kept[0].error.toStdString();
        EXPECT_EQ(contents(left), expected(2));
        ASSERT_EQ(notifier.texts().size(), 1);
        EXPECT_EQ(notifier.icons().first(), MessageIcon::Warning);
        EXPECT_EQ(notifier.texts().first(), num::sprintf(str(647).toUtf8().constData(),
                                                         QDir::toNativeSeparators(left) + u'\n' + r.kept[0].error));
    }
    // Once the folder is there, the next start moves it.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("gone")));
    EXPECT_EQ(HeldMonitorFiles::move(holding.path(), folder.filePath(QStringLiteral("gone"))).moved.size(), 1);
    EXPECT_EQ(contents(folder.filePath(QStringLiteral("gone/CV_B_a.txt"))), expected(2));
}

} // namespace
} // namespace ivra
