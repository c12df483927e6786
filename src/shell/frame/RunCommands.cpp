#include "shell/frame/RunCommands.h"

#include "charts/ChartEnvironment.h"
#include "charts/gui/CPicCtl.h"
#include "config/CommandIds.h"
#include "config/MachineKind.h"
#include "instrument/mox/CMox.h"
#include "run/gui/CMonitorDlg.h"
#include "run/gui/CSeqRunDlg1.h"
#include "shell/frame/CMainFrame.h"

namespace ivra {
namespace {

bool isMox(const CMainFrame& frame)
{
    return frame.MachineKind == MachineKind::Mox;
}

void OnRun(CMainFrame& frame, CSeqRunDlg1& dlg)
{
    if (!isMox(frame)) {
        return;
    }
    frame.OutputOnFlag = 0;
    dlg.m_bOutOff = frame.Config.run.OutOff;
    dlg.m_nRunTab = frame.Config.run.nRunTab;
    dlg.takePrepared(frame.Prepared);
    dlg.DoModal();
    frame.Config.run.nRunTab = dlg.m_nRunTab;
    frame.updateCommandUi();
}

void OnMonitorSettings(CMainFrame& frame)
{
    CMonitorDlg dlg(MonitorDialogValues::from(frame.Config.monitor), frame.MachineKind, &frame);
    if (dlg.exec() == QDialog::Accepted) {
        dlg.values().applyTo(frame.Config.monitor);
    }
}

} // namespace

void installRunCommands(CMainFrame& frame, CMox& mox)
{
    mox.setOutputOnFlag(&frame.OutputOnFlag);
    // Made once; the frame, its parent, deletes it.
    auto* dlg = new CSeqRunDlg1(RunDevice{mox, mox, [&mox] { mox.link().Close(); }}, frame.Config,
                                frame.profileReadable() ? &frame.profile() : nullptr, frame.bPos, &frame);
    dlg->setFrameFlags(&frame.OutputOnFlag, nullptr);
    // The initial-value settings reach the run dialog's setting graph.
    ChartEnvironment env = ChartEnvironment::current();
    env.setRunGraphInitialValue = [dlg](double v) { dlg->settingGraph().layer(0).SetInitialValue(v); };
    ChartEnvironment::setCurrent(env);
    frame.setCommandHandler(cmd::Run, [&frame, dlg] { OnRun(frame, *dlg); });
    frame.setCommandHandler(cmd::MonitorSettings, [&frame] { OnMonitorSettings(frame); });
}

} // namespace ivra
