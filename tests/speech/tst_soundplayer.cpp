// The real player: bad files never stop the program, sounds are decoded once, a new sound cuts
// the one playing. Playback itself needs an audio device and is skipped where there is none.
#include "speech/QtSoundPlayer.h"
#include "speech/WavFile.h"

#include <QGuiApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <cmath>

namespace {
int alerts = 0;
void countAlert() { ++alerts; }

// A quiet tone of the given length, as a wav file in dir.
QString writeTone(const QTemporaryDir &dir, const QString &name, double seconds)
{
    PcmSound s{22050, 1, {}};
    const int frames = int(seconds * s.sampleRate);
    s.samples.resize(frames * 2);
    for (int i = 0; i < frames; ++i)
        qToLittleEndian<qint16>(qint16(2000 * std::sin(i * 0.1)), s.samples.data() + 2 * i);
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(encodeWav(s)) < 0)
        return {};
    return path;
}
} // namespace

class TestSoundPlayer : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

private slots:
    void unplayableFilesAreQuiet_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("not a wav") << QByteArray("this is not a sound at all, only text");
        QTest::newRow("cut header") << QByteArray("RIFF\x10\x00\x00\x00WAVEfmt ", 16);
    }
    void unplayableFilesAreQuiet()
    {
        QFETCH(QByteArray, content);
        const QString path = dir.filePath(QStringLiteral("rotto.wav"));
        QFile::remove(path);
        if (!content.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        QtSoundPlayer player;
        alerts = 0;
        setSystemAlert(&countAlert);
        player.play(path);
        setSystemAlert(nullptr);
        QCOMPARE(alerts, 1); // the system's alert instead
        QVERIFY(!player.isPlaying());
        QCOMPARE(player.cachedSounds(), 0);
        QVERIFY(!player.preload(path));
    }

    void folderIsNotASound()
    {
        QtSoundPlayer player;
        player.play(dir.path());
        QVERIFY(!player.isPlaying());
    }

    void soundsAreDecodedOnceAndRereadWhenChanged()
    {
        const QString a = writeTone(dir, QStringLiteral("a.wav"), 0.05);
        const QString b = writeTone(dir, QStringLiteral("b.wav"), 0.05);
        QtSoundPlayer player;
        QVERIFY(player.preload(a));
        player.play(a);
        player.play(b);
        player.play(a);
        QCOMPARE(player.cachedSounds(), 2);
        // A recording replaced by something unplayable is no longer played from the cache.
        QFile f(a);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("broken");
        f.close();
        QVERIFY(!player.preload(a));
    }

    void newSoundCutsThePlayingOne()
    {
        if (QMediaDevices::defaultAudioOutput().isNull())
            QSKIP("no audio device on this machine");
        // The long tone lasts far beyond the whole test: only a cut ends it in time.
        const QString longTone = writeTone(dir, QStringLiteral("lungo.wav"), 60.0);
        const QString shortTone = writeTone(dir, QStringLiteral("corto.wav"), 0.2);
        QtSoundPlayer player;
        player.play(longTone);
        QTRY_VERIFY_WITH_TIMEOUT(player.isPlaying(), 5000);
        player.play(shortTone);
        QTRY_VERIFY_WITH_TIMEOUT(!player.isPlaying(), 10000);
    }
};

QTEST_MAIN(TestSoundPlayer)
#include "tst_soundplayer.moc"
