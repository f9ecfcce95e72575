#include "Speech.h"

#include "state/Settings.h"
#include "SpeechEngine.h"

#include <algorithm>
#include <array>

namespace {

struct Rewrite {
    char16_t character;
    const char16_t *spoken;
};

// Looked up in this order with the lower-cased character; the first match decides.
constexpr std::array<Rewrite, 10> RewritingTable{{
    {u'\u00B7', u""},   // middle dot
    {u'\u00E8', u"e'"}, // è
    {u'\u00E9', u"e'"}, // é
    {u'\u00F2', u"o'"}, // ò
    {u'\u00E0', u"a'"}, // à
    {u'\u00F9', u"u'"}, // ù
    {u'\u00EC', u"i'"}, // ì
    {u'_', u""},
    {u'\u2019', u"'"},  // right single quotation mark
    {u'&', u"e commerciale"},
}};

} // namespace

QString testoParlato(const QString &word)
{
    QString spoken;
    for (const QChar c : word) {
        const char16_t lower = c.toLower().unicode();
        const auto rule = std::find_if(RewritingTable.begin(), RewritingTable.end(),
                                       [lower](const Rewrite &r) { return r.character == lower; });
        if (rule != RewritingTable.end())
            spoken += QString::fromUtf16(rule->spoken);
        else
            spoken += c;
    }
    return spoken;
}

void LeggiColore(int index)
{
    SpeechEngine &engine = speechEngine();
    engine.stop();
    if (index < 0 || index >= int(Settings.ColorNames.size()))
        return;
    const QString &word = Settings.ColorNames[size_t(index)];
    if (word.trimmed().isEmpty())
        return;
    engine.say(testoParlato(word)); // blanks around the word are passed on as stored
}

void ImpostaVoce()
{
    // A voice or speed the engine refuses leaves its own; the screen goes on, silent at worst.
    SpeechEngine &engine = speechEngine();
    engine.setVoice(Settings.VoiceIndex);
    engine.setSpeed(Settings.VoiceSpeed);
}

void speakSampleSentence()
{
    SpeechEngine &engine = speechEngine();
    engine.stop();
    engine.say(FraseDiProva);
}
