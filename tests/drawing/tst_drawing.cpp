// The drawing contract on real fixture drawings: counts, paths, painting, hiding, regions.
#include "DrawingTestSupport.h"

#include "drawing/DrawingProtocol.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

class TestDrawing : public QObject {
    Q_OBJECT
private slots:
    // nocount.swf has no QuanteIstanze field, so it expects a count of 0. Its regions still exist,
    // as the "no count, still clickable" row of regionAtPoint shows.
    void regionCount_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("count");
        QTest::newRow("three") << "regions3.swf" << 3;
        QTest::newRow("twelve, compressed") << "regions12.swf" << 12;
        QTest::newRow("no QuanteIstanze") << "nocount.swf" << 0;
        QTest::newRow("masked") << "masked.swf" << 2;
    }
    void regionCount()
    {
        QFETCH(QString, file);
        QFETCH(int, count);
        Drawing d;
        QVERIFY(d.load(contractFixture(file)));
        // The count comes from the QuanteIstanze field's text through regionCountFromText. For
        // nocount.swf the variable is missing, and this must give 0.
        QCOMPARE(int(regionCountFromText(d.variable(QStringLiteral("QuanteIstanze.text")))), count);
        // Every region from 1 to count must expose both an interior path and a contour path.
        for (int n = 1; n <= count; ++n) {
            QVERIFY(d.exists(interiorPath(n)));
            QVERIFY(d.exists(contourPath(n)));
        }
        // Checks that the count is exact, because region count + 1 must be absent. This is skipped
        // when the count is 0, since nocount.swf still has region 2 and interiorPath(1) could
        // exist.
        if (count)
            QVERIFY(!d.exists(interiorPath(count + 1)));
    }

    // Points are stage pixels. regionAt takes twips, so they are multiplied by 20, and an empty
    // string means no region is hit.
    void regionAtPoint_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QString>("region");
        QTest::newRow("rectangle") << "regions3.swf" << QPointF(75, 120) << "1";
        QTest::newRow("circle by curves") << "regions3.swf" << QPointF(200, 120) << "2";
        QTest::newRow("circle edge inside") << "regions3.swf" << QPointF(200, 176) << "2";
        // The point lies in the circle's bounding box but outside the circle, so the hit test must
        // follow the curves rather than the box.
        QTest::newRow("outside circle, inside its box") << "regions3.swf" << QPointF(252, 172) << "";
        QTest::newRow("triangle") << "regions3.swf" << QPointF(325, 150) << "3";
        QTest::newRow("beside the triangle's tip") << "regions3.swf" << QPointF(290, 60) << "";
        QTest::newRow("empty") << "regions3.swf" << QPointF(200, 30) << "";
        QTest::newRow("text field is no region") << "regions3.swf" << QPointF(15, 280) << "";
        QTest::newRow("grid 1") << "regions12.swf" << QPointF(60, 60) << "1";
        QTest::newRow("grid 7") << "regions12.swf" << QPointF(300, 180) << "7";
        QTest::newRow("grid 12") << "regions12.swf" << QPointF(420, 300) << "12";
        QTest::newRow("between regions") << "regions12.swf" << QPointF(115, 60) << "";
        QTest::newRow("no count, still clickable") << "nocount.swf" << QPointF(150, 50) << "2";
        QTest::newRow("inside the mask") << "masked.swf" << QPointF(150, 100) << "1";
        QTest::newRow("masked away") << "masked.swf" << QPointF(250, 100) << "";
        // Region 2 in masked.swf is rotated and scaled, so the hit test must apply the placement's
        // matrix; the next row checks a point just outside the diamond this produces.
        QTest::newRow("turned and scaled") << "masked.swf" << QPointF(340, 220) << "2";
        QTest::newRow("outside the diamond") << "masked.swf" << QPointF(335, 255) << "";
    }
    void regionAtPoint()
    {
        QFETCH(QString, file);
        QFETCH(QPointF, point);
        QFETCH(QString, region);
        Drawing d;
        QVERIFY(d.load(contractFixture(file)));
        QCOMPARE(d.regionAt(point * 20), region);
    }

    // Hiding an interior must take it out of hit testing, and showing it again must restore the
    // hit.
    void hiddenInteriorIsNoRegion()
    {
        Drawing d;
        QVERIFY(d.load(contractFixture(QStringLiteral("regions3.swf"))));
        QVERIFY(d.setVisible(QStringLiteral("1.i"), false));
        QCOMPARE(d.regionAt(twips(75, 120)), QString());
        QVERIFY(d.setVisible(QStringLiteral("1.i"), true));
        QCOMPARE(d.regionAt(twips(75, 120)), QStringLiteral("1"));
    }

    // Painting by the two variables, as the host does, shows at once in the drawn picture.
    void paintShows_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QPointF>("point");
        QTest::newRow("rectangle interior") << "1.i" << QPointF(75, 120);
        QTest::newRow("circle interior") << "2.i" << QPointF(200, 120);
        QTest::newRow("whole region") << "3" << QPointF(325, 150);
        // x = 22.3 lies on the rectangle's contour line, not in its interior.
        QTest::newRow("contour") << "1.c" << QPointF(22.3, 120);
        QTest::newRow("line art in a sprite") << "profilo" << QPointF(200, 60);
        // A dotted path reaches a named child inside a clip, here the colour band of the pencil.
        QTest::newRow("pencil band") << "matita.colore" << QPointF(333, 240);
    }
    void paintShows()
    {
        QFETCH(QString, path);
        QFETCH(QPointF, point);
        Drawing d;
        QVERIFY(d.load(contractFixture(QStringLiteral("regions3.swf"))));
        // Checks that the test colour is not already there, so the later match proves the paint
        // worked.
        const QColor before = pixelAtStage(d, renderDrawing(d, {400, 300}), point);
        QVERIFY(before != QColor(0x12, 0x34, 0x56));
        // The object path is set before the colour, the same order ColoraOggettoOn uses.
        d.setVariable(QStringLiteral("QualeOggetto"), path);
        d.setVariable(QStringLiteral("TestoColore.QualeColore"), QStringLiteral("123456"));
        QCOMPARE(pixelAtStage(d, renderDrawing(d, {400, 300}), point), QColor(0x12, 0x34, 0x56));
        // A render at another size shows the same.
        QCOMPARE(pixelAtStage(d, renderDrawing(d, {1200, 500}), point), QColor(0x12, 0x34, 0x56));
    }

    // Twelve pairs of variables in a row: each pair must act before the next one overwrites
    // QualeOggetto, or only the last region would change.
    void manyPairsBackToBack()
    {
        Drawing d;
        QVERIFY(d.load(contractFixture(QStringLiteral("regions12.swf"))));
        for (int n = 1; n <= 12; ++n)
            ColoraOggettoOn(d, interiorPath(n), QString::asprintf("%02X0000", n * 20));
        ColoraOggettoOn(d, QStringLiteral("profilo"), QStringLiteral("00FF00"));
        const QImage image = renderDrawing(d, {480, 380});
        for (int n = 1; n <= 12; ++n) {
            // Region centres sit on a 4-column grid with 120-pixel cells. For n = 7: column 2, row
            // 1, giving (300, 180), the same point as the "grid 7" row.
            const QPointF centre(60 + 120 * ((n - 1) % 4), 60 + 120 * ((n - 1) / 4));
            QCOMPARE(pixelAtStage(d, image, centre), QColor(n * 20, 0, 0));
        }
        // Stage point 10,60 lies on the line art, which was painted green last.
        QCOMPARE(pixelAtStage(d, image, QPointF(10, 60)), QColor(0, 255, 0));
    }

    void paintedAgainTakesTheNewColour()
    {
        Drawing d;
        QVERIFY(d.load(contractFixture(QStringLiteral("regions3.swf"))));
        QVERIFY(d.paint(QStringLiteral("1.i"), qRgb(255, 0, 0)));
        QVERIFY(d.paint(QStringLiteral("1.i"), qRgb(0, 0, 255)));
        QCOMPARE(pixelAtStage(d, renderDrawing(d, {400, 300}), {75, 120}), QColor(0, 0, 255));
        // A parent painted after its child wins, as with Flash's setRGB.
        QVERIFY(d.paint(QStringLiteral("1"), qRgb(0, 255, 0)));
        QCOMPARE(pixelAtStage(d, renderDrawing(d, {400, 300}), {75, 120}), QColor(0, 255, 0));
        // Loading again starts from the drawing's own look.
        QVERIFY(d.load(contractFixture(QStringLiteral("regions3.swf"))));
        // 255,240,240 is region 1's own interior colour in regions3.swf, so reloading drops every
        // earlier paint.
        QCOMPARE(pixelAtStage(d, renderDrawing(d, {400, 300}), {75, 120}), QColor(255, 240, 240));
    }

    void hideAndShow()
    {
        Drawing d;
        QVERIFY(d.load(contractFixture(QStringLiteral("regions3.swf"))));
        QVERIFY(d.setVisible(QStringLiteral("1"), false));
        // With region 1 hidden, the background colour passed to render shows through at the
        // interior point.
        QCOMPARE(pixelAtStage(d, renderDrawing(d, {400, 300}, Qt::yellow), {75, 120}), QColor(Qt::yellow));
        QVERIFY(d.setVisible(QStringLiteral("1"), true));
        QCOMPARE(pixelAtStage(d, renderDrawing(d, {400, 300}), {75, 120}), QColor(255, 240, 240));
        QVERIFY(d.setVisible(QStringLiteral("1.c"), false));
        // With the contour hidden, its point at x = 21.5 shows the interior colour, so the
        // interior reaches under the contour line.
        QCOMPARE(pixelAtStage(d, renderDrawing(d, {400, 300}), {21.5, 120}), QColor(255, 240, 240));
    }

    // None of these paths names an object. paint and setVisible must return false, and painting
    // through the variables must leave the render identical pixel for pixel.
    void missingObjectsChangeNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("unknown") << "nonce";
        QTest::newRow("region beyond the count") << "4.i";
        QTest::newRow("eight characters only") << ".i";
        QTest::newRow("empty") << "";
        QTest::newRow("child of a shape") << "1.i.x";
    }
    void missingObjectsChangeNothing()
    {
        QFETCH(QString, path);
        Drawing d;
        QVERIFY(d.load(contractFixture(QStringLiteral("regions3.swf"))));
        const QImage before = renderDrawing(d, {200, 150});
        QVERIFY(!d.paint(path, qRgb(255, 0, 0)));
        QVERIFY(!d.setVisible(path, false));
        d.setVariable(QStringLiteral("QualeOggetto"), path);
        d.setVariable(QStringLiteral("TestoColore.QualeColore"), QStringLiteral("FF0000"));
        QCOMPARE(renderDrawing(d, {200, 150}), before);
    }

    void showAllCentresWithBackground()
    {
        Drawing d;
        QVERIFY(d.load(contractFixture(QStringLiteral("regions3.swf"))));
        // 400x300 into 800x300: scale 1, 200 px bands left and right.
        const QImage image = renderDrawing(d, {800, 300}, Qt::black);
        QCOMPARE(image.pixelColor(100, 150), QColor(Qt::black));
        // Pixel x = 275 is stage x = 75 shifted by the 200-pixel left band.
        QCOMPARE(image.pixelColor(275, 160), QColor(255, 240, 240)); // stage (75,160)
        QCOMPARE(d.stageToTarget(QRectF(0, 0, 800, 300)).map(QPointF(0, 0)), QPointF(200, 0));
    }

    // Bytes that are not a loadable movie: the load must fail with a problem text, leaving no
    // variables, no objects and no regions. A render then shows only the background.
    void unreadableFilesLoadNothing_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("hello, this is not a drawing");
        QTest::newRow("png signature") << QByteArray("\x89PNG\r\n\x1a\n0000000000", 18);
        // A row of only eight bytes, ending before any tag.
        QTest::newRow("header only") << QByteArray("FWS\x08\x08\x00\x00\x00", 8);
    }
    void unreadableFilesLoadNothing()
    {
        QFETCH(QByteArray, data);
        Drawing d;
        QVERIFY(!d.loadData(data));
        QVERIFY(!d.problem().isEmpty());
        QCOMPARE(d.variable(QStringLiteral("QuanteIstanze.text")), QString());
        QVERIFY(!d.paint(QStringLiteral("1.i"), 0));
        QCOMPARE(d.regionAt({100, 100}), QString());
        QCOMPARE(renderDrawing(d, {10, 10}, Qt::red).pixelColor(5, 5), QColor(Qt::red));
    }

    void missingFile()
    {
        Drawing d;
        QVERIFY(!d.load(QStringLiteral("/nonexistent/none.swf")));
        QVERIFY(!d.isLoaded());
    }

    // Behind a *.swf link: a FIFO would block the open for good, /dev/zero never ends.
    void linksToWhatIsNotAFileLoadNothingAtOnce_data()
    {
        QTest::addColumn<QString>("target");
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("/dev/zero") << "/dev/zero";
        QTest::newRow("/dev/urandom") << "/dev/urandom";
    }

    // The link is named like a drawing, under a swf folder, so only the check on the target's file
    // type can refuse it. The 5-second limit catches an open that blocks or a read that never
    // ends.
    void linksToWhatIsNotAFileLoadNothingAtOnce()
    {
        QFETCH(QString, target);
        QTemporaryDir dir;
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("swf"))));
        if (target == "fifo") {
            target = dir.filePath(QStringLiteral("tubo"));
            // A fresh FIFO inside the temporary directory takes the place of the "fifo" marker,
            // because no fixed FIFO path exists.
            QVERIFY(::mkfifo(QFile::encodeName(target).constData(), 0644) == 0);
        }
        const QString link = dir.filePath(QStringLiteral("swf/disegno.swf"));
        QVERIFY(QFile::link(target, link));
        QElapsedTimer clock;
        clock.start();
        Drawing d;
        QVERIFY(!d.load(link));
        QVERIFY(!d.isLoaded());
        QCOMPARE(d.problem(), QStringLiteral("not a regular file"));
        QVERIFY(clock.elapsed() < 5000);
    }

private:
    // Sends one paint request the way the host does: the object path first, then the colour as six
    // hex digits.
    static void ColoraOggettoOn(Drawing &d, const QString &path, const QString &colour)
    {
        d.setVariable(QStringLiteral("QualeOggetto"), path);
        d.setVariable(QStringLiteral("TestoColore.QualeColore"), colour);
    }
};

QTEST_MAIN(TestDrawing)
#include "tst_drawing.moc"
