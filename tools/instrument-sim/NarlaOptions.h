#pragma once
// The Narla dialect's own settings: its command-line options --narla-options
// and --narla-load (see the Narla entry of the dialect registry).

namespace ivra::sim {

struct NarlaOptions {
    int options = 0;       // the "OPT?" reply: 2 or 4 polyphase, 4 two-phase
    double loadOhm = 10.0; // the load on the output, for the readings
};

} // namespace ivra::sim
