// The colouring scan without the screen: every step, choice and command of the palette,
// region and menu phases, tick by tick and key by key, through ColouringScreen alone.
#include "FakeColouringScreen.h"
#include "state/ScanOptions.h"
#include "state/Settings.h"

#include <QTest>


// Drives ColouringScan against a FakeColouring screen with no widgets, playing scripted switch
// presses and timer ticks and comparing the fake's recorded trace and the scan's state string with
// expected ones. Each test starts from init's defaults of three colours and a fresh fake, usually
// through started(), which sets the input method, starts the scan, enables the timer and empties
// the trace, so an expected trace begins with the first played step. The data rows give the method
// (0 mouse, 1 manual, 2 automatic), the script, the trace and the final state. ScanOptions is a
// shared global that init leaves alone, so each test that sets it puts it back itself.
class TestColouringScanEngine : public QObject {
    Q_OBJECT

    FakeColouring screen;

    // A colouring screen set up for a scanning method, its trace then emptied.
    std::unique_ptr<ColouringScan> started(int mode, bool whole = false)
    {
        // The method and region style go into the global Settings before the scan is built and
        // started, so start() already sees them.
        Settings.InputMode = int16_t(mode);
        Settings.FillWholeRegion = whole;
        auto scan = std::make_unique<ColouringScan>(screen);
        scan->start();
        // Enabled here so that later checks of timerEnabled() show only what the played commands
        // did to it.
        scan->engine().setTimerEnabled(true);
        // Drops the beep and cell-0 frame that start() records, so expected traces hold only the
        // played steps.
        screen.trace.clear();
        return scan;
    }

private slots:
    void init()
    {
        // Runs before every test function; with ColorCount 3 the palette has colour cells 0 to 2
        // and the menu cell 3, which is why a choice after ">>>" opens the menu.
        ImpostazioniPredefinite();
        Settings.ColorCount = 3;
        // A fresh fake clears the trace, regions, colouring and flags left by the previous test.
        screen = FakeColouring{};
    }

    void theSetUpStartsOnCellZero_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("interval");
        QTest::newRow("manual") << 1 << 100;
        QTest::newRow("automatic, 15 s") << 2 << 15000;
    }
    void theSetUpStartsOnCellZero()
    {
        QFETCH(int, mode);
        QFETCH(int, interval);
        Settings.InputMode = int16_t(mode);
        // Only the expected interval per row is compared; the value itself is not explained here.
        Settings.ScanSpeed = 60;
        ColouringScan scan(screen);
        // The scan is put in the region phase on index 2 before start(), so the test shows that
        // start() brings it back to phase 0, index 0.
        scan.ScanPhase = ColouringScan::RegionPhase;
        scan.ScanIndex = 2;
        scan.start();
        // Although the phase was RegionPhase, start() records only the beep and the frame on cell
        // 0, with no unlight of a region.
        QCOMPARE(screen.trace, (QStringList{"bip", "frame 0"})); // no region is touched
        QCOMPARE(state(scan), QStringLiteral("phase 0 index 0 menu 0 colour "));
        QCOMPARE(scan.engine().timer().interval(), interval);
        QCOMPARE(scan.engine().focus(), mode == 1 ? Receiver::Manual : Receiver::Automatic);
    }

    // The whole cycle by switches in both methods: what is lit, chosen and heard, and where
    // the scan stands afterwards.
    void theColouringCycle_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("trace");
        QTest::addColumn<QString>("after");

        // With three colours, ">>>>>" frames 1, 2, 3 (menu), 0, 1; in automatic each step is led
        // by "pencil X" for the cell being left.
        QTest::newRow("automatic: the palette, past the menu cell to cell 0; the pencil takes each colour left")
            << 2 << false << ">>>>>"
            << "pencil A,bip,frame 1,pencil B,bip,frame 2,pencil C,bip,frame 3,pencil M,bip,frame 0,pencil A,bip,frame 1"
            << "phase 0 index 1 menu 0 colour A";
        QTest::newRow("manual: the same steps leave the pencil alone, not the current colour")
            << 1 << false << ">>>>>" << "bip,frame 1,bip,frame 2,bip,frame 3,bip,frame 0,bip,frame 1"
            << "phase 0 index 1 menu 0 colour A";
        // After the choice on cell 1 ("name 1") the steps alternate regions 1 and 2, each unlight
        // naming the region left; the first unlights region 2, the last one, as the scan wraps to
        // region 1. ".c" marks a contour, ".i" a whole region.
        QTest::newRow("automatic: a colour chosen, the regions by their contours")
            << 2 << false << ">*>>"
            << "pencil A,bip,frame 1,name 1,bip,unlight 2.c,light 1.c B,bip,unlight 1.c,light 2.c B,bip,unlight 2.c,light 1.c B"
            << "phase 1 index 1 menu 0 colour B";
        QTest::newRow("manual: the regions as a whole")
            << 1 << true << ">*>>"
            << "bip,frame 1,name 1,bip,unlight 2.i,light 1.i B,bip,unlight 1.i,light 2.i B,bip,unlight 2.i,light 1.i B"
            << "phase 1 index 1 menu 0 colour B";
        // Colouring region 2 ("colour 2 B", "colora") returns the scan to the chosen cell 1
        // without a new frame, so the next step frames cell 2.
        QTest::newRow("manual: a region coloured, back to the chosen cell; the next step leaves it")
            << 1 << false << ">*>*>"
            << "bip,frame 1,name 1,bip,unlight 2.c,light 1.c B,bip,unlight 1.c,light 2.c B,colour 2 B,colora,bip,frame 2"
            << "phase 0 index 2 menu 0 colour B";
        // "**" chooses cell 0 at once, then colours the first lit region, and the scan ends back
        // on cell 0.
        QTest::newRow("automatic: a region coloured as a whole")
            << 2 << true << "**"
            << "name 0,bip,unlight 2.i,light 1.i A,colour 1 A,colora" << "phase 0 index 0 menu 0 colour A";
        // The choice on cell 3 opens the menu with button 0 lit and 1 to 3 dark; five steps then
        // walk 1, 2, 3, 0, 1, ending on menu 1.
        QTest::newRow("manual: the menu cell opens the menu on the print button, the steps walk it round")
            << 1 << false << ">>>*>>>>>"
            << "bip,frame 1,bip,frame 2,bip,frame 3,menu,button 0,dark 1,dark 2,dark 3,"
               "dark 0,button 1,dark 1,button 2,dark 2,button 3,dark 3,button 0,dark 0,button 1"
            << "phase 3 index 0 menu 1 colour C";
        QTest::newRow("automatic: the menu, no pencil from its steps")
            << 2 << false << ">>>*>" << "pencil A,bip,frame 1,pencil B,bip,frame 2,pencil C,bip,frame 3,menu,button 0,dark 1,dark 2,dark 3,dark 0,button 1"
            << "phase 3 index 0 menu 1 colour C";
    }
    // SkipSameColour: the region scan passes the regions that have the chosen colour; when
    // all have it, the scan goes back to the chosen cell after the step's beep.
    void skippingRegionsOfTheChosenColour_data()
    {
        QTest::addColumn<int>("skip");
        QTest::addColumn<QString>("colouredA"); // regions coloured A beforehand
        QTest::addColumn<QString>("trace");
        QTest::addColumn<QString>("after");
        // With region 2 already coloured A, the steps go 1, 3, 1.
        QTest::newRow("region 2 has it: passed")
            << 1 << "2" << "name 0,bip,unlight 3.c,light 1.c A,bip,unlight 1.c,light 3.c A,bip,unlight 3.c,light 1.c A"
            << "phase 1 index 1 menu 0 colour A";
        QTest::newRow("off: region 2 visited as ever")
            << 0 << "2" << "name 0,bip,unlight 3.c,light 1.c A,bip,unlight 1.c,light 2.c A,bip,unlight 2.c,light 3.c A"
            << "phase 1 index 3 menu 0 colour A";
        // Nothing is left to light, so after the entry beep the scan is back on cell 0 and the two
        // steps frame cells 1 and 2.
        QTest::newRow("every region has it: back to the palette")
            << 1 << "1 2 3" << "name 0,bip,unlight 3.c,bip,frame 1,bip,frame 2" << "phase 0 index 2 menu 0 colour B";
    }
    void skippingRegionsOfTheChosenColour()
    {
        QFETCH(int, skip);
        QFETCH(QString, colouredA);
        QFETCH(QString, trace);
        QFETCH(QString, after);
        ScanOptions.SkipSameColour = skip;
        screen.regions = 3;
        for (const QString &r : colouredA.split(' '))
            screen.coloured[r.toInt()] = QStringLiteral("a"); // as the drawing may spell it
        // Manual, so the played '*' and '>' are the choice and step switches with no ticks in
        // between.
        auto scan = started(1);
        play(*scan, 1, "*>>");
        // Put back before the comparisons, because a failing QCOMPARE returns at once and would
        // leave SkipSameColour set for later tests.
        ScanOptions = {};
        QCOMPARE(screen.trace.join(','), trace);
        QCOMPARE(state(*scan), after);
    }

    void theColouringCycle()
    {
        QFETCH(int, mode);
        QFETCH(bool, whole);
        QFETCH(QString, script);
        QFETCH(QString, trace);
        QFETCH(QString, after);
        auto scan = started(mode, whole);
        play(*scan, mode, script);
        QCOMPARE(screen.trace.join(','), trace);
        QCOMPARE(state(*scan), after);
        QVERIFY(scan->engine().timerEnabled());
    }

    // ProtectExit 2: the menu's scan passes over "back to the drawings" (1) and the exit (3).
    void protectedCommandsLeftOutOfTheMenu_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("protect");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("trace");
        QTest::addColumn<int>("menu");
        QTest::newRow("manual, off: every button in turn")
            << 1 << 0 << ">>>" << "dark 0,button 1,dark 1,button 2,dark 2,button 3" << 3;
        // With buttons 1 and 3 passed, three steps from 0 go 2, 0, 2.
        QTest::newRow("manual, left out: print and back to colouring only")
            << 1 << 2 << ">>>" << "dark 0,button 2,dark 2,button 0,dark 0,button 2" << 2;
        QTest::newRow("automatic, left out") << 2 << 2 << ">>" << "dark 0,button 2,dark 2,button 0" << 0;
        // ProtectExit 1 does not change the scan order: one step goes from button 0 to 1.
        QTest::newRow("hold to act (1): every button still scanned") << 1 << 1 << ">" << "dark 0,button 1" << 1;
    }
    void protectedCommandsLeftOutOfTheMenu()
    {
        QFETCH(int, mode);
        QFETCH(int, protect);
        QFETCH(QString, steps);
        QFETCH(QString, trace);
        QFETCH(int, menu);
        ScanOptions.ProtectExit = protect;
        auto scan = started(mode);
        // ">>>*" walks to the menu cell and opens the menu, checked on the next line before the
        // steps are compared.
        play(*scan, mode, ">>>*");
        QCOMPARE(scan->ScanPhase, int16_t(ColouringScan::MenuPhase));
        // Cleared again so the compared trace starts with the first menu step.
        screen.trace.clear();
        play(*scan, mode, steps);
        QCOMPARE(screen.trace.join(','), trace);
        QCOMPARE(int(scan->MenuIndex), menu);
        // A position the scan cannot reach (left there by a panel, say) never runs its command.
        if (protect == 2) {
            // Buttons 1 and 3 are forced straight into MenuIndex, the places the scan itself never
            // reaches with ProtectExit 2.
            for (const int button : {1, 3}) {
                scan->MenuIndex = int16_t(button);
                screen.trace.clear();
                play(*scan, mode, "*");
                QVERIFY2(!screen.trace.contains(QStringLiteral("exit")) && !screen.trace.contains(QStringLiteral("drawings")),
                         qPrintable(screen.trace.join(',')));
            }
        }
        ScanOptions = {};
    }

    // The four commands of the menu and the timer around them.
    void menuCommands_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("closesOnPrint");
        QTest::addColumn<QString>("trace");
        QTest::addColumn<bool>("timerAfter");
        QTest::addColumn<int>("phaseAfter");

        QTest::newRow("manual print: the timer comes back") << 1 << 0 << false << "print" << true << 3;
        QTest::newRow("automatic print") << 2 << 0 << false << "print" << true << 3;
        // The fake closes on print, and the timer then stays off.
        QTest::newRow("manual print that closed the screen: nothing more")
            << 1 << 0 << true << "print" << false << 3;
        QTest::newRow("manual: back to the drawings") << 1 << 1 << false << "drawings" << false << 3;
        QTest::newRow("automatic: back to the drawings") << 2 << 1 << false << "drawings" << false << 3;
        QTest::newRow("manual: close the menu, frame on cell 0")
            << 1 << 2 << false << "menu closed,dark 2,bip,frame 0" << true << 0;
        QTest::newRow("automatic: close the menu") << 2 << 2 << false << "menu closed,dark 2,bip,frame 0" << true << 0;
        QTest::newRow("manual: exit") << 1 << 3 << false << "exit" << false << 3;
        QTest::newRow("automatic: exit") << 2 << 3 << false << "exit" << true << 3;
    }
    void menuCommands()
    {
        QFETCH(int, mode);
        QFETCH(int, button);
        QFETCH(bool, closesOnPrint);
        QFETCH(QString, trace);
        QFETCH(bool, timerAfter);
        QFETCH(int, phaseAfter);
        screen.closesOnPrint = closesOnPrint;
        auto scan = started(mode);
        // Reaches the button by steps from button 0: for button 2 the script is ">>>*>>".
        play(*scan, mode, ">>>*" + QString(button, '>'));
        screen.trace.clear();
        // Only the one choice on that button is compared, with its effect on the timer and the
        // phase.
        play(*scan, mode, "*");
        QCOMPARE(screen.trace.join(','), trace);
        QCOMPARE(scan->engine().timerEnabled(), timerAfter);
        QCOMPARE(int(scan->ScanPhase), phaseAfter);
    }

    // A position that names no item never fails: the scan goes back to palette cell 0, a
    // highlighted region gets its look back unless the input set-up keeps it.
    void lostPositions_data()
    {
        QTest::addColumn<bool>("whole");
        QTest::addColumn<int>("cells");   // the cells the bar shows
        QTest::addColumn<int>("regions");
        QTest::addColumn<QString>("setup"); // switches played before, their trace dropped
        QTest::addColumn<int>("forcedIndex"); // -1: as the setup left it
        QTest::addColumn<int>("forcedPhase");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("trace");
        QTest::addColumn<QString>("after");

        // Index 15 in phase 0 names no cell; the choice returns to cell 0 and names no colour.
        QTest::newRow("a choice on a cell that is gone")
            << false << 4 << 2 << "" << 15 << 0 << "*" << "bip,frame 0" << "phase 0 index 0 menu 0 colour ";
        QTest::newRow("a choice on a region that does not exist")
            << false << 4 << 2 << "" << 9 << 1 << "*" << "bip,frame 0" << "phase 0 index 0 menu 0 colour ";
        // With only two cells laid out, the step from cell 1 goes to cell 0 instead of cell 2.
        QTest::newRow("fewer cells than the colour count: the last cell steps to cell 0")
            << false << 2 << 2 << ">" << -1 << -1 << ">" << "bip,frame 0" << "phase 0 index 0 menu 0 colour B";
        QTest::newRow("a drawing without regions: the choice names the colour, the scan stays on the palette")
            << false << 4 << 0 << ">" << -1 << -1 << "*" << "name 1,bip,frame 0" << "phase 0 index 0 menu 0 colour B";
        // The setup "*" chooses cell 0 and lights region 1; placeFrame() unlights it and frames
        // cell 0.
        QTest::newRow("the bar laid out during the region phase")
            << false << 4 << 2 << "*" << -1 << -1 << "frame" << "unlight 1.c,bip,frame 0" << "phase 0 index 0 menu 0 colour A";
        QTest::newRow("the same with whole regions")
            << true << 4 << 2 << "*" << -1 << -1 << "frame" << "unlight 1.i,bip,frame 0" << "phase 0 index 0 menu 0 colour A";
        // Unlike placeFrame(), start() leaves the lit region alone and records only the beep and
        // frame.
        QTest::newRow("the input set-up during the region phase keeps the preview")
            << false << 4 << 2 << "*" << -1 << -1 << "start" << "bip,frame 0" << "phase 0 index 0 menu 0 colour A";
        // keepOnACell() moves the state back to cell 0 but records nothing, the frame being left
        // to the panel.
        QTest::newRow("a panel closes during the regions: back to cell 0, the frame left to the panel")
            << false << 4 << 2 << "*" << -1 << -1 << "keep" << "" << "phase 0 index 0 menu 0 colour A";
        QTest::newRow("a panel closes in the menu: the menu keeps its place")
            << false << 4 << 2 << ">>>*>>" << -1 << -1 << "keep" << "" << "phase 3 index 0 menu 2 colour C";
        QTest::newRow("a panel closes on a cell: it stays")
            << false << 4 << 2 << ">>" << -1 << -1 << "keep" << "" << "phase 0 index 2 menu 0 colour B";
    }
    void lostPositions()
    {
        QFETCH(bool, whole);
        QFETCH(int, cells);
        QFETCH(int, regions);
        QFETCH(QString, setup);
        QFETCH(int, forcedIndex);
        QFETCH(int, forcedPhase);
        QFETCH(QString, action);
        QFETCH(QString, trace);
        QFETCH(QString, after);
        screen.regions = regions;
        auto scan = started(1, whole);
        play(*scan, 1, setup);
        // QList::mid keeps the first "cells" entries, or the whole list when it is shorter.
        screen.cells = screen.cells.mid(0, cells); // the bar laid out anew
        // -1 means the setup's position stands; forcedPhase is then ignored.
        if (forcedIndex >= 0) {
            scan->ScanIndex = int16_t(forcedIndex);
            scan->ScanPhase = int16_t(forcedPhase);
        }
        screen.trace.clear();
        // "frame", "start" and "keep" call the scan's methods directly; any other action is played
        // as a script.
        if (action == "frame")
            scan->placeFrame();
        else if (action == "start")
            scan->start();
        else if (action == "keep")
            scan->keepOnACell();
        else
            play(*scan, 1, action);
        QCOMPARE(screen.trace.join(','), trace);
        QCOMPARE(state(*scan), after);
    }

    // A settings panel over the screen: ticks pause, the keys go to the panel.
    void aPanelHoldsTheScan()
    {
        auto scan = started(2);
        // While paused, the three ticks record nothing.
        screen.paused = true;
        play(*scan, 2, "ttt");
        QVERIFY(screen.trace.isEmpty());
        // With a panel open, the choice goes to the panel and the scan's state stays on cell 0.
        screen.panel = true;
        play(*scan, 2, "*");
        QCOMPARE(screen.trace, QStringList{"panel 32"});
        QCOMPARE(state(*scan), QStringLiteral("phase 0 index 0 menu 0 colour "));
    }

    // With the mouse the switches and ticks do nothing.
    void mouseModeIgnoresTheSwitches()
    {
        // Mouse method: scripts played both as manual and as automatic leave the trace empty and
        // the state unchanged.
        auto scan = started(0);
        play(*scan, 1, ">*t");
        play(*scan, 2, ">*");
        QVERIFY(screen.trace.isEmpty());
        QCOMPARE(state(*scan), QStringLiteral("phase 0 index 0 menu 0 colour "));
    }
};

// No GUI application is made: the test needs only an event loop, the fake screen being
// widget-free.
QTEST_GUILESS_MAIN(TestColouringScanEngine)
#include "tst_colouring_scan_engine.moc"
