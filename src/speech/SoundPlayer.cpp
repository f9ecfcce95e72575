#include "SoundPlayer.h"

#include "QtSoundPlayer.h"

namespace {
SoundPlayer *&replacement()
{
    static SoundPlayer *p = nullptr;
    return p;
}
} // namespace

SoundPlayer &soundPlayer()
{
    if (replacement())
        return *replacement();
    // Made on first use, after the application object exists; never destroyed, since the
    // program ends without running destructors.
    static QtSoundPlayer *real = new QtSoundPlayer;
    return *real;
}

void setSoundPlayer(SoundPlayer *r) { replacement() = r; }
