#include "shell/frame/RunCommands.h"

#include "charts/ChartEnvironment.h"
#include "charts/gui/CPicCtl.h"
#include "config/CommandIds.h"
#include "instrument/mox/CMox.h"
#include "run/gui/CMonitorDlg.h"
#include "run/gui/CSeqRunDlg1.h"
#include "shell/frame/CMainFrame.h"

#include <QPointer>

#include <memory>

namespace ivra {
namespace {

void OnRun(CMainFrame& frame, CSeqRunDlg1& dlg)
{
    frame.OutputOnFlag = 0;
    dlg.m_bOutOff = frame.Config.run.OutOff;
    dlg.m_nRunTab = frame.Config.run.nRunTab;
    dlg.takePrepared(frame.Prepared);
    dlg.DoModal();
    frame.Config.run.nRunTab = dlg.m_nRunTab;
    frame.updateCommandUi();
}

// The Mox run dialog, made when the frame works with the Mox series and made
// anew each time it comes back to it; the frame, its parent, deletes it.
class MoxRunDialog {
public:
    MoxRunDialog(CMainFrame& frame, CMox& mox) : m_frame(frame), m_mox(mox) {}

    void make()
    {
        delete m_dlg.data();
        if (m_frame.SeriesInUse != Series::Mox) {
            return;
        }
        CMox& mox = m_mox;
        m_dlg = new CSeqRunDlg1(RunDevice{mox, mox, [&mox] { mox.link().Close(); }}, m_frame.Config,
                                m_frame.profileReadable() ? &m_frame.profile() : nullptr, m_frame.bPos, &m_frame);
        m_dlg->setFrameFlags(&m_frame.OutputOnFlag, nullptr);
        // The initial-value settings reach the run dialog's setting graph.
        ChartEnvironment env = ChartEnvironment::current();
        const QPointer<CSeqRunDlg1> dlg = m_dlg;
        env.setRunGraphInitialValue = [dlg](double v) {
            if (dlg) {
                dlg->settingGraph().layer(0).SetInitialValue(v);
            }
        };
        ChartEnvironment::setCurrent(env);
    }

    void run()
    {
        if (m_dlg) {
            OnRun(m_frame, *m_dlg);
        }
    }

private:
    CMainFrame& m_frame;
    CMox& m_mox;
    QPointer<CSeqRunDlg1> m_dlg;
};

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
    auto runDialog = std::make_shared<MoxRunDialog>(frame, mox);
    runDialog->make();
    QObject::connect(&frame, &CMainFrame::seriesChanged, &frame, [runDialog] { runDialog->make(); });
    frame.addSeriesCommand(cmd::Run, {Series::Mox}, [runDialog] { runDialog->run(); });
    frame.setCommandHandler(cmd::MonitorSettings, [&frame] { OnMonitorSettings(frame); });
}

} // namespace ivra
