#pragma once
// Command routing. A menu, toolbar or accelerator command goes first to the
// active view, then to the main frame, then to the application; the first
// target that knows the command handles it. A command no target knows is
// disabled, so a command whose dialog does not exist yet cannot be chosen.
// Views (the sheet and the graph) implement this interface.

namespace ivra {

struct CommandState {
    bool enabled = true;
    bool checked = false;
    bool checkable = false;
};

class CommandTarget {
public:
    virtual ~CommandTarget() = default;
    // Runs the command; false when this target does not handle it.
    virtual bool onCommand(int command) = 0;
    // Fills the command's state; false when this target does not handle it.
    // A target that handles a command without a rule leaves the state enabled.
    virtual bool updateCommand(int command, CommandState& state) = 0;
};

} // namespace ivra
