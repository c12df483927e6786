#pragma once
// The Mox dialect's own settings: its command-line options --memory-steps
// and --load (see the Mox entry of the dialect registry).

namespace ivra::sim {

struct MoxOptions {
    int memorySteps = 1024; // steps shared by the 16 programs
    double loadOhm = 10.0;  // the load on the output, for measurements
};

} // namespace ivra::sim
