// Each drawing rule's fixture drawn as the reference Flash player draws it: the share of pixels
// within 40 per channel of the player's picture must reach the fixture's figure.
#include "DrawingTestSupport.h"

#include <QTest>

class TestRendering : public QObject {
    Q_OBJECT
private slots:
    void matchesReferencePlayer_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("minimumShare"); // per cent
        // The measured share, rounded down a little: a rule that breaks costs far more.
        QTest::newRow("gradient ramps") << "gradient-ramps" << 99.5;
        // Figures differ per fixture because each is its own measured share; shared-ratio
        // gradients and embedded fonts match least, near 98 %.
        QTest::newRow("gradient records sharing a ratio") << "gradient-shared-ratios" << 98.2;
        QTest::newRow("gradient modes") << "gradient-modes" << 99.9;
        QTest::newRow("gradient alpha") << "gradient-alpha" << 99.5;
        QTest::newRow("clip depth 0") << "clip-depth-zero" << 99.9;
        QTest::newRow("PlaceObject3 fields") << "placeobject3" << 99.5;
        QTest::newRow("PlaceObject3 fields, version 10") << "placeobject3-v10" << 99.5;
        QTest::newRow("text-field boxes") << "text-boxes" << 99.99;
        QTest::newRow("morph shapes at 0, 0.5, 1") << "morph-shapes" << 99.3;
        QTest::newRow("embedded fonts: four faces, sizes, colours, justify, clip") << "embedded-fonts" << 98.8;
        QTest::newRow("HTML faces holding only their own glyphs") << "html-faces" << 98.6;
        QTest::newRow("DefineFont2: margins, indent, leading, alignments") << "embedded-font2" << 99.6;
        QTest::newRow("strokes under stretches and skews") << "stroke-transforms" << 99.6;
        QTest::newRow("a script that draws, colours and hides") << "script-drawing" << 99.8;
        QTest::newRow("gotoAndStop on frame 1, a sprite's own goto") << "script-goto" << 99.9;
    }

    void matchesReferencePlayer()
    {
        QFETCH(QString, name);
        QFETCH(double, minimumShare);
        // Each fixture is a pair: name.swf to draw and name.png, the reference player's picture of
        // it.
        const QString base = QStringLiteral(FIXTURES_DIR "/fixtures/rendering/") + name;
        // Both images are taken to RGB32 so pixel() returns opaque values whose channels compare
        // directly.
        const QImage reference = QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
        QVERIFY2(!reference.isNull(), qPrintable(base));
        Drawing drawing;
        QVERIFY2(drawing.load(base + QStringLiteral(".swf")), qPrintable(drawing.problem()));
        // Drawn at the reference's size and on the movie's own background, so the loop can index
        // both images with the same x and y and empty stage areas match.
        const QImage ours = renderDrawing(drawing, reference.size(), drawing.movie()->background()).convertToFormat(QImage::Format_RGB32);
        qint64 close = 0;
        for (int y = 0; y < ours.height(); ++y)
            for (int x = 0; x < ours.width(); ++x) {
                const QRgb a = ours.pixel(x, y), b = reference.pixel(x, y);
                // A pixel counts as close only when all three channels are within 40; alpha plays
                // no part.
                close += std::abs(qRed(a) - qRed(b)) <= 40 && std::abs(qGreen(a) - qGreen(b)) <= 40
                    && std::abs(qBlue(a) - qBlue(b)) <= 40;
            }
        // For a 400×300 image of 120,000 pixels, 119,400 close pixels give 99.5 %, the figure the
        // gradient ramps need.
        const double share = 100.0 * double(close) / double(ours.width() * ours.height());
        // The failure message prints the measured share with two decimals, so the row's figure can
        // be compared with it.
        QVERIFY2(share >= minimumShare, qPrintable(QStringLiteral("%1: %2 % of pixels match").arg(name).arg(share, 0, 'f', 2)));
    }
};

QTEST_MAIN(TestRendering)
#include "tst_rendering.moc"
