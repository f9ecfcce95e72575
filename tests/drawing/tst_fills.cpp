// Fills of every kind drawn, and painted over as Flash's setRGB does: every colour replaced
// by the solid colour, alpha kept. Damaged bitmaps leave their fill out.
#include "DrawingTestSupport.h"

#include "drawing/GradientRamp.h"
#include "swf/Builder.h"

#include <QBuffer>
#include <QTest>

#include <zlib.h>

using SwfBuilder = swf::MovieBuilder;

// These declarations let the builder's types travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(swf::FillStyle)
Q_DECLARE_METATYPE(std::vector<swf::Tag>)
Q_DECLARE_METATYPE(swf::Gradient)
Q_DECLARE_METATYPE(swf::Rgba)

namespace {

// compressBound gives the worst-case output size, compress2 at level 9 writes the real length back
// into size, and resize trims the buffer to it. The result of compress2 is not checked.
swf::Bytes zlibOf(const swf::Bytes &plain)
{
    uLongf size = compressBound(uLong(plain.size()));
    swf::Bytes out(size);
    compress2(out.data(), &size, plain.data(), uLong(plain.size()), 9);
    out.resize(size);
    return out;
}

// Builds a 2 × 2 bitmap with id 900, the id bitmapFill refers to, holding 4 bytes per pixel. Each
// pixel has alpha 255 and green 200, so it shows as (0, 200, 0). Cutting the compressed stream in
// half makes it impossible to inflate.
swf::Tag losslessGreen(bool damaged)
{
    swf::DefineBitsLossless b;
    b.id = 900;
    b.version = 2;
    b.format = 5;
    b.width = b.height = 2;
    swf::Bytes argb(16, 0);
    for (size_t i = 0; i < argb.size(); i += 4) {
        argb[i] = 255; // alpha, red, green, blue
        argb[i + 2] = 200;
    }
    b.zlibData = zlibOf(argb);
    if (damaged)
        b.zlibData.resize(b.zlibData.size() / 2);
    return {b};
}

// Encodes an 8 × 8 blue JPEG at quality 95. The damaged form keeps the first 20 bytes and appends
// 40 filler bytes, so decoding must fail.
swf::Tag jpegBlue(bool damaged)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 255));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 95);
    QByteArray data = buffer.data();
    if (damaged)
        data = data.left(20) + QByteArray(40, '\x55');
    return {swf::DefineBitsJpeg{2, 900, swf::Bytes(data.begin(), data.end()), {}}};
}

swf::FillStyle bitmapFill(uint8_t type)
{
    swf::FillStyle f;
    f.type = type;
    f.bitmapId = 900;
    // Bitmap pixels to twips: each of the 2 (or 8) pixels stretched over the 100-pixel square.
    f.matrix = swf::Matrix::scaleRotate(1000, 1000, 0, swf::Twips(0), swf::Twips(0));
    return f;
}

swf::FillStyle gradient(uint8_t type, swf::Rgba from, swf::Rgba to)
{
    swf::FillStyle f;
    f.type = type;
    // The gradient square (32768 twips) scaled onto the 100-pixel square centred at (50,50).
    f.matrix = swf::Matrix::scaleRotate(2000.0 / 32768, 2000.0 / 32768, 0, swf::Twips(1000), swf::Twips(1000));
    f.gradient.records = {{0, from}, {255, to}};
    return f;
}

} // namespace

class TestFills : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the fill, extra definition tags, the expected colour at the centre before and
    // after painting, and a per-channel tolerance.
    void fills_data()
    {
        QTest::addColumn<swf::FillStyle>("fill");
        QTest::addColumn<std::vector<swf::Tag>>("extra");
        QTest::addColumn<QColor>("before");
        QTest::addColumn<QColor>("painted");
        QTest::addColumn<int>("tolerance");
        swf::FillStyle half;
        half.color = {0, 0, 255, 128};
        // Blue at alpha 128 over white gives about (127, 127, 255). Painted red with the alpha
        // kept, it gives about (255, 127, 127).
        QTest::newRow("translucent solid keeps its alpha") << half << std::vector<swf::Tag>{} << QColor(127, 127, 255) << QColor(255, 127, 127) << 2;
        QTest::newRow("linear gradient") << gradient(swf::FillStyle::LinearGradient, {0, 0, 0, 255}, {255, 255, 255, 255})
                                         << std::vector<swf::Tag>{} << QColor(128, 128, 128) << QColor(255, 0, 0) << 4;
        QTest::newRow("radial gradient centre") << gradient(swf::FillStyle::RadialGradient, {0, 128, 0, 255}, {255, 255, 255, 255})
                                                << std::vector<swf::Tag>{} << QColor(0, 128, 0) << QColor(255, 0, 0) << 6;
        QTest::newRow("lossless bitmap, clipped") << bitmapFill(swf::FillStyle::ClippedBitmap) << std::vector<swf::Tag>{losslessGreen(false)}
                                                  << QColor(0, 200, 0) << QColor(255, 0, 0) << 2;
        QTest::newRow("lossless bitmap, repeating") << bitmapFill(swf::FillStyle::RepeatingBitmapHard)
                                                    << std::vector<swf::Tag>{losslessGreen(false)} << QColor(0, 200, 0) << QColor(255, 0, 0) << 2;
        QTest::newRow("JPEG bitmap") << bitmapFill(swf::FillStyle::ClippedBitmap) << std::vector<swf::Tag>{jpegBlue(false)}
                                     << QColor(0, 0, 255) << QColor(255, 0, 0) << 8;
        // When the bitmap cannot be used, the fill is left out and the white stage shows. Painting
        // then changes nothing visible, hence white both times with no tolerance.
        QTest::newRow("damaged zlib bitmap left out") << bitmapFill(swf::FillStyle::ClippedBitmap)
                                                      << std::vector<swf::Tag>{losslessGreen(true)} << QColor(Qt::white) << QColor(Qt::white) << 0;
        QTest::newRow("damaged JPEG left out") << bitmapFill(swf::FillStyle::ClippedBitmap) << std::vector<swf::Tag>{jpegBlue(true)}
                                               << QColor(Qt::white) << QColor(Qt::white) << 0;
        QTest::newRow("missing bitmap left out") << bitmapFill(swf::FillStyle::ClippedBitmap) << std::vector<swf::Tag>{}
                                                 << QColor(Qt::white) << QColor(Qt::white) << 0;
    }
    void fills()
    {
        QFETCH(swf::FillStyle, fill);
        QFETCH(std::vector<swf::Tag>, extra);
        QFETCH(QColor, before);
        QFETCH(QColor, painted);
        QFETCH(int, tolerance);
        // The 100 × 100 stage is white, and a square fills all of it inside a sprite named "s", so
        // paint reaches it by that name.
        SwfBuilder b(100, 100, {255, 255, 255, 255});
        for (const auto &t : extra)
            b.add(t);
        const uint16_t shape = b.polygonWithFill({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, fill);
        b.add(SwfBuilder::place(1, b.sprite({SwfBuilder::place(1, shape)}), "s"));
        const swf::Bytes bytes = b.finish();
        Drawing d;
        QVERIFY(d.loadData(QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size()))));
        // Compares red, green and blue within the row's tolerance and ignores alpha.
        auto near = [&](QColor got, QColor want) {
            return std::abs(got.red() - want.red()) <= tolerance && std::abs(got.green() - want.green()) <= tolerance
                && std::abs(got.blue() - want.blue()) <= tolerance;
        };
        // A 200 × 200 render doubles the stage; stage point 50,50 samples the middle of the fill.
        QColor got = pixelAtStage(d, renderDrawing(d, {200, 200}), {50, 50});
        QVERIFY2(near(got, before), qPrintable(got.name()));
        QVERIFY(d.paint(QStringLiteral("s"), qRgb(255, 0, 0)));
        got = pixelAtStage(d, renderDrawing(d, {200, 200}), {50, 50});
        QVERIFY2(near(got, painted), qPrintable(got.name()));
    }

    // Ramp entries where the record order, not the ratios alone, decides the colour.
    void gradientRamp_data()
    {
        QTest::addColumn<swf::Gradient>("gradient");
        QTest::addColumn<int>("entry");
        QTest::addColumn<swf::Rgba>("colour");
        const swf::Rgba red{255, 0, 0, 255}, green{0, 160, 0, 255}, blue{0, 0, 255, 255}, white{255, 255, 255, 255};
        auto ramp = [](std::vector<swf::GradientRecord> records, uint8_t interpolation = 0) {
            swf::Gradient g;
            g.records = std::move(records);
            g.interpolation = interpolation;
            return g;
        };
        // Of two records at 128, the first keeps its colour for 128 and 129. The second takes over
        // from 130 and is already blending toward white, giving (4, 4, 255).
        const auto equal = ramp({{0, red}, {128, green}, {128, blue}, {255, white}});
        QTest::newRow("equal ratios: first at its ratio") << equal << 128 << green;
        QTest::newRow("equal ratios: first keeps one more entry") << equal << 129 << green;
        QTest::newRow("equal ratios: second takes over") << equal << 130 << swf::Rgba{4, 4, 255, 255};
        // A record whose ratio is lower than the one before it: green holds up to 200, blue takes
        // entry 201, and from 202 the ramp blends toward white.
        const auto lower = ramp({{0, red}, {200, green}, {100, blue}, {255, white}});
        QTest::newRow("lower ratio: previous up to its ratio") << lower << 200 << green;
        QTest::newRow("lower ratio: takes over the next entry") << lower << 201 << blue;
        QTest::newRow("lower ratio: then jumps ahead") << lower << 202 << swf::Rgba{168, 168, 255, 255};
        const auto unreachable = ramp({{0, red}, {255, green}, {10, blue}});
        QTest::newRow("out of reach: never shows") << unreachable << 255 << green;
        // The blue record at ratio 10 follows one at 255 and is not sorted in. Entry 10 therefore
        // stays on the red-to-green blend: red 255 − 10 = 245, green 160 × 10 / 255 ≈ 6.
        QTest::newRow("out of reach: not sorted in") << unreachable << 10 << swf::Rgba{245, 6, 0, 255};
        const auto padded = ramp({{64, red}, {192, blue}});
        QTest::newRow("before the first ratio") << padded << 0 << red;
        QTest::newRow("after the last ratio") << padded << 255 << blue;
        const swf::Rgba cyan{0, 255, 255, 255}, black{0, 0, 0, 255}, yellow{255, 220, 0, 255};
        // Five records share ratio 100. Each later one of the run takes one entry, and the last
        // one pads to 255, as the four rows below read.
        const auto sharedEnd = ramp({{31, red}, {80, green}, {100, cyan}, {100, red}, {100, blue}, {100, black}, {100, yellow}}, 1);
        QTest::newRow("shared end: one entry each") << sharedEnd << 103 << blue;
        QTest::newRow("shared end: the one before the last") << sharedEnd << 104 << black;
        QTest::newRow("shared end: the last pads") << sharedEnd << 105 << yellow;
        QTest::newRow("shared end: the last pads to 255") << sharedEnd << 255 << yellow;
        const auto twoPairs = ramp({{70, red}, {70, blue}, {140, green}, {140, white}});
        QTest::newRow("two pairs: the first of the end pair") << twoPairs << 141 << green;
        QTest::newRow("two pairs: the last pads") << twoPairs << 142 << white;
        QTest::newRow("one entry per record") << ramp({{0, red}, {1, green}, {2, blue}, {3, white}}) << 2 << blue;
        // With interpolation 1, red to blue at entry 128 gives 187 and 188 rather than about 128
        // per channel.
        QTest::newRow("linear light") << ramp({{0, red}, {255, blue}}, 1) << 128 << swf::Rgba{187, 0, 188, 255};
        // Blending toward transparent red keeps the RGB at 255, 0, 0 and only halves the alpha to
        // 127.
        QTest::newRow("straight alpha keeps the hue") << ramp({{0, red}, {255, {255, 0, 0, 0}}}) << 128 << swf::Rgba{255, 0, 0, 127};
        QTest::newRow("empty is black") << ramp({}) << 7 << swf::Rgba{0, 0, 0, 255};
    }
    void gradientRamp()
    {
        QFETCH(swf::Gradient, gradient);
        QFETCH(int, entry);
        QFETCH(swf::Rgba, colour);
        // The :: prefix reaches the free gradientRamp function, which this slot's name hides. Its
        // result is indexed by entry from 0 to 255, and each channel may differ by 1.
        const swf::Rgba got = ::gradientRamp(gradient)[size_t(entry)];
        QVERIFY2(std::abs(got.r - colour.r) <= 1 && std::abs(got.g - colour.g) <= 1 && std::abs(got.b - colour.b) <= 1
                     && std::abs(got.a - colour.a) <= 1,
                 qPrintable(QStringLiteral("%1,%2,%3,%4").arg(got.r).arg(got.g).arg(got.b).arg(got.a)));
    }
};

QTEST_MAIN(TestFills)
#include "tst_fills.moc"
