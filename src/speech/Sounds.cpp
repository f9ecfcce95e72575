/*
 * Plays the effect sounds from the "suoni" folder beside the program, only while
 * Settings.SoundsEnabled is on, and plays recorded words by their stored name. nameChosenColour
 * applies the two settings independently, speaking the word and playing its recording.
 */
#include "Sounds.h"

#include "state/ProgramFolder.h"
#include "state/Settings.h"
#include "RecordedWords.h"
#include "SoundPlayer.h"
#include "Speech.h"

namespace {
QString effectPath(const QString &fileName) { return programFolder() + QStringLiteral("/suoni/") + fileName; }

void playEffect(const QString &fileName)
{
    if (Settings.SoundsEnabled)
        soundPlayer().play(effectPath(fileName));
}
} // namespace

void SuonoColora() { playEffect(QStringLiteral("colora.wav")); }

void SuonoBip() { playEffect(QStringLiteral("bip.wav")); }

void SuonoFesta() { playEffect(QStringLiteral("festa.wav")); }

void prepareEffectSounds()
{
    // Preparing ignores SoundsEnabled, so switching the sounds on later needs no further setup.
    soundPlayer().prepare(effectPath(QStringLiteral("colora.wav")));
    soundPlayer().prepare(effectPath(QStringLiteral("bip.wav")));
    soundPlayer().prepare(effectPath(QStringLiteral("festa.wav")));
}

void SuonoRegistrato(const QString &name)
{
    const QString path = recordedWordPath(name);
    if (!path.isEmpty())
        soundPlayer().play(path);
}

void nameChosenColour(int index)
{
    if (Settings.VoiceEnabled)
        LeggiColore(index);
    // The index is checked against ColorWavFiles itself, which may be shorter than the palette.
    if (Settings.UseWavFiles && index >= 0 && index < int(Settings.ColorWavFiles.size()))
        SuonoRegistrato(Settings.ColorWavFiles[size_t(index)]);
}
