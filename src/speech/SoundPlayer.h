#pragma once
// The audio back end behind one seam, so that tests can see what would be played.

#include <QString>

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Starts the wav file and returns at once; it cuts off the sound still playing. A file
    // that cannot be played gives the system's alert or silence, never a message.
    virtual void play(const QString &path) = 0;
};

// The player in use: the real one unless a test installed its own.
SoundPlayer &soundPlayer();
// Installs a replacement (not owned); nullptr restores the real player.
void setSoundPlayer(SoundPlayer *replacement);
