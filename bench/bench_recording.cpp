// A word recorded in the colours panel, from the end of the take to the file: the silence cut
// from a full 5 s take and the wav written into the user's folder. Goal: under 20 ms.
#include "BenchMain.h"
#include "speech/RecordedTake.h"
#include "speech/WavFile.h"
#include "speech/WordRecorder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// The longest take: a second of room noise, three of a spoken-like tone, a second of noise.
PcmSound fullTake()
{
    PcmSound s;
    s.sampleRate = 22050;
    s.channels = 1;
    const int frames = s.sampleRate * MaxRecordingMs / 1000;
    s.samples.reserve(frames * 2);
    for (int i = 0; i < frames; ++i) {
        const bool word = i >= s.sampleRate && i < frames - s.sampleRate;
        const int v = word ? int(12000 * std::sin(i * 0.06) * std::sin(i * 0.0007)) : (i * 7919) % 300 - 150;
        s.samples.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
    }
    return s;
}

void BM_TrimAndSaveAFullTake(benchmark::State &state)
{
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
    const PcmSound take = fullTake();
    for (auto _ : state) {
        const SavedRecording saved = saveRecording(trimSilence(take), QStringLiteral(" Rosso"));
        if (saved.name != QStringLiteral("rosso.wav"))
            state.SkipWithError("the take was not saved");
        state.PauseTiming();
        QFile::remove(data.filePath(QStringLiteral("Tingolo/vociregistrate/rosso.wav")));
        state.ResumeTiming();
    }
    state.SetLabel("5 s, 22050 Hz mono; goal < 20 ms");
}
BENCHMARK(BM_TrimAndSaveAFullTake)->Unit(benchmark::kMillisecond)->Iterations(100);

} // namespace

int main(int argc, char **argv) { return runBenchmarks<QCoreApplication>(argc, argv); }
