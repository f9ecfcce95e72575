#pragma once
// The text-to-speech engine behind one seam, so that tests can hear what would be said.

#include <QString>

class SpeechEngine {
public:
    virtual ~SpeechEngine() = default;
    // Starts speaking and returns at once.
    virtual void say(const QString &text) = 0;
    // Cuts off any speech in progress.
    virtual void stop() = 0;
    virtual int voiceCount() = 0;
    // Name of voice number (from 1); empty outside the list.
    virtual QString voiceName(int number) = 0;
    // Makes voice number (from 1) the current one; false when the engine refuses it.
    virtual bool setVoice(int number) = 0;
    // Speaking speed as the settings hold it: 70 (slowest) to 200 (fastest), 135 normal.
    virtual void setSpeed(int speed) = 0;
    // Whether the last text asked for is still to be said or being said; an engine that
    // cannot tell, or has no voice, says false.
    virtual bool isSpeaking() { return false; }
};

// The engine in use: the real one unless a test put a Seam<SpeechEngine>::Replacement in place.
SpeechEngine &speechEngine();
