// The input panel: the three methods and the controls each shows, the speed and its text,
// the highlight colour, the whole-region preview, and closing.
#include "PanelsFixture.h"
#include "drawing/DrawingProtocol.h"
#include "panels/FrameScansione.h"
#include "panels/PanelControls.h"

#include <QCheckBox>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

class TestInputPanel : public QObject {
    Q_OBJECT
    PanelsFixture fx;
    FrameScansione *panel() { return fx.panels().scansione; }
    // Which of the method's controls are shown: speed bar, speed text, colour button, check box.
    QString shownControls()
    {
        // Builds a four-letter code with one position per control, in the fixed order above, and
        // '-' for a hidden one. For example, "--CR" means only the colour button and the check box
        // show.
        QString s;
        s += panel()->HScroll3->isHidden() ? u'-' : u'S';
        s += panel()->Label7->isHidden() ? u'-' : u'T';
        s += panel()->Command3->isHidden() ? u'-' : u'C';
        s += panel()->Check2->isHidden() ? u'-' : u'R';
        return s;
    }

private slots:
    // Italian is the default so speed texts carry a decimal comma; speedText switches to US
    // English and back to show that the separator follows the current default locale.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); }
    void init() { fx.resetAll(); }
    void cleanup() { fx.closeScreen(); }

    void speedText_data()
    {
        QTest::addColumn<int>("speed");
        QTest::addColumn<QString>("text");
        // Each speed step is a quarter second: 4 gives 1,00 s, 5 gives 1,25 s, 42 gives 42 × 0.25
        // = 10,50 s, and 60, the bar's maximum, gives 15,00 s.
        QTest::newRow("fastest") << 4 << QStringLiteral("Velocità scansione: 1,00 secondi");
        QTest::newRow("one step more") << 5 << QStringLiteral("Velocità scansione: 1,25 secondi");
        QTest::newRow("ten and a half") << 42 << QStringLiteral("Velocità scansione: 10,50 secondi");
        QTest::newRow("slowest") << 60 << QStringLiteral("Velocità scansione: 15,00 secondi");
    }
    void speedText()
    {
        QFETCH(int, speed);
        QFETCH(QString, text);
        QCOMPARE(FrameScansione::testoVelocita(speed), text);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(FrameScansione::testoVelocita(speed), QString(text).replace(u',', u'.'));
        // Restoring Italian matters because later rows and tests compare Italian texts.
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    }

    void opensWithTheMethodInUse_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("speed");
        QTest::addColumn<int>("shownMode");
        QTest::addColumn<int>("shownSpeed");
        QTest::addColumn<QString>("controls");
        QTest::newRow("mouse") << 0 << 4 << 0 << 4 << "----";
        QTest::newRow("manual") << 1 << 10 << 1 << 10 << "--CR";
        QTest::newRow("automatic, fresh screen") << 2 << 4 << 2 << 4 << "STCR";
        // Out-of-range values are brought into range when the panel opens. Mode 5 becomes 2 and
        // speed 900 becomes the maximum 60, while -1 and -3 become 0 and the minimum 4.
        QTest::newRow("edited file: mode 5, speed 900") << 5 << 900 << 2 << 60 << "STCR";
        QTest::newRow("edited file: negative") << -1 << -3 << 0 << 4 << "----";
    }
    void opensWithTheMethodInUse()
    {
        QFETCH(int, mode);
        QFETCH(int, speed);
        QFETCH(int, shownMode);
        QFETCH(int, shownSpeed);
        QFETCH(QString, controls);
        // Only the values written after the screen is open stand for an edited settings file; the
        // clamp here just gives the screen a mode it can start in.
        Settings.InputMode = int16_t(std::clamp(mode, 0, 2)); // the screen opens in a method it knows
        Settings.ScanSpeed = 4;
        Settings.ScanColor = 0x00FF00;
        Settings.FillWholeRegion = true;
        QVERIFY(fx.openScreen());
        Settings.InputMode = int16_t(mode);
        Settings.ScanSpeed = int16_t(speed);
        // A non-zero scan index lets the check below tell whether opening the panel set the method
        // up again.
        fx.form->scan().ScanIndex = 3;

        fx.form->mnuScansione_Click();
        QVERIFY(PanelsFixture::coversScreen(panel()));
        QVERIFY(!fx.form->Timer1->isActive());
        QVERIFY(fx.form->PannelloFermaScansione());
        QCOMPARE(int(Settings.InputMode), shownMode);
        QCOMPARE(int(Settings.ScanSpeed), shownSpeed);
        QVERIFY(panel()->Option4[shownMode]->isChecked());
        QCOMPARE(panel()->HScroll3->value(), shownSpeed);
        QCOMPARE(panel()->Label7->text(), FrameScansione::testoVelocita(shownSpeed));
        QCOMPARE(shownControls(), controls);
        QCOMPARE(coloreBottone(panel()->Command3), double(0x00FF00));
        QVERIFY(panel()->Check2->isChecked());
        // The method was set up again: in scanning the scan is back on cell 0.
        QCOMPARE(int(fx.form->scan().ScanIndex), shownMode > 0 ? 0 : 3);
        if (shownMode == 2)
            QCOMPARE(fx.form->Timer1->interval(), shownSpeed * 250);
        QCOMPARE(panel()->Option4[1]->text(), QStringLiteral("Scansione manuale - spazio e invio "));
        QCOMPARE(panel()->Option4[1]->font().pointSizeF(), 14.25);
    }

    void choosingAMethodSetsItUpAtOnce_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QString>("controls");
        QTest::newRow("mouse to automatic") << 0 << 2 << "STCR";
        QTest::newRow("automatic to manual") << 2 << 1 << "--CR";
        QTest::newRow("manual to mouse") << 1 << 0 << "----";
    }
    void choosingAMethodSetsItUpAtOnce()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QString, controls);
        Settings.InputMode = int16_t(from);
        QVERIFY(fx.openScreen());
        fx.form->mnuScansione_Click();
        // Clearing the trace leaves only the drawing commands caused by the click.
        fx.trace.clear();
        panel()->Option4[to]->click();
        QCOMPARE(int(Settings.InputMode), to);
        QCOMPARE(shownControls(), controls);
        QVERIFY(!fx.form->Timer1->isActive()); // until the panel closes
        // The pencil shows in mouse mode only; the highlight in scanning only.
        QVERIFY(fx.trace.contains(QStringLiteral("1 show matita %1").arg(to == 0 ? 1 : 0)));
        QCOMPARE(fx.form->Shape1->isHidden(), to == 0);
        if (to == 2)
            QCOMPARE(panel()->Label7->text(), QStringLiteral("Velocità scansione: 1,00 secondi"));
    }

    void speedBarAndItsText()
    {
        Settings.InputMode = 2;
        QVERIFY(fx.openScreen());
        fx.form->mnuScansione_Click();
        QCOMPARE(panel()->HScroll3->minimum(), 4);
        QCOMPARE(panel()->HScroll3->maximum(), 60);
        // A single step on the bar adds one unit, from 4 to 5, and the setting and the text both
        // pick it up at once.
        panel()->HScroll3->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        QCOMPARE(int(Settings.ScanSpeed), 5);
        QCOMPARE(panel()->Label7->text(), QStringLiteral("Velocità scansione: 1,25 secondi"));
        panel()->HScroll3->setValue(60);
        QCOMPARE(panel()->Label7->text(), QStringLiteral("Velocità scansione: 15,00 secondi"));
    }

    void highlightColour_data()
    {
        QTest::addColumn<std::optional<QColor>>("answer");
        QTest::addColumn<double>("expected");
        // A confirmed blue, QColor(0, 0, 255), is expected as 0xFF0000, so the stored number keeps
        // blue in its highest byte and red in its lowest.
        QTest::newRow("confirmed") << std::optional<QColor>(QColor(0, 0, 255)) << double(0xFF0000);
        QTest::newRow("cancelled") << std::optional<QColor>() << 255.0;
    }
    void highlightColour()
    {
        QFETCH(std::optional<QColor>, answer);
        QFETCH(double, expected);
        Settings.InputMode = 1;
        QVERIFY(fx.openScreen());
        fx.form->mnuScansione_Click();
        // The queued answer is what the fixture's colour dialog returns; an empty optional stands
        // for cancelling.
        fx.dialogsSeen.colourAnswers.enqueue(answer);
        panel()->Command3->click();
        QCOMPARE(fx.dialogsSeen.colourRequests, 1);
        QCOMPARE(Settings.ScanColor, expected);
        QCOMPARE(coloreBottone(panel()->Command3), expected);
        // Closing the panel puts the stored colour onto the highlight, which is checked through
        // the colour's name in Shape1's style sheet.
        panel()->Command2->click();
        QVERIFY(fx.form->Shape1->styleSheet().contains(colourFromNumber(expected).name()));
    }

    void wholeRegionBox()
    {
        Settings.InputMode = 1;
        QVERIFY(fx.openScreen());
        fx.form->mnuScansione_Click();
        QCOMPARE(panel()->Check2->text(), QStringLiteral("Colora intera regione"));
        // Each click flips the box and the setting with it, without closing the panel.
        panel()->Check2->click();
        QVERIFY(Settings.FillWholeRegion);
        panel()->Check2->click();
        QVERIFY(!Settings.FillWholeRegion);
    }

    void closing_data()
    {
        inputModeRows();
    }
    void closing()
    {
        QFETCH(int, mode);
        Settings.InputMode = 2;
        QVERIFY(fx.openScreen());
        // A known current colour lets the trace check below recognise the pencil being painted
        // with it on closing.
        fx.form->scan().CurrentColorHex = QStringLiteral("00FF00");
        fx.form->mnuScansione_Click();
        panel()->Option4[mode]->click();
        // Speed 12 should reach the timer as 12 × 250 = 3000 ms in automatic mode.
        panel()->HScroll3->setValue(12);
        fx.trace.clear();
        panel()->Command2->click();
        QVERIFY(panel()->isHidden());
        QCOMPARE(fx.form->Timer1->isActive(), mode > 0);
        // Only mouse mode repaints the pencil with the current colour; the scanning modes show the
        // highlight instead.
        QCOMPARE(fx.trace.contains(QStringLiteral("1 paint matita.colore 00FF00")), mode == 0);
        QCOMPARE(fx.form->Shape1->isHidden(), mode == 0);
        // A changed speed reaches the automatic scan at once.
        if (mode == 2)
            QCOMPARE(fx.form->Timer1->interval(), 12 * 250);
        // In a scanning mode the highlight starts over the first colour cell.
        if (mode > 0)
            QCOMPARE(fx.form->Shape1->geometry(), fx.form->LabelColori[0]->geometry());
    }
};

QTEST_MAIN(TestInputPanel)
#include "tst_inputpanel.moc"
