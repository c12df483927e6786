// IvraSet: prepares the per-series data folder and its sample files once after
// installation. It has no window; an error is written to stderr and, in a
// graphical session, also shown in a message box, since the program is often
// started by an installer or a launcher without a terminal to read.

#include "CIvraSetApp.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>
#include <QStandardPaths>

#include <cstdio>
#include <memory>

namespace {

// The command line as the program was started, its path included. Taken from
// argv before an application object removes the options Qt knows.
QString commandLineOf(int argc, char** argv)
{
    QStringList words;
    for (int i = 0; i < argc; ++i) {
        words << QString::fromLocal8Bit(argv[i]);
    }
    return words.join(u' ');
}

// A message box needs a display; an offscreen or minimal platform has none to
// show it on, and a box there would wait for a click that never comes.
bool displayAvailable()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.startsWith("offscreen") || platform.startsWith("minimal")) {
        return false;
    }
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || !qEnvironmentVariableIsEmpty("DISPLAY");
}

void showBox(int argc, char** argv, const QString& text)
{
    QApplication app(argc, argv);
    QMessageBox box(QMessageBox::Critical, QStringLiteral("IvraSet"), text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

int main(int argc, char** argv)
{
    ivraset::Places places;
    places.commandLine = commandLineOf(argc, argv);
    QString error;
    ivraset::CIvraSetApp::Result result = ivraset::CIvraSetApp::Result::Done;
    {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("IvraSet"));
        places.documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        places.appData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        places.installedSamples =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral(IVRASET_SAMPLES));
        ivraset::CIvraSetApp setup(places, [&error](const QString& text) { error = text; });
        result = setup.InitInstance();
    }
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", error.toLocal8Bit().constData());
        std::fflush(stderr);
        // The work has ended; the box only reports it.
        if (displayAvailable()) {
            showBox(argc, argv, error);
        }
    }
    return result == ivraset::CIvraSetApp::Result::Done ? 0 : 1;
}
