#pragma once
// The legacy dialect's own settings: its command-line option --node (see the
// legacy entry of the dialect registry).

namespace ivra::sim {

struct LegacyOptions {
    int node = 5; // the node address of the Lom unit behind the controller
};

} // namespace ivra::sim
