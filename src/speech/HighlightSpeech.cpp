/*
 * Says the item under a scanning highlight: a palette colour as its recording or through the
 * voice, other items as text through the speech engine. highlightSpeechGoing reports whether
 * either is still sounding.
 */
#include "HighlightSpeech.h"
#include "RecordedWords.h"

#include "SoundPlayer.h"
#include "Sounds.h"
#include "Speech.h"
#include "SpeechEngine.h"
#include "state/ScanOptions.h"
#include "state/Settings.h"

void sayHighlightedColour(int index)
{
    // Level 1 speaks colours only. The list of recordings may be shorter than the names, which
    // leaves the recording empty.
    if (ScanOptions.SpeakOnHighlight < 1 || index < 0 || index >= int(Settings.ColorNames.size()))
        return;
    // The option asks for the word even with the chosen colour's voice switched off.
    const QString recording = index < int(Settings.ColorWavFiles.size()) ? Settings.ColorWavFiles[size_t(index)] : QString();
    if (Settings.UseWavFiles && !recordedWordPath(recording).isEmpty())
        SuonoRegistrato(recording);
    else
        LeggiColore(index);
}

void sayHighlightedText(const QString &text)
{
    if (ScanOptions.SpeakOnHighlight < 2 || text.trimmed().isEmpty())
        return;
    SpeechEngine &engine = speechEngine();
    // Stopping first ends any text still being said for the previous item.
    engine.stop();
    engine.say(testoParlato(text));
}

bool highlightSpeechGoing() { return speechEngine().isSpeaking() || soundPlayer().isPlaying(); }
