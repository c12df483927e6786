#pragma once
// Command routing with the frame's enable and check rules, without widgets.
// A command goes first to the active view, then to the handler installed for
// it. A command no one handles is disabled, and a disabled command does not
// run, whichever way it was sent (menu, toolbar, accelerator or a posted
// command). The main frame drives the router: it names the active view, hands
// over the facts its rules read, and puts commands off while an exchange with
// the instrument is in progress.

#include "config/CommandTarget.h"
#include "config/SeriesChoice.h"
#include "shell/core/SeriesCommands.h"

#include <functional>
#include <map>

namespace ivra {

// What the frame's own rules read of its state.
struct FrameFacts {
    bool hasDocument = false;
    int machineKind = 0;
    Series series = Series::Mox; // the series in use (its kind is machineKind)
    bool savePosition = false;   // "bPos" is 1
    bool lastFile = false;       // "bFile" is 1
    bool waveView = false;       // the waveform view is shown
    bool toolBarShown = false;
    bool statusBarShown = false;
};

class CommandRouter {
public:
    using Run = std::function<void()>;
    using Update = std::function<void(CommandState&)>;

    // Installs the handler of a command, replacing one installed before. With
    // an empty update the frame's rule for the command applies, if it has one.
    void setHandler(int command, Run run, Update update = {});
    bool hasHandler(int command) const;
    // Adds a row of the series table: while the series in use is one of
    // series, the command runs open, enabled by the frame's rule for it and
    // then by rule. A command with rows is disabled for every other series.
    void addSeriesCommand(int command, SeriesSet series, Run open, Update rule = {}, int text = 0);
    // True when the command has a row for the series in use.
    bool servesSeries(int command) const;
    bool hasSeriesRows(int command) const { return m_series.has(command); }
    // The command's row for the series in use, or null.
    const SeriesCommandTable::Row* seriesRow(int command) const;

    // The view that sees each command first; the function may return null.
    void setActiveView(std::function<CommandTarget*()> activeView) { m_activeView = std::move(activeView); }
    // The facts the frame's rules read, asked for at each state query.
    void setFacts(std::function<FrameFacts()> facts) { m_facts = std::move(facts); }
    // While busy() holds, route() runs nothing and hands the command to defer,
    // which is to route it again later.
    void setDeferral(std::function<bool()> busy, std::function<void(int command)> defer);

    // Runs a command as a menu choice would. False when nothing ran it: no one
    // handles it, or it is disabled. A command put off counts as run.
    bool route(int command);
    // The state a menu item or button of the command shows now.
    CommandState state(int command) const;

    // The frame's rules: commands that need an open sequence, the series that
    // lack a dialog, and the check marks of the frame's switches. False for a
    // command they do not cover (its state is left as it was).
    static bool frameRule(int command, const FrameFacts& facts, CommandState& state);

private:
    struct Handler {
        Run run;
        Update update;
    };

    CommandTarget* activeView() const { return m_activeView ? m_activeView() : nullptr; }
    FrameFacts facts() const { return m_facts ? m_facts() : FrameFacts{}; }

    std::map<int, Handler> m_handlers;
    SeriesCommandTable m_series;
    std::function<CommandTarget*()> m_activeView;
    std::function<FrameFacts()> m_facts;
    std::function<bool()> m_busy;
    std::function<void(int)> m_defer;
};

} // namespace ivra
