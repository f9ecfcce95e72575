// The drawing view widget on real fixture drawings: clicks, the pencil, painting and repaints.
#include "drawing/DrawingTestSupport.h"

#include "drawing/DrawingProtocol.h"
#include "view/DrawingView.h"

#include <QSignalSpy>
#include <QTest>

class TestDrawingView : public QObject {
    Q_OBJECT
private:
    // Stage pixels times 20 give twips. stageToTarget maps those into the widget rectangle, so
    // points follow the view's scaling and offsets. Stage (75,120) enters the mapping as
    // (1500,2400).
    static QPoint viewPoint(const DrawingView &view, QPointF stagePx)
    {
        return view.drawing().stageToTarget(QRectF(view.rect())).map(stagePx * 20).toPoint();
    }
    // Paints the whole movie from scratch into a new image the size of the view. It serves as the
    // reference for what the widget keeps on screen.
    static QImage freshRender(const DrawingView &view)
    {
        QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
        QPainter p(&image);
        view.paintMovie(p, QRectF(image.rect()));
        return image;
    }

private slots:
    void clickReportsRegion_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QSize>("viewSize");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QString>("region");
        // The view sizes differ from the stage shape, so hit testing is checked through the
        // mapping. An empty region means no command may be sent.
        QTest::newRow("region 1") << "regions3.swf" << QSize(400, 300) << QPointF(75, 120) << "1";
        QTest::newRow("region 3, wide view") << "regions3.swf" << QSize(900, 300) << QPointF(325, 150) << "3";
        QTest::newRow("region 10, tall view") << "regions12.swf" << QSize(300, 700) << QPointF(180, 300) << "10";
        QTest::newRow("nothing there") << "regions3.swf" << QSize(400, 300) << QPointF(200, 30) << "";
        QTest::newRow("masked away") << "masked.swf" << QSize(400, 300) << QPointF(250, 100) << "";
        QTest::newRow("no count") << "nocount.swf" << QSize(400, 200) << QPointF(50, 50) << "1";
    }
    void clickReportsRegion()
    {
        QFETCH(QString, file);
        QFETCH(QSize, viewSize);
        QFETCH(QPointF, point);
        QFETCH(QString, region);
        DrawingView view;
        view.resize(viewSize);
        view.show();
        QVERIFY(view.setMovie(contractFixture(file)));
        QSignalSpy spy(&view, &DrawingView::FSCommand);
        QTest::mouseClick(&view, Qt::LeftButton, {}, viewPoint(view, point));
        if (region.isEmpty()) {
            QCOMPARE(spy.count(), 0);
            return;
        }
        QCOMPARE(spy.count(), 1);
        const QString command = spy.at(0).at(0).toString();
        // The command is 8 characters longer than the region name. regionFromCommand must recover
        // the region exactly.
        QCOMPARE(command.size(), 8 + region.size());
        QCOMPARE(regionFromCommand(command), region);
        // The command's second argument is always empty.
        QCOMPARE(spy.at(0).at(1).toString(), QString());
        // Other buttons report nothing.
        QTest::mouseClick(&view, Qt::RightButton, {}, viewPoint(view, point));
        QCOMPARE(spy.count(), 1);
    }

    void protocolOperations()
    {
        DrawingView view;
        view.resize(400, 300);
        QVERIFY(view.setMovie(contractFixture(QStringLiteral("regions3.swf"))));
        QCOMPARE(view.movie(), contractFixture(QStringLiteral("regions3.swf")));
        // ContaRegioni, ColoraOggetto and MostraOggetto drive the view through the drawing
        // protocol.
        QCOMPARE(int(ContaRegioni(view)), 3);
        view.setBGColor(QStringLiteral("000000"));
        QCOMPARE(view.bgColor(), QStringLiteral("000000"));
        ColoraOggetto(view, QStringLiteral("2.i"), QStringLiteral("00C000"));
        MostraOggetto(view, QStringLiteral("1"), false);
        const QImage shown = view.grab().toImage();
        // Region 2's interior at stage (200,120) is now green, and the hidden region 1 shows the
        // black background.
        QCOMPARE(shown.pixelColor(viewPoint(view, {200, 120})), QColor(0, 0xC0, 0));
        QCOMPARE(shown.pixelColor(viewPoint(view, {75, 120})), QColor(Qt::black));
        // What the view shows is what paintMovie draws from scratch.
        QCOMPARE(shown.convertToFormat(QImage::Format_ARGB32_Premultiplied), freshRender(view));
    }

    // Repaints after a change redraw only part of the kept picture; it must still be right.
    void partialRepaintsMatchFullRender()
    {
        DrawingView view;
        view.resize(640, 400);
        view.show();
        QVERIFY(view.setMovie(contractFixture(QStringLiteral("regions12.swf"))));
        // The first grab paints everything, so the grabs after each change redraw only part of the
        // kept picture.
        view.grab();
        // n takes the values 1, 4, 7 and 10. Each step paints interior n and hides contour n+1 (2,
        // 5, 8, 11), which spreads the changes over the drawing.
        for (int n = 1; n <= 12; n += 3) {
            ColoraOggetto(view, interiorPath(n), QStringLiteral("3366FF"));
            MostraOggetto(view, contourPath(n + 1), false);
            view.grab();
        }
        MostraOggetto(view, QStringLiteral("profilo"), false);
        QCOMPARE(view.grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied), freshRender(view));
    }

    void pencilFollowsPointer()
    {
        DrawingView view;
        view.resize(400, 300);
        view.show();
        // The window must be on screen before pointer moves reach the widget and change its
        // cursor.
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QVERIFY(view.setMovie(contractFixture(QStringLiteral("regions3.swf"))));
        MostraOggetto(view, QStringLiteral("matita"), true);
        ColoraOggetto(view, QStringLiteral("matita.colore"), QStringLiteral("FF0000"));
        QTest::mouseMove(&view, viewPoint(view, {100, 150}));
        // The system cursor is blank while the pencil is shown, because the pencil takes its
        // place.
        QCOMPARE(view.cursor().shape(), Qt::BlankCursor);
        QImage image = view.grab().toImage();
        // The pencil's band lies 23 px right and up of its tip, its wooden end 40 px.
        QCOMPARE(image.pixelColor(viewPoint(view, {123, 127})), QColor(Qt::red));
        QCOMPARE(image.pixelColor(viewPoint(view, {140, 110})), QColor(240, 200, 120));
        // The pencil started near (333,239). That spot must be repainted white after the move.
        QCOMPARE(image.pixelColor(viewPoint(view, {333, 239})), QColor(255, 255, 255)); // its old place
        QCOMPARE(image.convertToFormat(QImage::Format_ARGB32_Premultiplied), freshRender(view));

        MostraOggetto(view, QStringLiteral("matita"), false);
        // Hiding the pencil brings the arrow back at once, and later moves keep it.
        QCOMPARE(view.cursor().shape(), Qt::ArrowCursor);
        QTest::mouseMove(&view, viewPoint(view, {200, 250}));
        QCOMPARE(view.cursor().shape(), Qt::ArrowCursor);
        image = view.grab().toImage();
        // The band's old spot now shows the drawing's own colour instead of red.
        QCOMPARE(image.pixelColor(viewPoint(view, {123, 127})), QColor(255, 240, 240));
    }

    void unreadableMovieLeavesEmptyView()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("rotto.swf"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The signature says compressed, but the bytes after the header are not zlib data, so
        // loading must fail.
        f.write("CWS\x08\xff\xff\xff\x7fnot zlib at all");
        f.close();
        DrawingView view;
        view.resize(100, 100);
        view.setBGColor(QStringLiteral("00FF00"));
        // After a failed load there are no regions, protocol calls have no visible effect, and the
        // background set earlier still fills the view.
        QVERIFY(!view.setMovie(path));
        QCOMPARE(int(ContaRegioni(view)), 0);
        ColoraOggetto(view, QStringLiteral("1.i"), QStringLiteral("FF0000"));
        MostraOggetto(view, QStringLiteral("matita"), true);
        QCOMPARE(view.grab().toImage().pixelColor(50, 50), QColor(0, 255, 0));
    }
};

QTEST_MAIN(TestDrawingView)
#include "tst_drawingview.moc"
