// The installed data-folder setup program, run in clean sandboxes: the folders
// it makes, the samples it copies, a second run, missing samples and folders
// that cannot be made, each with its message and exit status.

#include "setup/InstalledTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace ivra::test;

// What a folder holds, sorted by name.
QStringList entries(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

class IvraSetProcessTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(InstalledTree::get().prefix().isEmpty()) << InstalledTree::get().log().toStdString();
    }

    static QString installed(const QString& relative) { return InstalledTree::get().path(relative); }
    static QString installedSample(const QString& name)
    {
        return installed(QStringLiteral("share/ivra/samples/") + name);
    }

    // The installed program, started as "./ivraset" from its own folder.
    ProcessResult run(const QStringList& args)
    {
        return runIn(installed(QStringLiteral("bin")), QStringLiteral("./ivraset"), args, box.environment());
    }

    // A copy of the program with only the named samples beside it, under
    // folder/name, started as "name/bin/ivraset" from folder.
    ProcessResult runCopy(const QString& name, const QStringList& samples, const QStringList& args)
    {
        const QString root = box.path(QStringLiteral("copies/") + name);
        EXPECT_TRUE(copyInto(installed(QStringLiteral("bin/ivraset")), root + QStringLiteral("/bin/ivraset")));
        for (const QString& s : samples) {
            EXPECT_TRUE(copyInto(installedSample(s), root + QStringLiteral("/share/ivra/samples/") + s));
        }
        return runIn(box.path(QStringLiteral("copies")), name + QStringLiteral("/bin/ivraset"), args,
                     box.environment());
    }

    QString data(const QString& relative) const { return box.documents() + u'/' + relative; }

    Sandbox box;
};

TEST_F(IvraSetProcessTest, MoxWordMakesTheFoldersAndCopiesTheSamples)
{
    ASSERT_FALSE(QFileInfo::exists(box.documents())); // the home is empty
    const ProcessResult r = run({QStringLiteral("Mox")});
    ASSERT_TRUE(r.finished);
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, QByteArray());
    EXPECT_EQ(fileBytes(data(QStringLiteral("IvraMox/MoxTestData.ivx"))),
              fileBytes(installedSample(QStringLiteral("MoxTestData.ivx"))));
    EXPECT_EQ(fileBytes(data(QStringLiteral("IvraMox/data/NoiseWaveform.csv"))),
              fileBytes(installedSample(QStringLiteral("data/NoiseWaveform.csv"))));
    EXPECT_FALSE(fileBytes(data(QStringLiteral("IvraMox/MoxTestData.ivx"))).isEmpty());
    EXPECT_EQ(entries(data(QStringLiteral("IvraMox"))),
              QStringList({QStringLiteral("MoxTestData.ivx"), QStringLiteral("data")}));
}

TEST_F(IvraSetProcessTest, SecondRunReplacesTheSamplesAndLeavesOtherFiles)
{
    ASSERT_EQ(run({QStringLiteral("Mox")}).exitCode, 0);
    const QString copied = data(QStringLiteral("IvraMox/MoxTestData.ivx"));
    const QString noise = data(QStringLiteral("IvraMox/data/NoiseWaveform.csv"));
    for (const QString& path : {copied, noise}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("changed by the user\r\n");
    }
    QFile own(data(QStringLiteral("IvraMox/mine.ivx")));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.write("mine");
    own.close();

    const ProcessResult r = run({QStringLiteral("Mox")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, QByteArray());
    EXPECT_EQ(fileBytes(copied), fileBytes(installedSample(QStringLiteral("MoxTestData.ivx"))));
    EXPECT_EQ(fileBytes(noise), fileBytes(installedSample(QStringLiteral("data/NoiseWaveform.csv"))));
    EXPECT_EQ(fileBytes(data(QStringLiteral("IvraMox/mine.ivx"))), QByteArray("mine"));
}

TEST_F(IvraSetProcessTest, UnknownSeriesWordGivesTheGeneralFolderAndSample)
{
    const ProcessResult r = run({QStringLiteral("mox"), QStringLiteral("Xyz")});
    EXPECT_EQ(r.exitCode, 0);
    EXPECT_EQ(r.err, QByteArray());
    EXPECT_EQ(fileBytes(data(QStringLiteral("IvraData/TestData.ivx"))),
              fileBytes(installedSample(QStringLiteral("TestData.ivx"))));
    EXPECT_EQ(entries(box.documents()), QStringList(QStringLiteral("IvraData")));
    EXPECT_EQ(entries(data(QStringLiteral("IvraData"))), QStringList(QStringLiteral("TestData.ivx")));
}

// A series word in the program's own path chooses as one in the arguments.
TEST_F(IvraSetProcessTest, SeriesWordInTheProgramPathCounts)
{
    const ProcessResult r = runCopy(QStringLiteral("IvraNarla"), {QStringLiteral("NarTestData.ivx")}, {});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(fileBytes(data(QStringLiteral("IvraNarla/NarTestData.ivx"))),
              fileBytes(installedSample(QStringLiteral("NarTestData.ivx"))));
}

// A sample in the user's own data folder is taken before the installed one.
TEST_F(IvraSetProcessTest, UsersOwnSampleComesFirst)
{
    const QString own = box.dataHome() + QStringLiteral("/Torvane/QX517-MOX/MoxTestData.ivx");
    QDir().mkpath(QFileInfo(own).absolutePath());
    QFile f(own);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("CV\tB\ts\r\n1.000\t1.0000\t0\r\n\r\n");
    f.close();

    EXPECT_EQ(run({QStringLiteral("Mox")}).exitCode, 0);
    EXPECT_EQ(fileBytes(data(QStringLiteral("IvraMox/MoxTestData.ivx"))), fileBytes(own));
    EXPECT_EQ(fileBytes(data(QStringLiteral("IvraMox/data/NoiseWaveform.csv"))),
              fileBytes(installedSample(QStringLiteral("data/NoiseWaveform.csv"))));
}

// Each error ends the work at once with its message; what was made before stays.
TEST_F(IvraSetProcessTest, MissingSamplesEndWithTheirMessage)
{
    const ProcessResult noWave =
        runCopy(QStringLiteral("a"), {QStringLiteral("MoxTestData.ivx")}, {QStringLiteral("Mox")});
    EXPECT_EQ(noWave.exitCode, 1);
    EXPECT_EQ(noWave.err, QByteArray("Error! [Copy Ivra Wave file]\n"));
    EXPECT_TRUE(QFileInfo::exists(data(QStringLiteral("IvraMox/MoxTestData.ivx"))));
    EXPECT_TRUE(QFileInfo(data(QStringLiteral("IvraMox/data"))).isDir());
    EXPECT_FALSE(QFileInfo::exists(data(QStringLiteral("IvraMox/data/NoiseWaveform.csv"))));

    const ProcessResult noSample =
        runCopy(QStringLiteral("b"), {QStringLiteral("data/NoiseWaveform.csv")}, {QStringLiteral("Sov")});
    EXPECT_EQ(noSample.exitCode, 1);
    EXPECT_EQ(noSample.err, QByteArray("Error! [Copy Ivra file]\n"));
    EXPECT_TRUE(QFileInfo(data(QStringLiteral("IvraSov"))).isDir());
    EXPECT_TRUE(QDir(data(QStringLiteral("IvraSov"))).isEmpty());
}

TEST_F(IvraSetProcessTest, FoldersThatCannotBeMadeEndWithTheirMessage)
{
    // The home's parent does not exist: its documents folder cannot be made.
    box.environment().insert(QStringLiteral("HOME"), box.path(QStringLiteral("gone/home")));
    const ProcessResult noHome = run({QStringLiteral("Mox")});
    EXPECT_EQ(noHome.exitCode, 1);
    EXPECT_EQ(noHome.err, QByteArray("Error! [Create Documents folder]\n"));
    EXPECT_FALSE(QFileInfo::exists(box.path(QStringLiteral("gone"))));

    // A file where the documents folder should be: no data folder inside it.
    box.environment().insert(QStringLiteral("HOME"), box.home());
    QFile file(box.documents());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const ProcessResult noData = run({QStringLiteral("Mox")});
    EXPECT_EQ(noData.exitCode, 1);
    EXPECT_EQ(noData.err, QByteArray("Error! [Create IvraData folder]\n"));
}

// Every file the installation carries, where the README says it goes.
TEST_F(IvraSetProcessTest, InstallationPlacesEveryFile)
{
    for (const char* file :
         {"bin/ivra", "bin/ivra-sim", "bin/ivraset", "libexec/ivra/ivra", "libexec/ivra/libIvraOpt.so",
          "share/ivra/samples/MoxTestData.ivx", "share/ivra/samples/NarTestData.ivx",
          "share/ivra/samples/SovTestData.ivx", "share/ivra/samples/TestData.ivx",
          "share/ivra/samples/data/NoiseWaveform.csv", "share/applications/ivra.desktop",
          "share/mime/packages/ivra.xml", "share/icons/hicolor/scalable/apps/ivra.svg",
          "libexec/ivra/waveforms/ArbSin.mox", "libexec/ivra/waveforms/ArbTri.mox", "libexec/ivra/waveforms/ArbSqu.mox",
          "lib/udev/rules.d/70-ivra-usbtmc.rules"}) {
        EXPECT_TRUE(QFileInfo(installed(QLatin1String(file))).isFile()) << file;
    }
    // The sixteen default shapes the user-waveform folder receives.
    for (int n = 1; n <= 16; ++n) {
        const QString shape = QStringLiteral("libexec/ivra/waveforms/Arb%1.mox").arg(n);
        EXPECT_TRUE(QFileInfo(installed(shape)).isFile()) << shape.toStdString();
    }
    EXPECT_TRUE(QFileInfo(installed(QStringLiteral("bin/ivra"))).isSymLink());
    for (const char* program : {"bin/ivra", "bin/ivra-sim", "bin/ivraset"}) {
        EXPECT_TRUE(QFileInfo(installed(QLatin1String(program))).isExecutable()) << program;
    }
    // The udev rule tags the usbtmc devices for the logged-in user's access.
    const QByteArray rule = fileBytes(installed(QStringLiteral("lib/udev/rules.d/70-ivra-usbtmc.rules")));
    const QList<QByteArray> ruleLines = rule.split('\n');
    EXPECT_TRUE(std::any_of(ruleLines.begin(), ruleLines.end(), [](const QByteArray& line) {
        return line.startsWith("SUBSYSTEM==\"usbmisc\"") && line.contains("KERNEL==\"usbtmc[0-9]*\"") &&
               line.contains("TAG+=\"uaccess\"");
    })) << rule.toStdString();
    const QStringList sounds = QDir(installed(QStringLiteral("libexec/ivra/sounds")))
                                   .entryList({QStringLiteral("*.wav"), QStringLiteral("*.WAV")});
    EXPECT_FALSE(sounds.isEmpty());
}

} // namespace
