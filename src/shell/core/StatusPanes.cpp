/*
 * Turns the configuration and the machine kind into the texts of the status-bar panes, mostly by
 * number from the string table. statusPaneText picks a helper by pane. The speed, unit and mode
 * panes stay blank without a document, while the series and link panes always show. The Series
 * overload names Narm and Narw itself in the series pane. For everything else it converts the
 * series with machineKindOf and hands over to the int overload.
 */
#include "shell/core/StatusPanes.h"

#include "config/MachineKind.h"
#include "platform/NumberText.h"
#include "platform/StringTable.h"

namespace ivra {

namespace {

QString seriesText(int kind)
{
    // Mox is checked before indexing, so it always gets text 147. Any other kind outside 0 to 7
    // gives an empty text.
    static const int ids[] = {110, 111, 112, 113, 115, 116, 117, 125};
    if (kind == MachineKind::Mox) {
        return str(147);
    }
    if (kind >= 0 && kind < 8) {
        return str(ids[kind]);
    }
    return QString();
}

QString speedText(const ConfigSettings& s, int kind)
{
    if (kind == MachineKind::Lom) {
        // Lom shows a label and its node number, so node 3 gives that label followed by ":3".
        return num::sprintf("%s:%d", str(162), s.iface.Node);
    }
    if (kind == MachineKind::Mox) {
        // Mox reads SeqMode2: 0 and 1 have texts, and any other value leaves the pane blank.
        return s.mode.SeqMode2 == 0 ? str(163) : s.mode.SeqMode2 == 1 ? str(164) : QString();
    }
    switch (s.series.SeqMode) {
    case 0:
        return str(160);
    case 1:
        return str(161);
    default:
        return str(709);
    }
}

QString unitText(const ConfigSettings& s)
{
    // Any SeqMode other than 0 shows text 170, whatever the Unit setting says.
    if (s.series.SeqMode != 0) {
        return str(170);
    }
    switch (s.mode.Unit) {
    case 0:
        return str(170);
    case 2:
        return str(172);
    case 3:
        return str(173);
    default:
        return str(171);
    }
}

QString modeText(const ConfigSettings& s, int kind)
{
    // Sov and Kev at SeqMode 0 swap in a different text when bCv is 1 in mode 0 or bCc is 1 in
    // mode 1.
    const bool normalSpeed = s.series.SeqMode == 0;
    const bool sovOrKev = kind == MachineKind::Sov || kind == MachineKind::Kev;
    switch (s.mode.Mode) {
    case 0:
        if (kind == MachineKind::Narla) {
            return s.series.Acs == 1 ? str(270) : str(119);
        }
        return (sovOrKev && normalSpeed && s.series.bCv == 1) ? str(271) : str(121);
    case 1:
        if (kind == MachineKind::Narla) {
            return str(120);
        }
        return (sovOrKev && normalSpeed && s.series.bCc == 1) ? str(272) : str(122);
    case 2:
        if (kind == MachineKind::Narla) {
            return str(273);
        }
        if (kind == MachineKind::Lom) {
            // Lom's mode 2 joins two texts with a plus sign.
            return str(262) + u'+' + str(263);
        }
        return str(123);
    case 3:
        return str(124);
    default:
        return QString();
    }
}

QString linkText(int choice)
{
    switch (choice) {
    case 0:
        return QStringLiteral("RS232C");
    case 1:
        return QStringLiteral("GPIB");
    case 2:
        return QStringLiteral("USB");
    default:
        // Any interface value other than 0, 1 or 2 shows "LAN".
        return QStringLiteral("LAN");
    }
}

} // namespace

QString statusPaneText(StatusPane pane, const ConfigSettings& settings, int machineKind, bool hasDocument)
{
    switch (pane) {
    case StatusPane::Series:
        return seriesText(machineKind);
    case StatusPane::Link:
        return linkText(settings.iface.Interface);
    case StatusPane::Speed:
        return hasDocument ? speedText(settings, machineKind) : QString();
    case StatusPane::Unit:
        return hasDocument ? unitText(settings) : QString();
    case StatusPane::Mode:
        return hasDocument ? modeText(settings, machineKind) : QString();
    }
    return QString();
}

QString statusPaneText(StatusPane pane, const ConfigSettings& settings, Series series, bool hasDocument)
{
    if (pane == StatusPane::Series) {
        if (series == Series::Narm) {
            return str(145);
        }
        if (series == Series::Narw) {
            return str(2600);
        }
    }
    return statusPaneText(pane, settings, machineKindOf(series), hasDocument);
}

} // namespace ivra
