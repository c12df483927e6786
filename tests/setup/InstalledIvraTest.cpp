// Ivra started from the installed prefix opens the sample sequence that the
// installed IvraSet copied: the sheet shows its steps and the graph draws them.
// A probe plugin loaded into the program reports its windows on stdout; the
// test waits for those reports, never for a fixed time.

#include "setup/InstalledTree.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using namespace ivra::test;

// One report of the probe: the lines by kind ("frame", "sub", "box", "row").
struct Report {
    std::multimap<QString, QStringList> lines;

    QList<QStringList> all(const char* kind) const
    {
        QList<QStringList> out;
        for (auto [it, end] = lines.equal_range(QLatin1String(kind)); it != end; ++it) {
            out << it->second;
        }
        return out;
    }
    // The fields of the sub-window whose title starts with title.
    QStringList sub(const QString& title) const
    {
        for (const QStringList& s : all("sub")) {
            if (s.value(0).startsWith(title)) {
                return s;
            }
        }
        return {};
    }
};

class RunningIvra {
public:
    RunningIvra(Sandbox& box, const QStringList& args, const QString& pictures)
    {
        QProcessEnvironment env = box.environment();
        env.insert(QStringLiteral("QT_PLUGIN_PATH"), QStringLiteral(IVRA_PROBE_PLUGINS));
        env.insert(QStringLiteral("QT_QPA_GENERIC_PLUGINS"), QStringLiteral("ivraprobe"));
        env.insert(QStringLiteral("IVRA_PROBE_PICTURES"), box.path(pictures));
        QDir().mkpath(box.path(pictures));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.start(InstalledTree::get().path(QStringLiteral("bin/ivra")), args);
    }

    ~RunningIvra()
    {
        if (m_process.state() != QProcess::NotRunning && stop() == -1) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

    // Reads reports until one satisfies done, a message box shows or the program ends.
    bool waitFor(const std::function<bool(const Report&)>& done, Report& last)
    {
        QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            while (m_process.canReadLine()) {
                const QString line = QString::fromUtf8(m_process.readLine()).chopped(1);
                if (line == QLatin1String("probe-begin")) {
                    m_building = Report{};
                } else if (line == QLatin1String("probe-end")) {
                    last = m_building;
                    if (done(last)) {
                        return true;
                    }
                    if (!last.all("box").isEmpty()) {
                        return false; // a message box waits for a click
                    }
                } else if (const qsizetype tab = line.indexOf(u'\t'); tab > 0) {
                    m_building.lines.emplace(line.left(tab), line.mid(tab + 1).split(u'\t'));
                }
            }
            if (m_process.state() == QProcess::NotRunning) {
                return false;
            }
            m_process.waitForReadyRead(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 1)));
        }
        return false;
    }

    // Ends the program as logging out does (SIGTERM closes the main window);
    // its exit code, or -1 when it did not end normally.
    int stop()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(20000)) {
            return -1;
        }
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

private:
    QProcess m_process;
    Report m_building;
};

const QString kSheet = QStringLiteral("シート - データ数:");
const QString kGraph = QStringLiteral("グラフ - シーケンス1");

bool bothWindows(const Report& r)
{
    return !r.sub(kSheet).isEmpty() && !r.sub(kGraph).isEmpty();
}

// The pixels of the graph picture in colours that the other picture has nowhere.
qint64 pixelsInNewColours(const QString& picture, const QString& other)
{
    const QImage a(picture);
    const QImage b(other);
    if (a.isNull() || b.isNull()) {
        return -1;
    }
    QSet<QRgb> known;
    for (int y = 0; y < b.height(); ++y) {
        for (int x = 0; x < b.width(); ++x) {
            known.insert(b.pixel(x, y));
        }
    }
    qint64 n = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            n += known.contains(a.pixel(x, y)) ? 0 : 1;
        }
    }
    return n;
}

TEST(InstalledIvra, OpensTheCopiedSampleInTheSheetAndTheGraph)
{
    ASSERT_FALSE(InstalledTree::get().prefix().isEmpty()) << InstalledTree::get().log().toStdString();
    Sandbox box;
    const ProcessResult setup = runIn(InstalledTree::get().path(QStringLiteral("bin")), QStringLiteral("./ivraset"),
                                      {QStringLiteral("Mox")}, box.environment());
    ASSERT_EQ(setup.exitCode, 0) << setup.err.toStdString();
    const QString sample = box.documents() + QStringLiteral("/IvraMox/MoxTestData.ivx");

    // An empty document first, for the graph without steps.
    QString emptyGraph;
    {
        RunningIvra ivra(box, {}, QStringLiteral("empty"));
        Report r;
        ASSERT_TRUE(ivra.waitFor(bothWindows, r));
        EXPECT_EQ(r.sub(kSheet).value(0), kSheet + QStringLiteral("0"));
        emptyGraph = r.sub(kGraph).value(1);
        ASSERT_EQ(ivra.stop(), 0);
    }

    RunningIvra ivra(box, {sample}, QStringLiteral("sample"));
    Report r;
    const auto opened = [](const Report& rep) {
        return bothWindows(rep) && rep.sub(kSheet).value(0) == kSheet + QStringLiteral("12");
    };
    ASSERT_TRUE(ivra.waitFor(opened, r)) << "last report: sheet '" << r.sub(kSheet).value(0).toStdString() << "', box '"
                                         << r.all("box").value(0).value(0).toStdString() << "'";
    EXPECT_TRUE(r.all("box").isEmpty());
    ASSERT_EQ(r.all("frame").size(), 1);
    EXPECT_EQ(r.all("frame").first().value(0), QStringLiteral("Ivra - MoxTestData.ivx"));

    // The sheet's rows: the twelve steps (and the empty entry row below them).
    const QList<QStringList> rows = r.all("row");
    ASSERT_GE(rows.size(), 12);
    auto cell = [&](int step, int column) { return rows.value(step - 1).value(column); }; // field 0: row number
    EXPECT_EQ(cell(1, 0), QStringLiteral("1"));
    EXPECT_EQ(cell(2, 2), QStringLiteral("5.000"));   // value
    EXPECT_EQ(cell(2, 4), QStringLiteral("ランプ"));  // transition
    EXPECT_EQ(cell(3, 10), QStringLiteral("正弦波")); // waveform of an AC step
    EXPECT_EQ(cell(7, 10), QStringLiteral("任意1"));  // a user waveform
    EXPECT_EQ(cell(10, 2), QStringLiteral("-5.000")); // the negative side
    EXPECT_EQ(cell(12, 0), QStringLiteral("12"));

    // The graph draws the steps in colours an empty document's graph does not use.
    EXPECT_GT(pixelsInNewColours(r.sub(kGraph).value(1), emptyGraph), 500);
    EXPECT_EQ(ivra.stop(), 0);
}

} // namespace
