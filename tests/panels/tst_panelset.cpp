// The panels together: opening from the menus and shortcuts, the one in front, the switch
// keys, out-of-range values from an edited file, and the settings file untouched until exit.
#include "PanelsFixture.h"
#include "drawing/DrawingProtocol.h"
#include "view/WidgetColour.h"
#include "panels/FrameColori.h"
#include "panels/FrameInfo.h"
#include "panels/FrameScansione.h"
#include "panels/FrameVoce.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>

#include "widgets/SvgImage.h"

// Each test function, and each data row of one, starts from init's resetAll and ends with cleanup
// closing the screen. The settings a row writes at its top are therefore the only ones in play,
// though one fixture member serves every slot.
class TestPanelSet : public QObject {
    Q_OBJECT
    PanelsFixture fx;

    // panelOf and menuOf share one numbering, 0 colori, 1 scansione, 2 voce, 3 info, so a data
    // row's "which" names a matching menu and panel. Only 0 to 3 are inside the arrays.
    QFrame *panelOf(int which)
    {
        Pannelli &p = fx.panels();
        QFrame *panels[] = {p.colori, p.scansione, p.voce, p.info};
        return panels[which];
    }
    QAction *menuOf(int which)
    {
        QAction *menus[] = {fx.form->mnuColori, fx.form->mnuScansione, fx.form->mnuvoce, fx.form->mnuabout};
        return menus[which];
    }

private slots:
    void init() { fx.resetAll(); }
    void cleanup() { fx.closeScreen(); }

    // The information row has an empty shortcut, so the test triggers its menu action instead.
    // Only the voice row expects PannelloFermaScansione to stay false.
    void menusAndShortcutsOpenThePanels_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<QKeySequence>("shortcut");
        QTest::addColumn<bool>("pausesTheTick");
        QTest::newRow("colours") << 0 << QKeySequence(Qt::CTRL | Qt::Key_C) << true;
        QTest::newRow("input") << 1 << QKeySequence(Qt::CTRL | Qt::Key_I) << true;
        QTest::newRow("sounds and voice") << 2 << QKeySequence(Qt::CTRL | Qt::Key_V) << false;
        QTest::newRow("information") << 3 << QKeySequence() << true;
    }
    void menusAndShortcutsOpenThePanels()
    {
        QFETCH(int, which);
        QFETCH(QKeySequence, shortcut);
        QFETCH(bool, pausesTheTick);
        // With InputMode 2 the screen opens with Timer1 running, since
        // switchKeysCloseThePanelInFront finds it active for any mode above 0. Finding it stopped
        // afterwards shows that the panel stopped it.
        Settings.InputMode = 2;
        QVERIFY(fx.openScreen());
        QVERIFY(!fx.form->PannelloAperto());
        QCOMPARE(menuOf(which)->shortcut(), shortcut);
        // A window shortcut reaches only an active window, hence the wait for activation before
        // the keys are typed.
        if (!shortcut.isEmpty()) {
            fx.form->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(fx.form));
            QTest::keySequence(fx.form, shortcut);
        } else {
            menuOf(which)->trigger();
        }
        QVERIFY(PanelsFixture::coversScreen(panelOf(which)));
        // A light background of its own, so that its black captions show over the black screen.
        QVERIFY(colourFromNumber(backColour(panelOf(which))).lightness() > 180);
        // Every row expects the timer stopped, the voice row too. pausesTheTick checks only what
        // PannelloFermaScansione reports.
        QVERIFY(!fx.form->Timer1->isActive());
        QVERIFY(fx.form->PannelloAperto());
        QCOMPARE(fx.form->PannelloFermaScansione(), pausesTheTick);
    }

    void switchKeysCloseThePanelInFront_data()
    {
        inputModeRows();
    }
    void switchKeysCloseThePanelInFront()
    {
        QFETCH(int, mode);
        Settings.InputMode = int16_t(mode);
        QVERIFY(fx.openScreen());
        // The three panels opened in turn stack up, and davanti() is expected to be the one opened
        // last. Each switch key closes the front one and uncovers the one before: info, then voce,
        // then colori, then none.
        fx.form->mnuColori_Click();
        fx.form->mnuvoce_Click();
        fx.form->mnuabout_Click();
        QCOMPARE(fx.panels().davanti(), panelOf(3));
        fx.form->TastoNelPannello(Qt::Key_A); // not a switch key
        QCOMPARE(fx.panels().davanti(), panelOf(3));
        fx.form->TastoNelPannello(Qt::Key_Space);
        QCOMPARE(fx.panels().davanti(), panelOf(2));
        fx.form->TastoNelPannello(Qt::Key_Return);
        QCOMPARE(fx.panels().davanti(), panelOf(0));
        // PannelloFermaScansione follows the panel now in front. It is true for colori, though
        // voce, which reports false, was in front a step earlier.
        QVERIFY(fx.form->PannelloFermaScansione());
        fx.form->TastoNelPannello(Qt::Key_Enter);
        QVERIFY(!fx.form->PannelloAperto());
        // Once the last panel closes, mode 0 leaves the tick stopped and Shape1 hidden. Modes 1
        // and 2 restart the tick and show Shape1.
        QCOMPARE(fx.form->Timer1->isActive(), mode > 0);
        QCOMPARE(fx.form->Shape1->isHidden(), mode == 0);
        fx.form->TastoNelPannello(Qt::Key_Space); // nothing open: nothing happens
        QVERIFY(!fx.form->PannelloAperto());
    }

    // The scan hands a panel the switch it released as its own code (32 step, 13 choose), not
    // as a Qt key: the choose switch must close the panel as the step switch does.
    void eitherSwitchReleasedClosesThePanelInFront_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("key");
        QTest::newRow("manual, space") << 1 << int(Qt::Key_Space);
        QTest::newRow("manual, enter") << 1 << int(Qt::Key_Return);
        QTest::newRow("automatic, space") << 2 << int(Qt::Key_Space);
        QTest::newRow("automatic, enter") << 2 << int(Qt::Key_Return);
    }
    void eitherSwitchReleasedClosesThePanelInFront()
    {
        QFETCH(int, mode);
        QFETCH(int, key);
        Settings.InputMode = int16_t(mode);
        QVERIFY(fx.openScreen());
        fx.form->mnuColori_Click();
        QVERIFY(PanelsFixture::coversScreen(panelOf(0)));
        // keyClick sends both the press and the release. QTRY_VERIFY polls because the panel may
        // close on a later pass of the event loop rather than inside the call.
        QTest::keyClick(fx.form, Qt::Key(key));
        QTRY_VERIFY(panelOf(0)->isHidden());
        QVERIFY(!fx.form->PannelloAperto());
    }

    void editedFileValuesOpenEveryPanel()
    {
        // Every value is beyond its range, and the panels are expected to clamp them as they open:
        // ColorCount 50 to 20, PaletteBarPosition 7 to 3, ContrastScheme 9 to 3, InputMode 5 to 2,
        // ScanSpeed 900 to 60, VoiceIndex 99 to 3 and VoiceSpeed 900 to 200.
        Settings.ColorCount = 50;
        Settings.PaletteBarPosition = 7;
        Settings.ContrastScheme = 9;
        Settings.InputMode = 5;
        Settings.ScanSpeed = 900;
        Settings.VoiceIndex = 99;
        Settings.VoiceSpeed = 900;
        QVERIFY(fx.openScreen());
        for (int which = 0; which < 4; ++which) {
            menuOf(which)->trigger();
            QVERIFY(PanelsFixture::coversScreen(panelOf(which)));
        }
        Pannelli &p = fx.panels();
        QCOMPARE(p.colori->HScroll1->value(), 20);
        QVERIFY(p.colori->Option1[3]->isChecked());
        QVERIFY(!p.colori->Picture4[3]->isHidden());
        QVERIFY(p.scansione->Option4[2]->isChecked());
        QCOMPARE(p.scansione->HScroll3->value(), 60);
        QCOMPARE(p.voce->Combo1->currentIndex(), 2);
        QCOMPARE(p.voce->HScroll2->value(), 200);
        // The clamped values are written back into Settings as well, not only shown by the
        // widgets.
        QCOMPARE(int(Settings.ColorCount), 20);
        QCOMPARE(int(Settings.PaletteBarPosition), 3);
        QCOMPARE(int(Settings.ContrastScheme), 3);
        QCOMPARE(int(Settings.InputMode), 2);
        QCOMPARE(int(Settings.ScanSpeed), 60);
        QCOMPARE(int(Settings.VoiceIndex), 3);
        QCOMPARE(int(Settings.VoiceSpeed), 200);
        // One Space per open panel closes all four. InputMode is 2 after clamping, so the tick
        // runs again.
        for (int which = 3; which >= 0; --which)
            fx.form->TastoNelPannello(Qt::Key_Space);
        QVERIFY(!fx.form->PannelloAperto());
        QVERIFY(fx.form->Timer1->isActive());
    }

    void settingsFileUntouchedUntilTheExitCommand()
    {
        int ended = -1;
        // The exit command ends the process through this hook. The lambda records the code
        // instead, so the test outlives the exit, and ended stays -1 unless the exit ran.
        setProcessEndForTests([&](int code) { ended = code; });
        // Writing the settings first gives a known file to compare against, so any later write
        // shows as a change.
        QVERIFY(SalvaImpostazioni().ok);
        const QByteArray before = PanelsFixture::settingsFile();
        QVERIFY(fx.openScreen());
        Pannelli &p = fx.panels();

        fx.form->mnuColori_Click();
        p.colori->HScroll1->setValue(9);
        p.colori->Command5->click();
        p.colori->Option1[2]->click();
        p.colori->Command1->click();
        fx.form->mnuScansione_Click();
        p.scansione->Option4[1]->click();
        p.scansione->Check2->click();
        p.scansione->Command2->click();
        fx.form->mnuvoce_Click();
        p.voce->Check3->click();
        p.voce->Check1->click();
        p.voce->HScroll2->setValue(180);
        p.voce->BottoneEsci->click();
        // Every panel has been changed and closed with its own button, yet the file must still
        // match byte for byte.
        QCOMPARE(PanelsFixture::settingsFile(), before);

        // The bee of the menu panel (chosen here as the manual scan would).
        fx.form->ApriMenu();
        Settings.InputMode = 0;
        // Releasing Image3[3] runs the exit, expected with code 0, and only then is the file
        // rewritten.
        PanelsFixture::release(fx.form->Image3[3], Qt::LeftButton);
        QCOMPARE(ended, 0);
        QVERIFY(PanelsFixture::settingsFile() != before);
        // Defaults go in first and the load comes after, so the values checked below can only come
        // from the file, not from what Settings still held. Each traces a step above: HScroll1 set
        // to 9 reads back as ColorCount 9, Option1[2] as ContrastScheme 2, and HScroll2 at 180 as
        // VoiceSpeed 180.
        ImpostazioniPredefinite();
        CaricaImpostazioni();
        QCOMPARE(int(Settings.ColorCount), 9);
        QCOMPARE(int(Settings.PaletteBarPosition), 1);
        QCOMPARE(int(Settings.ContrastScheme), 2);
        QVERIFY(Settings.FillWholeRegion);
        QVERIFY(!Settings.SoundsEnabled);
        QVERIFY(Settings.VoiceEnabled);
        QCOMPARE(int(Settings.VoiceSpeed), 180);
    }
};

QTEST_MAIN(TestPanelSet)
#include "tst_panelset.moc"
