// The real speech engine without a working speech-dispatcher: requests return at once, the voice
// list is empty, nothing crashes, and the engine can be let go.
#include "speech/QtSpeechEngine.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

class TestRealSpeech : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // Every request the program makes, with the time each may take.
    static void useEngine(QtSpeechEngine &engine)
    {
        QElapsedTimer clock;
        clock.start();
        engine.setVoice(1);
        engine.setSpeed(135);
        engine.stop();
        engine.say(QStringLiteral(" Rosso"));
        QVERIFY2(clock.elapsed() < 1000, "speaking must not wait for the engine");
        clock.restart();
        QCOMPARE(engine.voiceCount(), 0);
        QCOMPARE(engine.voiceName(1), QString());
        QVERIFY(clock.elapsed() < QtSpeechEngine::VoiceListWaitMs + 2000);
        // Once given up, the voice list no longer waits.
        clock.restart();
        QCOMPARE(engine.voiceCount(), 0);
        QVERIFY(clock.elapsed() < 1000);
    }

private slots:
    void speedMapping_data()
    {
        QTest::addColumn<int>("speed");
        QTest::addColumn<double>("rate");
        QTest::newRow("normal") << 135 << 0.0;
        QTest::newRow("slowest") << 70 << -1.0;
        QTest::newRow("fastest") << 200 << 1.0;
        QTest::newRow("between") << 167 << 32.0 / 65.0;
        QTest::newRow("below range") << 10 << -1.0;
        QTest::newRow("above range") << 32767 << 1.0;
    }
    void speedMapping()
    {
        QFETCH(int, speed);
        QFETCH(double, rate);
        QCOMPARE(rateForSpeed(speed), rate);
    }

    void italianVoicesFirst()
    {
        const QLocale it(QLocale::Italian, QLocale::Italy), en(QLocale::English), fr(QLocale::French);
        const QList<VoiceEntry> engine{{"French", fr, 0}, {"English+Marco", en, 1}, {"Italian+Marco", it, 2},
                                       {"English", en, 3}, {"Italian", it, 4}};
        QStringList names;
        for (const VoiceEntry &v : offeredVoices(engine))
            names << v.name;
        QCOMPARE(names, QStringList({"Italian", "Italian+Marco", "English", "French"}));
    }

    void noServer()
    {
        qputenv("SPEECHD_ADDRESS", "unix_socket:" + dir.filePath("manca/speechd.sock").toLocal8Bit());
        {
            QtSpeechEngine engine;
            useEngine(engine);
            QVERIFY(!engine.setVoice(1)); // known by now: there is no voice to choose
        }
        qunsetenv("SPEECHD_ADDRESS");
    }

    // A server that takes the connection and never answers: its client library would wait forever.
    void serverThatNeverAnswers()
    {
        const QByteArray path = dir.filePath("muto.sock").toLocal8Bit();
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        if (size_t(path.size()) >= sizeof(address.sun_path))
            QSKIP("temporary folder path too long for a socket");
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        QVERIFY(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof(address)) == 0);
        QVERIFY(::listen(fd, 4) == 0);
        qputenv("SPEECHD_ADDRESS", "unix_socket:" + path);
        {
            QtSpeechEngine engine;
            useEngine(engine);
        } // letting go of the engine does not wait for its stuck thread

        qunsetenv("SPEECHD_ADDRESS");
        ::close(fd);
    }
};

QTEST_GUILESS_MAIN(TestRealSpeech)
#include "tst_realspeech.moc"
