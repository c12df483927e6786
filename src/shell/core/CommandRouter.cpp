/*
 * Decides whether a menu command may run and runs it, trying the active view, then the series
 * table, then per-command handlers. route() first asks busy() and passes the command to defer
 * while busy() holds. Otherwise the view may refuse or consume the command, a command with series
 * rows runs through the row for the current series, and the rest go to installed handlers. state()
 * walks the same order to give the enabled and check state. It falls back on frameRule, the fixed
 * rules that read the FrameFacts supplied through setFacts.
 */
#include "shell/core/CommandRouter.h"

#include "config/CommandIds.h"
#include "config/MachineKind.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace ivra {

namespace {

// Commands enabled only while a sequence is open.
constexpr int kNeedDocument[] = {cmd::WaveMismatch, cmd::ArbitraryWave, cmd::Environment,   cmd::WaveOptions,
                                 cmd::Mode,         cmd::Run,           cmd::ChainTransfer, cmd::SeqsEditOrProtect,
                                 cmd::SeqsRun};

// The frame's switches: a check mark that follows a fact.
constexpr std::pair<int, bool FrameFacts::*> kSwitches[] = {
    {cmd::SavePosition, &FrameFacts::savePosition},
    {cmd::LastFile, &FrameFacts::lastFile},
    {cmd::WaveView, &FrameFacts::waveView},
    {cmd::ViewToolBar, &FrameFacts::toolBarShown},
    {cmd::ViewStatusBar, &FrameFacts::statusBarShown},
};

} // namespace

void CommandRouter::setHandler(int command, Run run, Update update)
{
    // operator[] overwrites any handler installed earlier for the same command.
    m_handlers[command] = Handler{std::move(run), std::move(update)};
}

bool CommandRouter::hasHandler(int command) const
{
    // True for a command with series rows even when no row serves the series in use.
    return m_handlers.count(command) != 0 || m_series.has(command);
}

void CommandRouter::addSeriesCommand(int command, SeriesSet series, Run open, Update rule, int text)
{
    m_series.add(command, series, std::move(open), std::move(rule), text);
}

bool CommandRouter::servesSeries(int command) const
{
    return m_series.serves(command, facts().series);
}

const SeriesCommandTable::Row* CommandRouter::seriesRow(int command) const
{
    return m_series.find(command, facts().series);
}

void CommandRouter::setDeferral(std::function<bool()> busy, std::function<void(int)> defer)
{
    m_busy = std::move(busy);
    m_defer = std::move(defer);
}

bool CommandRouter::route(int command)
{
    // The busy check comes before everything, the view included, so nothing runs during an
    // exchange. The command is reported as run even when no defer function is set, in which case
    // it is simply dropped.
    if (m_busy && m_busy()) {
        // No command runs in the middle of an exchange: it runs once it is over.
        if (m_defer) {
            m_defer(command);
        }
        return true;
    }
    if (CommandTarget* view = activeView()) {
        CommandState viewState;
        // A view that answers the update query with a disabled state blocks the command outright.
        // Neither the series rows nor the handlers are tried.
        if (view->updateCommand(command, viewState) && !viewState.enabled) {
            return false;
        }
        // A view that gives no state but handles the command still runs it, with no enable check.
        if (view->onCommand(command)) {
            return true;
        }
    }
    if (m_series.has(command)) {
        const SeriesCommandTable::Row* row = m_series.find(command, facts().series);
        // state() asks the view again. If the view gave an enabled state above, that answer
        // stands; otherwise the frame rule and then the row's rule decide.
        if (row == nullptr || !row->open || !state(command).enabled) {
            return false;
        }
        // A copy: what it opens may change the series and so the rows.
        const Run open = row->open;
        open();
        return true;
    }
    auto it = m_handlers.find(command);
    if (it == m_handlers.end() || !it->second.run || !state(command).enabled) {
        return false;
    }
    // A copy: the handler may install another one for its own command.
    const Run run = it->second.run;
    run();
    return true;
}

CommandState CommandRouter::state(int command) const
{
    CommandState s;
    if (CommandTarget* view = activeView()) {
        // The view's answer overrides everything below it, even for a command that nothing else
        // handles.
        if (view->updateCommand(command, s)) {
            return s;
        }
    }
    if (m_series.has(command)) {
        // The facts are read once, so the row lookup and the frame rule see the same series and
        // document state.
        const FrameFacts f = facts();
        const SeriesCommandTable::Row* row = m_series.find(command, f.series);
        if (row == nullptr) {
            s.enabled = false; // nothing of this series answers it
            return s;
        }
        // The frame rule runs first and the row's rule second, so the row's rule has the last word
        // on the state.
        frameRule(command, f, s);
        if (row->rule) {
            row->rule(s);
        }
        return s;
    }
    auto it = m_handlers.find(command);
    if (it == m_handlers.end()) {
        s.enabled = false; // no one handles it
        return s;
    }
    // A handler's own update replaces the frame rule entirely. Series rows work differently: their
    // rule runs after the frame rule.
    if (it->second.update) {
        it->second.update(s);
    } else {
        frameRule(command, facts(), s);
    }
    return s;
}

bool CommandRouter::frameRule(int command, const FrameFacts& facts, CommandState& state)
{
    // For these nine commands the enabled state simply follows hasDocument.
    if (std::find(std::begin(kNeedDocument), std::end(kNeedDocument), command) != std::end(kNeedDocument)) {
        state.enabled = facts.hasDocument;
        return true;
    }
    for (const auto& [switchCommand, fact] : kSwitches) {
        if (switchCommand == command) {
            state.checkable = true;
            // facts.*fact reads the member the table names; for example, cmd::LastFile shows
            // lastFile as its check mark. The enabled state is left as it came in.
            state.checked = facts.*fact;
            return true;
        }
    }
    switch (command) {
    case cmd::InitialValues:
        state.enabled = facts.hasDocument && facts.machineKind != MachineKind::Narla;
        return true;
    case cmd::Options:
        // Options is disabled only for Narla. For any other kind its enabled state is left as it
        // came in, yet the command still counts as covered.
        if (facts.machineKind == MachineKind::Narla) {
            state.enabled = false;
        }
        return true;
    default:
        return false;
    }
}

} // namespace ivra
