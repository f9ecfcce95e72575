// The real speech engine without a working speech-dispatcher: requests return at once, the voice
// list is empty, nothing crashes, and the engine can be let go.
#include "speech/QtSpeechEngine.h"
#include "speech/SpeechEnvironment.h"
#include "speech/SpeechServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <optional>
#include <locale.h>

namespace {

bool generated(const char *name)
{
    const locale_t l = ::newlocale(LC_ALL_MASK, name, locale_t(nullptr));
    if (l)
        ::freelocale(l);
    return l != locale_t(nullptr);
}

// The variables a test changes, given back as they were.
struct SavedEnvironment {
    QList<std::pair<const char *, std::optional<QByteArray>>> saved;
    explicit SavedEnvironment(std::initializer_list<const char *> names)
    {
        for (const char *n : names)
            saved.append({n, qEnvironmentVariableIsSet(n) ? std::optional(qgetenv(n)) : std::nullopt});
    }
    ~SavedEnvironment()
    {
        for (const auto &[n, v] : saved)
            v ? qputenv(n, *v) : qunsetenv(n);
    }
};

// Neither gone nor a zombie that nobody reaps.
bool running(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = stat.readAll();
    return line.mid(line.lastIndexOf(')') + 2, 1) != "Z";
}

void set(const char *name, const QByteArray &value)
{
    if (value.isNull())
        qunsetenv(name);
    else
        qputenv(name, value);
}

} // namespace

class TestRealSpeech : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // Every request the program makes. The requests come back at all (a request that waited
    // for this engine would wait for ever, and the test would time out); how fast they come
    // back is measured by the benchmarks. Only the voice list waits, and for a bounded time.
    static void useEngine(QtSpeechEngine &engine)
    {
        engine.setVoice(1);
        engine.setSpeed(135);
        engine.stop();
        engine.say(QStringLiteral(" Rosso"));
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(engine.voiceCount(), 0);
        QCOMPARE(engine.voiceName(1), QString());
        QVERIFY(clock.elapsed() < QtSpeechEngine::VoiceListWaitMs + 2000);
        // Once given up, the voice list no longer waits: the second ask takes less than
        // one more wait would.
        clock.restart();
        QCOMPARE(engine.voiceCount(), 0);
        QVERIFY(clock.elapsed() < QtSpeechEngine::VoiceListWaitMs);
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

    void localeFallback_data()
    {
        QTest::addColumn<QByteArray>("lang");
        QTest::addColumn<QByteArray>("lcAll");
        QTest::addColumn<bool>("changed");
        QTest::newRow("generated locale") << QByteArray("C.UTF-8") << QByteArray() << false;
        QTest::newRow("LANG not generated") << QByteArray("fr_CA.UTF-8") << QByteArray() << true;
        QTest::newRow("LC_ALL not generated") << QByteArray("C.UTF-8") << QByteArray("de_AT.UTF-8") << true;
    }

    void localeFallback()
    {
        QFETCH(QByteArray, lang);
        QFETCH(QByteArray, lcAll);
        QFETCH(bool, changed);
        if (generated("fr_CA.UTF-8") || generated("de_AT.UTF-8"))
            QSKIP("this machine has generated the locales the test needs missing");
        const SavedEnvironment saved{"LANG", "LC_ALL"};
        set("LANG", lang);
        set("LC_ALL", lcAll);
        QCOMPARE(useLocaleTheSpeechServerAccepts(), changed);
        QCOMPARE(qgetenv("LC_ALL"), changed ? QByteArray("C.UTF-8") : lcAll);
    }

    // With a locale the machine has not generated, the server the client library starts
    // refused to run and the program was silent. Now the voices come.
    void voicesWhateverTheLocale()
    {
        if (!QFileInfo::exists(QStringLiteral("/usr/bin/speech-dispatcher")))
            QSKIP("speech-dispatcher is not installed");
        if (generated("fr_CA.UTF-8"))
            QSKIP("this machine has generated fr_CA.UTF-8");
        const SavedEnvironment saved{"LANG", "LC_ALL", "XDG_RUNTIME_DIR", "SPEECHD_ADDRESS"};
        const QString runtime = dir.filePath(QStringLiteral("run"));
        QVERIFY(QDir().mkpath(runtime));
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
        qunsetenv("SPEECHD_ADDRESS");
        qunsetenv("LC_ALL");
        qputenv("LANG", "fr_CA.UTF-8");
        useLocaleTheSpeechServerAccepts();
        QtSpeechEngine engine;
        // A first start lists some 13 000 voices: seconds on a busy machine.
        QTRY_VERIFY_WITH_TIMEOUT(engine.voiceCount() > 0, 60000);
        const qint64 server = speechServerPid();
        QVERIFY(server > 0);
        {
            // A client that found the server running has none of its own to end.
            QtSpeechEngine other;
            QTRY_VERIFY_WITH_TIMEOUT(other.voiceCount() > 0, 60000);
            other.endServerWeStarted();
            QVERIFY(running(server));
        }
        // The server our connection started ends when we do, even one stuck in its shutdown.
        engine.endServerWeStarted();
        QTRY_VERIFY_WITH_TIMEOUT(!running(server), 5000);
    }

    void noServer()
    {
        qputenv("SPEECHD_ADDRESS", "unix_socket:" + dir.filePath("manca/speechd.sock").toLocal8Bit());
        {
            QtSpeechEngine engine;
            useEngine(engine);
            // Known once the failed start is over (seconds on a busy machine): no voice to choose.
            QTRY_VERIFY_WITH_TIMEOUT(!engine.setVoice(1), 30000);
            // Nothing is heard: a scan waiting for the word never waits.
            engine.say(QStringLiteral("rosso"));
            QTest::qWait(100);
            QVERIFY(!engine.isSpeaking());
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
            engine.say(QStringLiteral("rosso"));
            QVERIFY(!engine.isSpeaking()); // a scan waiting for the word is not held by it
        } // letting go of the engine does not wait for its stuck thread

        qunsetenv("SPEECHD_ADDRESS");
        ::close(fd);
    }
};

QTEST_GUILESS_MAIN(TestRealSpeech)
#include "tst_realspeech.moc"
