/*
 * Holds the process-wide player: instance() gives the one setInstance installed, or else a player
 * whose play does nothing.
 */
#include "platform/SoundPlayer.h"

namespace ivra {

namespace {

class SilentPlayer : public SoundPlayer {
public:
    void play(const QString&) override {}
};

SilentPlayer g_silent;
SoundPlayer* g_player = nullptr;

} // namespace

SoundPlayer& SoundPlayer::instance()
{
    return g_player ? *g_player : g_silent;
}

void SoundPlayer::setInstance(SoundPlayer* player)
{
    g_player = player;
}

} // namespace ivra
