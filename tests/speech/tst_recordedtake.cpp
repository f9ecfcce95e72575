// A word recorded in the program: the silence cut from both ends, its level, and the wav file it
// is kept in, written as real files into a temporary user data folder.
#include "speech/RecordedTake.h"
#include "speech/RecordedWords.h"
#include "speech/WavFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Every length in milliseconds becomes Rate * ms / 1000 frames, so 500 ms is 8000 frames.
constexpr int Rate = 16000;

// Silence, a tone of the given amplitude, silence: lengths in ms.
PcmSound take(int silentBefore, int toneMs, int silentAfter, int amplitude, int channels = 1)
{
    PcmSound s;
    s.sampleRate = Rate;
    s.channels = channels;
    // Each value is written as little-endian 16-bit, once per channel, so every frame has the same
    // sample in all channels. For example, -40 becomes the bytes 0xd8, 0xff.
    auto put = [&](int v) {
        for (int c = 0; c < channels; ++c)
            s.samples.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
    };
    for (int i = 0; i < Rate * silentBefore / 1000; ++i)
        put(i % 2 ? 40 : -40); // a quiet room's hiss
    for (int i = 0; i < Rate * toneMs / 1000; ++i)
        put((i / 20) % 2 ? amplitude : -amplitude);
    for (int i = 0; i < Rate * silentAfter / 1000; ++i)
        put(i % 2 ? 40 : -40);
    return s;
}

// An unreadable or missing file reads as an empty array, the same as a file that was created
// empty.
QByteArray read(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestRecordedTake : public QObject {
    Q_OBJECT
    QTemporaryDir root;
    QString folder;

private slots:
    // Runs before each test function: deletes dati, so no recordings folder exists yet, points
    // XDG_DATA_HOME at it, and checks that the user's recordings folder is derived from that
    // variable.
    void init()
    {
        QVERIFY(root.isValid());
        QDir(root.filePath(QStringLiteral("dati"))).removeRecursively();
        qputenv("XDG_DATA_HOME", root.filePath(QStringLiteral("dati")).toLocal8Bit());
        folder = root.filePath(QStringLiteral("dati/Tingolo/vociregistrate"));
        QCOMPARE(userRecordingsFolder(), folder);
    }

    void trimmingKeepsTheWordAndAMargin_data()
    {
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("tone");
        QTest::addColumn<int>("after");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("expectedMs");
        // The expected length is the tone plus at most SilenceMarginMs of silence on each side.
        // Shorter silence is kept whole: 50 + 300 + 30 gives 380.
        const int m = SilenceMarginMs;
        QTest::newRow("silence at both ends") << 1000 << 500 << 800 << 1 << 500 + 2 * m;
        QTest::newRow("no silence at all") << 0 << 700 << 0 << 1 << 700;
        QTest::newRow("less silence than the margin") << 50 << 300 << 30 << 1 << 380;
        QTest::newRow("silence only after") << 0 << 400 << 2000 << 1 << 400 + m;
        QTest::newRow("stereo, frames kept whole") << 600 << 300 << 600 << 2 << 300 + 2 * m;
        QTest::newRow("only silence") << 2000 << 0 << 0 << 1 << 0;
        QTest::newRow("nothing") << 0 << 0 << 0 << 1 << 0;
    }
    void trimmingKeepsTheWordAndAMargin()
    {
        QFETCH(int, before);
        QFETCH(int, tone);
        QFETCH(int, after);
        QFETCH(int, channels);
        QFETCH(int, expectedMs);
        const PcmSound sound = take(before, tone, after, 9000, channels);
        const PcmSound trimmed = trimSilence(sound);
        QCOMPARE(trimmed.sampleRate, Rate);
        QCOMPARE(trimmed.channels, channels);
        // Two milliseconds of slack absorb rounding when milliseconds are turned into whole
        // frames.
        QVERIFY(qAbs(trimmed.durationMs() - expectedMs) <= 2);
        // The trim keeps whole frames: 2 bytes per channel, so 4 bytes in stereo.
        QCOMPARE(trimmed.samples.size() % (2 * channels), 0);
        if (tone > 0) {
            // The word itself is all there, unchanged.
            const qint64 start = qint64(Rate) * qMin(before, SilenceMarginMs) / 1000 * 2 * channels;
            // A fresh take of the tone alone matches byte for byte, because the square wave's
            // phase starts at sample 0 in both.
            QCOMPARE(trimmed.samples.mid(start, qint64(Rate) * tone / 1000 * 2 * channels),
                     take(0, tone, 0, 9000, channels).samples);
        }
    }

    void theThresholdDecidesWhatIsSilence_data()
    {
        QTest::addColumn<int>("amplitude");
        QTest::addColumn<bool>("kept");
        // An amplitude equal to the threshold counts as silence and one above it is kept, so the
        // comparison is strict. The hiss at ±40 is silence in every row.
        QTest::newRow("a whisper under the threshold") << SilenceThreshold << false;
        QTest::newRow("just above") << SilenceThreshold + 1 << true;
        QTest::newRow("full scale") << 32767 << true;
        QTest::newRow("full scale, negative side") << -32768 << true;
    }
    void theThresholdDecidesWhatIsSilence()
    {
        QFETCH(int, amplitude);
        QFETCH(bool, kept);
        QCOMPARE(trimSilence(take(300, 200, 300, amplitude)).frameCount() > 0, kept);
    }

    void theLevelIsTheLoudestSample_data()
    {
        QTest::addColumn<int>("amplitude");
        QTest::addColumn<double>("level");
        QTest::newRow("silence") << 0 << 0.0;
        QTest::newRow("half") << 16384 << 0.5;
        QTest::newRow("full") << 32767 << 1.0;
        // 16384 / 32767 is about 0.50002, within the 0.002 tolerance. A magnitude of 32768 must
        // still come out as 1.0, not above it.
        QTest::newRow("most negative sample stays at 1") << -32768 << 1.0;
    }
    void theLevelIsTheLoudestSample()
    {
        QFETCH(int, amplitude);
        QFETCH(double, level);
        const PcmSound sound = take(100, 100, 100, amplitude);
        QVERIFY(qAbs(peakLevel(sound) - level) < 0.002);
        // The overload that takes raw bytes and a length agrees with the PcmSound one, and a zero
        // length gives level 0.
        QCOMPARE(peakLevel(sound.samples.constData(), sound.samples.size()), peakLevel(sound));
        QCOMPARE(peakLevel(sound.samples.constData(), 0), 0.0);
    }

    void theFileIsNamedAfterTheColour_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("name");
        QTest::newRow("a plain word, lower case, blanks dropped") << " Verde" << QStringList() << "verde.wav";
        QTest::newRow("accents kept") << "Blu Notte " << QStringList() << "blu notte.wav";
        // Suffixes start at 2, and the lowest free number is taken. With (2) and (4) present, (3)
        // is chosen.
        QTest::newRow("taken once") << "Rosso" << QStringList{"rosso.wav"} << "rosso (2).wav";
        QTest::newRow("taken twice, with a gap") << "Rosso"
                                                 << QStringList{"rosso.wav", "rosso (2).wav", "rosso (4).wav"}
                                                 << "rosso (3).wav";
        // A trailing slash in the row means a folder is made instead of a file, and a folder
        // occupies the name just as a file does.
        QTest::newRow("a folder takes the name too") << "giallo" << QStringList{"giallo.wav/"} << "giallo (2).wav";
        // Separators are dropped, not replaced, and leading dots are stripped: "../../etc/passwd"
        // keeps only "etcpasswd".
        QTest::newRow("separators cannot climb out") << "../../etc/passwd" << QStringList() << "etcpasswd.wav";
        QTest::newRow("windows separators and drive") << "C:\\dati\\nero" << QStringList() << "cdatinero.wav";
        QTest::newRow("control characters dropped") << QStringLiteral("ar\nan\tcio\u0001ne") << QStringList()
                                                    << "arancione.wav";
        QTest::newRow("characters windows refuses") << "viola*?<>|\"" << QStringList() << "viola.wav";
        QTest::newRow("no hidden file") << ".bianco." << QStringList() << "bianco.wav";
        // When cleaning leaves nothing, the fallback stem "registrazione" is used.
        QTest::newRow("nothing left") << " /\\. " << QStringList() << "registrazione.wav";
        // The stem is cut to 60 characters before ".wav" is added.
        QTest::newRow("a very long word is cut") << QString(200, u'a') << QStringList()
                                                 << QString(60, u'a') + QStringLiteral(".wav");
    }
    void theFileIsNamedAfterTheColour()
    {
        QFETCH(QString, word);
        QFETCH(QStringList, present);
        QFETCH(QString, name);
        QVERIFY(QDir().mkpath(folder));
        for (const QString &p : present) {
            if (p.endsWith(u'/')) {
                QVERIFY(QDir(folder).mkdir(p.chopped(1)));
            } else {
                QFile f(folder + QLatin1Char('/') + p);
                QVERIFY(f.open(QIODevice::WriteOnly));
            }
        }
        // The name is worked out from the folder's listing alone, and saveRecording must then pick
        // the same name.
        QCOMPARE(recordingFileName(word, folder), name);

        const SavedRecording saved = saveRecording(take(0, 300, 0, 9000), word);
        QCOMPARE(saved.problem, QString());
        QCOMPARE(saved.name, name);
        QVERIFY(QFileInfo(folder + QLatin1Char('/') + name).isFile());
        QCOMPARE(recordedWordPath(saved.name), folder + QLatin1Char('/') + name);
        // Nothing else appeared, and no file already there was touched.
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), present.size() + 1);
        // The files already present were created empty, so reading them back empty shows they were
        // not overwritten.
        for (const QString &p : present)
            if (!p.endsWith(u'/'))
                QCOMPARE(read(folder + QLatin1Char('/') + p), QByteArray());
    }

    void theSavedFileIsSixteenBitMonoThatPlays_data()
    {
        QTest::addColumn<int>("channels");
        QTest::newRow("mono") << 1;
        QTest::newRow("stereo is mixed down") << 2;
    }
    void theSavedFileIsSixteenBitMonoThatPlays()
    {
        QFETCH(int, channels);
        const PcmSound sound = take(0, 400, 0, 12000, channels);
        const SavedRecording saved = saveRecording(sound, QStringLiteral("Azzurro"));
        QCOMPARE(saved.name, QStringLiteral("azzurro.wav"));
        const QString path = folder + QStringLiteral("/azzurro.wav");
        QCOMPARE(recordingProblem(path), QString());
        const QByteArray bytes = read(path);
        // In a canonical 44-byte WAV header, offset 22 holds the channel count and offset 34 the
        // bits per sample, both little-endian.
        QCOMPARE(bytes.mid(22, 2), QByteArray("\x01\x00", 2)); // one channel
        QCOMPARE(bytes.mid(34, 2), QByteArray("\x10\x00", 2)); // 16 bits
        const auto decoded = decodeWav(bytes);
        QVERIFY(decoded);
        QCOMPARE(decoded->channels, 1);
        QCOMPARE(decoded->sampleRate, Rate);
        // Both stereo channels hold the same samples, so mixing down must give back the mono take
        // exactly.
        QCOMPARE(decoded->samples, take(0, 400, 0, 12000, 1).samples);
    }

    void nothingIsSavedFromAnEmptyTakeOrAClosedFolder()
    {
        // Both a default-constructed sound and a take with no samples are refused with a problem
        // text, and no file is written.
        QVERIFY(!saveRecording(PcmSound{}, QStringLiteral("rosso")).problem.isEmpty());
        PcmSound empty = take(0, 0, 0, 0);
        const SavedRecording none = saveRecording(empty, QStringLiteral("rosso"));
        QCOMPARE(none.name, QString());
        QVERIFY(!none.problem.isEmpty());
        QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/rosso.wav")));

        // A file where the folder should be: no folder can be made, and that is said.
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("dati"))));
        // A plain file named Tingolo blocks creation of Tingolo/vociregistrate. The problem text
        // must mention "cartella".
        QFile blocker(root.filePath(QStringLiteral("dati/Tingolo")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const SavedRecording blocked = saveRecording(take(0, 300, 0, 9000), QStringLiteral("rosso"));
        QCOMPARE(blocked.name, QString());
        QVERIFY(blocked.problem.contains(QStringLiteral("cartella")));
        QVERIFY(QFile::remove(blocker.fileName()));
    }
};

QTEST_GUILESS_MAIN(TestRecordedTake)
#include "tst_recordedtake.moc"
