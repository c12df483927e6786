// The command router without widgets: the order of the targets, the rules
// that enable and check commands, and commands put off during an exchange.

#include "shell/core/CommandRouter.h"

#include "config/CommandIds.h"
#include "config/MachineKind.h"

#include <QList>

#include <gtest/gtest.h>

#include <set>

using namespace ivra;

namespace {

// A view that handles the commands it is given, disabling some of them.
class FakeView : public CommandTarget {
public:
    std::set<int> handles;
    std::set<int> disabled;
    QList<int> ran;

    bool onCommand(int command) override
    {
        if (!handles.count(command)) {
            return false;
        }
        ran << command;
        return true;
    }
    bool updateCommand(int command, CommandState& state) override
    {
        if (!handles.count(command)) {
            return false;
        }
        state.enabled = !disabled.count(command);
        return true;
    }
};

TEST(CommandRouter, FrameRulesEnableAndCheck)
{
    FrameFacts open;
    open.hasDocument = true;
    open.machineKind = MachineKind::Mox;
    FrameFacts closed = open;
    closed.hasDocument = false;
    FrameFacts narla = open;
    narla.machineKind = MachineKind::Narla;
    FrameFacts switches = closed;
    switches.savePosition = switches.waveView = switches.statusBarShown = true;

    const struct {
        const char* name;
        int command;
        FrameFacts facts;
        bool covered;
        bool enabled;
        bool checkable;
        bool checked;
    } cases[] = {
        {"mode with a sequence", cmd::Mode, open, true, true, false, false},
        {"mode without", cmd::Mode, closed, true, false, false, false},
        {"chain transfer without", cmd::ChainTransfer, closed, true, false, false, false},
        {"continuous run without", cmd::SeqsRun, closed, true, false, false, false},
        {"initial values", cmd::InitialValues, open, true, true, false, false},
        {"initial values, Narla", cmd::InitialValues, narla, true, false, false, false},
        {"initial values without", cmd::InitialValues, closed, true, false, false, false},
        {"options", cmd::Options, closed, true, true, false, false},
        {"options, Narla", cmd::Options, narla, true, false, false, false},
        {"save position off", cmd::SavePosition, open, true, true, true, false},
        {"save position on", cmd::SavePosition, switches, true, true, true, true},
        {"last file off", cmd::LastFile, switches, true, true, true, false},
        {"wave view on", cmd::WaveView, switches, true, true, true, true},
        {"toolbar hidden", cmd::ViewToolBar, switches, true, true, true, false},
        {"status bar shown", cmd::ViewStatusBar, switches, true, true, true, true},
        {"transfer: no rule", cmd::Transfer, closed, false, true, false, false},
    };
    for (const auto& c : cases) {
        CommandState s;
        EXPECT_EQ(CommandRouter::frameRule(c.command, c.facts, s), c.covered) << c.name;
        EXPECT_EQ(s.enabled, c.enabled) << c.name;
        EXPECT_EQ(s.checkable, c.checkable) << c.name;
        EXPECT_EQ(s.checked, c.checked) << c.name;
    }
}

TEST(CommandRouter, ViewFirstThenHandlerAndNothingRunsDisabled)
{
    CommandRouter router;
    FakeView view;
    FakeView* active = &view;
    FrameFacts facts;
    router.setActiveView([&] { return active; });
    router.setFacts([&] { return facts; });
    QList<int> ran;
    for (int c : {cmd::Mode, cmd::Transfer, cmd::SheetCopy, cmd::FileSave}) {
        router.setHandler(c, [&ran, c] { ran << c; });
    }
    router.setHandler(
        cmd::FileSave, [&ran] { ran << cmd::FileSave; }, [&](CommandState& s) { s.enabled = false; });

    // No handler anywhere: disabled, not run.
    EXPECT_FALSE(router.state(cmd::Run).enabled);
    EXPECT_FALSE(router.route(cmd::Run));
    // The frame's rule: the mode needs a sequence; the transfer has no rule.
    EXPECT_FALSE(router.state(cmd::Mode).enabled);
    EXPECT_FALSE(router.route(cmd::Mode));
    EXPECT_TRUE(router.route(cmd::Transfer));
    facts.hasDocument = true;
    EXPECT_TRUE(router.route(cmd::Mode));
    // A handler's own rule replaces the frame's.
    EXPECT_FALSE(router.route(cmd::FileSave));
    EXPECT_EQ(ran, (QList<int>{cmd::Transfer, cmd::Mode}));

    // The view handles its commands before the frame, and a command it shows
    // disabled reaches neither.
    view.handles = {cmd::SheetCopy, cmd::Transfer};
    view.disabled = {cmd::Transfer};
    EXPECT_TRUE(router.route(cmd::SheetCopy));
    EXPECT_FALSE(router.state(cmd::Transfer).enabled);
    EXPECT_FALSE(router.route(cmd::Transfer));
    EXPECT_EQ(view.ran, QList<int>{cmd::SheetCopy});
    EXPECT_EQ(ran.size(), 2);
    // Without an active view the frame's handler runs.
    active = nullptr;
    EXPECT_TRUE(router.route(cmd::SheetCopy));
    EXPECT_EQ(ran.last(), cmd::SheetCopy);
}

TEST(CommandRouter, CommandsDuringAnExchangeArePutOff)
{
    CommandRouter router;
    bool busy = true;
    QList<int> deferred;
    int runs = 0;
    router.setDeferral([&] { return busy; }, [&](int c) { deferred << c; });
    router.setHandler(cmd::Transfer, [&] { ++runs; });
    EXPECT_TRUE(router.route(cmd::Transfer));
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(deferred, QList<int>{cmd::Transfer});
    busy = false;
    EXPECT_TRUE(router.route(deferred.takeFirst()));
    EXPECT_EQ(runs, 1);
}

TEST(CommandRouter, AHandlerMayReplaceItself)
{
    CommandRouter router;
    int first = 0;
    int second = 0;
    router.setHandler(cmd::Transfer, [&] {
        ++first;
        router.setHandler(cmd::Transfer, [&] { ++second; });
    });
    EXPECT_TRUE(router.route(cmd::Transfer));
    EXPECT_TRUE(router.route(cmd::Transfer));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

// A command with series rows runs what the row of the series in use opens;
// for a series without a row it is disabled and runs nothing, whatever the
// frame's rule would allow; the frame's rule and the row's own apply on top.
TEST(CommandRouter, SeriesRowsChooseWhatACommandOpens)
{
    CommandRouter router;
    FrameFacts facts;
    facts.hasDocument = true;
    router.setFacts([&] { return facts; });
    QList<QString> opened;
    router.addSeriesCommand(cmd::Transfer, {Series::Mox}, [&] { opened << QStringLiteral("mox"); });
    router.addSeriesCommand(cmd::Transfer, SeriesSet::others().without({Series::Lom, Series::Narm, Series::Narw}),
                            [&] { opened << QStringLiteral("other"); });
    // A later row for a series takes the place of the earlier one.
    router.addSeriesCommand(cmd::Transfer, {Series::Duv4w}, [&] { opened << QStringLiteral("duv4w"); });
    bool nodeAllowed = false;
    router.addSeriesCommand(
        cmd::Node, {Series::Lom}, [&] { opened << QStringLiteral("node"); },
        [&](CommandState& s) { s.enabled = s.enabled && nodeAllowed; });
    router.addSeriesCommand(cmd::Mode, {Series::Sov}, [&] { opened << QStringLiteral("mode"); });

    const struct {
        Series series;
        int command;
        bool enabled;
        const char* opens;
    } cases[] = {
        {Series::Mox, cmd::Transfer, true, "mox"},     {Series::Sov, cmd::Transfer, true, "other"},
        {Series::Duv4w, cmd::Transfer, true, "duv4w"}, {Series::Lom, cmd::Transfer, false, nullptr},
        {Series::Narw, cmd::Transfer, false, nullptr}, {Series::Lom, cmd::Node, false, nullptr},
        {Series::Sov, cmd::Node, false, nullptr},      {Series::Mox, cmd::Mode, false, nullptr},
    };
    for (const auto& c : cases) {
        facts.series = c.series;
        facts.machineKind = machineKindOf(c.series);
        opened.clear();
        EXPECT_EQ(router.state(c.command).enabled, c.enabled) << int(c.series) << " " << c.command;
        const bool served = c.opens != nullptr || (c.command == cmd::Node && c.series == Series::Lom);
        EXPECT_EQ(router.servesSeries(c.command), served) << int(c.series) << " " << c.command;
        EXPECT_EQ(router.route(c.command), c.enabled);
        EXPECT_EQ(opened, c.opens ? QList<QString>{QLatin1String(c.opens)} : QList<QString>{});
    }
    // The row's rule and the frame's rule both hold.
    facts.series = Series::Lom;
    nodeAllowed = true;
    EXPECT_TRUE(router.route(cmd::Node));
    facts.series = Series::Sov;
    facts.hasDocument = false; // the mode needs an open sequence
    EXPECT_FALSE(router.state(cmd::Mode).enabled);
    EXPECT_FALSE(router.route(cmd::Mode));
}

} // namespace
