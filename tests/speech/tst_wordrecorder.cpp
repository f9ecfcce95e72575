// Recording a word through the real audio system: a PulseAudio null sink of the test's own, its
// monitor (remapped) as the microphone and a tone played into the sink. Skips only without PulseAudio.
#include "speech/RecordedTake.h"
#include "speech/WavFile.h"
#include "speech/WordRecorder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QMediaDevices>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <optional>

namespace {

const QString SinkName = QStringLiteral("tingolo_registra");
// Qt lists no monitor as a microphone: a source remapped from the sink's monitor is one.
const QString MicrophoneName = QStringLiteral("tingolo_microfono");

std::optional<QString> pactl(const QStringList &arguments)
{
    QProcess p;
    p.start(QStringLiteral("pactl"), arguments);
    if (!p.waitForFinished(5000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// A sine tone of amplitude (of 32767) lasting ms, as a wav file: a sine keeps its peak through
// the audio server's resampling.
QByteArray toneWav(int ms, int amplitude)
{
    PcmSound s;
    s.sampleRate = 22050;
    s.channels = 1;
    for (int i = 0; i < s.sampleRate * ms / 1000; ++i) {
        const int v = int(std::lround(amplitude * std::sin(2 * M_PI * 440 * i / s.sampleRate)));
        s.samples.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
    }
    return encodeWav(s);
}

// What one take gave.
struct Outcome {
    std::optional<PcmSound> take;
    QString problem;
    double loudestLevel = 0;
    int levels = 0; // stretches of sound the device sent
    int ends = 0;
};

void watch(WordRecorder &recorder, Outcome &outcome)
{
    QObject::connect(&recorder, &WordRecorder::levelChanged, &recorder,
                     [&](double level) {
        outcome.loudestLevel = qMax(outcome.loudestLevel, level);
        ++outcome.levels;
    });
    QObject::connect(&recorder, &WordRecorder::finished, &recorder, [&](const PcmSound &take) {
        outcome.take = take;
        ++outcome.ends;
    });
    QObject::connect(&recorder, &WordRecorder::failed, &recorder, [&](const QString &problem) {
        outcome.problem = problem;
        ++outcome.ends;
    });
}

} // namespace

class TestWordRecorder : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    std::optional<QString> module, remap; // the null sink and the source this test loaded
    QString previousSource;

    // Makes the test sink's monitor the default microphone; skips without PulseAudio.
    bool microphoneReady()
    {
        if (module)
            return true;
        const auto info = pactl({QStringLiteral("info")});
        if (!info)
            return false;
        for (const QString &line : info->split(u'\n'))
            if (line.startsWith(QLatin1String("Default Source: ")))
                previousSource = line.mid(16);
        module = pactl({QStringLiteral("load-module"), QStringLiteral("module-null-sink"),
                        QStringLiteral("sink_name=") + SinkName});
        if (module)
            remap = pactl({QStringLiteral("load-module"), QStringLiteral("module-remap-source"),
                           QStringLiteral("source_name=") + MicrophoneName,
                           QStringLiteral("master=") + SinkName + QStringLiteral(".monitor")});
        return remap && pactl({QStringLiteral("set-default-source"), MicrophoneName});
    }

    // Plays a tone into the test sink, at once; the process ends when the tone has been played.
    void play(QProcess &player, int ms, int amplitude)
    {
        const QString path = dir.filePath(QStringLiteral("tono-%1.wav").arg(ms));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(toneWav(ms, amplitude));
        f.close();
        player.start(QStringLiteral("paplay"), {QStringLiteral("--device=") + SinkName, path});
        QVERIFY(player.waitForStarted(5000));
    }

private slots:
    void cleanupTestCase()
    {
        if (!previousSource.isEmpty())
            pactl({QStringLiteral("set-default-source"), previousSource});
        if (remap)
            pactl({QStringLiteral("unload-module"), *remap});
        if (module)
            pactl({QStringLiteral("unload-module"), *module});
    }

    void aToneIsRecordedWithItsLengthAndLevel()
    {
        if (!microphoneReady())
            QSKIP("no PulseAudio server reachable");
        QTRY_COMPARE_WITH_TIMEOUT(QMediaDevices::defaultAudioInput().id(), MicrophoneName.toUtf8(), 5000);
        WordRecorder recorder;
        Outcome outcome;
        watch(recorder, outcome);
        recorder.start();
        QVERIFY(recorder.isRecording());
        QTest::qWait(300); // silence before the word, to be trimmed
        QProcess player;
        play(player, 1200, 16000);
        QVERIFY(player.waitForFinished(10000));
        QTest::qWait(400);
        recorder.stop();
        QCOMPARE(outcome.ends, 1);
        QVERIFY2(outcome.take, qPrintable(outcome.problem));
        QVERIFY(!recorder.isRecording());
        QCOMPARE(outcome.take->channels, 1);
        // The tone and the margins, the silence around them cut.
        const qint64 ms = outcome.take->durationMs();
        QVERIFY2(ms >= 1100 && ms <= 1200 + 2 * SilenceMarginMs + 150, qPrintable(QString::number(ms)));
        const double level = peakLevel(*outcome.take);
        QVERIFY2(level > 0.4 && level < 0.6, qPrintable(QString::number(level))); // 16000 of 32767
        QVERIFY(outcome.loudestLevel > 0.4);
    }

    void aTakeEndsByItselfAfterFiveSeconds()
    {
        if (!microphoneReady())
            QSKIP("no PulseAudio server reachable");
        QTRY_COMPARE_WITH_TIMEOUT(QMediaDevices::defaultAudioInput().id(), MicrophoneName.toUtf8(), 5000);
        WordRecorder recorder;
        Outcome outcome;
        watch(recorder, outcome);
        QProcess player;
        play(player, 7000, 12000);
        QTest::qWait(200);
        QElapsedTimer clock;
        clock.start();
        recorder.start();
        QTRY_COMPARE_WITH_TIMEOUT(outcome.ends, 1, MaxRecordingMs + 4000);
        player.kill();
        player.waitForFinished(2000);
        QVERIFY(clock.elapsed() >= MaxRecordingMs - 500);
        QVERIFY(!recorder.isRecording());
        QVERIFY2(outcome.take, qPrintable(outcome.problem));
        QVERIFY2(outcome.take->durationMs() <= MaxRecordingMs && outcome.take->durationMs() >= MaxRecordingMs - 300,
                 qPrintable(QString::number(outcome.take->durationMs())));
        recorder.stop(); // idle: nothing more
        QCOMPARE(outcome.ends, 1);
    }

    void silenceGivesAProblemAndNoTake()
    {
        if (!microphoneReady())
            QSKIP("no PulseAudio server reachable");
        QTRY_COMPARE_WITH_TIMEOUT(QMediaDevices::defaultAudioInput().id(), MicrophoneName.toUtf8(), 5000);
        WordRecorder recorder;
        Outcome outcome;
        watch(recorder, outcome);
        recorder.start();
        // Silence that really came from the device, not a take that ended before any sound.
        QTRY_VERIFY_WITH_TIMEOUT(outcome.levels > 2, 5000);
        QTest::qWait(300);
        recorder.stop();
        QCOMPARE(outcome.ends, 1);
        QVERIFY(!outcome.take);
        QVERIFY2(outcome.problem.contains(QStringLiteral("non ha sentito")), qPrintable(outcome.problem));
    }

    void noMicrophoneIsSaid()
    {
        WordRecorder recorder;
        Outcome outcome;
        watch(recorder, outcome);
        recorder.start(QAudioDevice());
        QCOMPARE(outcome.ends, 1);
        QVERIFY(!outcome.take);
        QVERIFY(!recorder.isRecording());
        QVERIFY(outcome.problem.contains(QStringLiteral("microfono")));
    }
};

QTEST_GUILESS_MAIN(TestWordRecorder)
#include "tst_wordrecorder.moc"
