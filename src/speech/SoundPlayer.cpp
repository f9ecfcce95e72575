#include "SoundPlayer.h"

#include "QtSoundPlayer.h"
#include "app/Seam.h"

SoundPlayer &soundPlayer() { return Seam<SoundPlayer>::get<QtSoundPlayer>(); }
