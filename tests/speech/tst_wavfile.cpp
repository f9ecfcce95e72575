// Reading wav files the users record with any tool, and the program's own effect sounds.
#include "speech/WavFile.h"

#include <QFile>
#include <QTest>
#include <QtEndian>
#include <cstring>

namespace {

// This writes the low 16 bits of v little-endian, so a negative sample such as -32768 comes out as
// its two's complement bytes.
QByteArray le16(int v)
{
    QByteArray b(2, '\0');
    qToLittleEndian<quint16>(quint16(v), b.data());
    return b;
}
QByteArray le32(qint64 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(quint32(v), b.data());
    return b;
}
QByteArray chunk(const char *id, const QByteArray &body, qint64 claimedSize = -1)
{
    // The size field holds the body's true length unless claimedSize is given, which lets rows
    // describe chunks larger than their bytes. An odd body gets a zero pad byte that the size does
    // not count, so a LIST chunk with abc takes 12 bytes.
    QByteArray c = QByteArray(id, 4) + le32(claimedSize < 0 ? body.size() : claimedSize) + body;
    if (body.size() & 1)
        c.append('\0');
    return c;
}
QByteArray fmtBody(int tag, int channels, int rate, int bits, bool extensible = false)
{
    // Block align and byte rate follow from the format: 2 channels of 16 bits give an align of 4
    // and, at 44100 Hz, 176400 bytes a second.
    const int align = channels * bits / 8;
    QByteArray b = le16(extensible ? 0xFFFE : tag) + le16(channels) + le32(rate) + le32(rate * align)
                   + le16(align) + le16(bits);
    // In the extensible form, the format field holds 0xFFFE and the real tag sits in the first two
    // bytes of the subformat field, after the size 22, the valid bits and a zero channel mask.
    if (extensible)
        b += le16(22) + le16(bits) + le32(0) + le16(tag) + QByteArray(14, '\x10');
    return b;
}
QByteArray riff(const QByteArray &chunks) { return "RIFF" + le32(4 + chunks.size()) + "WAVE" + chunks; }

QVector<qint16> samplesOf(const PcmSound &s)
{
    QVector<qint16> v;
    // This reads little-endian pairs; the i + 1 bound leaves out a lone trailing byte.
    for (qsizetype i = 0; i + 1 < s.samples.size(); i += 2)
        v << qFromLittleEndian<qint16>(s.samples.constData() + i);
    return v;
}

} // namespace

class TestWavFile : public QObject {
    Q_OBJECT
private slots:
    void decodesUncompressedFormats_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<QVector<qint16>>("samples");
        const QByteArray s16 = le16(0) + le16(16384) + le16(-32768) + le16(32767);
        QTest::newRow("16 bit mono") << riff(chunk("fmt ", fmtBody(1, 1, 22050, 16)) + chunk("data", s16))
                                     << 22050 << 1 << QVector<qint16>{0, 16384, -32768, 32767};
        QTest::newRow("16 bit stereo") << riff(chunk("fmt ", fmtBody(1, 2, 44100, 16)) + chunk("data", s16))
                                       << 44100 << 2 << QVector<qint16>{0, 16384, -32768, 32767};
        // The expected values equal (byte - 128) × 256: 0x80 gives 0, 0xC0 gives 16384, 0x00 gives
        // -32768 and 0xFF gives 32512.
        QTest::newRow("8 bit unsigned") << riff(chunk("fmt ", fmtBody(1, 1, 8000, 8)) + chunk("data", QByteArray("\x80\xC0\x00\xFF", 4)))
                                        << 8000 << 1 << QVector<qint16>{0, 16384, -32768, 32512};
        // The expected values are the top 16 bits of each 3-byte little-endian sample: 0x400000
        // gives 16384 and 0x7FFFFF gives 32767.
        QTest::newRow("24 bit") << riff(chunk("fmt ", fmtBody(1, 1, 48000, 24)) + chunk("data", QByteArray("\x00\x00\x40\xFF\xFF\x7F", 6)))
                                << 48000 << 1 << QVector<qint16>{16384, 32767};
        float f[3] = {0.5f, -1.0f, 2.0f};
        // The expected values fit a scale of 32767 with rounding and clipping: 0.5 gives 16384,
        // -1.0 gives -32767, and 2.0 is clipped to 32767.
        QTest::newRow("32 bit float, clipped") << riff(chunk("fmt ", fmtBody(3, 1, 16000, 32)) + chunk("data", QByteArray(reinterpret_cast<char *>(f), 12)))
                                               << 16000 << 1 << QVector<qint16>{16384, -32767, 32767};
        QTest::newRow("extensible 16 bit") << riff(chunk("fmt ", fmtBody(1, 1, 22050, 16, true)) + chunk("data", s16))
                                           << 22050 << 1 << QVector<qint16>{0, 16384, -32768, 32767};
        // The three-byte LIST body is padded to four, so the decoder must honour the pad to land
        // on the data chunk.
        QTest::newRow("odd chunk before data") << riff(chunk("fmt ", fmtBody(1, 1, 22050, 16)) + chunk("LIST", "abc") + chunk("data", le16(7)))
                                               << 22050 << 1 << QVector<qint16>{7};
        // The data chunk claims 1000 bytes but holds 4; the decoder keeps the samples that are
        // there instead of refusing the file.
        QTest::newRow("data cut short") << riff(chunk("fmt ", fmtBody(1, 1, 22050, 16)) + chunk("data", le16(5) + le16(6), 1000))
                                        << 22050 << 1 << QVector<qint16>{5, 6};
    }
    void decodesUncompressedFormats()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(QVector<qint16>, samples);
        const auto sound = decodeWav(file);
        QVERIFY(sound);
        QCOMPARE(sound->sampleRate, rate);
        QCOMPARE(sound->channels, channels);
        QCOMPARE(samplesOf(*sound), samples);
    }

    void refusesWhatItCannotPlay_data()
    {
        QTest::addColumn<QByteArray>("file");
        const QByteArray data = chunk("data", le16(1) + le16(2));
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not riff") << QByteArray("ID3\x04 this is an mp3 file........");
        QTest::newRow("riff without wave") << QByteArray("RIFF\x04\x00\x00\x00AVI ", 12);
        QTest::newRow("no fmt") << riff(data);
        QTest::newRow("no data") << riff(chunk("fmt ", fmtBody(1, 1, 22050, 16)));
        // A data chunk that is present but empty is refused, like a missing one.
        QTest::newRow("empty data") << riff(chunk("fmt ", fmtBody(1, 1, 22050, 16)) + chunk("data", {}));
        QTest::newRow("adpcm") << riff(chunk("fmt ", fmtBody(2, 1, 22050, 4)) + data);
        QTest::newRow("12 bit") << riff(chunk("fmt ", fmtBody(1, 1, 22050, 12)) + data);
        QTest::newRow("no channels") << riff(chunk("fmt ", fmtBody(1, 0, 22050, 16)) + data);
        // Header values are checked: a rate of 5 Hz, zero channels or a sample size of 12 bits is
        // refused even though the chunks are complete.
        QTest::newRow("absurd rate") << riff(chunk("fmt ", fmtBody(1, 1, 5, 16)) + data);
        QTest::newRow("fmt cut short") << riff(chunk("fmt ", fmtBody(1, 1, 22050, 16).left(10)) + data);
        // Sizes claimed past the end of the file, whether in fmt or in a chunk to be skipped
        // before data, must be refused rather than read or stepped over.
        QTest::newRow("fmt past the end") << riff(chunk("fmt ", fmtBody(1, 1, 22050, 16), 0x7FFFFFF0));
        QTest::newRow("huge chunk before data") << riff(chunk("fmt ", fmtBody(1, 1, 22050, 16)) + chunk("junk", "x", 0xFFFFFFF0) + data);
        QByteArray badAlign = fmtBody(1, 1, 22050, 16);
        // Offset 12 of the fmt body is the block align field; 7 contradicts the 2 that one 16-bit
        // channel needs.
        qToLittleEndian<quint16>(7, badAlign.data() + 12);
        QTest::newRow("block align wrong") << riff(chunk("fmt ", badAlign) + data);
    }
    void refusesWhatItCannotPlay()
    {
        QFETCH(QByteArray, file);
        QVERIFY(!decodeWav(file));
    }

    void encodedSoundReadsBack()
    {
        // Stereo at 11025 Hz with negative samples must come back byte for byte through encodeWav
        // and decodeWav.
        PcmSound s{11025, 2, le16(1) + le16(-2) + le16(300) + le16(-300)};
        const auto back = decodeWav(encodeWav(s));
        QVERIFY(back);
        QCOMPARE(back->sampleRate, 11025);
        QCOMPARE(back->channels, 2);
        QCOMPARE(back->samples, s.samples);
    }

    // The effect sounds the build lays beside the program: short, small, soft, without clicks.
    void effectSoundsAreShortAndSoft_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("beep") << "bip.wav";
        QTest::newRow("colouring") << "colora.wav";
    }
    // How long a sound lasts: the player stops counting a sound as playing after it.
    void durationFollowsRateAndChannels_data()
    {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<qint64>("ms");
        // Duration is the bytes divided by 2 × channels to get frames, then divided by the rate:
        // 176400 bytes of stereo at 44100 Hz make 44100 frames, one second. A zero rate gives 0.
        QTest::newRow("a second, mono") << 22050 << 1 << 44100 << qint64(1000);
        QTest::newRow("a second, stereo") << 44100 << 2 << 176400 << qint64(1000);
        QTest::newRow("a quarter second, 8 kHz") << 8000 << 1 << 4000 << qint64(250);
        QTest::newRow("no samples") << 22050 << 1 << 0 << qint64(0);
        QTest::newRow("no rate") << 0 << 1 << 4000 << qint64(0);
    }
    void durationFollowsRateAndChannels()
    {
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(int, bytes);
        QFETCH(qint64, ms);
        PcmSound sound;
        sound.sampleRate = rate;
        sound.channels = channels;
        sound.samples = QByteArray(bytes, '\0');
        QCOMPARE(sound.durationMs(), ms);
    }

    void effectSoundsAreShortAndSoft()
    {
        QFETCH(QString, name);
        // PROGRAM_DIR comes from the build, so this reads the files laid beside the program rather
        // than test data.
        QFile file(QStringLiteral(PROGRAM_DIR "/suoni/") + name);
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.size() < 100 * 1024);
        const auto sound = decodeWav(bytes);
        QVERIFY(sound);
        QVERIFY(sound->frameCount() < sound->sampleRate); // under a second
        const QVector<qint16> v = samplesOf(*sound);
        // The sound must hold more than a twentieth of a second of values, so at 22050 Hz more
        // than 1102.
        QVERIFY(v.size() > sound->sampleRate / 20);
        int peak = 0;
        for (qint16 x : v)
            peak = std::max(peak, std::abs(int(x)));
        QVERIFY(peak > 3000 && peak < 16000); // audible, well below full scale
        QVERIFY(std::abs(int(v.first())) < 200 && std::abs(int(v.last())) < 200); // no click at either end
        // Every step between neighbouring values must stay under 8000, which rules out sudden
        // jumps inside the sound as well as at its ends.
        for (int i = 1; i < v.size(); ++i)
            QVERIFY2(std::abs(int(v[i]) - int(v[i - 1])) < 8000, "no jump between samples");
    }
};

QTEST_GUILESS_MAIN(TestWavFile)
#include "tst_wavfile.moc"
