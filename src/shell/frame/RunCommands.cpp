#include "shell/frame/RunCommands.h"

#include "charts/ChartEnvironment.h"
#include "charts/gui/CPicCtl.h"
#include "config/CommandIds.h"
#include "document/CMainDoc.h"
#include "instrument/mox/CMox.h"
#include "run/RunDevices.h"
#include "run/gui/CMonitorDlg.h"
#include "run/gui/CSeqRunDlg.h"
#include "run/gui/CSeqRunDlg1.h"
#include "shell/frame/CMainFrame.h"

#include <QPointer>

#include <memory>

namespace ivra {
namespace {

void OnRun(CMainFrame& frame, RunDialog& dlg)
{
    frame.OutputOnFlag = 0;
    dlg.m_bOutOff = frame.Config.run.OutOff;
    dlg.m_nRunTab = frame.Config.run.nRunTab;
    dlg.takePrepared(frame.Prepared);
    dlg.DoModal();
    frame.Config.run.nRunTab = dlg.m_nRunTab;
    frame.updateCommandUi();
}

// The run device of the series in use, from the frame's driver.
RunDevice deviceOf(CMainFrame& frame, CMox& mox)
{
    switch (frame.MachineKind) {
    case MachineKind::Sov:
        return runDeviceOf(frame.Sov);
    case MachineKind::Tiv:
        return runDeviceOf(frame.Tiv);
    case MachineKind::Duv3w:
        return runDeviceOf(frame.Duv);
    case MachineKind::Narla:
        return runDeviceOf(frame.Narla);
    case MachineKind::Kev:
        return runDeviceOf(frame.Kev);
    case MachineKind::Duv4w:
        return runDeviceOf(frame.Duv4w);
    case MachineKind::Lom:
        return runDeviceOf(frame.Lom, frame.Config);
    case MachineKind::Zok:
        return runDeviceOf(frame.Zok);
    default:
        return runDeviceOf(mox);
    }
}

// The run dialog of the series in use, made anew each time the series
// changes (none for the NAR-M and NAR-W, which run no sequences); the frame,
// its parent, deletes it.
class SeriesRunDialog {
public:
    SeriesRunDialog(CMainFrame& frame, CMox& mox) : m_frame(frame), m_mox(mox) {}

    void make()
    {
        delete m_dlg.data();
        if (m_frame.SeriesInUse == Series::Narm || m_frame.SeriesInUse == Series::Narw) {
            return;
        }
        RunDevice device = deviceOf(m_frame, m_mox);
        Profile* profile = m_frame.profileReadable() ? &m_frame.profile() : nullptr;
        if (m_frame.SeriesInUse == Series::Mox) {
            m_dlg = new CSeqRunDlg1(std::move(device), m_frame.Config, profile, m_frame.bPos, &m_frame);
        } else {
            m_dlg =
                new CSeqRunDlg(m_frame.MachineKind, std::move(device), m_frame.Config, profile, m_frame.bPos, &m_frame);
        }
        CMainFrame& frame = m_frame;
        m_dlg->setActiveRows([&frame]() -> const StepTable* {
            const CMainDoc* doc = frame.GetActiveSeqDoc();
            return doc != nullptr ? &doc->cells() : nullptr;
        });
        m_dlg->setFrameFlags(&m_frame.OutputOnFlag, nullptr);
        // A program another series' transfer prepared is not in this
        // series' instrument.
        m_dlg->ignorePreparedUpTo(m_frame.Prepared.serial);
        // The initial-value settings reach the run dialog's setting graph.
        ChartEnvironment env = ChartEnvironment::current();
        const QPointer<RunDialog> dlg = m_dlg;
        env.setRunGraphInitialValue = [dlg](double v) {
            if (dlg) {
                dlg->settingGraph().layer(0).SetInitialValue(v);
            }
        };
        // The ranges a Duv4w program runs in, as its transfer handed them
        // over, for the setting graph's caption; -1: none.
        env.runCurrentRange = [dlg] {
            const int range = dlg ? dlg->controller().prepared().currentRange : 0;
            return range > 0 ? range : -1;
        };
        env.runVoltageRange = [dlg] { return dlg ? dlg->controller().prepared().voltageRange : 0; };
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
    QPointer<RunDialog> m_dlg;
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
    // The run operations keep the frame's output flag up to date.
    mox.setOutputOnFlag(&frame.OutputOnFlag);
    for (RunRole* role : std::initializer_list<RunRole*>{&frame.Sov, &frame.Tiv, &frame.Duv, &frame.Kev, &frame.Lom}) {
        role->setOutputOnFlag(&frame.OutputOnFlag);
    }
    auto runDialog = std::make_shared<SeriesRunDialog>(frame, mox);
    runDialog->make();
    QObject::connect(&frame, &CMainFrame::seriesChanged, &frame, [runDialog] { runDialog->make(); });
    frame.addSeriesCommand(cmd::Run, SeriesSet::all().without({Series::Narm, Series::Narw}),
                           [runDialog] { runDialog->run(); });
    frame.setCommandHandler(cmd::MonitorSettings, [&frame] { OnMonitorSettings(frame); });
}

} // namespace ivra
