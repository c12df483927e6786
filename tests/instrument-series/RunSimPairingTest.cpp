// ivra-sim as scripts/run starts it for a stored series (its arguments from
// scripts/sim-args, on a pseudo-terminal), and the program's link as such a
// run sets it up (RS-232C, the stored machine kind, COM1 on that
// pseudo-terminal): the instrument takes what the link sends on opening and
// answers each series' first exchange; the NAR-M and NAR-W direct-control
// cores work against it.
#include "direct/NarDirectControl.h"
#include "instrument/duv4w/CDuv4w.h"
#include "instrument/legacy/CDuv.h"
#include "instrument/legacy/CKev.h"
#include "instrument/legacy/CLom.h"
#include "instrument/legacy/CSov.h"
#include "instrument/legacy/CTiv.h"
#include "instrument/link/CInterface.h"
#include "instrument/link/InterfaceDriverLink.h"
#include "instrument/mox/CMox.h"
#include "instrument/narla/CNarla.h"
#include "instrument/narm/CNarm.h"
#include "instrument/zok/CZok.h"
#include "platform/Profile.h"
#include "platform/StringTable.h"
#include "support/FakeClock.h"
#include "support/FakeTimers.h"
#include "support/RecordingNotifier.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace ivra::test {
namespace {

std::string print(const QStringList& texts)
{
    return texts.join(u'|').toStdString();
}

// What scripts/sim-args prints for the stored texts of "MachineKind" and
// "NarSeries": the series' name, then ivra-sim's arguments.
QStringList simArgs(const QString& kind, const QString& narSeries)
{
    QProcess p;
    p.start(QStringLiteral("bash"), {QStringLiteral(IVRA_SOURCE_DIR "/scripts/sim-args"), kind, narSeries});
    if (!p.waitForFinished(10000) || p.exitCode() != 0) {
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// ivra-sim with scripts/run's arguments for a stored series, and the link of
// the program as that run configures it.
class RunPair {
public:
    RunPair(const QString& kind, const QString& narSeries)
    {
        const QStringList lines = simArgs(kind, narSeries);
        if (lines.isEmpty()) {
            m_problem = "scripts/sim-args failed";
            return;
        }
        series = lines.first();
        const QString pty = m_dir.filePath(QStringLiteral("ttySIM"));
        m_transcript = m_dir.filePath(QStringLiteral("transcript.txt"));
        m_sim.start(QStringLiteral(IVRA_BIN_DIR "/ivra-sim"),
                    lines.mid(1) +
                        QStringList{QStringLiteral("--pty"), pty, QStringLiteral("--transcript"), m_transcript});
        // It names its pseudo-terminal once it is there.
        if (!m_sim.waitForStarted(10000) || !m_sim.waitForReadyRead(10000) || !m_sim.readLine().startsWith("pty ")) {
            m_problem = "ivra-sim did not start: " + m_sim.readAllStandardError().toStdString();
            return;
        }
        m_profile = std::make_unique<Profile>(m_dir.filePath(QStringLiteral("Mox2.ini")));
        m_profile->writeString(QStringLiteral("Config"), QStringLiteral("ComPath1"), pty);
        link.setProfile(m_profile.get());
        CInterface::Settings s;
        s.linkKind = 0;
        s.address = 1;
        s.machineKind = kind.toInt();
        link.setSettings(s);
    }
    ~RunPair()
    {
        link.Close();
        m_sim.terminate();
        m_sim.waitForFinished(10000);
    }
    RunPair(const RunPair&) = delete;
    RunPair& operator=(const RunPair&) = delete;

    // Empty when the simulator runs.
    const std::string& problem() const { return m_problem; }
    // The lines the instrument received so far, terminators written as \r and \n.
    QStringList received() const
    {
        QFile f(m_transcript);
        QStringList lines;
        if (f.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : f.readAll().split('\n')) {
                const qsizetype at = line.indexOf(" << pty ");
                if (at >= 0) {
                    lines << QString::fromUtf8(line.mid(at + 8));
                }
            }
        }
        return lines;
    }
    // Waits (a generous bound) until the instrument has received n lines.
    QStringList receivedAtLeast(int n) const
    {
        QDeadlineTimer deadline(10000);
        QStringList lines = received();
        while (lines.size() < n && !deadline.hasExpired()) {
            QThread::msleep(5);
            lines = received();
        }
        return lines;
    }

    QString series;
    CInterface link;
    InterfaceDriverLink driverLink{link};

private:
    QTemporaryDir m_dir;
    QProcess m_sim;
    QString m_transcript;
    std::unique_ptr<Profile> m_profile;
    std::string m_problem;
};

// The driver of each series, on the link.
std::unique_ptr<CommandRole> driverOf(const QString& series, CInterface& link)
{
    static const std::map<QString, std::function<std::unique_ptr<CommandRole>(CInterface&)>> drivers = {
        {QStringLiteral("SOV"), [](CInterface& l) { return std::make_unique<CSov>(l); }},
        {QStringLiteral("TIV"), [](CInterface& l) { return std::make_unique<CTiv>(l); }},
        {QStringLiteral("DUV-3W"), [](CInterface& l) { return std::make_unique<CDuv>(l); }},
        {QStringLiteral("NAR-L"), [](CInterface& l) { return std::make_unique<CNarla>(l); }},
        {QStringLiteral("NAR-M"), [](CInterface& l) { return std::make_unique<CNarm>(l); }},
        {QStringLiteral("NAR-W"), [](CInterface& l) { return std::make_unique<CNarm>(l); }},
        {QStringLiteral("KEV-LET"), [](CInterface& l) { return std::make_unique<CKev>(l); }},
        {QStringLiteral("DUV-4W"), [](CInterface& l) { return std::make_unique<CDuv4w>(l); }},
        {QStringLiteral("LOM"), [](CInterface& l) { return std::make_unique<CLom>(l); }},
        {QStringLiteral("ZOK"), [](CInterface& l) { return std::make_unique<CZok>(l); }},
        {QStringLiteral("MOX"), [](CInterface& l) { return std::make_unique<CMox>(l); }},
    };
    const auto it = drivers.find(series);
    return it == drivers.end() ? nullptr : it->second(link);
}

class RunSimPairing : public ::testing::Test {
protected:
    FakeClock clock; // the link's pauses take no time
    ScopedClock scoped{&clock};
    RecordingNotifier notifier;
};

// Every stored series: the instrument scripts/run starts took the lines the
// link sent on opening (its error queue is empty after them) and answers the
// series' first exchange: open, identity, a query, the error check, close.
TEST_F(RunSimPairing, EveryStoredSeriesAnswersTheFirstExchange)
{
    struct Row {
        const char* kind;
        const char* narSeries;
        const char* series;
        const char* errorQuery;
        const char* query;
    };
    const Row rows[] = {
        {"0", "", "SOV", "ERR?", "OUT?"},          {"1", "", "TIV", "ERR?", "OUT?"},
        {"2", "", "DUV-3W", "ERR?", "LOAD?"},      {"3", "0", "NAR-L", "ERR?", "OUT?"},
        {"3", "1", "NAR-M", "SYST:ERR?", "OUTP?"}, {"3", "2", "NAR-W", "SYST:ERR?", "OUT?"},
        {"4", "", "KEV-LET", "ERR?", "OUT?"},      {"5", "", "DUV-4W", "SYST:ERR?", "OUTP?"},
        {"6", "", "LOM", "ERR?", "OUT?"},          {"7", "", "ZOK", "SYST:ERR?", "OUTP?"},
        {"8", "", "MOX", "SYST:ERR?", "OUTP?"},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.series);
        notifier.clear();
        RunPair pair(QString::fromLatin1(r.kind), QString::fromLatin1(r.narSeries));
        ASSERT_EQ(pair.problem(), "");
        EXPECT_EQ(pair.series, QString::fromLatin1(r.series));

        // What the link sends on opening leaves no error behind.
        ASSERT_EQ(pair.link.Open(), 1) << print(notifier.texts());
        QString error;
        ASSERT_EQ(pair.link.SendLine(QString::fromLatin1(r.errorQuery)), 1);
        ASSERT_EQ(pair.link.ReadLine(error), 1) << print(notifier.texts());
        EXPECT_TRUE(error.startsWith(u'0')) << error.toStdString();
        pair.link.Close();

        const std::unique_ptr<CommandRole> driver = driverOf(pair.series, pair.link);
        ASSERT_TRUE(driver);
        QString reply;
        EXPECT_EQ(driver->SendCommand(QString::fromLatin1(r.query), reply, 0, 0), 1)
            << reply.toStdString() << " " << print(notifier.texts());
        EXPECT_FALSE(pair.link.isOpen());
        EXPECT_TRUE(notifier.texts().isEmpty()) << print(notifier.texts());
    }
}

// The NAR-M and NAR-W direct-control cores over the pseudo-terminal: every
// line ends in CR, after the link's "SILENT 1", "TERM 0" and "HEAD 0"; each
// press is answered, monitoring reads what was set.
TEST_F(RunSimPairing, NarmAndNarwDirectControlOverTheSerialLink)
{
    struct Row {
        NarVariant variant;
        const char* narSeries;
        QStringList sent; // the presses' own lines
    };
    const Row rows[] = {
        {NarVariant::Narm, "1", {"OUTP:COUP DC", "VOLT:OFFS 90.00", "OUTP 1", "OUTP 0"}},
        {NarVariant::Narw, "2", {"ACDC 1", "DCVSET 90.00", "OUT 1", "OUT 0"}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.narSeries);
        notifier.clear();
        RunPair pair(QStringLiteral("3"), QString::fromLatin1(r.narSeries));
        ASSERT_EQ(pair.problem(), "");
        QTemporaryDir folder;
        Profile profile(folder.filePath(QStringLiteral("Mox2.ini")));
        FakeTimers timers(clock);
        DirectControl::Environment environment;
        environment.monitorFolder = folder.path();
        CNarm narm(pair.link);
        NarDirectControl control(r.variant, narm, pair.driverLink, profile, timers, environment);

        control.settings().nMode = 2; // DC
        control.setMode();
        EXPECT_EQ(control.result(), QStringLiteral("OK - ") + str(269)) << print(notifier.texts());
        control.group(NarDirectControl::Group::Dc).value = 90.0; // within the dialog's limits (80 to 120)
        control.setPoint(NarDirectControl::Group::Dc);
        EXPECT_EQ(control.result(), QStringLiteral("OK - ") + str(120)) << print(notifier.texts());
        control.outputOn();
        EXPECT_TRUE(control.outputIsOn()) << control.result().toStdString() << " " << print(notifier.texts());

        ASSERT_TRUE(control.startMonitoring()) << print(notifier.texts());
        EXPECT_EQ(control.monitor().readings().volt, QStringLiteral("90.0"));
        timers.advanceMs(2000); // a status poll and a reading
        EXPECT_TRUE(control.monitoring()) << print(notifier.texts());
        control.stopMonitoring();
        control.outputOff();
        EXPECT_FALSE(control.outputIsOn()) << control.result().toStdString();
        EXPECT_TRUE(notifier.texts().isEmpty()) << print(notifier.texts());

        const QStringList heard = pair.receivedAtLeast(10);
        ASSERT_FALSE(heard.isEmpty());
        for (const QString& line : heard) {
            EXPECT_TRUE(line.endsWith(QStringLiteral("\\r")) && !line.contains(QStringLiteral("\\n")))
                << line.toStdString();
        }
        EXPECT_EQ(heard.mid(0, 3), (QStringList{"SILENT 1\\r", "TERM 0\\r", "HEAD 0\\r"}));
        QStringList presses;
        for (const QString& line : heard) {
            const QString command = line.chopped(2);
            if (r.sent.contains(command)) {
                presses << command;
            }
        }
        EXPECT_EQ(presses, r.sent);
    }
}

} // namespace
} // namespace ivra::test
