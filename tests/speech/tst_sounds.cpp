// Which files the effects and the recorded words ask the player for, and when.
#include "Fakes.h"
#include "state/Seam.h"
#include "state/ProgramFolder.h"
#include "state/Settings.h"
#include "speech/RecordedWords.h"
#include "speech/Sounds.h"

#include <QTemporaryDir>
#include <QTest>

// Every slot runs against fakes: the expected lists below hold only because sound and speech calls
// reach player and engine through the two Seam replacements, which live as long as this object.
class TestSounds : public QObject {
    Q_OBJECT
    FakeSoundPlayer player;
    FakeSpeechEngine engine;
    Seam<SoundPlayer>::Replacement playerSeam{player};
    Seam<SpeechEngine>::Replacement engineSeam{engine};
    // The folder need not exist, because the fakes only record paths; every expected path is built
    // from this string.
    const QString folder = QStringLiteral("/programma/Tingolo");
    QTemporaryDir data; // no recordings of the user's: the program's folder answers

private slots:
    // This is set before the first slot, so every lookup made by the tests sees the same data
    // folder.
    void initTestCase() { qputenv("XDG_DATA_HOME", data.path().toLocal8Bit()); }
    void init()
    {
        // Before each slot and row, the settings go back to their defaults and the recorded call
        // lists are emptied, so each comparison sees only that row's calls.
        ImpostazioniPredefinite();
        player.played.clear();
        player.prepared.clear();
        engine.calls.clear();
        setProgramFolder(folder);
    }
    void cleanup()
    {
        setProgramFolder({});
    }

    void effectsFollowTheSoundsSetting_data()
    {
        QTest::addColumn<bool>("soundsEnabled");
        QTest::addColumn<QStringList>("played");
        // The list is compared in order: effects are asked for as they are called, from the suoni
        // folder, and the recorded word comes from vociregistrate.
        QTest::newRow("sounds on") << true
                                   << QStringList{folder + "/suoni/bip.wav", folder + "/suoni/colora.wav",
                                                  folder + "/suoni/festa.wav", folder + "/vociregistrate/rosso.wav"};
        // With sounds off, only the recorded word remains, so SuonoRegistrato does not look at
        // SoundsEnabled.
        QTest::newRow("sounds off: only the recorded word") << false
                                                            << QStringList{folder + "/vociregistrate/rosso.wav"};
    }
    void effectsFollowTheSoundsSetting()
    {
        QFETCH(bool, soundsEnabled);
        QFETCH(QStringList, played);
        Settings.SoundsEnabled = soundsEnabled;
        SuonoBip();
        SuonoColora();
        SuonoFesta();
        SuonoRegistrato("rosso.wav");
        QCOMPARE(player.played, played);
    }

    void effectsArePreparedWithoutPlaying()
    {
        prepareEffectSounds();
        QCOMPARE(player.played, QStringList{});
        // QStringList comparison is order-sensitive, so preparation must ask for colora, then bip,
        // then festa.
        QCOMPARE(player.prepared, QStringList({folder + "/suoni/colora.wav", folder + "/suoni/bip.wav",
                                               folder + "/suoni/festa.wav"}));
    }

    void onlyBareNamesArePlayed_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("played");
        // A name is accepted when it is one bare component: dots and blanks inside it are fine,
        // and the file need not exist for the player to be asked.
        QTest::newRow("plain name") << "rosso.wav" << true;
        QTest::newRow("default name, no such file") << "Nessuna" << true;
        QTest::newRow("blanks and dots inside") << "il mio ..rosso.wav" << true;
        // Refused names are any with a forward slash or backslash, the names . and .., an absolute
        // path, a drive letter with a colon even without a slash, and the empty name.
        QTest::newRow("parent folder") << "../segreto.wav" << false;
        QTest::newRow("parent alone") << ".." << false;
        QTest::newRow("current folder") << "." << false;
        QTest::newRow("sub folder") << "altri/rosso.wav" << false;
        QTest::newRow("windows sub folder") << "altri\\rosso.wav" << false;
        QTest::newRow("windows parent") << "..\\..\\segreto.wav" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("windows absolute") << "C:\\Windows\\Media\\ding.wav" << false;
        QTest::newRow("windows drive relative") << "C:ding.wav" << false;
        QTest::newRow("empty") << "" << false;
    }
    void onlyBareNamesArePlayed()
    {
        QFETCH(QString, name);
        QFETCH(bool, played);
        SuonoRegistrato(name);
        // The path is the folder, vociregistrate and the name exactly as given; recordedWordPath
        // returns empty for each refused name, so the two functions agree.
        QCOMPARE(player.played, played ? QStringList{folder + "/vociregistrate/" + name} : QStringList{});
        QCOMPARE(recordedWordPath(name).isEmpty(), !played);
    }

    void chosenColourIsNamedAsTheSettingsSay_data()
    {
        QTest::addColumn<bool>("voice");
        QTest::addColumn<bool>("recordings");
        QTest::addColumn<QStringList>("spoken");
        QTest::addColumn<QStringList>("played");
        // The spoken text keeps the blank at the start of the configured name, giving "say:
        // Verde", and a stop comes before it.
        const QStringList word{"stop", "say: Verde"};
        const QStringList recording{folder + "/vociregistrate/verde.wav"};
        QTest::newRow("neither") << false << false << QStringList{} << QStringList{};
        QTest::newRow("voice") << true << false << word << QStringList{};
        QTest::newRow("recordings") << false << true << QStringList{} << recording;
        // Voice and recordings are checked in separate lists, so the order between the spoken word
        // and the played file is not fixed here.
        QTest::newRow("both, as an edited file may hold") << true << true << word << recording;
    }
    void chosenColourIsNamedAsTheSettingsSay()
    {
        QFETCH(bool, voice);
        QFETCH(bool, recordings);
        QFETCH(QStringList, spoken);
        QFETCH(QStringList, played);
        Settings.VoiceEnabled = voice;
        Settings.UseWavFiles = recordings;
        Settings.SoundsEnabled = false; // the recorded word does not depend on it
        Settings.ColorNames[2] = " Verde";
        Settings.ColorWavFiles[2] = "verde.wav";
        nameChosenColour(2);
        QCOMPARE(engine.calls, spoken);
        QCOMPARE(player.played, played);
    }
};

QTEST_GUILESS_MAIN(TestSounds)
#include "tst_sounds.moc"
