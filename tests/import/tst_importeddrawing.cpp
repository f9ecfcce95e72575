// A picture's regions as a drawing: the contract every drawing follows, the picture's
// proportions, the regions where the picture has them, and its lines drawn as it has them.
#include "ImportFixtures.h"

#include "drawing/Drawing.h"
#include "import/ImportedDrawing.h"
#include "import/Importer.h"
#include "import/Tracer.h"

#include <QTest>

namespace {

QByteArray bytesOf(const swf::Bytes &movie) { return QByteArray(reinterpret_cast<const char *>(movie.data()), qsizetype(movie.size())); }

// The drawing as the colouring screen shows it before any colour: contours hidden.
QImage shown(Drawing &drawing, int count, QSize size)
{
    for (int n = 1; n <= count; ++n)
        drawing.setVisible(QString::number(n) + QStringLiteral(".c"), false);
    QImage image(size, QImage::Format_RGB32);
    QPainter p(&image);
    drawing.render(p, QRectF(QPointF(0, 0), QSizeF(size)), Qt::white);
    return image;
}

} // namespace

class TestImportedDrawing : public QObject {
    Q_OBJECT

private slots:
    void followsTheDrawingContract_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("background");
        QTest::newRow("page") << "albero.png" << true;
        QTest::newRow("scan without outside") << "albero-scan.jpg" << false;
        QTest::newRow("cut scan") << "pesce-gaps.jpg" << true;
    }
    void followsTheDrawingContract()
    {
        QFETCH(QString, picture);
        QFETCH(bool, background);
        ImportOptions options;
        options.background = background;
        const ImportResult found = findPictureRegions(QImage(importFixture(picture)), options);
        QVERIFY(found.error.isEmpty());
        Drawing drawing;
        QVERIFY2(drawing.loadData(bytesOf(drawingFromRegions(found.map))), qPrintable(drawing.problem()));
        QCOMPARE(drawing.fieldText(QStringLiteral("QuanteIstanze")).value_or(QString()), QString::number(found.map.count));
        for (const char *object : {"profilo", "matita", "matita.colore", "TestoColore"})
            QVERIFY2(drawing.exists(QLatin1String(object)), object);
        // The stage has the picture's proportions; a point at x %, y % of the picture lies at
        // x %, y % of the stage, inside the region found there.
        const QRectF stage = drawing.movie()->stage();
        QCOMPARE(qRound(stage.width() * found.map.height / stage.height()), found.map.width);
        for (int n = 1; n <= found.map.count; ++n) {
            const QString name = QString::number(n);
            QVERIFY(drawing.exists(name + QStringLiteral(".i")) && drawing.exists(name + QStringLiteral(".c")));
            const QPointF at = QPointF(found.map.interior[n - 1]) + QPointF(0.5, 0.5);
            const QPointF onStage(stage.left() + at.x() / found.map.width * stage.width(), stage.top() + at.y() / found.map.height * stage.height());
            QCOMPARE(drawing.regionAt(onStage), name);
        }
    }

    // Each region of the page lies in the region of the drawing the page was made from.
    void regionsLieWhereTheOriginalDrawingHasThem()
    {
        Drawing original;
        QVERIFY(original.load(QStringLiteral(PROGRAM_DIR "/swf/28-albero.swf")));
        const QRectF stage = original.movie()->stage();
        const ImportResult found = findPictureRegions(QImage(importFixture(QStringLiteral("albero-scan.jpg"))), [] {
            ImportOptions o;
            o.background = false;
            return o;
        }());
        const QTransform back = scanOfCleanPage(2).inverted();
        QSet<QString> hit;
        for (const QPoint &at : found.map.interior) {
            const QPointF onPage = back.map(QPointF(at));
            hit.insert(original.regionAt(QPointF(stage.left() + onPage.x() / 800 * stage.width(), stage.top() + onPage.y() / 600 * stage.height())));
        }
        QVERIFY(!hit.contains(QString()));
        QCOMPARE(hit.size(), 13);
    }

    // The scanning highlight of a region shows beside its lines, not hidden under them.
    void contourShowsBeyondTheLines()
    {
        const ImportResult found = findPictureRegions(QImage(importFixture(QStringLiteral("pesce.png"))), {});
        Drawing drawing;
        QVERIFY(drawing.loadData(bytesOf(drawingFromRegions(found.map))));
        const QImage plain = shown(drawing, found.map.count, QSize(800, 600));
        const int fishBand = found.map.region[size_t(found.map.height / 2) * found.map.width + found.map.width / 2];
        QVERIFY(fishBand > 0);
        drawing.setVisible(QString::number(fishBand) + QStringLiteral(".c"), true);
        QImage highlighted(plain.size(), QImage::Format_RGB32);
        {
            QPainter p(&highlighted);
            drawing.render(p, QRectF(QPointF(0, 0), QSizeF(plain.size())), Qt::white);
        }
        int changed = 0;
        for (int y = 0; y < plain.height(); ++y)
            for (int x = 0; x < plain.width(); ++x)
                changed += plain.pixel(x, y) != highlighted.pixel(x, y);
        QVERIFY2(changed > 300, qPrintable(QString::number(changed))); // about 40 when hidden under the lines
    }

    void linesAreKept_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::newRow("albero") << "albero.png";
        QTest::newRow("pesce") << "pesce.png";
    }
    void linesAreKept()
    {
        QFETCH(QString, picture);
        const QImage page = QImage(importFixture(picture)).convertToFormat(QImage::Format_RGB32);
        const ImportResult found = findPictureRegions(page, {});
        Drawing drawing;
        QVERIFY(drawing.loadData(bytesOf(drawingFromRegions(found.map))));
        const QImage drawn = shown(drawing, found.map.count, page.size());
        // Away from the edges of the lines (anti-aliasing, tracing within a pixel), dark stays
        // dark and light stays light.
        auto level = [](const QImage &i, int x, int y) { return qGray(i.pixel(x, y)); };
        auto uniform = [&](int x, int y, bool dark) {
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    if ((level(page, x + dx, y + dy) < 128) != dark)
                        return false;
            return true;
        };
        int darkChecked = 0, darkLost = 0, lightChecked = 0, lightDarkened = 0;
        for (int y = 2; y < page.height() - 2; ++y)
            for (int x = 2; x < page.width() - 2; ++x) {
                if (uniform(x, y, true)) {
                    ++darkChecked;
                    darkLost += level(drawn, x, y) > 100;
                } else if (uniform(x, y, false)) {
                    ++lightChecked;
                    lightDarkened += level(drawn, x, y) < 150;
                }
            }
        QVERIFY(darkChecked > 10000 && lightChecked > 100000);
        QVERIFY2(darkLost == 0, qPrintable(QStringLiteral("%1 of %2 dark pixels lost").arg(darkLost).arg(darkChecked)));
        QVERIFY2(lightDarkened == 0, qPrintable(QStringLiteral("%1 of %2 light pixels darkened").arg(lightDarkened).arg(lightChecked)));
    }

    // The drawing compiler takes traced outlines' fill sides as given: every outline must have
    // its shape on its right (y down), outer outlines and holes alike, nested as in a picture
    // (a ring round an island with a hole of its own).
    void tracedOutlinesHaveTheirShapeOnTheRight()
    {
        const QRect area(0, 0, 120, 100);
        const auto marked = [](int x, int y) {
            const bool ring = QRect(10, 10, 100, 80).contains(x, y) && !QRect(25, 25, 70, 50).contains(x, y);
            const bool island = QRect(40, 35, 40, 30).contains(x, y) && !QRect(52, 44, 16, 12).contains(x, y);
            return ring || island;
        };
        const QPainterPath traced = traceOutlines(area, marked);
        int outlines = 0;
        for (int i = 0; i < traced.elementCount(); ++i) {
            if (!traced.elementAt(i).isMoveTo())
                continue;
            int end = i + 1;
            while (end < traced.elementCount() && !traced.elementAt(end).isMoveTo())
                ++end;
            QPainterPath outline;
            outline.moveTo(traced.elementAt(i));
            for (int k = i + 1; k < end; ++k) {
                if (traced.elementAt(k).isCurveTo()) {
                    outline.cubicTo(traced.elementAt(k), traced.elementAt(k + 1), traced.elementAt(k + 2));
                    k += 2;
                } else {
                    outline.lineTo(traced.elementAt(k));
                }
            }
            ++outlines;
            for (int s = 0; s < 16; ++s) {
                const qreal t = (s + 0.5) / 16;
                const QPointF at = outline.pointAtPercent(t);
                const QPointF d = outline.pointAtPercent(std::min(1.0, t + 0.001)) - outline.pointAtPercent(std::max(0.0, t - 0.001));
                const QPointF right = QPointF(-d.y(), d.x()) * (0.25 / std::hypot(d.x(), d.y()));
                QVERIFY2(traced.contains(at + right) && !traced.contains(at - right),
                         qPrintable(QStringLiteral("outline %1 at %2,%3").arg(outlines).arg(at.x()).arg(at.y())));
            }
        }
        QCOMPARE(outlines, 4);
    }
};

QTEST_MAIN(TestImportedDrawing)
#include "tst_importeddrawing.moc"
