// The drawing compiler: what it writes is read back by our own reader as a complete drawing,
// whose regions are hit where they are and painted only there; fills lie on the side of
// their edges that a Flash player fills; curves stay close to the SVG's.
#include "compiler/DrawingCompiler.h"
#include "compiler/ShapeFromPath.h"
#include "compiler/SvgReader.h"

#include "drawing/Drawing.h"
#include "drawing/DrawingProtocol.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>

namespace {

// compilerFixture names the compiler's own test SVGs. shippedDrawing names the drawings kept in
// the "drawings" folder beside FIXTURES_DIR.
QString compilerFixture(const QString &name) { return QStringLiteral(TESTS_DIR "/fixtures/") + name; }
QString shippedDrawing(const QString &name) { return QStringLiteral(FIXTURES_DIR "/../drawings/") + name; }

// On a reading error, qFatal ends the whole test run, printing the file and the reader's message,
// because every caller needs a drawing that reads.
SvgDrawing read(const QString &file)
{
    SvgReadResult result = readSvgDrawingFile(file);
    if (auto *error = std::get_if<SvgReadError>(&result))
        qFatal("%s: %s", qPrintable(file), qPrintable(error->text()));
    return std::get<SvgDrawing>(std::move(result));
}

// This is the same as read(), but for SVG source held in memory, as built by fillsLieOnTheirSide.
SvgDrawing readSource(const QByteArray &svg)
{
    SvgReadResult result = readSvgDrawing(svg);
    if (auto *error = std::get_if<SvgReadError>(&result))
        qFatal("%s", qPrintable(error->text()));
    return std::get<SvgDrawing>(std::move(result));
}

// Copies the compiler's bytes into a QByteArray so that Drawing::loadData can take them.
QByteArray bytes(const swf::Bytes &b) { return QByteArray(reinterpret_cast<const char *>(b.data()), qsizetype(b.size())); }

// Region n's area on the stage, less what regions painted after it cover (they win the click).
QPainterPath visibleArea(const SvgDrawing &d, int n)
{
    const QTransform toStage = documentToStage(d);
    // Regions are numbered from 1 but stored from index 0. Their areas are in document units, so
    // they are mapped to stage pixels first.
    QPainterPath area = toStage.map(d.regions[n - 1].area);
    // Each region with a higher paintOrder is drawn over region n, so its area is taken away. For
    // example, a circle painted after a rectangle removes the overlap from the rectangle's area.
    for (const SvgRegion &r : d.regions)
        if (r.paintOrder > d.regions[n - 1].paintOrder)
            area = area.subtracted(toStage.map(r.area));
    return area;
}

// A point of the area with a margin all round, nearest its middle: where a child taps.
std::optional<QPointF> pointWellInside(const QPainterPath &area, qreal margin)
{
    const QRectF box = area.boundingRect();
    std::optional<QPointF> best;
    qreal bestDistance = 1e18;
    // The bounding box is scanned on a 2-pixel grid. Of the points that qualify, the one nearest
    // the box's centre is kept.
    for (qreal y = box.top(); y <= box.bottom(); y += 2) {
        for (qreal x = box.left(); x <= box.right(); x += 2) {
            const QPointF p(x, y);
            const qreal distance = QLineF(p, box.center()).length();
            // A point no nearer than the current best is dropped before the costlier contains()
            // and margin checks.
            if (distance >= bestDistance || !area.contains(p))
                continue;
            bool clear = true;
            // Twelve points, 30° apart at distance margin, must all lie in the area. This is a
            // close stand for a disc of that radius being inside.
            for (int k = 0; k < 12 && clear; ++k) {
                const qreal a = k * M_PI / 6;
                clear = area.contains(p + margin * QPointF(std::cos(a), std::sin(a)));
            }
            if (clear) {
                best = p;
                bestDistance = distance;
            }
        }
    }
    // The result is nullopt when no grid point qualifies, for example in a strip narrower than
    // twice the margin.
    return best;
}

qreal widestLine(const SvgDrawing &d)
{
    // The result is never below 1. Lines with no pen count as 1, and other pen widths are scaled
    // to stage pixels by the horizontal scale m11 alone.
    qreal widest = 1;
    for (const SvgPaintedPath &p : d.lineArt)
        widest = std::max(widest, p.pen.style() == Qt::NoPen ? 1 : p.pen.widthF() * documentToStage(d).m11());
    return widest;
}

// How many times the edges of one fill style wind round a point, each edge taken in the
// direction that has the fill on its right (fill1 as written, fill0 reversed): what a Flash
// player's scanline fill goes by. Curves are followed in short steps.
int winding(const swf::Shape &shape, uint32_t fill, QPointF p)
{
    int turns = 0;
    // cross counts where a segment meets the horizontal ray going right from p. The half-open test
    // on y counts a vertex shared by two segments once. A downward segment (y growing) adds sign
    // and an upward one subtracts it.
    const auto cross = [&](QPointF a, QPointF b, int sign) {
        if ((a.y() <= p.y()) == (b.y() <= p.y()))
            return;
        const qreal x = a.x() + (p.y() - a.y()) * (b.x() - a.x()) / (b.y() - a.y());
        if (x > p.x())
            turns += (b.y() > a.y() ? 1 : -1) * sign;
    };
    QPointF pen;
    uint32_t fill0 = 0, fill1 = 0;
    for (const swf::ShapeRecord &record : shape.records) {
        if (const auto *change = std::get_if<swf::StyleChange>(&record)) {
            if (change->moveTo)
                pen = QPointF(change->moveTo->first, change->moveTo->second) / 20;
            // A style change carries only the styles that change, so an absent fill keeps the one
            // before it.
            fill0 = change->fill0.value_or(fill0);
            fill1 = change->fill1.value_or(fill1);
            continue;
        }
        const auto &e = std::get<swf::Edge>(record);
        // sign is +1 when the fill is on the edge's right (fill1), -1 when it is on the left
        // (fill0), and 0 when it is on both sides or neither. An edge with the fill on both sides
        // therefore adds nothing.
        const int sign = (fill1 == fill ? 1 : 0) - (fill0 == fill ? 1 : 0);
        // For a curved edge, dx and dy lead to the control point and ax and ay lead from there to
        // the end. A straight edge ends at the control point.
        const QPointF control = pen + QPointF(e.dx, e.dy) / 20;
        const QPointF end = e.curved ? control + QPointF(e.ax, e.ay) / 20 : control;
        QPointF from = pen;
        const int steps = e.curved ? 16 : 1;
        for (int i = 1; i <= steps; ++i) {
            const qreal t = qreal(i) / steps;
            // This is the quadratic Bézier at t. For example, t = 0.5 gives a quarter pen, a half
            // control and a quarter end.
            const QPointF to = e.curved ? (1 - t) * (1 - t) * pen + 2 * t * (1 - t) * control + t * t * end : end;
            if (sign)
                cross(from, to, sign);
            from = to;
        }
        // The pen moves on even for edges with sign 0, so that later edges start where they really
        // do.
        pen = end;
    }
    return turns;
}

qreal distanceToPath(const QPointF &p, const QPolygonF &polyline)
{
    // The result starts as the distance to the first point, so a one-point polyline still gives an
    // answer.
    qreal best = QLineF(p, polyline.first()).length();
    for (qsizetype i = 1; i < polyline.size(); ++i) {
        const QPointF a = polyline[i - 1], b = polyline[i], ab = b - a;
        const qreal len2 = QPointF::dotProduct(ab, ab);
        // The projection of p onto each segment is clamped to its ends. A zero-length segment
        // falls back to its start.
        const qreal t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0) : 0.0;
        best = std::min(best, QLineF(p, a + t * ab).length());
    }
    return best;
}

QImage render(const Drawing &drawing)
{
    const QRectF stage = drawing.movie()->stage();
    // The stage is in twips, so the image has one pixel per stage pixel: a 4000 × 3200 twip stage
    // gives 200 × 160.
    QImage image(QSize(int(stage.width() / 20), int(stage.height() / 20)), QImage::Format_ARGB32);
    QPainter p(&image);
    drawing.render(p, QRectF(image.rect()), Qt::white);
    return image;
}

// The host's preparation with the scheme "Nero su bianco".
QImage renderWhite(Drawing &drawing, int regions)
{
    // Every interior is made white and every contour hidden, so that only the black line art of
    // "profilo" stands out.
    for (int n = 1; n <= regions; ++n) {
        drawing.paint(interiorPath(n), qRgb(255, 255, 255));
        drawing.setVisible(contourPath(n), false);
    }
    drawing.paint(QStringLiteral("profilo"), qRgb(0, 0, 0));
    return render(drawing);
}

} // namespace

class TestCompiler : public QObject {
    Q_OBJECT
private slots:
    void cubicsBecomeCloseQuadratics_data()
    {
        QTest::addColumn<QPolygonF>("cubic");
        QTest::newRow("straight") << QPolygonF{{0, 0}, {10, 0}, {20, 0}, {30, 0}};
        // 55.23 is the usual control offset for a quarter circle of radius 100. The loop crosses
        // itself, the cusp turns back on itself, and "one point" has all four points the same.
        QTest::newRow("quarter circle") << QPolygonF{{100, 0}, {100, 55.23}, {55.23, 100}, {0, 100}};
        QTest::newRow("s-curve") << QPolygonF{{0, 0}, {300, -200}, {-100, 400}, {200, 200}};
        QTest::newRow("loop") << QPolygonF{{0, 0}, {400, 300}, {-200, 300}, {200, 0}};
        QTest::newRow("cusp") << QPolygonF{{0, 0}, {200, 200}, {0, 200}, {200, 0}};
        QTest::newRow("one point") << QPolygonF{{5, 5}, {5, 5}, {5, 5}, {5, 5}};
    }
    void cubicsBecomeCloseQuadratics()
    {
        QFETCH(QPolygonF, cubic);
        const qreal tolerance = 0.1;
        const auto quads = quadraticsFromCubic(cubic[0], cubic[1], cubic[2], cubic[3], tolerance);
        // There must be at least one quadratic, and no more than 64 of them.
        QVERIFY(!quads.isEmpty() && quads.size() <= 64);
        // The last quadratic ends exactly on the cubic's end point, so that joined curves leave no
        // gap.
        QCOMPARE(quads.last().second, cubic[3]);

        QPolygonF exactLine, approximateLine;
        // The cubic is sampled at 2001 points, and each quadratic at 201 points starting from the
        // end of the one before.
        for (int i = 0; i <= 2000; ++i) {
            const qreal t = i / 2000.0, u = 1 - t;
            exactLine << u * u * u * cubic[0] + 3 * u * u * t * cubic[1] + 3 * u * t * t * cubic[2] + t * t * t * cubic[3];
        }
        QPointF from = cubic[0];
        for (const auto &[control, end] : quads) {
            for (int i = 0; i <= 200; ++i) {
                const qreal t = i / 200.0, u = 1 - t;
                approximateLine << u * u * from + 2 * u * t * control + t * t * end;
            }
            from = end;
        }
        // Both ways: each curve stays near the other (plus the error of following them in steps).
        for (const QPointF &p : approximateLine)
            QVERIFY2(distanceToPath(p, exactLine) <= tolerance + 0.05, qPrintable(QStringLiteral("%1,%2").arg(p.x()).arg(p.y())));
        // Every tenth point of the cubic is checked against the quadratics too, which catches
        // stretches the quadratics leave out.
        for (qsizetype i = 0; i < exactLine.size(); i += 10)
            QVERIFY(distanceToPath(exactLine[i], approximateLine) <= tolerance + 0.05);
    }

    // Outlines in either direction, holes, crossing outlines and groups of overlapping shapes:
    // the fill covers exactly the SVG's area, by the rule a Flash player fills with.
    void fillsLieOnTheirSide_data()
    {
        QTest::addColumn<QByteArray>("shape");
        QTest::newRow("clockwise") << QByteArray("<path id='1' d='M 20 20 L 180 20 L 180 140 L 20 140 Z'/>");
        QTest::newRow("anticlockwise") << QByteArray("<path id='1' d='M 20 20 L 20 140 L 180 140 L 180 20 Z'/>");
        QTest::newRow("ring, both outlines one way")
            << QByteArray("<path id='1' fill-rule='evenodd' d='M 20 20 L 180 20 L 180 140 L 20 140 Z M 60 50 L 140 50 L 140 110 L 60 110 Z'/>");
        QTest::newRow("ring, non-zero with the hole reversed")
            << QByteArray("<path id='1' d='M 20 20 L 180 20 L 180 140 L 20 140 Z M 60 50 L 60 110 L 140 110 L 140 50 Z'/>");
        // By non-zero the star's middle pentagon is filled, and by even-odd it is empty, so the
        // two rows test the fill rule itself.
        QTest::newRow("star, non-zero") << QByteArray("<polygon id='1' points='100,10 150,150 20,60 180,60 50,150'/>");
        QTest::newRow("star, even-odd")
            << QByteArray("<polygon id='1' fill-rule='evenodd' points='100,10 150,150 20,60 180,60 50,150'/>");
        // The rectangle and circle overlap, and their union must still be filled once, never
        // twice.
        QTest::newRow("overlapping group")
            << QByteArray("<g id='1'><rect x='20' y='20' width='100' height='80'/><circle cx='120' cy='100' r='45'/></g>");
        QTest::newRow("ellipse") << QByteArray("<ellipse id='1' cx='100' cy='80' rx='85' ry='60'/>");
    }
    void fillsLieOnTheirSide()
    {
        QFETCH(QByteArray, shape);
        // The id '1' makes the shape region 1, read as regions[0]. The one-segment "profilo" group
        // is there only for the line art.
        const SvgDrawing d = readSource("<svg xmlns='http://www.w3.org/2000/svg' width='200' height='160' viewBox='0 0 200 160'>" + shape
                                        + "<g id='profilo'><path d='M 0 0 L 1 1' stroke='#000'/></g></svg>");
        const QPainterPath area = d.regions[0].area;
        // The area is compiled alone as one white fill with no pen, which gives a single fill
        // style.
        const swf::Shape compiled = shapeFromPaths({SvgPaintedPath{area, QColor(Qt::white), QPen(Qt::NoPen)}});
        QCOMPARE(compiled.styles.fills.size(), size_t(1));
        // Points within 0.75 pixels of the outline are skipped, since sampling there depends on
        // rounding.
        QPainterPathStroker border;
        border.setWidth(1.5);
        border.setJoinStyle(Qt::RoundJoin);
        const QPainterPath nearBorder = border.createStroke(area);
        int inside = 0;
        // The grid is offset by 0.5 so that points avoid the shapes' whole-number coordinates.
        for (qreal y = 0.5; y < 160; y += 3) {
            for (qreal x = 0.5; x < 200; x += 3) {
                const QPointF p(x, y);
                if (nearBorder.contains(p))
                    continue;
                const int turns = winding(compiled, 1, p);
                // A point inside must wind exactly once and a point outside zero times. A count of
                // 2 would mean a double fill, and -1 would mean the fill is on the wrong side.
                QVERIFY2(turns == (area.contains(p) ? 1 : 0), qPrintable(QStringLiteral("%1,%2 winds %3").arg(x).arg(y).arg(turns)));
                inside += turns;
            }
        }
        // More than 100 inside points show that the grid really sampled the fill.
        QVERIFY(inside > 100);
    }

    // Traced outlines come with their fill on their right; the compiler takes that as given
    // instead of searching, and the fill still covers the area (a ring: outline and hole).
    void fillSidesGivenAreKept()
    {
        QPainterPath ring;
        ring.setFillRule(Qt::OddEvenFill);
        // The outer square runs clockwise on screen (y down) and the hole runs the other way, so
        // the fill is on each outline's right.
        ring.addPolygon(QPolygonF({{20, 20}, {180, 20}, {180, 140}, {20, 140}, {20, 20}}));
        ring.addPolygon(QPolygonF({{60, 50}, {60, 110}, {140, 110}, {140, 50}, {60, 50}}));
        // With FillSides::OnRight, the compiler is told the fill side and does not work it out.
        const swf::Shape compiled = shapeFromPaths({SvgPaintedPath{ring, QColor(Qt::white), QPen(Qt::NoPen)}}, FillSides::OnRight);
        // Any style change that sets fill1 must leave fill0 at 0, so each edge carries the fill on
        // its right side only.
        for (const swf::ShapeRecord &record : compiled.records)
            if (const auto *change = std::get_if<swf::StyleChange>(&record); change && change->fill1)
                QCOMPARE(change->fill0.value_or(0), 0u);
        for (qreal y = 5; y < 160; y += 10)
            for (qreal x = 5; x < 200; x += 10)
                QCOMPARE(winding(compiled, 1, QPointF(x, y)), ring.contains(QPointF(x, y)) ? 1 : 0);
    }

    void completeDrawings_data()
    {
        QTest::addColumn<QString>("svg");
        QTest::addColumn<int>("compression");
        // The column holds the signature's first letter, which is compared directly with the
        // header's compression.
        QTest::newRow("good.svg, scaled view box, uncompressed") << compilerFixture(QStringLiteral("good.svg")) << int('F');
        QTest::newRow("good.svg, compressed") << compilerFixture(QStringLiteral("good.svg")) << int('C');
        QTest::newRow("readme-example.svg") << compilerFixture(QStringLiteral("readme-example.svg")) << int('C');
        // Every SVG in the shipped drawings folder gets a row of its own.
        const QDir shipped(QStringLiteral(FIXTURES_DIR "/../drawings"));
        for (const QString &name : shipped.entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name))
            QTest::newRow(qPrintable(name)) << shippedDrawing(name) << int('C');
    }
    // Every object of the contract is there, the count is right and out of sight, and a tap
    // well inside each region reaches that region.
    void completeDrawings()
    {
        QFETCH(QString, svg);
        QFETCH(int, compression);
        const SvgDrawing source = read(svg);
        Drawing drawing;
        QVERIFY(drawing.loadData(bytes(compileDrawing(source, swf::Compression(compression)))));
        QVERIFY2(drawing.problem().isEmpty(), qPrintable(drawing.problem()));
        QCOMPARE(int(drawing.movie()->header().compression), compression);
        QCOMPARE(int(drawing.movie()->header().version), 8);
        const QRectF stage = drawing.movie()->stage();
        // The stage in twips is the document size times 20.
        QCOMPARE(stage, QRectF(0, 0, source.size.width() * 20, source.size.height() * 20));

        const int n = int(source.regions.size());
        QCOMPARE(drawing.variable(QStringLiteral("QuanteIstanze.text")), QString::number(n));
        // regionCountFromText must read the variable's text back as the same count.
        QCOMPARE(regionCountFromText(drawing.variable(QStringLiteral("QuanteIstanze.text"))), n);
        // QuanteIstanze lies wholly off the stage, so the count is never seen.
        QVERIFY(!stage.intersects(drawing.bounds(QStringLiteral("QuanteIstanze"))));
        for (const char *name : {"profilo", "matita", "matita.colore", "TestoColore"})
            QVERIFY2(drawing.exists(QLatin1String(name)), name);
        // No object is named after a region number past the last one.
        QVERIFY(!drawing.exists(QString::number(n + 1)));

        // The margin of half the widest line plus 2 pixels keeps the tap clear of line art drawn
        // over the region's edge.
        const qreal margin = widestLine(source) / 2 + 2;
        for (int k = 1; k <= n; ++k) {
            QVERIFY(drawing.exists(interiorPath(k)) && drawing.exists(contourPath(k)));
            const auto tap = pointWellInside(visibleArea(source, k), margin);
            QVERIFY2(tap, qPrintable(source.regions[k - 1].element + QStringLiteral(" has no room for a tap")));
            // The tap is in stage pixels, and ×20 turns it into the twips that regionAt takes.
            QCOMPARE(drawing.regionAt(*tap * 20), QString::number(k));
        }
        QCOMPARE(drawing.regionAt(QPointF(-100, -100)), QString());
    }

    // These are the same rows as completeDrawings.
    void paintingReachesOneRegion_data() { completeDrawings_data(); }
    // Painting "3.i" on the white scheme changes pixels of region 3 and nowhere else.
    void paintingReachesOneRegion()
    {
        QFETCH(QString, svg);
        QFETCH(int, compression);
        const SvgDrawing source = read(svg);
        // Region 3 is the one painted, so drawings with fewer regions are skipped.
        if (source.regions.size() < 3)
            QSKIP("fewer than three regions");
        Drawing drawing;
        QVERIFY(drawing.loadData(bytes(compileDrawing(source, swf::Compression(compression)))));
        // renderWhite also leaves the drawing in the white scheme, so that after differs from
        // before only by region 3's paint.
        const QImage before = renderWhite(drawing, int(source.regions.size()));
        QVERIFY(drawing.paint(interiorPath(3), qRgb(255, 0, 0)));
        const QImage after = render(drawing);

        QPainterPathStroker grow;
        // A 3-pixel stroke reaches 1.5 pixels out, enough for the antialiased pixels along the
        // edge.
        grow.setWidth(3); // antialiased edge pixels
        grow.setJoinStyle(Qt::RoundJoin);
        const QPainterPath region = visibleArea(source, 3);
        const QPainterPath reach = region.united(grow.createStroke(region));
        int changed = 0, inside = 0;
        for (int y = 0; y < after.height(); ++y) {
            for (int x = 0; x < after.width(); ++x) {
                const QPointF centre(x + 0.5, y + 0.5);
                // Pixel centres inside region 3 are counted for the closing ratio.
                inside += region.contains(centre);
                if (after.pixel(x, y) == before.pixel(x, y))
                    continue;
                ++changed;
                QVERIFY2(reach.contains(centre), qPrintable(QStringLiteral("pixel %1,%2 outside region 3 changed").arg(x).arg(y)));
            }
        }
        // The line art covers the region's edge; the rest of it shows the new colour.
        QVERIFY2(changed > inside / 3, qPrintable(QStringLiteral("%1 of %2 pixels changed").arg(changed).arg(inside)));
    }

    void contourShowsAroundItsRegion_data() { completeDrawings_data(); }
    // Shown and painted as the scanning highlight, the contour of region 3 is seen beside the
    // line art all along the region's outline, and nowhere else.
    void contourShowsAroundItsRegion()
    {
        QFETCH(QString, svg);
        QFETCH(int, compression);
        const SvgDrawing source = read(svg);
        if (source.regions.size() < 3)
            QSKIP("fewer than three regions");
        Drawing drawing;
        QVERIFY(drawing.loadData(bytes(compileDrawing(source, swf::Compression(compression)))));
        renderWhite(drawing, int(source.regions.size()));
        QVERIFY(drawing.setVisible(contourPath(3), true));
        // Because no drawing uses this colour, an exact pixel match can only come from the
        // contour.
        const QRgb highlight = qRgb(1, 2, 253); // a colour no drawing uses
        QVERIFY(drawing.paint(contourPath(3), highlight));
        const QImage image = render(drawing);

        const QPainterPath outline = documentToStage(source).map(source.regions[2].area);
        QPainterPathStroker band;
        // The band is the contour's width plus 2 pixels, with round joins so that corners are
        // covered.
        band.setWidth(contourWidth(source, documentToStage(source).m11()) + 2);
        band.setJoinStyle(Qt::RoundJoin);
        const QPainterPath near = band.createStroke(outline);
        int blue = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == highlight) {
                    ++blue;
                    QVERIFY2(near.contains(QPointF(x + 0.5, y + 0.5)), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                }
        // At least a pixel's width along the whole outline shows.
        QVERIFY2(blue > outline.length(), qPrintable(QStringLiteral("%1 pixels for an outline of %2").arg(blue).arg(outline.length())));
    }
};

QTEST_MAIN(TestCompiler)
#include "tst_compiler.moc"
