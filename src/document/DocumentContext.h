#pragma once
// What the sequence document and its file need of the main frame: the machine
// kind, the frame's settings (the file header carries the sequence settings),
// the waveform-mismatch list, the user-waveform folder, the waveform names
// offered for steps, and a way to post a frame command. The shell fills one in
// when it creates the document; tests fill one with their own objects.

#include "config/MachineKind.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace ivra {

struct ConfigSettings;
class WaveMismatchList;
class CMainDoc;

struct DocumentContext {
    int machineKind = MachineKind::Mox;
    ConfigSettings* settings = nullptr;     // required: the frame's settings
    WaveMismatchList* mismatches = nullptr; // required: the frame's mismatch list
    QString userWaveFolder;                 // folder of "Arbitray.mox"; empty when unknown
    QStringList waveNames;                  // the frame's WaveNameList (names a Narla step may use)
    std::function<void(int)> postCommand;   // queues a frame command (cmd::WaveMismatch opens the mismatch dialog)
    std::function<void(CMainDoc*)> setActiveSeqDoc; // the frame's active-document setter
};

} // namespace ivra
