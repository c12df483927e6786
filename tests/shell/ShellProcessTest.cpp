// The program itself: single instance, profile roots and the settings written
// when SIGTERM closes the main window, and damaged profiles. Each copy says
// "ready" (asked for by IVRA_ANNOUNCE_READY) once its window is shown and it
// handles the signals.

#include "config/ConfigSettings.h"
#include "config/MachineKind.h"
#include "platform/NumberText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <sys/resource.h>

namespace {

class ShellProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        QDir(m_dir.path()).mkpath(QStringLiteral("run"));
        QFile::setPermissions(runDir(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }

    QString runDir() const { return m_dir.filePath(QStringLiteral("run")); }
    QString lockFile() const { return QDir(runDir()).filePath(QStringLiteral("IvraMutex.lock")); }

    void start(QProcess& p, const QStringList& args) { start(p, QStringLiteral(IVRA_BIN_DIR "/ivra"), args); }
    // Another program of the build (standard error kept apart), with the same environment.
    void start(QProcess& p, const QString& program, const QStringList& args,
               QProcess::ProcessChannelMode channels = QProcess::ForwardedErrorChannel)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runDir());
        env.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("LANG"), QStringLiteral("ja_JP.UTF-8"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("ja_JP.UTF-8"));
        env.insert(QStringLiteral("IVRA_ANNOUNCE_READY"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(channels);
        p.start(program, args);
        ASSERT_TRUE(p.waitForStarted(10000));
    }

    // Waits for the copy's "ready"; false when it ends or stays silent.
    static bool waitReady(QProcess& p)
    {
        while (!p.canReadLine()) {
            if (!p.waitForReadyRead(30000)) {
                return false;
            }
        }
        return p.readLine().trimmed() == "ready";
    }

    static void stop(QProcess& p)
    {
        p.terminate(); // SIGTERM
        ASSERT_TRUE(p.waitForFinished(20000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
    }

    QString ini(const char* root) const
    {
        return m_dir.filePath(QStringLiteral("config/Torvane/Ivra6/") + QLatin1String(root) + QStringLiteral(".ini"));
    }

    QTemporaryDir m_dir;
};

TEST_F(ShellProcessTest, OneCopyWithoutSwitchOthersBesideItAndSigtermSavesTheSettings)
{
    QProcess first;
    start(first, {});
    ASSERT_TRUE(waitReady(first));
    ASSERT_TRUE(QFile::exists(lockFile()));

    QProcess second;
    start(second, {});
    ASSERT_TRUE(second.waitForFinished(20000)); // ends at once
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());

    // With a switch, copies run beside the first one.
    QProcess beside;
    start(beside, {QStringLiteral("/2")});
    QProcess mox1;
    start(mox1, {QStringLiteral("/1")});
    EXPECT_TRUE(waitReady(beside));
    EXPECT_TRUE(waitReady(mox1));

    stop(mox1);
    stop(beside);
    stop(first);

    QSettings mox2(ini("Mox2"), QSettings::IniFormat);
    mox2.beginGroup(QStringLiteral("Config"));
    EXPECT_GE(mox2.childKeys().size(), 198); // the frame's keys and a few of the views
    EXPECT_EQ(mox2.value(QStringLiteral("LimitPower")).toString(), QStringLiteral("6180.0"));
    EXPECT_EQ(mox2.value(QStringLiteral("Interface")).toInt(), 2);
    EXPECT_TRUE(QFile::exists(ini("Mox1")));
    EXPECT_FALSE(QFile::exists(lockFile()));
}

TEST_F(ShellProcessTest, SigintClosesLikeSigtermAsSoonAsTheWindowIsUp)
{
    QProcess p;
    start(p, {});
    ASSERT_TRUE(waitReady(p));
    ::kill(static_cast<pid_t>(p.processId()), SIGINT); // Ctrl+C
    ASSERT_TRUE(p.waitForFinished(20000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);
    QSettings mox2(ini("Mox2"), QSettings::IniFormat);
    EXPECT_TRUE(mox2.childGroups().contains(QStringLiteral("Config")));
}

TEST_F(ShellProcessTest, ALockLeftByACrashedCopyDoesNotBlockTheNextStart)
{
    QProcess crashed;
    start(crashed, {});
    ASSERT_TRUE(waitReady(crashed));
    crashed.kill(); // SIGKILL: the lock file stays behind
    ASSERT_TRUE(crashed.waitForFinished(10000));
    ASSERT_TRUE(QFile::exists(lockFile()));

    QProcess next;
    start(next, {});
    EXPECT_TRUE(waitReady(next)); // it runs
    stop(next);
}

// Grid counts far beyond what the tick-count dialog allows, as a damaged or
// hand-edited profile may hold them: the window comes up as usual and every
// chart keeps the count held to the dialog's range, which is what the
// program writes back when it closes.
TEST_F(ShellProcessTest, StoredGridCountsAtTheirExtremesAreHeldAndTheWindowComesUp)
{
    struct Stored {
        const char* section;
        const char* key;
        const char* text;
        int held;
    };
    const Stored stored[] = {
        {"Graph", "GridX2", "10000000", 100},   {"Graph", "GridY2", "-2147483648", 1},
        {"Graph", "GridX3", "2147483647", 100}, {"Graph", "GridY3", "0", 1},
        {"Graph", "GridX", "99999999999", 100}, {"Graph", "GridY", "-1", 1},
        {"Graph4", "GridX", "10000000", 100},   {"Graph4", "GridY", "-5", 1},
        {"Graph1", "GridX2", "10000000", 100},  {"Graph2", "GridY2", "10000000", 100},
    };
    {
        QDir().mkpath(QFileInfo(ini("Mox2")).path());
        QSettings mox2(ini("Mox2"), QSettings::IniFormat);
        for (const Stored& s : stored) {
            mox2.setValue(QLatin1String(s.section) + u'/' + QLatin1String(s.key), QLatin1String(s.text));
        }
    }
    QProcess p;
    start(p, {});
    ASSERT_TRUE(waitReady(p));
    stop(p);

    // The sequence graph of the run dialog, the monitor graph and the graph
    // view write their counts when they close.
    QSettings mox2(ini("Mox2"), QSettings::IniFormat);
    for (const Stored& s : stored) {
        if (QLatin1String(s.section) == QLatin1String("Graph")) {
            const QString key = QLatin1String(s.section) + u'/' + QLatin1String(s.key);
            EXPECT_EQ(mox2.value(key).toInt(), s.held) << key.toStdString();
        }
    }
}

// A main-window size far beyond the screen, as a damaged or hand-edited
// profile may hold it: the window comes up held to the screen's area, the
// process never grows to paint the stored size, and SIGTERM ends it with the
// held rectangle written back.
TEST_F(ShellProcessTest, AStoredWindowSizeBeyondTheScreenIsHeldToIt)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry(); // the children's screen too
    const struct {
        int left;
        int top;
        int right;
        int bottom;
    } stored[] = {{0, 0, INT_MAX, INT_MAX}, {100, 50, 40000, 40000}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}};
    for (const auto& r : stored) {
        SCOPED_TRACE(testing::Message() << r.left << "," << r.top << "," << r.right << "," << r.bottom);
        QFile::remove(ini("Mox2"));
        {
            QDir().mkpath(QFileInfo(ini("Mox2")).path());
            QSettings mox2(ini("Mox2"), QSettings::IniFormat);
            mox2.setValue(QStringLiteral("bPos"), 1);
            mox2.setValue(QStringLiteral("PosIvra"), 0);
            mox2.setValue(QStringLiteral("Left"), r.left);
            mox2.setValue(QStringLiteral("Top"), r.top);
            mox2.setValue(QStringLiteral("Right"), r.right);
            mox2.setValue(QStringLiteral("Bottom"), r.bottom);
        }
        QProcess p;
        start(p, {});
        ASSERT_TRUE(waitReady(p));
        stop(p);

        QSettings mox2(ini("Mox2"), QSettings::IniFormat);
        const QRect written(
            QPoint(mox2.value(QStringLiteral("Left")).toInt(), mox2.value(QStringLiteral("Top")).toInt()),
            QPoint(mox2.value(QStringLiteral("Right")).toInt() - 1, mox2.value(QStringLiteral("Bottom")).toInt() - 1));
        EXPECT_GT(written.width(), 0);
        EXPECT_LE(written.width(), screen.width());
        EXPECT_GT(written.height(), 0);
        EXPECT_LE(written.height(), screen.height());
        EXPECT_TRUE(written.intersects(screen));
    }
    // No copy ever held the memory a window of the stored size takes (the
    // largest of this program's children, all ended by now).
    rusage children = {};
    ASSERT_EQ(::getrusage(RUSAGE_CHILDREN, &children), 0);
    EXPECT_LT(children.ru_maxrss, 1536L * 1024); // kB
}

// Every real of section "Config" stored far beyond any range it may take:
// the program comes up and writes back each one held to the range its dialog
// accepts, as a short number; the Duv4w's own ranges where it has them.
TEST_F(ShellProcessTest, StoredRealsFarBeyondTheirRangesAreWrittenBackHeld)
{
    const QString section = ivra::ConfigSettings::section() + u'/';
    for (const int kind : {ivra::MachineKind::Mox, ivra::MachineKind::Duv4w}) {
        for (const double stored : {1e299, -1e299}) {
            SCOPED_TRACE(testing::Message() << "kind " << kind << " " << stored);
            QFile::remove(ini("Mox2"));
            {
                QDir().mkpath(QFileInfo(ini("Mox2")).path());
                QSettings mox2(ini("Mox2"), QSettings::IniFormat);
                mox2.setValue(section + QStringLiteral("MachineKind"), kind);
                for (const ivra::ConfigKey& k : ivra::configKeys()) {
                    if (k.type == ivra::ConfigType::Real) {
                        mox2.setValue(section + k.name, ivra::num::sprintf("%g", stored));
                    }
                }
            }
            QProcess p;
            start(p, {});
            ASSERT_TRUE(waitReady(p));
            stop(p);

            QSettings mox2(ini("Mox2"), QSettings::IniFormat);
            int checked = 0;
            for (const ivra::ConfigKey& k : ivra::configKeys()) {
                if (k.type != ivra::ConfigType::Real || !k.appliesTo(kind)) {
                    continue;
                }
                const QString text = mox2.value(section + k.name).toString();
                const ivra::limitrange::Range range = k.realRangeFor(kind);
                const double held = stored > 0 ? range.high : range.low;
                EXPECT_LE(text.size(), 20) << k.name.toStdString();
                EXPECT_EQ(text, ivra::num::format(k.formatFor(kind), {held})) << k.name.toStdString();
                ++checked;
            }
            EXPECT_GE(checked, 38);
        }
    }
}

// The next line of a child's standard output; empty when it ends or stays
// silent first.
QByteArray nextLine(QProcess& p)
{
    while (!p.canReadLine()) {
        if (!p.waitForReadyRead(60000)) {
            return {};
        }
    }
    return p.readLine().trimmed();
}

// SIGTERM after a run that ended with the output on (Lom) or the load on
// (Duv4w), while the run dialog is open: the close File Exit makes, with the
// run dialog's question asked once (a second signal meanwhile changes
// nothing), from no nested loop of the signal's own; answered, the program
// ends with the profile written and nothing more sent to the instrument.
TEST_F(ShellProcessTest, ASigtermAfterARunWithTheOutputOnAsksTheCloseQuestionOnce)
{
    const struct {
        const char* series;
        int kind;
        const char* question;
    } cases[] = {
        {"Lom", ivra::MachineKind::Lom, "出力ＯＮですが、よろしいですか。"},
        {"Duv4w", ivra::MachineKind::Duv4w, "ロードＯＮですが、よろしいですか。"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.series);
        QFile::remove(ini("Mox2"));
        QProcess p;
        start(p, QStringLiteral(IVRA_BIN_DIR "/shell_close_question_child"), {QLatin1String(c.series), m_dir.path()},
              QProcess::SeparateChannels);
        const QByteArray ended = nextLine(p);
        ASSERT_TRUE(ended.startsWith("ended ")) << ended.toStdString() << p.readAllStandardError().toStdString();
        const QByteArray sentBefore = ended.mid(6);

        ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
        const QByteArray question = nextLine(p);
        EXPECT_EQ(QString::fromUtf8(question),
                  QStringLiteral("question ") + QLatin1String(sentBefore) + u' ' + QString::fromUtf8(c.question));
        // A second signal while it is asked changes nothing.
        ::kill(static_cast<pid_t>(p.processId()), SIGTERM);
        for (int i = 0; i < 2; ++i) {
            p.write("ping\n");
            EXPECT_EQ(nextLine(p), "pong");
        }
        p.write("yes\n");
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
        // Nothing else asked, nothing sent after the signal.
        const QList<QByteArray> rest = p.readAllStandardOutput().trimmed().split('\n');
        EXPECT_EQ(rest, QList<QByteArray>{"received " + sentBefore});
        const QByteArray errors = p.readAllStandardError();
        EXPECT_FALSE(errors.contains("Recursive call")) << errors.toStdString();
        QSettings mox2(ini("Mox2"), QSettings::IniFormat);
        EXPECT_EQ(mox2.value(QStringLiteral("Config/MachineKind")).toInt(), c.kind);
        EXPECT_EQ(mox2.value(QStringLiteral("Config/OutOff")).toInt(), 0);
    }
}

} // namespace
