/*
 * Carries the monitor settings into and out of the monitor-settings dialog. MonitorDialogRules
 * decides which column codes each list offers by machine kind, corrects stored codes a list cannot
 * show, and runs the checks of OK. from and applyTo copy the same fields in both directions;
 * columns stands for m_nCol1 to m_nCol4.
 */
#include "run/MonitorDialogValues.h"

#include "platform/Folders.h"
#include "platform/Notifier.h"
#include "platform/StringTable.h"

namespace ivra {

MonitorDialogValues MonitorDialogValues::from(const MonitorSettings& m)
{
    MonitorDialogValues v;
    v.MonitorTime = m.MonitorTime;
    v.Curr = m.Curr;
    v.Volt = m.Volt;
    v.Power = m.Power;
    v.File = m.File;
    v.Folder = m.Folder;
    v.PassTime = m.PassTime;
    v.MonStart = m.MonStart;
    v.MonEnd = m.MonEnd;
    v.MonitorGraph = m.MonitorGraph;
    v.columns = {m.m_nCol1, m.m_nCol2, m.m_nCol3, m.m_nCol4};
    v.nMeasMode = m.nMeasMode;
    v.bMeasTime = m.bMeasTime;
    v.dMeasTime = m.dMeasTime;
    return v;
}

void MonitorDialogValues::applyTo(MonitorSettings& m) const
{
    m.MonitorTime = MonitorTime;
    m.Curr = Curr;
    m.Volt = Volt;
    m.Power = Power;
    m.File = File;
    m.Folder = Folder;
    m.PassTime = PassTime;
    m.MonStart = MonStart;
    m.MonEnd = MonEnd;
    m.MonitorGraph = MonitorGraph;
    m.m_nCol1 = columns[0];
    m.m_nCol2 = columns[1];
    m.m_nCol3 = columns[2];
    m.m_nCol4 = columns[3];
    m.nMeasMode = nMeasMode;
    m.bMeasTime = bMeasTime;
    m.dMeasTime = dMeasTime;
}

int MonitorDialogRules::listCodes(int machineKind, int list)
{
    // Kinds 0, 1, 4 and 8 offer only codes 0 to 2 in lists 0 to 2; their fourth list and every
    // list of other kinds offer codes 0 to 3.
    const bool noPower = machineKind == 0 || machineKind == 1 || machineKind == 4 || machineKind == 8;
    return noPower && list < 3 ? 3 : 4;
}

bool MonitorDialogRules::listShown(int machineKind, int list)
{
    if (machineKind == 3) {
        return false;
    }
    // Kind 3 shows no list; kind 8 hides only the fourth list.
    return !(machineKind == 8 && list == 3);
}

bool MonitorDialogRules::listSettable(int machineKind, int list)
{
    const bool threeColumns = machineKind == 0 || machineKind == 1 || machineKind == 8;
    return listShown(machineKind, list) && !(list == 3 && threeColumns);
}

std::array<int, 4> MonitorDialogRules::shownColumns(const std::array<int, 4>& stored, int machineKind)
{
    // Lists are fixed in order, and each fix is written back at once, so later lists see the
    // earlier corrections. For example, kind 0 with {0,1,3,3} gives {0,1,2,3}: list 2's code 3 is
    // out of range and becomes 2, while list 3 keeps its 3.
    std::array<int, 4> out = stored;
    for (int list = 0; list < 4; ++list) {
        const int codes = listCodes(machineKind, list);
        if (out[list] >= 0 && out[list] < codes) {
            continue;
        }
        // If every code of the list is used by another column, the list falls back to code 0.
        int pick = 0;
        for (int code = 0; code < codes; ++code) {
            bool used = false;
            for (int other = 0; other < 4; ++other) {
                used = used || (other != list && out[other] == code);
            }
            if (!used) {
                pick = code;
                break;
            }
        }
        out[list] = pick;
    }
    return out;
}

bool MonitorDialogRules::accept(const MonitorDialogValues& values, int machineKind, Notifier& notifier)
{
    // Columns 1-2, 1-3, 1-4, 2-3, 2-4, 3-4: texts 377 to 382.
    int text = 377;
    for (int a = 0; a < 4; ++a) {
        // text is advanced for every pair, even one skipped, so each pair keeps its own message.
        // For example, pair 1-2 is text 380.
        for (int b = a + 1; b < 4; ++b, ++text) {
            // Only lists the user can set are compared, so a hidden or fixed list can match
            // another without blocking OK. The first duplicate pair found is the one reported.
            if (listSettable(machineKind, a) && listSettable(machineKind, b) &&
                values.columns[a] == values.columns[b]) {
                notifier.information(str(text));
                return false;
            }
        }
    }
    // The folder is checked only after the columns have passed.
    return acceptFolder(values, notifier);
}

bool MonitorDialogRules::acceptFolder(const MonitorDialogValues& values, Notifier& notifier)
{
    // When the folder is missing, the message is text 222 and OK fails.
    if (!Folders::exists(values.Folder)) {
        notifier.information(str(222));
        return false;
    }
    return true;
}

} // namespace ivra
