#pragma once
// An application started as the program starts it, with its own configuration,
// data and lock folders, and a recording notifier.

#include "config/CommandIds.h"
#include "platform/StringTable.h"
#include "shell/frame/CIvraApp.h"
#include "shell/frame/CMainFrame.h"
#include "support/RecordingNotifier.h"

#include <QApplication>
#include <QLocale>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace ivra::test {

// Every test runs with its own configuration, data and lock folders.
class ShellFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath(QStringLiteral("config")).toUtf8());
        qputenv("XDG_DATA_HOME", m_dir.filePath(QStringLiteral("data")).toUtf8());
        qputenv("HOME", m_dir.filePath(QStringLiteral("home")).toUtf8());
    }
    void TearDown() override { StringTable::useJapanese(); }

    CIvraApp::Setup setup(QStringList switches = {}, const QLocale& locale = QLocale(QLocale::Japanese),
                          const QString& programFolder = QStringLiteral(IVRA_BIN_DIR)) const
    {
        switches.prepend(QStringLiteral("ivra"));
        return {switches, locale, programFolder, m_dir.filePath(QStringLiteral("run"))};
    }

    QString iniPath(const char* root = "Mox2") const
    {
        return m_dir.filePath(QStringLiteral("config/Torvane/Ivra6/") + QLatin1String(root) + QStringLiteral(".ini"));
    }

    // Closes the main window the way File Exit does, then ends the application.
    static void shutDown(CIvraApp& app)
    {
        app.frame()->routeCommand(cmd::AppExit);
        app.ExitInstance();
    }

    QTemporaryDir m_dir;
    RecordingNotifier m_notes;
};

// Runs a command whose dialog is modal: act gets the dialog once it shows
// and must end it. False when no such dialog showed.
template <typename Dialog> bool runWithDialog(CMainFrame& frame, int command, std::function<void(Dialog&)> act)
{
    bool seen = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &frame, [&] {
        if (auto* dlg = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            poll.stop();
            seen = true;
            act(*dlg);
        }
    });
    poll.start(10);
    frame.routeCommand(command);
    return seen;
}

} // namespace ivra::test
