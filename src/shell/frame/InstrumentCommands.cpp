#include "shell/frame/InstrumentCommands.h"

#include "config/CommandIds.h"
#include "instrument/dialogs/CCommandDlg.h"
#include "instrument/dialogs/CInterfaceDlg.h"
#include "instrument/roles/CommandRole.h"
#include "platform/StringTable.h"
#include "shell/frame/CMainFrame.h"

namespace ivra {

namespace {

// The connection test: the trial values on the link for one "*IDN?", then
// the previous settings back.
int testConnection(CMainFrame& frame, CommandRole& driver, const InterfaceSettings& trial, QString& reply)
{
    const InterfaceSettings saved = frame.Config.iface;
    frame.Config.iface = trial;
    frame.ApplyInterfaceSettings();
    const int result = driver.SendCommand(QStringLiteral("*IDN?"), reply, 0, 0);
    frame.Config.iface = saved;
    frame.ApplyInterfaceSettings();
    return result;
}

} // namespace

void installInstrumentCommands(CMainFrame& frame, CommandRole& driver, InterfaceDlgMemory& memory)
{
    frame.Link.setProfile(&frame.profile());

    frame.setCommandHandler(cmd::Interface, [&frame, &driver, &memory] {
        InterfaceDlgContext context;
        context.machineKind = frame.MachineKind;
        context.english = StringTable::isEnglish();
        context.products = &frame.Products;
        context.profile = &frame.profile();
        context.memory = &memory;
        context.connectionTest = [&frame, &driver](const InterfaceSettings& trial, QString& reply) {
            return testConnection(frame, driver, trial, reply);
        };
        CInterfaceDlg dlg(frame.Config.iface, context, &frame);
        if (dlg.exec() == QDialog::Accepted) {
            frame.Config.iface = dlg.settings();
            frame.ApplyInterfaceSettings();
        } else {
            // The adapter switch survives Cancel.
            frame.Config.iface.Maker = dlg.maker();
        }
    });

    frame.setCommandHandler(cmd::CommandControl, [&frame, &driver] {
        CCommandDlg dlg(
            frame.profile(), frame.MachineKind,
            [&driver](const QString& command, QString& reply) { return driver.SendCommand(command, reply, 0, 0); },
            &frame);
        dlg.exec();
    });
}

} // namespace ivra
