/*
 * Wires the Interface and Command Control commands. Both reach the instrument through
 * SeriesDriver, so they follow the series in use when they run. The connection test switches the
 * link to trial settings for a single identity query and then restores the stored ones, so a test
 * never changes Config. Accepting the dialog replaces the interface settings and applies them to
 * the link.
 */
#include "shell/frame/InstrumentCommands.h"

#include "config/CommandIds.h"
#include "instrument/dialogs/CCommandDlg.h"
#include "instrument/dialogs/CInterfaceDlg.h"
#include "instrument/roles/CommandRole.h"
#include "platform/StringTable.h"
#include "shell/frame/CMainFrame.h"

namespace ivra {

namespace {

// The identity query in the words of the series' command set.
QString identityQuery(Series series)
{
    // Mox, Duv4w, Zok, Narm and Narw take the starred query, and every other series, the legacy
    // ones and Narla included, takes "IDN?".
    switch (series) {
    case Series::Mox:
    case Series::Duv4w:
    case Series::Zok:
    case Series::Narm:
    case Series::Narw:
        return QStringLiteral("*IDN?");
    default:
        return QStringLiteral("IDN?");
    }
}

// The connection test: the trial values on the link for one "*IDN?", then
// the previous settings back.
int testConnection(CMainFrame& frame, const InterfaceSettings& trial, QString& reply)
{
    // The trial is applied through Config because ApplyInterfaceSettings reads the link settings
    // from there; the saved copy brings the link back to its previous state after the query.
    const InterfaceSettings saved = frame.Config.iface;
    frame.Config.iface = trial;
    frame.ApplyInterfaceSettings();
    // The driver's return value is passed back unchanged, and the reply text is left in reply for
    // the dialog.
    const int result = frame.SeriesDriver().SendCommand(identityQuery(frame.SeriesInUse), reply, 0, 0);
    frame.Config.iface = saved;
    frame.ApplyInterfaceSettings();
    return result;
}

} // namespace

void installInstrumentCommands(CMainFrame& frame, InterfaceDlgMemory& memory)
{
    frame.Link.setProfile(&frame.profile());

    frame.setCommandHandler(cmd::Interface, [&frame, &memory] {
        InterfaceDlgContext context;
        context.machineKind = frame.MachineKind;
        context.english = StringTable::isEnglish();
        context.products = &frame.Products;
        context.profile = &frame.profile();
        context.memory = &memory;
        context.connectionTest = [&frame](const InterfaceSettings& trial, QString& reply) {
            return testConnection(frame, trial, reply);
        };
        CInterfaceDlg dlg(frame.Config.iface, context, &frame);
        // Only on OK do the dialog's settings replace Config.iface and get applied to the link.
        if (dlg.exec() == QDialog::Accepted) {
            frame.Config.iface = dlg.settings();
            frame.ApplyInterfaceSettings();
        } else {
            // The adapter switch survives Cancel.
            frame.Config.iface.Maker = dlg.maker();
        }
    });

    frame.setCommandHandler(cmd::CommandControl, [&frame] {
        CCommandDlg dlg(
            frame.profile(), frame.MachineKind,
            [&frame](const QString& command, QString& reply) {
                // Each line typed in the console goes unchanged to the driver of the series in
                // use, looked up again on every send.
                return frame.SeriesDriver().SendCommand(command, reply, 0, 0);
            },
            &frame);
        dlg.exec();
    });
}

} // namespace ivra
