// SWF files made by other tools: every one loads and draws without trouble, and a few are
// checked against the colours a Flash player (Ruffle, through tools/flash-reference) shows.
#include "DrawingTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTest>

class TestForeign : public QObject {
    Q_OBJECT
private slots:
    void everyFileLoadsAndDraws()
    {
        const QDir dir(QStringLiteral(FIXTURES_DIR "/fixtures/foreign-swf"));
        // Every .swf in the folder is tried, in name order, so failures come in a stable sequence.
        const QStringList files = dir.entryList({QStringLiteral("*.swf")}, QDir::Files, QDir::Name);
        // An empty or half-copied folder would let the loop pass without checking anything, so
        // fewer than 101 files fails here.
        QVERIFY2(files.size() > 100, "foreign fixtures missing");
        int drawnSomething = 0;
        for (const QString &name : files) {
            // The timer spans load, render and hit test together.
            QElapsedTimer clock;
            clock.start();
            Drawing d;
            // A refused file fails the test with its name and the drawing's own reason.
            QVERIFY2(d.load(dir.filePath(name)), qPrintable(name + QStringLiteral(": ") + d.problem()));
            // The background is an unusual colour, (1, 2, 3), so an image equal to a plain fill of
            // it means nothing was drawn.
            const QImage image = renderDrawing(d, {160, 120}, QColor(1, 2, 3));
            // A hit test far outside the stage, run only to show that it returns on every file;
            // its result is not checked.
            d.regionAt(QPointF(1000, 1000));
            // A guard against hangs, far above the real cost (a few milliseconds).
            QVERIFY2(clock.elapsed() < 5000, qPrintable(name));
            // Built with the rendered image's size and format, so QImage equality compares pixels
            // alone.
            QImage blank(image.size(), image.format());
            blank.fill(QColor(1, 2, 3));
            if (image != blank)
                ++drawnSomething;
        }
        // Frame 1 of most files shows a shape or text.
        QVERIFY(drawnSomething > files.size() / 2);
    }

    void damagedForeignFileKeepsWhatItRead()
    {
        Drawing d;
        // The file ends in a tag that runs past the end of its data: load still succeeds, keeping
        // what came before, and only problem() reports the tag.
        QVERIFY(d.load(foreignFixture(QStringLiteral("avm1__bad_swf_tag_past_eof__test.swf"))));
        QVERIFY(d.problem().contains(QLatin1String("tag")));
    }

    // Expected colours read from the reference player's pictures, inside areas of one colour.
    void matchesReferencePlayer_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QString>("colour");
        // The colour is six hex digits, RRGGBB, turned into a QColor below by prefixing '#'.
        QTest::newRow("button up state") << "avm1__button_children__test.swf" << QPointF(223, 131) << "0000FF";
        QTest::newRow("text fields in buttons, red") << "avm1__nested_textfields_in_buttons__test.swf" << QPointF(346, 74) << "FF0000";
        QTest::newRow("text fields in buttons, green") << "avm1__nested_textfields_in_buttons__test.swf" << QPointF(371, 164) << "33FF00";
        QTest::newRow("clip in a button") << "avm1__movieclip_in_removed_button__test.swf" << QPointF(240, 144) << "009933";
        QTest::newRow("translucent over white") << "avm1__stage_object_enumerate__test.swf" << QPointF(82, 57) << "5454FF";
        QTest::newRow("opaque") << "avm1__stage_object_enumerate__test.swf" << QPointF(91, 24) << "0000FF";
        QTest::newRow("light grey") << "avm1__drag_drop__test.swf" << QPointF(231, 32) << "999999";
        QTest::newRow("dark grey") << "avm1__drag_drop__test.swf" << QPointF(33, 98) << "333333";
        QTest::newRow("small stage") << "avm1__focusrect_swf6__test.swf" << QPointF(15, 18) << "FF66CC";
        QTest::newRow("blocks") << "avm1__click_block__test.swf" << QPointF(214, 57) << "33CC33";
        QTest::newRow("text blocks") << "avm1__text_blocks_clicks__test.swf" << QPointF(305, 354) << "33CC33";
        QTest::newRow("large stage") << "avm1__movieclip_hittest_shapeflag__test.swf" << QPointF(416, 320) << "FF0000";
        QTest::newRow("dark blue") << "avm1__tell_target_invalid__test.swf" << QPointF(58, 16) << "002A5C";
    }
    void matchesReferencePlayer()
    {
        QFETCH(QString, file);
        QFETCH(QPointF, point);
        QFETCH(QString, colour);
        Drawing d;
        QVERIFY(d.load(foreignFixture(file)));
        // Rendered at 400×300; the point is a stage position, so it goes through pixelAtStage with
        // the drawing rather than straight to the image.
        const QImage image = renderDrawing(d, {400, 300});
        const QColor got = pixelAtStage(d, image, point);
        const QColor want(QLatin1Char('#') + colour);
        // Each channel may differ by up to 3: #5757FF still passes for 5454FF, #5858FF does not.
        QVERIFY2(std::abs(got.red() - want.red()) <= 3 && std::abs(got.green() - want.green()) <= 3
                     && std::abs(got.blue() - want.blue()) <= 3,
                 qPrintable(got.name() + QStringLiteral(" instead of #") + colour));
    }
};

QTEST_MAIN(TestForeign)
#include "tst_foreign.moc"
