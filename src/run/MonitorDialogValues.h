#pragma once
// The values the monitor-settings dialog edits, and the rules of its lists
// and its OK: which column codes each list offers by series, the code a list
// shows for a stored code it does not offer, and the checks of OK (no two
// shown columns alike, a folder that exists).

#include "config/ConfigSettings.h"

#include <array>

namespace ivra {

class Notifier;

struct MonitorDialogValues {
    int MonitorTime = 1000;
    int Curr = 1;
    int Volt = 1;
    int Power = 0;
    int File = 1;
    QString Folder;
    int PassTime = 0;
    int MonStart = 1;
    int MonEnd = 1;
    int MonitorGraph = 1;
    std::array<int, 4> columns{0, 1, 2, 3}; // m_nCol1 .. m_nCol4
    int nMeasMode = 0;
    int bMeasTime = 0;
    double dMeasTime = 0.1;

    static MonitorDialogValues from(const MonitorSettings& m);
    // Copies the edited fields back (the others are the dialog's to leave).
    void applyTo(MonitorSettings& m) const;
};

class MonitorDialogRules {
public:
    // How many codes list 0..3 offers (0 time, 1 voltage, 2 current, 3
    // power): the series without power (kinds 0, 1, 4 and 8) offer three in
    // the first three lists.
    static int listCodes(int machineKind, int list);
    // Whether list 0..3 is shown: the Mox hides the fourth, Narla every list.
    static bool listShown(int machineKind, int list);
    // Whether the user can set list 0..3: shown, and not the fourth list of
    // a series that records three columns (kinds 0, 1 and 8).
    static bool listSettable(int machineKind, int list);
    // The codes the lists show: a stored code a list does not offer becomes
    // the first code of that list no other column uses.
    static std::array<int, 4> shownColumns(const std::array<int, 4>& stored, int machineKind);

    // The checks of OK: the lists the user can set, two by two (texts 377
    // to 382; a list the user cannot change would keep the dialog open),
    // then the folder (text 222). False, after the message, when the dialog
    // stays open.
    static bool accept(const MonitorDialogValues& values, int machineKind, Notifier& notifier);
    // The folder alone (text 222), as the simpler dialog checks it.
    static bool acceptFolder(const MonitorDialogValues& values, Notifier& notifier);
};

} // namespace ivra
