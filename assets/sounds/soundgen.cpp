// Makes the program's effect sounds: a soft beep, a cheerful colouring chime and the short
// fanfare of a finished drawing.
// Usage: soundgen <folder>   (writes bip.wav, colora.wav and festa.wav there)
//
// All are quiet sine tones with a gentle rise and a long fall, so that nothing clicks and
// nothing startles a small child.

#include "speech/WavFile.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

constexpr int Rate = 22050;

struct Note {
    double startSeconds;
    double frequency;
    double lengthSeconds;
    double loudness; // 0..1 of full scale
};

// One bell-like note: a short raised-cosine attack, then an exponential fall reaching silence
// at the note's end, with a touch of the octave for warmth.
void addNote(std::vector<double> &mix, const Note &n)
{
    const int start = int(n.startSeconds * Rate);
    const int length = int(n.lengthSeconds * Rate);
    const int attack = int(0.008 * Rate);
    for (int i = 0; i < length && start + i < int(mix.size()); ++i) {
        const double t = double(i) / Rate;
        const double rise = i < attack ? 0.5 - 0.5 * std::cos(std::numbers::pi * i / attack) : 1.0;
        const double fall = std::exp(-5.0 * double(i) / length) * (1.0 - double(i) / length);
        const double wave = std::sin(2 * std::numbers::pi * n.frequency * t)
                            + 0.2 * std::sin(4 * std::numbers::pi * n.frequency * t);
        mix[size_t(start + i)] += n.loudness * rise * fall * wave / 1.2;
    }
}

bool write(const QString &path, const std::vector<Note> &notes, double seconds)
{
    std::vector<double> mix(size_t(seconds * Rate), 0.0);
    for (const Note &n : notes)
        addNote(mix, n);
    PcmSound sound;
    sound.sampleRate = Rate;
    sound.channels = 1;
    sound.samples.resize(qsizetype(mix.size() * 2));
    for (size_t i = 0; i < mix.size(); ++i) {
        const double v = std::clamp(mix[i], -1.0, 1.0);
        qToLittleEndian<qint16>(qint16(std::lround(v * 32767)), sound.samples.data() + 2 * i);
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(encodeWav(sound)) > 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen <folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // The beep: one short, soft E6.
    const bool bip = write(folder + "/bip.wav", {{0.0, 1318.5, 0.12, 0.30}}, 0.13);
    // Colouring: a quick rising C major arpeggio (C6 E6 G6 C7), the last note left to ring.
    const bool colora = write(folder + "/colora.wav",
                              {{0.00, 1046.5, 0.22, 0.22},
                               {0.07, 1318.5, 0.22, 0.22},
                               {0.14, 1568.0, 0.24, 0.22},
                               {0.21, 2093.0, 0.40, 0.24}},
                              0.62);
    // A finished drawing: two quick rising runs and a held major chord, about 2.5 s, so it
    // ends before the celebration's 3 s of stars.
    const bool festa = write(folder + "/festa.wav",
                             {{0.00, 784.0, 0.20, 0.18},
                              {0.10, 1046.5, 0.20, 0.18},
                              {0.20, 1318.5, 0.20, 0.18},
                              {0.30, 1568.0, 0.30, 0.20},
                              {0.55, 1046.5, 0.20, 0.18},
                              {0.65, 1318.5, 0.20, 0.18},
                              {0.75, 1568.0, 0.20, 0.18},
                              {0.85, 2093.0, 0.35, 0.20},
                              {1.15, 1046.5, 1.30, 0.14},
                              {1.15, 1318.5, 1.30, 0.14},
                              {1.15, 1568.0, 1.30, 0.14},
                              {1.15, 2093.0, 1.30, 0.14}},
                             2.5);
    return bip && colora && festa ? 0 : 1;
}
