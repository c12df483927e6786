#pragma once
// Sound files through Qt Multimedia. Silent when the system has no audio
// output or the file is missing; playing never blocks.

#include "platform/SoundPlayer.h"

#include <QObject>

#include <memory>

class QSoundEffect;

namespace ivra {

class QtSoundPlayer final : public SoundPlayer {
public:
    // folder: where the sound files lie.
    explicit QtSoundPlayer(const QString& folder);
    ~QtSoundPlayer() override;
    void play(const QString& fileName) override;

private:
    QString m_folder;
    std::unique_ptr<QSoundEffect> m_effect;
};

} // namespace ivra
