#pragma once
// A sound player that keeps what it was asked to play, installed as the
// process player while it lives.

#include "platform/SoundPlayer.h"

#include <QStringList>

namespace ivra::test {

class RecordingSounds final : public SoundPlayer {
public:
    RecordingSounds() { SoundPlayer::setInstance(this); }
    ~RecordingSounds() override { SoundPlayer::setInstance(nullptr); }
    void play(const QString& fileName) override { played << fileName; }
    QStringList played;
};

} // namespace ivra::test
