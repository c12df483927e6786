#include "platform/gui/QtSoundPlayer.h"

#include "platform/Folders.h"

#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

namespace ivra {

QtSoundPlayer::QtSoundPlayer(const QString& folder) : m_folder(folder)
{
}

QtSoundPlayer::~QtSoundPlayer() = default;

void QtSoundPlayer::play(const QString& fileName)
{
    if (QMediaDevices::audioOutputs().isEmpty()) {
        return;
    }
    const QString path = Folders::join(m_folder, fileName);
    if (!QFileInfo::exists(path)) {
        return;
    }
    // A new sound replaces one still playing: sounds are played asynchronously, one at a time.
    m_effect = std::make_unique<QSoundEffect>();
    m_effect->setSource(QUrl::fromLocalFile(path));
    m_effect->play();
}

} // namespace ivra
