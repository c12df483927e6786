// ivra-sim: the simulated instrument as a program. See --help.
#include "CommandLine.h"
#include "Simulator.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char c = 1;
    [[maybe_unused]] const auto n = ::write(g_signalPipe[1], &c, 1);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ivra-sim"));
    QCoreApplication::setApplicationVersion(QStringLiteral(IVRA_VERSION));

    ivra::sim::CommandLine cl;
    QString error;
    if (!ivra::sim::CommandLine::parse(QCoreApplication::arguments(), &cl, &error)) {
        std::fprintf(stderr, "ivra-sim: %s\n", qPrintable(error));
        return 2;
    }
    if (cl.help) {
        std::fputs(qPrintable(cl.helpText), stdout);
        return 0;
    }
    if (cl.version) {
        std::printf("ivra-sim %s\n", IVRA_VERSION);
        return 0;
    }

    if (!cl.options.bindAddress.isLoopback()) {
        std::fprintf(stderr, "ivra-sim: warning: listening on %s, reachable from other machines\n",
                     qPrintable(cl.options.bindAddress.toString()));
    }
    // The handlers are in place before the ready lines are printed: whoever
    // reads them may stop the simulator at once and expects a clean exit.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) == 0) {
        auto* notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
        QObject::connect(notifier, &QSocketNotifier::activated, &app, [] { QCoreApplication::quit(); });
        std::signal(SIGINT, onSignal);
        std::signal(SIGTERM, onSignal);
    }
    std::signal(SIGPIPE, SIG_IGN);
    ivra::sim::Simulator sim(cl.options);
    sim.transcript().setMemoryLimit(10000); // a long-running program keeps only its file complete
    if (!sim.start(&error)) {
        std::fprintf(stderr, "ivra-sim: %s\n", qPrintable(error));
        return 1;
    }
    for (const QString& line : sim.describe()) {
        std::printf("%s\n", qPrintable(line));
    }
    std::fflush(stdout);

    const int rc = QCoreApplication::exec();
    sim.stop();
    return rc;
}
