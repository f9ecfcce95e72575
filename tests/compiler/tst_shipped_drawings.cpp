// The drawings we ship follow the authoring convention and suit a small child: a sensible
// number of regions, all inside the picture, and a line art that outlines every region. The
// chooser's first page holds the first drawings: few, large regions and thick lines.
#include "compiler/DrawingCompiler.h"
#include "compiler/SvgReader.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QPainterPathStroker>
#include <QTest>

class TestShippedDrawings : public QObject {
    Q_OBJECT
private slots:
    void drawings_data()
    {
        QTest::addColumn<QString>("file");
        const QDir dir(QStringLiteral(FIXTURES_DIR "/../drawings"));
        const QStringList files = dir.entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
        QVERIFY(files.size() >= 40);
        for (const QString &name : files)
            QTest::newRow(qPrintable(name)) << dir.filePath(name);
    }
    void drawings()
    {
        QFETCH(QString, file);
        const SvgReadResult result = readSvgDrawingFile(file);
        if (const auto *error = std::get_if<SvgReadError>(&result))
            QFAIL(qPrintable(error->text()));
        const auto *drawing = &std::get<SvgDrawing>(result);
        QVERIFY(drawing->regions.size() >= 2 && drawing->regions.size() <= 40);
        // The name gives the place on the chooser ("01-palla.svg"), so pages grow in detail.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9]{2}-[a-z-]+\\.svg$")).match(QFileInfo(file).fileName()).hasMatch());
        QVERIFY(drawing->decoration.isEmpty());

        // The reference Flash player reads a movie's tags 10,000 bytes at a time and may draw
        // the first frame before reading on: a drawing past that shows there as an empty stage.
        // The header's length is the movie's uncompressed length, about its tags.
        const swf::Bytes movie = compileDrawing(*drawing);
        QVERIFY(movie.size() > 8);
        const quint32 length = quint32(movie[4]) | quint32(movie[5]) << 8 | quint32(movie[6]) << 16 | quint32(movie[7]) << 24;
        QVERIFY2(length < 10000, qPrintable(QStringLiteral("%1 bytes").arg(length)));

        // Everything the line art covers, with a little slack for the smoothing of curves.
        QPainterPath inked;
        inked.setFillRule(Qt::WindingFill);
        for (const SvgPaintedPath &paint : drawing->lineArt) {
            QPainterPathStroker stroker(paint.pen);
            stroker.setWidth(paint.pen.widthF() + 1);
            inked.addPath(paint.pen.style() == Qt::NoPen ? paint.path : stroker.createStroke(paint.path));
        }
        const QRectF frame = drawing->viewBox.adjusted(-1, -1, 1, 1);
        for (const SvgRegion &region : drawing->regions) {
            QVERIFY2(frame.contains(region.area.boundingRect()), qPrintable(region.element));
            for (int i = 0; i < 60; ++i) {
                const QPointF point = region.area.pointAtPercent(i / 60.0);
                QVERIFY2(inked.contains(point),
                         qPrintable(QStringLiteral("%1: border at %2,%3 not outlined")
                                        .arg(region.element)
                                        .arg(point.x())
                                        .arg(point.y())));
            }
        }
    }

    // The six drawings of the chooser's first page: 2 to 6 regions, each at least 150 across
    // on the 800 × 600 picture, drawn with lines of 10.
    void firstPageHoldsTheFirstDrawings()
    {
        const QDir dir(QStringLiteral(FIXTURES_DIR "/../drawings"));
        const QStringList files = dir.entryList({QStringLiteral("*.svg")}, QDir::Files, QDir::Name);
        QVERIFY(files.size() >= 6);
        for (const QString &name : files.first(6)) {
            const SvgReadResult result = readSvgDrawingFile(dir.filePath(name));
            const auto *drawing = std::get_if<SvgDrawing>(&result);
            QVERIFY2(drawing, qPrintable(name));
            QVERIFY2(drawing->regions.size() >= 2 && drawing->regions.size() <= 6, qPrintable(name));
            for (const SvgRegion &region : drawing->regions) {
                const QRectF bounds = region.area.boundingRect();
                QVERIFY2(bounds.width() >= 150 && bounds.height() >= 150,
                         qPrintable(name + QLatin1Char(' ') + region.element));
            }
            for (const SvgPaintedPath &paint : drawing->lineArt) {
                if (paint.pen.style() != Qt::NoPen)
                    QVERIFY2(paint.pen.widthF() >= 10, qPrintable(name));
            }
        }
    }
};

QTEST_MAIN(TestShippedDrawings)
#include "tst_shipped_drawings.moc"
