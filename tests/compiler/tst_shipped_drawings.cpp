// The drawings we ship follow the authoring convention and suit a small child: a sensible
// number of regions, all inside the picture, and a line art that outlines every region.
#include "compiler/SvgReader.h"

#include <QDir>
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
        QVERIFY(files.size() >= 16);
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
        QVERIFY(drawing->regions.size() >= 4 && drawing->regions.size() <= 40);
        QVERIFY(drawing->decoration.isEmpty());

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
};

QTEST_MAIN(TestShippedDrawings)
#include "tst_shipped_drawings.moc"
