#pragma once
// The command line of ivra-sim, turned into simulator options.

#include "Simulator.h"

#include <QString>
#include <QStringList>

namespace ivra::sim {

struct CommandLine {
    SimulatorOptions options;
    bool help = false;
    bool version = false;
    QString helpText;

    // False with a message in *error for an unknown option or a bad value.
    static bool parse(const QStringList& arguments, CommandLine* out, QString* error);
};

} // namespace ivra::sim
