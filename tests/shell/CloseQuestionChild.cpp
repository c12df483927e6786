// The program as it starts, with a simulated instrument on a pseudo-terminal
// as its COM1, for the test of a signal while the run dialog would ask its
// close question: it writes the sequence where the series keeps programs,
// opens the run dialog and runs the sequence to its end with the output left
// on. Then it says "ended <n>" (n: the lines the instrument has received so
// far). Each message box it shows it names as "question <n> <text>". Lines
// on its standard input: "yes" or "no" answers the box on screen, "close"
// presses the run dialog's Close, "ping" is answered "pong". Its last line is
// "received <n>", once the program has ended.
// Arguments: the series ("Lom" or "Duv4w") and a folder for the terminal.

#include "config/CommandIds.h"
#include "document/CMainDoc.h"
#include "instrument-sim/DialectRegistry.h"
#include "instrument-sim/Simulator.h"
#include "instrument/dialogs/CInterfaceDlg.h"
#include "platform/Folders.h"
#include "platform/Profile.h"
#include "platform/gui/QtNotifier.h"
#include "run/RunController.h"
#include "run/gui/RunDialog.h"
#include "settings/gui/CSeqTransmitDlg2.h"
#include "shell/frame/CIvraApp.h"
#include "shell/frame/CMainFrame.h"
#include "shell/frame/FrameCommands.h"
#include "shell/frame/SignalCloser.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <unistd.h>

using namespace ivra;

namespace {

void say(const QString& line)
{
    std::fputs(line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Names every message box as it shows, with the lines the instrument had
// received by then.
class BoxWatch : public QObject {
public:
    explicit BoxWatch(sim::Simulator& simulator) : m_simulator(simulator) {}
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            if (auto* box = qobject_cast<QMessageBox*>(watched)) {
                say(QStringLiteral("question %1 %2").arg(m_simulator.transcript().received().size()).arg(box->text()));
            }
        }
        return false;
    }

private:
    sim::Simulator& m_simulator;
};

// Clicks the button of the box on screen that a line of standard input names.
void answerFromInput(QSocketNotifier& input)
{
    char line[64] = {};
    const ssize_t n = ::read(STDIN_FILENO, line, sizeof line - 1);
    if (n <= 0) {
        input.setEnabled(false);
        return;
    }
    const QByteArray command = QByteArray(line, static_cast<int>(n)).trimmed();
    if (command == "ping") {
        say(QStringLiteral("pong")); // what came before it has been handled
        return;
    }
    if (command == "close") {
        // The user's Close on the run dialog.
        if (auto* dlg = qobject_cast<RunDialog*>(QApplication::activeModalWidget())) {
            QTimer::singleShot(0, dlg->closeButton(), &QPushButton::click);
        }
        return;
    }
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box) {
        say(QStringLiteral("no box to answer"));
        return;
    }
    const bool yes = command == "yes";
    if (QAbstractButton* b = box->button(yes ? QMessageBox::Yes : QMessageBox::No)) {
        b->click();
    }
}

// Acts on the modal dialog of type Dialog once it shows; the act may end it.
template <typename Dialog> void whenShown(QObject* context, std::function<void(Dialog&)> act)
{
    auto* poll = new QTimer(context);
    QObject::connect(poll, &QTimer::timeout, context, [poll, act = std::move(act)] {
        if (auto* dlg = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            act(*dlg);
        }
    });
    poll->start(10);
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ivra"));
    QApplication::setOrganizationName(QStringLiteral("Torvane"));
    if (argc < 3) {
        return 2;
    }
    const bool duv4w = qstrcmp(argv[1], "Duv4w") == 0;
    QtNotifier notifier;
    Notifier::setInstance(&notifier);
    SignalCloser closer;

    sim::SimulatorOptions o = sim::optionsFor(duv4w ? QStringLiteral("duv4w") : QStringLiteral("legacy"));
    o.identity.model = duv4w ? QStringLiteral("DUV1004W") : QStringLiteral("LOM20-10");
    o.ptyPath = QDir(QString::fromLocal8Bit(argv[2])).filePath(QStringLiteral("ttyChild"));
    o.speed = 4.0;
    sim::Simulator simulator(o);
    QString error;
    if (!simulator.start(&error)) {
        say(QStringLiteral("no simulator: ") + error);
        return 1;
    }
    BoxWatch watch(simulator);
    app.installEventFilter(&watch);
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&input] { answerFromInput(input); });

    int code = 0;
    {
        CIvraApp ivraApp(
            {{QStringLiteral("ivra")}, QLocale(QLocale::Japanese), Folders::programFolder(), Folders::runtimeFolder()});
        InterfaceDlgMemory interfaceMemory;
        if (!ivraApp.InitInstance()) {
            return 1;
        }
        CMainFrame& frame = *ivraApp.frame();
        installFrameCommands(ivraApp, frame, interfaceMemory);
        frame.SetSeries(duv4w ? Series::Duv4w : Series::Lom);
        frame.profile().writeString(QStringLiteral("Config"), QStringLiteral("ComPath1"), o.ptyPath);
        ConfigSettings& c = frame.Config;
        c.iface.Interface = 0;
        c.iface.Port = 1;
        frame.ApplyInterfaceSettings();
        c.run.OutOff = 0; // the output stays on when the run ends
        c.monitor.File = 0;
        c.environment.bSeqMsg = 0;
        c.mode.Mode = duv4w ? 1 : 0;
        c.mode.Unit = 1;
        c.mode.Repeat = 1;
        StepTable& cells = frame.GetActiveSeqDoc()->cells();
        cells.setCell(0, 1, QStringLiteral("1.000"));
        cells.setCell(0, 2, QStringLiteral("1.0000"));
        cells.setCell(0, 3, QStringLiteral("0"));
        cells.setCell(0, 7, QStringLiteral("1"));
        cells.setStepCount(1);
        frame.GetActiveSeqDoc()->setModified(false);

        QTimer::singleShot(0, &frame, [&] {
            closer.setRunning();
            if (duv4w) {
                // The load keeps the program it runs.
                whenShown<CSeqTransmitDlg2>(&frame, [](CSeqTransmitDlg2& dlg) {
                    dlg.writeButton()->click();
                    dlg.closeButton()->click();
                });
                frame.routeCommand(cmd::Transfer);
            }
            whenShown<RunDialog>(&frame, [&simulator](RunDialog& dlg) {
                dlg.runButton()->click();
                auto* end = new QTimer(&dlg);
                QObject::connect(end, &QTimer::timeout, &dlg, [end, &dlg, &simulator] {
                    if (dlg.controller().state() == RunState::Ended) {
                        end->stop();
                        say(QStringLiteral("ended %1").arg(simulator.transcript().received().size()));
                    }
                });
                end->start(10);
            });
            frame.routeCommand(cmd::Run);
        });
        QApplication::exec();
        code = ivraApp.ExitInstance();
    }
    say(QStringLiteral("received %1").arg(simulator.transcript().received().size()));
    simulator.stop();
    Notifier::setInstance(nullptr);
    return code;
}
