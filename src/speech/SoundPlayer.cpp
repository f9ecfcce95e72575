/*
 * Picks what soundPlayer() returns: QtSoundPlayer, unless the seam holds a replacement.
 */
#include "SoundPlayer.h"

#include "QtSoundPlayer.h"
#include "state/Seam.h"

SoundPlayer &soundPlayer() { return Seam<SoundPlayer>::get<QtSoundPlayer>(); }
