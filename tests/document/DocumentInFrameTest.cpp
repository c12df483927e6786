// The document inside the program: a file named on the command line and a
// file opened with File Open show in the sheet and the graph, and Save writes
// the file back unchanged.

#include "charts/CLineCtl.h"
#include "config/CommandIds.h"
#include "document/CMainDoc.h"
#include "platform/StringTable.h"
#include "platform/TextFile.h"
#include "shell/frame/CChildFrame.h"
#include "shell/frame/CIvraApp.h"
#include "shell/frame/CMainFrame.h"
#include "support/RecordingNotifier.h"
#include "views/CGraphView.h"
#include "views/CGridView.h"
#include "views/GraphEditor.h"
#include "views/SheetModel.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ivra;

namespace {

class DocumentInFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // HOME and the XDG config and data folders are pointed into the temporary folder before
        // any CIvraApp is built, so whatever the program stores while the test runs lands there
        // and is removed with the folder.
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toUtf8());
        qputenv("HOME", m_dir.filePath(QStringLiteral("home")).toUtf8());
    }
    // The string table is shared by every test, so the Japanese texts are put back after each one
    // in case the app or a test switched the language.
    void TearDown() override { StringTable::useJapanese(); }

    CIvraApp::Setup setup(QStringList arguments) const
    {
        // The program name goes first, as argv[0] would, so the caller's arguments are read as the
        // command line that follows it.
        arguments.prepend(QStringLiteral("ivra"));
        // A Japanese locale, the build's binary folder and a run folder inside the temporary
        // directory make up the start-up setup.
        return {arguments, QLocale(QLocale::Japanese), QStringLiteral(IVRA_BIN_DIR),
                m_dir.filePath(QStringLiteral("run"))};
    }

    // The fixture is copied into the temporary folder and the copy's path is returned, so a test
    // that saves over it never changes the checked-in file; a failed copy is reported but the path
    // is still returned.
    QString fixtureCopy(const char* name)
    {
        const QString target = m_dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(QFile::copy(QStringLiteral(IVRA_TEST_DIR "/fixtures/") + QLatin1String(name), target));
        return target;
    }

    // An unreadable or missing file gives empty bytes, so it never compares equal to real content.
    static QByteArray bytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // dynamic_cast gives null if the frame holds some other widget, which is why the test asserts
    // non-null before using these.
    static views::CGridView* sheet(CIvraApp& app) { return dynamic_cast<views::CGridView*>(app.SheetFrame->widget()); }
    static views::CGraphView* graph(CIvraApp& app)
    {
        return dynamic_cast<views::CGraphView*>(app.GraphFrame->widget());
    }

    QTemporaryDir m_dir;
    test::RecordingNotifier m_notes;
};

TEST_F(DocumentInFrameTest, OpenedFilesShowInBothViewsAndSaveWritesThemBack)
{
    const QString full = fixtureCopy("mox-full.ivx");
    const QString groups = fixtureCopy("mox-groups-comma.ivx");
    CIvraApp app(setup({full}));
    ASSERT_TRUE(app.InitInstance());
    ASSERT_NE(app.document(), nullptr);
    // The file named on the command line must become the frame's active sequence document.
    EXPECT_EQ(app.frame()->GetActiveSeqDoc(), app.document());
    EXPECT_EQ(app.document()->stepCount(), 3);
    ASSERT_NE(sheet(app), nullptr);
    ASSERT_NE(graph(app), nullptr);
    // Sheet row 1: cumulative time, value, step time.
    EXPECT_EQ(sheet(app)->model().text(1, 2), QStringLiteral("1.000"));
    EXPECT_EQ(sheet(app)->model().text(3, 2), QStringLiteral("-1.000"));
    // Column 1 of row 3 holds the time summed over the first three steps, with four decimals.
    EXPECT_EQ(sheet(app)->model().text(3, 1), QStringLiteral("3.5000"));
    // The graph's layer is fed the same three steps as the document.
    EXPECT_EQ(graph(app)->editor().layer().GetStepCount(), 3);

    // File Open of another file (what the open dialog hands over).
    ASSERT_TRUE(app.OpenDocumentFile(groups));
    EXPECT_EQ(app.document()->stepCount(), 2);
    // Opening the second file replaces the first, and its header sets mode 1 and unit 0 in the
    // frame's config.
    EXPECT_EQ(app.frame()->Config.mode.Mode, 1);
    EXPECT_EQ(app.frame()->Config.mode.Unit, 0);
    EXPECT_EQ(sheet(app)->model().text(2, 2), QStringLiteral("0.200"));
    // Row 3 is empty because the new file has only two steps, so rows left from the first file
    // must have been cleared.
    EXPECT_TRUE(sheet(app)->model().text(3, 2).isEmpty());
    EXPECT_EQ(graph(app)->editor().layer().GetStepCount(), 2);

    // Save writes the open file back as it was: its waveform line comes from the
    // catalogue of the user-waveform slots, which says slot 3 holds that waveform.
    const QString folder = app.frame()->UserWaveFolder;
    ASSERT_FALSE(folder.isEmpty());
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(text::writeLines(
                    QDir(folder).filePath(QStringLiteral("Arbitray.mox")),
                    {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1\tIvx260101000000\t波形A\twave-a.arb")})
                    .ok);
    // The first file is opened again so its waveform table is checked against the catalogue just
    // written, which must leave no mismatch.
    ASSERT_TRUE(app.OpenDocumentFile(full));
    EXPECT_TRUE(app.frame()->WaveMismatches.isEmpty());
    const QByteArray before = bytes(full);
    // Deleting the file first makes the comparison prove that Save wrote it again, not that the
    // old bytes were left in place.
    ASSERT_TRUE(QFile::remove(full));
    ASSERT_TRUE(app.OnFileSave());
    EXPECT_EQ(bytes(full), before);
    EXPECT_TRUE(m_notes.texts().isEmpty()) << m_notes.last().toStdString();

    // Exit goes through the frame's command routing before ExitInstance, as it does when the
    // program runs.
    app.frame()->routeCommand(cmd::AppExit);
    app.ExitInstance();
}

} // namespace
