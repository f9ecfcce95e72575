#pragma once
// The audio back end behind one seam, so that tests can see what would be played.

#include <QString>

class SoundPlayer {
public:
    virtual ~SoundPlayer() = default;
    // Starts the wav file and returns at once; it cuts off the sound still playing. A file
    // that cannot be played gives the system's alert or silence, never a message.
    virtual void play(const QString &path) = 0;
    // Gets the file and the audio device ready, so that its first play starts at once.
    virtual void prepare(const QString &path) = 0;
    // Whether a sound is being played now.
    virtual bool isPlaying() const { return false; }
};

// The player in use: the real one unless a test put a Seam<SoundPlayer>::Replacement in place.
SoundPlayer &soundPlayer();

// The system's alert sound, given for a file that cannot be played. It belongs to the widget
// application, which installs it at start; without it a failed sound is silent.
void setSystemAlert(void (*alert)());
