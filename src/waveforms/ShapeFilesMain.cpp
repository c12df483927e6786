// Writes the default-shape files Arb1.mox to Arb16.mox and the preview files
// into the folder named on the command line (the build runs it).
#include "waveforms/DefaultShapes.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: ivra-shapefiles FOLDER\n");
        return 2;
    }
    QString error;
    if (!ivra::DefaultShapes::writeAll(QString::fromLocal8Bit(argv[1]), &error)) {
        std::fprintf(stderr, "ivra-shapefiles: %s\n", qPrintable(error));
        return 1;
    }
    return 0;
}
