#pragma once
// The values the environment dialogs exchange with the main frame, and the
// checks their OK runs. The frame copies its settings in, runs the dialog and
// copies them back when it ends with OK.

#include <QString>

namespace ivra {

class Notifier;

struct EnvDialogValues {
    int sequenceSeparator = 1;                        // "Ivx": 0 TAB, 1 comma
    int monitorSeparator = 0;                         // "Txt": 0 TAB, 1 comma
    QString monitorExtension = QStringLiteral("txt"); // "Ext"
    int classicMenu = 0;          // 1: classic menu style (the application's "Style" 0); 0: new style ("Style" 1)
    QString waveFolder;           // "WaveFolder"
    int runSounds = 0;            // "bSound"
    int confirmSequenceWrite = 1; // "bSeqMsg"
    int confirmWaveformWrite = 1; // "bArbMsg"
    int resetGraphColours = 0;    // on OK: the frame resets every graph colour
};

// The three environment dialogs: for Mox (machine kind 8), for Narla (3) and
// for the other kinds.
enum class EnvDialogKind { Other, Narla, Mox };

EnvDialogKind envDialogKindFor(int machineKind);

class EnvDialogCheck {
public:
    enum class Outcome { Stay, Close };

    // Runs the OK checks on values (the extension is trimmed in place).
    // initialFolder is the folder the dialog opened with; okHasFocus tells
    // whether OK was chosen on the OK button (Enter elsewhere only checks);
    // openSequenceSteps is the step count of the open sequence, -1 when none
    // is open.
    static Outcome run(EnvDialogKind kind, EnvDialogValues& values, const QString& initialFolder, bool okHasFocus,
                       int openSequenceSteps, Notifier& notifier);
};

} // namespace ivra
