#pragma once
// Short sound files played on run and direct-control events. The program
// installs the Qt Multimedia player (platform/gui); without one, and without an
// audio device, playing is silent. Never blocks the caller.

#include <QString>

namespace ivra {

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Plays a file of the program's sound folder ("PIPO1.WAV" ...) asynchronously.
    virtual void play(const QString& fileName) = 0;

    // The process-wide player: a silent one until the program sets another.
    static SoundPlayer& instance();
    static void setInstance(SoundPlayer* player);
};

} // namespace ivra
