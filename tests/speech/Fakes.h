/*
 * Two test doubles stand in for the speech engine and the sound player. Each engine command
 * appends a tagged string to calls ("say:" plus the text, "stop", "voice:N", "speed:N"). Queries
 * answer from public fields that a test sets beforehand. The player keeps played and prepared
 * paths in two separate lists.
 */
#pragma once
// The speech engine and the sound player as tests see them: every request written down in order.

#include "speech/SoundPlayer.h"
#include "speech/SpeechEngine.h"

#include <QStringList>

class FakeSpeechEngine final : public SpeechEngine {
public:
    QStringList calls;
    QStringList voices{QStringLiteral("Italian"), QStringLiteral("Italian+Marco"), QStringLiteral("English")};
    bool refuseVoices = false;
    bool speaking = false; // what isSpeaking answers

    void say(const QString &text) override { calls << QStringLiteral("say:") + text; }
    void stop() override { calls << QStringLiteral("stop"); }
    int voiceCount() override { return int(voices.size()); }
    // Voice numbers start at 1: voiceName(1) gives "Italian", and 0 or 4 give an empty QString
    // through value().
    QString voiceName(int number) override { return voices.value(number - 1); }
    bool setVoice(int number) override
    {
        calls << QStringLiteral("voice:%1").arg(number);
        // The request is recorded even when it is refused. With the three default voices,
        // setVoice(4) logs "voice:4" and returns false.
        return !refuseVoices && number >= 1 && number <= voices.size();
    }
    void setSpeed(int speed) override { calls << QStringLiteral("speed:%1").arg(speed); }
    bool isSpeaking() override { return speaking; }
};

class FakeSoundPlayer final : public SoundPlayer {
public:
    QStringList played;
    QStringList prepared;
    void play(const QString &path) override { played << path; }
    void prepare(const QString &path) override { prepared << path; }
    bool playing = false; // what isPlaying() says
    bool isPlaying() const override { return playing; }
};
