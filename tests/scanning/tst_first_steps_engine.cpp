// The first steps with a switch, "Annulla" in the region scan and the switches ignored while a
// finished drawing celebrates, through ColouringScreen alone; and the reading order the first
// steps take the regions in.
#include "FakeColouringScreen.h"
#include "scanning/ReadingOrder.h"
#include "state/ScanOptions.h"
#include "state/Settings.h"

#include <QTest>

class TestFirstStepsEngine : public QObject {
    Q_OBJECT

    FakeColouring screen;

    std::unique_ptr<ColouringScan> started(int mode)
    {
        Settings.InputMode = int16_t(mode);
        auto scan = std::make_unique<ColouringScan>(screen);
        scan->start();
        scan->engine().setTimerEnabled(true);
        return scan;
    }

private slots:
    void init()
    {
        ImpostazioniPredefinite();
        Settings.ColorCount = 3;
        ScanOptions = ScanOptionsRecord{};
        screen = FakeColouring{};
    }

    void readingOrder_data()
    {
        QTest::addColumn<QList<QRectF>>("bounds");
        QTest::addColumn<QList<int>>("order");
        // A sun: the disc in the middle, a ray above, a ray below.
        QTest::newRow("top to bottom") << QList<QRectF>{{40, 40, 20, 20}, {45, 0, 10, 20}, {45, 80, 10, 20}}
                                       << QList<int>{2, 1, 3};
        QTest::newRow("a line drawn unevenly reads left to right")
            << QList<QRectF>{{60, 2, 10, 10}, {0, 6, 10, 10}, {30, 0, 10, 10}, {0, 90, 10, 10}}
            << QList<int>{2, 3, 1, 4};
        // A ring's centre lies in its hole: it still goes by its box's centre.
        QTest::newRow("a ring around a dot") << QList<QRectF>{{0, 0, 100, 100}, {45, 45, 10, 10}, {0, 120, 10, 10}}
                                             << QList<int>{1, 2, 3};
        QTest::newRow("a region not found goes last") << QList<QRectF>{{}, {0, 0, 10, 10}, {20, 0, 10, 10}}
                                                      << QList<int>{2, 3, 1};
        QTest::newRow("no regions") << QList<QRectF>{} << QList<int>{};
        QTest::newRow("one region") << QList<QRectF>{{5, 5, 1, 1}} << QList<int>{1};
    }
    void readingOrder()
    {
        QFETCH(QList<QRectF>, bounds);
        QFETCH(QList<int>, order);
        QCOMPARE(::readingOrder(bounds), order);
    }

    // Level 1: every press of either switch colours the next region in reading order with the
    // next colour; ticks do nothing; no frame, no menu; all coloured, the screen moves on.
    void causeAndEffect_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("script");
        QTest::newRow("manual: space, enter, space") << 1 << ">*>";
        QTest::newRow("automatic: ticks between presses") << 2 << "t*tt*t*";
    }
    void causeAndEffect()
    {
        QFETCH(int, mode);
        QFETCH(QString, script);
        ScanOptions.FirstSteps = 1;
        screen.regions = 3;
        screen.bounds = {{1, QRectF(0, 50, 10, 10)}, {2, QRectF(50, 0, 10, 10)}, {3, QRectF(0, 0, 10, 10)}};
        auto scan = started(mode);
        QCOMPARE(screen.trace, QStringList{"no frame"});
        screen.trace.clear();
        play(*scan, mode, script);
        QCOMPARE(screen.trace, (QStringList{"colora", "name 0", "colour 3 A", "colora", "name 1", "colour 2 B",
                                            "colora", "name 2", "colour 1 C"}));
        screen.trace.clear();
        play(*scan, mode, "*");
        QCOMPARE(screen.trace, QStringList{"all coloured"});
    }

    // Level 1 in automatic scanning: every press colours, whatever the options that make a
    // press only start the scan, step or wait.
    void everyPressColours_data()
    {
        QTest::addColumn<QByteArray>("options");
        QTest::newRow("starts on a press") << QByteArray("StartOnPress=1");
        QTest::newRow("rests after a loop") << QByteArray("LoopsBeforePause=1");
        QTest::newRow("step and wait") << QByteArray("OneSwitchStyle=1");
        QTest::newRow("inverse") << QByteArray("OneSwitchStyle=2");
    }
    void everyPressColours()
    {
        QFETCH(QByteArray, options);
        ScanOptions = parseScanOptions(options + "\nFirstSteps=1\n");
        screen.regions = 3;
        auto scan = started(2);
        play(*scan, 2, "tt*tt*tt*");
        QCOMPARE(screen.coloured.size(), 3);
        QVERIFY(!scan->engine().waitingForPress());
    }

    // Level 2: the scan lights only the uncoloured regions, in reading order, in the colour a
    // press gives; a press colours the lit one and the next colour comes in turn.
    void theRightMoment()
    {
        ScanOptions.FirstSteps = 2;
        screen.regions = 3;
        screen.coloured[2] = "Z"; // coloured before: never lit
        auto scan = started(2);
        QCOMPARE(screen.trace, (QStringList{"no frame", "light 1.c A"}));
        screen.trace.clear();
        play(*scan, 2, "t*");
        QCOMPARE(screen.trace, (QStringList{"bip", "unlight 1.c", "light 3.c A", "colora", "name 0", "colour 3 A",
                                            "unlight 3.c", "light 1.c B"}));
        screen.trace.clear();
        play(*scan, 2, "*t");
        QCOMPARE(screen.trace, (QStringList{"colora", "name 1", "colour 1 B", "unlight 1.c", "bip"}));
        QCOMPARE(scan->ScanIndex, 0); // nothing left to light
    }

    // Level 3: the palette scan offers the first FirstStepsColours colours and never the menu.
    void aFewColours_data()
    {
        QTest::addColumn<int>("colours");
        QTest::addColumn<QString>("frames");
        QTest::newRow("two of three") << 2 << "0 1 0 1 0";
        QTest::newRow("more than the palette: all colours, no menu") << 6 << "0 1 2 0 1";
    }
    void aFewColours()
    {
        QFETCH(int, colours);
        QFETCH(QString, frames);
        ScanOptions.FirstSteps = 3;
        ScanOptions.FirstStepsColours = colours;
        auto scan = started(1);
        play(*scan, 1, ">>>>");
        QStringList shown;
        for (const QString &t : screen.trace) {
            if (t.startsWith("frame "))
                shown << t.mid(6);
        }
        QCOMPARE(shown.join(' '), frames);
        screen.trace.clear();
        play(*scan, 1, "*");
        QVERIFY(!screen.trace.contains("menu"));
        QCOMPARE(scan->ScanPhase, ColouringScan::RegionPhase);
    }

    // UndoInScan: "Annulla" comes after the last region; chosen, it undoes and the scan goes
    // back to the chosen colour; stepped past, region 1 comes again.
    void undoInTheRegionScan_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("manual") << 1;
        QTest::newRow("automatic") << 2;
    }
    void undoInTheRegionScan()
    {
        QFETCH(int, mode);
        ScanOptions.UndoInScan = 1;
        auto scan = started(mode);
        play(*scan, mode, ">*");
        QVERIFY(screen.trace.contains("annulla shown"));
        screen.trace.clear();
        play(*scan, mode, ">>>");
        QCOMPARE(screen.trace, (QStringList{"bip", "unlight 1.c", "light 2.c B", "bip", "unlight 2.c", "annulla lit",
                                            "say annulla", "bip", "annulla shown", "light 1.c B"}));
        screen.trace.clear();
        play(*scan, mode, ">*");
        QCOMPARE(screen.trace, (QStringList{"bip", "unlight 1.c", "light 2.c B", "colour 2 B", "colora", "annulla hidden"}));
        play(*scan, mode, "*>>");
        screen.trace.clear();
        play(*scan, mode, "*");
        QCOMPARE(screen.trace, (QStringList{"undo", "annulla hidden"}));
        QCOMPARE(state(*scan), QStringLiteral("phase 0 index 1 menu 0 colour B"));
    }

    // The first steps leave "Annulla" out: every press there colours.
    void noUndoItemAtLevelsOneAndTwo()
    {
        ScanOptions.UndoInScan = 1;
        ScanOptions.FirstSteps = 2;
        auto scan = started(2);
        play(*scan, 2, "tttt");
        QVERIFY(!screen.trace.join(',').contains("annulla"));
    }

    // While the drawing celebrates, ticks and presses do nothing, and a switch held through
    // the whole celebration does not act when it is let go.
    void theSwitchesWaitOutTheCelebration_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<int>("mode");
        QTest::newRow("normal scan, automatic") << 0 << 2;
        QTest::newRow("first steps 1, manual") << 1 << 1;
        QTest::newRow("first steps 2, automatic") << 2 << 2;
    }
    void theSwitchesWaitOutTheCelebration()
    {
        QFETCH(int, level);
        QFETCH(int, mode);
        ScanOptions.FirstSteps = level;
        screen.regions = 3;
        auto scan = started(mode);
        const QString before = state(*scan);
        screen.celebrates = true;
        screen.trace.clear();
        play(*scan, mode, "t>*>*t");
        ScanEngine &engine = scan->engine();
        engine.keyPressed(KeySpace, false);
        screen.celebrates = false;
        engine.keyReleased(KeySpace, false);
        QCOMPARE(screen.trace, QStringList{});
        QCOMPARE(state(*scan), before);
        // The next press after it acts again.
        play(*scan, mode, level == 0 ? ">" : "*");
        QVERIFY(!screen.trace.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestFirstStepsEngine)
#include "tst_first_steps_engine.moc"
