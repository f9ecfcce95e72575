// Colour words as the voice says them, and what the engine is asked to do.
#include "Fakes.h"
#include "state/Seam.h"
#include "state/Settings.h"
#include "speech/Speech.h"

#include <QTest>

// The fake engine records each request as text: stop; say: followed by the exact string; voice:
// and speed: followed by the number.
class TestSpeech : public QObject {
    Q_OBJECT
    FakeSpeechEngine engine;
    Seam<SpeechEngine>::Replacement engineSeam{engine};

private slots:
    void init()
    {
        ImpostazioniPredefinite();
        engine.calls.clear();
        engine.refuseVoices = false;
    }

    void rewrittenWordIsSpokenAfterStop_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("spoken");
        // LeggiColore speaks the output of testoParlato after a stop, and the rows fix its rules:
        // & becomes e commerciale; an accented a, e, i, o or u becomes the plain lowercase vowel
        // plus an apostrophe, even for a capital; underscore and middle dot vanish; the
        // typographic apostrophe becomes a plain one; blanks and other accents stay as they are.
        QTest::newRow("default word with its blank") << " Rosso" << " Rosso";
        QTest::newRow("ampersand between words") << "Blu & Verde" << "Blu e commerciale Verde";
        QTest::newRow("ampersand alone") << "&" << "e commerciale";
        QTest::newRow("grave e") << "Caffè" << "Caffe'";
        QTest::newRow("acute e") << "perché" << "perche'";
        QTest::newRow("underscore dropped") << "tè_verde" << "te'verde";
        QTest::newRow("capital grave E, other capitals kept") << "PERCHÈ" << "PERCHe'";
        QTest::newRow("capital A grave") << "À" << "a'";
        QTest::newRow("o a u i") << "ò à ù ì" << "o' a' u' i'";
        QTest::newRow("middle dot dropped") << "a·b" << "ab";
        QTest::newRow("typographic apostrophe") << "l’arancio" << "l'arancio";
        QTest::newRow("plain apostrophe unchanged") << "l'arancio" << "l'arancio";
        QTest::newRow("outer blanks kept") << "  Giallo  " << "  Giallo  ";
        QTest::newRow("other accents unchanged") << "Ñandú ô" << "Ñandú ô";
    }
    void rewrittenWordIsSpokenAfterStop()
    {
        QFETCH(QString, word);
        QFETCH(QString, spoken);
        Settings.ColorNames[7] = word;
        LeggiColore(7);
        QCOMPARE(engine.calls, QStringList({"stop", "say:" + spoken}));
        QCOMPARE(testoParlato(word), spoken);
    }

    void blankWordOnlyStops_data()
    {
        QTest::addColumn<QString>("word");
        // A name made only of blanks or tabs gives a stop with no say call.
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "   ";
        QTest::newRow("blank and tab") << " \t ";
    }
    void blankWordOnlyStops()
    {
        QFETCH(QString, word);
        Settings.ColorNames[0] = word;
        LeggiColore(0);
        QCOMPARE(engine.calls, QStringList({"stop"}));
    }

    void eachWordCutsThePreviousOne()
    {
        // Each word is preceded by its own stop, so starting a new colour cuts the one being
        // spoken.
        Settings.ColorNames[0] = " Rosso";
        Settings.ColorNames[20] = "Viola";
        LeggiColore(0);
        LeggiColore(20);
        QCOMPARE(engine.calls, QStringList({"stop", "say: Rosso", "stop", "say:Viola"}));
    }

    void slotOutsidePaletteOnlyStops()
    {
        // Slots 0 and 20 are spoken, while 21 and -1 only stop, so the stop is sent before the
        // range is checked.
        LeggiColore(21);
        LeggiColore(-1);
        QCOMPARE(engine.calls, QStringList({"stop", "stop"}));
    }

    void voiceAndSpeedFromSettings()
    {
        Settings.VoiceIndex = 2;
        Settings.VoiceSpeed = 200;
        ImpostaVoce();
        QCOMPARE(engine.calls, QStringList({"voice:2", "speed:200"}));
    }

    void refusedVoiceStillSetsSpeed()
    {
        // Even with the voice refused, the speed is still sent; 135 is the value left by the
        // default settings restored in init.
        engine.refuseVoices = true;
        Settings.VoiceIndex = 9;
        ImpostaVoce();
        QCOMPARE(engine.calls, QStringList({"voice:9", "speed:135"}));
    }

    void sampleSentence()
    {
        speakSampleSentence();
        QCOMPARE(engine.calls, QStringList({"stop", "say:Questa e' la voce che hai selezionato"}));
    }
};

QTEST_GUILESS_MAIN(TestSpeech)
#include "tst_speech.moc"
