/*
 * Attaches the waveform tools to the main frame through one WaveformTools object parented to the
 * frame. That object holds the mismatch dialog, a guarded pointer to the waveform view and a
 * ViewLink over that pointer, and every handler and view hook captures it. The editor and the
 * mismatch dialog run modally, while the view is created by the open hook and deleted by the close
 * hook. Every slot transfer goes through frameSlots, whose callback refreshes the view and the
 * active sequence's graph and marks that document modified. Default shapes are put into the
 * user-waveform folder before each tool opens.
 */
#include "shell/frame/WaveformCommands.h"

#include "config/CommandIds.h"
#include "document/CMainDoc.h"
#include "document/ViewHooks.h"
#include "platform/Folders.h"
#include "shell/frame/CMainFrame.h"
#include "views/WaveViewLink.h"
#include "waveforms/DefaultShapes.h"
#include "waveforms/UserWaveSlots.h"
#include "waveforms/gui/CArbitrayDlg1.h"
#include "waveforms/gui/CWaveChk.h"
#include "waveforms/gui/CWaveVwDlg.h"

#include <QPointer>

namespace ivra {

namespace {

// The waveform view as the sheet and the graph follow it, and as the other
// series' transfer writes its banks.
class ViewLink final : public views::WaveViewLink, public views::WaveViewWriteInfo {
public:
    // Holds references to the tools' QPointer and to the frame's name list, so each call sees the
    // view as it is at that moment; with no view open, every method does nothing or returns false
    // or 0.
    ViewLink(QPointer<CWaveVwDlg>& view, const QStringList& names) : m_view(view), m_names(names) {}
    bool followOn() const override { return m_view && m_view->followOn(); }
    void setTitle(const QString& title) override
    {
        if (m_view) {
            m_view->setWindowTitle(title);
        }
    }
    void showWave(int n) override
    {
        if (m_view) {
            m_view->ShowWave(n);
        }
    }
    // Page 0 is reported while no view is open.
    int pageIndex() const override { return m_view ? m_view->tabs()->currentIndex() : 0; }
    void showPage(int index) override
    {
        if (m_view) {
            m_view->ShowTabPage(index);
        }
    }
    void clearWriteInfo() override
    {
        if (m_view) {
            m_view->ClearWriteInfo();
        }
    }
    void setWriteInfoName(int row, const QString& name) override
    {
        if (m_view) {
            m_view->SetWriteInfoName(row, name);
        }
    }
    void showBankWave(const QString& name, const QList<int>& samples, double crest) override
    {
        if (m_view) {
            m_view->ShowBankWave(name, samples, crest);
        }
    }
    void refillWaves() override
    {
        if (m_view) {
            m_view->FillCombo(m_names);
        }
    }

private:
    // A reference to the QPointer, not a copy: the pointer turns null when the dialog is
    // destroyed, and the checks above then skip the call.
    QPointer<CWaveVwDlg>& m_view;
    const QStringList& m_names;
};

// What the wiring keeps for the frame's life: the mismatch dialog, the view.
class WaveformTools final : public QObject {
public:
    // Parenting to the frame ties this object's lifetime to the frame's; m_link only stores
    // references to m_view and the name list, so it is usable as soon as it is built.
    explicit WaveformTools(CMainFrame& frame) : QObject(&frame), m_frame(frame), m_link(m_view, frame.WaveNameList) {}

    CMainFrame& m_frame;
    QPointer<CWaveVwDlg> m_view;
    ViewLink m_link;
    CWaveChk* m_mismatch = nullptr;
    // Keeps exec from being entered a second time while the mismatch dialog is already showing.
    bool m_showingMismatch = false;
    bool m_viewOpenedInRun = false;
};

void installShapes(const CMainFrame& frame)
{
    DefaultShapes::installMissing(Folders::shapeFolder(), frame.UserWaveFolder);
}

// After each slot written: the waveform view and the open sequence's graph
// show what the slots hold now.
void slotWritten(CMainFrame& frame)
{
    // The refresh hook is empty until installWaveformCommands sets it, so it is tested before the
    // call.
    if (frame.waveViewHooks().refresh) {
        frame.waveViewHooks().refresh();
    }
    if (CMainDoc* doc = frame.GetActiveSeqDoc()) {
        if (GraphViewHooks* graph = doc->GetGraphView()) {
            graph->RefreshSequence(0);
        }
        doc->setModified();
    }
}

void OnArbitraryWave(CMainFrame& frame)
{
    installShapes(frame);
    // The editor gets lambdas instead of a writer: frameSlots builds a fresh writer from the
    // frame's current settings at each transfer, and pump lets the frame dispatch pending messages
    // meanwhile.
    ArbEditorContext context;
    context.profile = &frame.profile();
    context.ivx = frame.Config.environment.Ivx;
    context.waveFolder = frame.Config.environment.WaveFolder;
    context.userWaveFolder = frame.UserWaveFolder;
    context.bPos = frame.bPos;
    context.slots = [&frame] { return frameSlots(frame); };
    context.pump = [&frame] { frame.DispatchPendingMessage(); };
    CArbitrayDlg1 dlg(context);
    // Modal: returns only when the editor closes, and the stack dialog is destroyed right after.
    dlg.exec();
}

void OnWaveMismatch(WaveformTools& tools)
{
    // Does nothing before installWaveformCommands has built the dialog, or while it is already
    // open.
    if (tools.m_mismatch == nullptr || tools.m_showingMismatch) {
        return;
    }
    installShapes(tools.m_frame);
    tools.m_showingMismatch = true;
    tools.m_mismatch->exec();
    tools.m_showingMismatch = false;
}

// The second page: the Mox's slots, or the waveform banks the other series'
// transfer wrote.
void showSlotsOrWriteInfo(WaveformTools& tools)
{
    const CMainFrame& frame = tools.m_frame;
    // The flag is true for every series but Mox, which selects the written-bank page instead of
    // the slot list.
    tools.m_view->ShowWriteInfo(frame.SeriesInUse != Series::Mox, frame.StepWaves.WrittenStepWaves);
}

void openView(WaveformTools& tools)
{
    CMainFrame& frame = tools.m_frame;
    // A repeated open while the view exists does nothing, so the hook can be called again safely.
    if (tools.m_view) {
        return;
    }
    installShapes(frame);
    WaveViewContext context;
    // The view gets the profile only when it can be read, and null otherwise.
    context.profile = frame.profileReadable() ? &frame.profile() : nullptr;
    context.bPos = frame.bPos;
    context.openedInRun = &tools.m_viewOpenedInRun;
    context.userWaveFolder = frame.UserWaveFolder;
    context.titles = &frame.UserWaveTitles;
    context.names = &frame.UserWaveNames;
    context.slots = [&frame] { return frameSlots(frame); };
    // ShowWaveView is queued so that it runs from the event loop after the dialog's close handling
    // has returned, not inside it.
    context.closed = [&frame] {
        // Closed by the user: off now and at the next start.
        frame.WaveViewShown = 0;
        frame.Config.display.bWaveView = 0;
        QMetaObject::invokeMethod(
            &frame, [&frame] { frame.ShowWaveView(); }, Qt::QueuedConnection);
    };
    // Parented to the frame, so the frame deletes it if closeView never runs.
    tools.m_view = new CWaveVwDlg(context, &frame);
    showSlotsOrWriteInfo(tools);
    tools.m_view->FillCombo(frame.WaveNameList);
    tools.m_view->show();
    // Focus goes back to the frame after the view, which is not modal, is shown.
    frame.activateWindow();
}

void closeView(WaveformTools& tools)
{
    if (tools.m_view) {
        // Settings are saved before deletion; the QPointer then turns null, so the next open
        // builds a new view.
        tools.m_view->SaveSettings();
        delete tools.m_view.data();
    }
}

} // namespace

// Builds a new writer on each call, reading folders and choices from the frame's configuration at
// that moment; the callback captures the frame by reference, so the writer must not outlive it.
UserWaveSlots frameSlots(CMainFrame& frame)
{
    UserWaveSlotsContext c;
    c.mox = &frame.Mox;
    c.userWaveFolder = frame.UserWaveFolder;
    c.waveFolder = frame.Config.environment.WaveFolder;
    c.interfaceChoice = frame.Config.iface.Interface;
    c.ivx = frame.Config.environment.Ivx;
    c.bArbMsg = frame.Config.environment.bArbMsg;
    c.titles = &frame.UserWaveTitles;
    c.names = &frame.UserWaveNames;
    c.mismatches = &frame.WaveMismatches;
    c.slotWritten = [&frame] { slotWritten(frame); };
    return UserWaveSlots(c);
}

void installWaveformCommands(CMainFrame& frame)
{
    // Never deleted here: its QObject parent, the frame, deletes it, and the lambdas below capture
    // this raw pointer.
    auto* tools = new WaveformTools(frame);
    // Built once over the frame's mismatch table and reused by every WaveMismatch command.
    tools->m_mismatch = new CWaveChk(
        frame.WaveMismatches, [&frame] { return frameSlots(frame); }, [&frame] { frame.DispatchPendingMessage(); },
        &frame);
    frame.setCommandHandler(cmd::ArbitraryWave, [&frame] { OnArbitraryWave(frame); });
    frame.setCommandHandler(
        cmd::WaveMismatch, [tools] { OnWaveMismatch(*tools); },
        [&frame](CommandState& state) { state.enabled = frame.GetActiveSeqDoc() != nullptr; });
    CMainFrame::WaveViewHooks hooks;
    hooks.open = [tools] { openView(*tools); };
    hooks.close = [tools] { closeView(*tools); };
    // Callers get the link only while the view is open, and null otherwise.
    hooks.link = [tools]() -> views::WaveViewLink* { return tools->m_view ? &tools->m_link : nullptr; };
    hooks.refresh = [tools] {
        if (tools->m_view) {
            showSlotsOrWriteInfo(*tools);
            tools->m_view->LoadCatalog();
            tools->m_view->ShowPreview();
        }
    };
    frame.setWaveViewHooks(std::move(hooks));
    // The tools object is the connection's context, so the connection ends with it; on a series
    // change, an open view shows the matching second page again and refills its list.
    QObject::connect(&frame, &CMainFrame::seriesChanged, tools, [tools] {
        if (tools->m_view) {
            showSlotsOrWriteInfo(*tools);
            tools->m_view->FillCombo(tools->m_frame.WaveNameList);
        }
    });
}

} // namespace ivra
