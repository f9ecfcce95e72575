// Reading drawings made to the authoring convention, and refusing those that break it.
#include "compiler/SvgReader.h"

#include <QDir>
#include <QTest>

namespace {

// Joins the name onto the fixtures folder under TESTS_DIR without checking that the file exists.
// The "no file" row depends on this: a missing fixture only shows up as the reader's own
// "impossibile aprire" error.
QString fixture(const QString &name)
{
    return QStringLiteral(TESTS_DIR "/fixtures/") + name;
}

// For fixtures that must follow the convention. A read error stops the whole test run through
// qFatal, naming the fixture and the reader's text, rather than failing a single slot. On success
// the drawing is moved out of the variant.
SvgDrawing readGood(const QString &name)
{
    SvgReadResult result = readSvgDrawingFile(fixture(name));
    if (auto *error = std::get_if<SvgReadError>(&result))
        qFatal("%s: %s", qPrintable(name), qPrintable(error->text()));
    return std::get<SvgDrawing>(std::move(result));
}

// Compares each of the four edges separately within the tolerance, 0.05 view-box units by default,
// so rounding from curves and transforms is absorbed. For example, a left edge of 109.98 against
// 110 passes, but 109.9 fails.
bool fuzzyRect(const QRectF &a, const QRectF &b, qreal tolerance = 0.05)
{
    return std::abs(a.left() - b.left()) <= tolerance && std::abs(a.top() - b.top()) <= tolerance
        && std::abs(a.right() - b.right()) <= tolerance && std::abs(a.bottom() - b.bottom()) <= tolerance;
}

} // namespace

class TestSvgReader : public QObject {
    Q_OBJECT
private slots:
    // good.svg has a 200 × 150 view box shown at 400 × 300, so size and view box are kept apart.
    // Its six regions must come out ordered by number, so that regions[i].number equals i + 1.
    void documentFrame()
    {
        const SvgDrawing drawing = readGood(QStringLiteral("good.svg"));
        QCOMPARE(drawing.viewBox, QRectF(0, 0, 200, 150));
        QCOMPARE(drawing.size, QSizeF(400, 300));
        QCOMPARE(drawing.regions.size(), 6);
        for (int i = 0; i < drawing.regions.size(); ++i)
            QCOMPARE(drawing.regions[i].number, i + 1);
    }

    // Each region's area in document coordinates: the view box's units, with the transforms
    // of the element and of all its groups applied.
    void regionAreas_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QRectF>("bounds");
        QTest::addColumn<QPointF>("inside");
        QTest::addColumn<QPointF>("outside");
        QTest::addColumn<QColor>("fill");
        // A null bounds rect makes regionAreas skip the box check for the curved path; the inside
        // and outside points still test its shape.
        QTest::newRow("path with a curve") << 1 << QRectF() << QPointF(30, 30) << QPointF(5, 5) << QColor(255, 0, 0);
        // The expected box at 110,60 holds only if the group's translation is applied to the rect.
        QTest::newRow("rect in a translated group")
            << 2 << QRectF(110, 60, 20, 10) << QPointF(120, 65) << QPointF(105, 65) << QColor(255, 255, 255);
        QTest::newRow("circle in nested groups")
            << 3 << QRectF(80, 80, 40, 40) << QPointF(100, 100) << QPointF(82, 82) << QColor(0, 0, 0);
        // An invalid QColor() is expected here, so a region without a fill keeps no colour instead
        // of taking some default.
        QTest::newRow("ellipse without fill")
            << 4 << QRectF(130, 110, 40, 20) << QPointF(150, 120) << QPointF(131, 111) << QColor();
        QTest::newRow("polygon") << 5 << QRectF(10, 100, 30, 30) << QPointF(25, 110) << QPointF(12, 128)
                                 << QColor(0, 0, 0);
        // The point 175,15 lies inside the bounding box 160..190 but must be outside the area. So
        // a group's area is made of its shapes, and the gap between them is not part of it.
        QTest::newRow("group of shapes, one closed by its end point")
            << 6 << QRectF(160, 10, 30, 10) << QPointF(185, 15) << QPointF(175, 15) << QColor(0x12, 0x34, 0x56);
    }
    void regionAreas()
    {
        QFETCH(int, number);
        QFETCH(QRectF, bounds);
        QFETCH(QPointF, inside);
        QFETCH(QPointF, outside);
        QFETCH(QColor, fill);
        const SvgDrawing drawing = readGood(QStringLiteral("good.svg"));
        // Regions are indexed by number - 1, which relies on the numbered order that documentFrame
        // checks.
        const SvgRegion &region = drawing.regions[number - 1];
        // On a mismatch, the message prints the box that was actually read, so the fixture or the
        // expectation can be corrected.
        if (!bounds.isNull())
            QVERIFY2(fuzzyRect(region.area.boundingRect(), bounds),
                     qPrintable(QStringLiteral("bounds %1,%2 %3x%4")
                                    .arg(region.area.boundingRect().x())
                                    .arg(region.area.boundingRect().y())
                                    .arg(region.area.boundingRect().width())
                                    .arg(region.area.boundingRect().height())));
        QVERIFY(region.area.contains(inside));
        QVERIFY(!region.area.contains(outside));
        QCOMPARE(region.fill, fill);
        // The element text must carry the source id attribute, because error messages point at a
        // region through this text.
        QVERIFY(region.element.contains(QStringLiteral("id=\"%1\"").arg(number)));
    }

    void lineArtKeepsPens()
    {
        const SvgDrawing drawing = readGood(QStringLiteral("good.svg"));
        // good.svg's line art holds two painted paths: a stroked outline first and a filled dot
        // second, in document order.
        QCOMPARE(drawing.lineArt.size(), 2);
        const SvgPaintedPath &stroke = drawing.lineArt[0];
        // A path that is only stroked carries an invalid fill colour, not a transparent one.
        QVERIFY(!stroke.fill.isValid());
        QCOMPARE(stroke.pen.color(), QColor(0, 0, 0));
        QCOMPARE(stroke.pen.widthF(), 6.0);  // 3 in a group scaled by 2
        QCOMPARE(stroke.pen.capStyle(), Qt::RoundCap);
        QCOMPARE(stroke.pen.joinStyle(), Qt::RoundJoin);
        QVERIFY(fuzzyRect(stroke.path.boundingRect(), QRectF(10, 10, 180, 130)));
        const SvgPaintedPath &dot = drawing.lineArt[1];
        // A path that is only filled carries a pen with the Qt::NoPen style.
        QCOMPARE(dot.fill, QColor(0, 0, 0));
        QCOMPARE(dot.pen.style(), Qt::NoPen);
        QVERIFY(fuzzyRect(dot.path.boundingRect(), QRectF(90, 90, 20, 20)));
    }

    // The background rect and the <use> are decoration; definitions and hidden elements are not.
    void decorationInDocumentOrder()
    {
        const SvgDrawing drawing = readGood(QStringLiteral("good.svg"));
        // Only the background rect and the <use> count as decoration.
        QCOMPARE(drawing.decoration.size(), 2);
        const SvgDecoration &background = drawing.decoration[0];
        QCOMPARE(background.paint.fill, QColor(0, 255, 0));
        QVERIFY(fuzzyRect(background.paint.path.boundingRect(), QRectF(0, 0, 200, 150)));
        // The paint orders interleave decoration with regions: the background comes before region
        // 1, and the used shape comes after region 6.
        QVERIFY(background.paintOrder < drawing.regions[0].paintOrder);
        const SvgDecoration &used = drawing.decoration[1];
        QCOMPARE(used.paint.fill, QColor(0, 0, 255));
        QVERIFY(fuzzyRect(used.paint.path.boundingRect(), QRectF(3, 140, 5, 5)));
        QVERIFY(used.paintOrder > drawing.regions[5].paintOrder);
    }

    // The example of drawings/README.md: a house of four regions, the sun as decoration.
    void readmeExample()
    {
        const SvgDrawing drawing = readGood(QStringLiteral("readme-example.svg"));
        QCOMPARE(drawing.regions.size(), 4);
        QCOMPARE(drawing.decoration.size(), 1);
        // This fill is the sun's colour, the readme's single decoration.
        QCOMPARE(drawing.decoration[0].paint.fill, QColor(0xff, 0xd7, 0x00));
        QCOMPARE(drawing.lineArt.size(), 5);
        // The door knob is filled and stroked: one painted path with both.
        QCOMPARE(drawing.lineArt[4].fill, QColor(0, 0, 0));
        // The knob's pen width of 8 is read from the same element that gives its fill.
        QCOMPARE(drawing.lineArt[4].pen.widthF(), 8.0);
        // Stage point 400,200 must fall inside the third region, found at index 2.
        QVERIFY(drawing.regions[2].area.contains(QPointF(400, 200)));
    }

    // Each row gives the fixture, a piece of the element text the error must point at, and a piece
    // of the Italian message. The element is empty when the error concerns the whole file.
    void refusesBrokenConvention_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing region") << "missing-region.svg" << "" << "manca la regione 2";
        // For duplicates, the element text must include the source line, "(riga 5)", so the second
        // use can be found in the file.
        QTest::newRow("duplicated region") << "duplicate-region.svg" << "<circle id=\"2\"> (riga 5)" << "già usato";
        QTest::newRow("not a number") << "not-a-number.svg" << "<rect id=\"2a\">" << "numero intero";
        QTest::newRow("leading zero") << "leading-zero.svg" << "<rect id=\"02\">" << "senza zeri";
        QTest::newRow("region zero") << "region-zero.svg" << "<rect id=\"0\">" << "da 1 a 50";
        QTest::newRow("above fifty") << "above-fifty.svg" << "<rect id=\"51\">" << "al massimo il numero 50";
        QTest::newRow("open path") << "open-path.svg" << "<path id=\"2\">" << "non è chiusa";
        QTest::newRow("one open subpath") << "open-subpath.svg" << "<path id=\"1\">" << "non è chiusa";
        QTest::newRow("polyline") << "polyline-region.svg" << "<polyline id=\"1\">" << "non è chiusa";
        QTest::newRow("line in a region group") << "line-in-group-region.svg" << "<g id=\"1\">" << "non è chiusa";
        QTest::newRow("empty region") << "empty-region.svg" << "<path id=\"2\">" << "vuota";
        QTest::newRow("text as a region") << "not-a-shape.svg" << "<text id=\"2\">" << "dev'essere una forma";
        QTest::newRow("region inside the line art")
            << "region-in-line-art.svg" << "<rect id=\"2\">" << "dentro il gruppo \"profilo\"";
        QTest::newRow("no line art") << "no-line-art.svg" << "" << "manca il gruppo con id \"profilo\"";
        QTest::newRow("no regions") << "no-regions.svg" << "" << "non ha regioni";
        QTest::newRow("not xml") << "broken.svg" << "" << "non è un SVG";
        // When the file cannot be opened, the element names the file itself.
        QTest::newRow("no file") << "nessuno.svg" << "nessuno.svg" << "impossibile aprire";
    }
    void refusesBrokenConvention()
    {
        QFETCH(QString, file);
        QFETCH(QString, element);
        QFETCH(QString, message);
        const SvgReadResult result = readSvgDrawingFile(fixture(file));
        const auto *error = std::get_if<SvgReadError>(&result);
        QVERIFY2(error, "the drawing was accepted");
        // An empty expected element means the error must carry no element at all, not just any
        // element.
        if (element.isEmpty())
            QVERIFY2(error->element.isEmpty(), qPrintable(error->text()));
        else
            QVERIFY2(error->element.contains(element), qPrintable(error->text()));
        // The message is matched as a substring, so fuller wording still passes.
        QVERIFY2(error->message.contains(message), qPrintable(error->text()));
    }
};

QTEST_MAIN(TestSvgReader)
#include "tst_svgreader.moc"
