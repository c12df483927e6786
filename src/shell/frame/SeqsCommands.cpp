/*
 * Registers the Narla's sequence-list editor and its sequence runner as frame commands. Each
 * handler builds a modal dialog from the frame's settings, its readable profile and its wave
 * names, and shows it.
 */
#include "shell/frame/SeqsCommands.h"

#include "config/CommandIds.h"
#include "run/gui/CSeqsData.h"
#include "run/gui/CSeqsRun.h"
#include "shell/frame/CMainFrame.h"

namespace ivra {
namespace {

Profile* profileOf(CMainFrame& frame)
{
    // Null when the frame's profile cannot be read, so both dialogs accept a missing profile.
    return frame.profileReadable() ? &frame.profile() : nullptr;
}

void OnSeqsEdit(CMainFrame& frame)
{
    CSeqsData dlg({&frame.Config, profileOf(frame), frame.bPos, frame.WaveNameList}, &frame);
    dlg.DoModal();
}

void OnSeqsRun(CMainFrame& frame)
{
    CSeqsRun::Context c;
    c.config = &frame.Config; // the result folder the dialog's folder button chooses is kept there
    c.profile = profileOf(frame);
    c.bPos = frame.bPos;
    c.link = &frame.DriverLinkAdapter;
    c.frameNarla = &frame.Narla;
    c.waveNames = frame.WaveNameList;
    // Lets the dialog dispatch the frame's pending messages while it works.
    c.pump = [&frame] { frame.DispatchPendingMessage(); };
    CSeqsRun dlg(std::move(c), &frame);
    // The dialog opens on the configured folders setting.
    dlg.m_strResultFolder = frame.Config.environment.Folders;
    dlg.DoModal();
    // Refreshed on every outcome, because the run may change command states.
    frame.updateCommandUi();
}

} // namespace

void installSeqsCommands(CMainFrame& frame)
{
    frame.addSeriesCommand(cmd::SeqsEditOrProtect, {Series::Narla}, [&frame] { OnSeqsEdit(frame); });
    frame.addSeriesCommand(cmd::SeqsRun, {Series::Narla}, [&frame] { OnSeqsRun(frame); });
}

} // namespace ivra
