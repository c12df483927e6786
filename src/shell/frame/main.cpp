// Ivra: sequences for programmable power supplies, loads and AC sources.

#include "instrument/dialogs/CInterfaceDlg.h"
#include "platform/Folders.h"
#include "platform/SoundPlayer.h"
#include "platform/gui/QtNotifier.h"
#include "platform/gui/QtSoundPlayer.h"
#include "shell/frame/CIvraApp.h"
#include "shell/frame/CMainFrame.h"
#include "shell/frame/FrameCommands.h"
#include "shell/frame/SignalCloser.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <cstdio>

namespace {

// With IVRA_ANNOUNCE_READY set, "ready" on standard output once the main window
// is shown and the signals are handled: what scripts and tests wait for.
void announceReady()
{
    if (!qEnvironmentVariableIsSet("IVRA_ANNOUNCE_READY")) {
        return;
    }
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ivra"));
    QApplication::setOrganizationName(QStringLiteral("Torvane"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/ivra/ivra.svg")));

    ivra::QtNotifier notifier;
    ivra::Notifier::setInstance(&notifier);
    ivra::QtSoundPlayer sounds(ivra::Folders::soundFolder());
    ivra::SoundPlayer::setInstance(&sounds);

    // SIGTERM and SIGINT close the program as File Exit does from here on; a
    // signal before the main window is up is acted on once it is.
    ivra::SignalCloser closer;
    int code = 0;
    {
        ivra::CIvraApp ivraApp({QApplication::arguments(), QLocale::system(), ivra::Folders::programFolder(),
                                ivra::Folders::runtimeFolder()});
        ivra::InterfaceDlgMemory interfaceMemory; // what the interface dialog keeps between runs
        if (ivraApp.InitInstance()) {
            ivra::CMainFrame& frame = *ivraApp.frame();
            ivra::installFrameCommands(ivraApp, frame, interfaceMemory);
            // The first thing the event loop does.
            QTimer::singleShot(0, &closer, [&closer] {
                closer.setRunning();
                announceReady();
            });
            QApplication::exec();
        }
        code = ivraApp.ExitInstance();
    }
    ivra::SoundPlayer::setInstance(nullptr);
    ivra::Notifier::setInstance(nullptr);
    return code;
}
