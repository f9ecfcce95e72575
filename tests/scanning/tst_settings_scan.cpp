// The settings by scanning on the real colouring screen, by switches alone: the menu's fifth
// item, the panels' list, the colours panel (contrast scheme, a colour box), the input panel's
// step time tried, going back by itself and kept with "Tieni", and the exit writing both files.
#include "ColouringFixture.h"
#include "ContractFixtures.h"
#include "app/ExitSequence.h"
#include "state/ScanOptions.h"
#include "colouring/ScanList.h"
#include "colouring/ScanRing.h"
#include "colouring/SettingsScanView.h"
#include "drawing/DrawingProtocol.h"
#include "view/DrawingView.h"
#include "view/WidgetColour.h"
#include "panels/FrameColori.h"
#include "panels/FrameScansione.h"
#include "panels/FrameSensori.h"
#include "panels/FrameVoce.h"

#include <QCheckBox>
#include "scanning/HeldKeys.h"
#include "widgets/AccessibleControls.h"
#include "scanning/SettingsScan.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

namespace {

struct FakeClock : ScanClock {
    qint64 t = 0;
    qint64 nowMs() const override { return t; }
};

} // namespace

class TestSettingsScan : public QObject {
    Q_OBJECT

    ColouringFixture fx;
    FakeClock clock;
    QPointer<FormColora> form;
    int ended = -1;

    bool open(int mode)
    {
        Settings.InputMode = int16_t(mode);
        Settings.ScanSpeed = 60; // no tick of its own during a test
        fx.chooseDrawing(QStringLiteral(FIXTURES_DIR "/fixtures/swf/regions3.swf"));
        form = ColouringFixture::open();
        return form;
    }
    // The switches of the automatic method: the tick steps, space chooses.
    void tick() { form->Timer1_Timer(); }
    void press() { QTest::keyClick(form->ShockwaveFlash1, Qt::Key_Space); }
    SettingsScan &settings() { return *form->scan().settingsScan(); }
    // Ticks on to the item of that caption; false when the list has none.
    bool tickTo(const QString &caption)
    {
        for (int i = 0; i < 60; ++i) {
            if (settings().items().value(settings().index()) == caption)
                return true;
            tick();
        }
        return false;
    }
    // From the palette to the menu's settings item, and into it.
    bool enterSettings()
    {
        for (int i = 0; i < Settings.ColorCount; ++i)
            tick();
        press();
        for (int i = 0; i < 4; ++i)
            tick();
        if (form->scan().MenuIndex != 4)
            return false;
        press();
        if (!form->scan().settingsScan())
            return false;
        settings().trial().setClock(clock);
        return form->scan().ScanPhase == ColouringScan::SettingsPhase;
    }
    QRect inClient(const QWidget *w) const { return QRect(w->mapTo(form->Client, QPoint(0, 0)), w->size()); }

private slots:
    void initTestCase() { HeldKeys::setSettleMs(0); }
    void init()
    {
        fx.reset();
        ScanOptions = {};
        ScanOptions.SettingsInScan = 1;
        ended = -1;
        QFile::remove(SettingsFilePath);
        QFile::remove(scanOptionsFilePath());
        setProcessEndForTests([this](int code) { ended = code; });
    }
    void cleanup()
    {
        QLocale::setDefault(QLocale::c());
        delete form.data();
        setProcessEndForTests({});
        ScanOptions = {};
        QTest::qWait(0);
    }

    // Without the option the menu scans its four commands as ever; with it a fifth, the gear.
    void theFifthItem_data()
    {
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("afterFour");
        QTest::newRow("off, automatic") << 0 << 2 << 0;
        QTest::newRow("off, manual") << 0 << 1 << 0;
        QTest::newRow("on, automatic") << 1 << 2 << 4;
        QTest::newRow("on, manual") << 1 << 1 << 4;
    }
    void theFifthItem()
    {
        QFETCH(int, option);
        QFETCH(int, mode);
        QFETCH(int, afterFour);
        ScanOptions.SettingsInScan = option;
        QVERIFY(open(mode));
        auto step = [this, mode] { mode == 2 ? tick() : QTest::keyClick(form->ShockwaveFlash1, Qt::Key_Space); };
        for (int i = 0; i < Settings.ColorCount; ++i)
            step();
        QTest::keyClick(form->ShockwaveFlash1, mode == 2 ? Qt::Key_Space : Qt::Key_Return);
        QCOMPARE(form->scan().ScanPhase, int16_t(ColouringScan::MenuPhase));
        QCOMPARE(form->PictureImpostazioni->isVisible(), option == 1);
        for (int i = 0; i < 4; ++i)
            step();
        QCOMPARE(int(form->scan().MenuIndex), afterFour);
        QCOMPARE(backColour(form->Picture6[0]), afterFour == 0 ? Settings.ScanColor : 0.0);
        QCOMPARE(backColour(form->PictureImpostazioni), afterFour == 4 ? Settings.ScanColor : 0.0);
        step();
        QCOMPARE(int(form->scan().MenuIndex), afterFour == 4 ? 0 : 1);
    }

    // The panels' list, then the colours panel: the contrast scheme and a colour box by
    // switches, the highlight round each control; back to the menu's fifth item.
    void coloursByScanning()
    {
        fx.speech.calls.clear();
        ScanOptions.SpeakOnHighlight = 2;
        QVERIFY(open(2));
        QVERIFY(enterSettings());
        SettingsScanView &view = form->settingsView();
        QVERIFY(view.panelList()->isVisible());
        QCOMPARE(settings().items(), (QStringList{"Colori", "Input", "Suoni e voce", "Sensori e scansione", "Bambini", "Indietro"}));
        QVERIFY(view.ring()->isVisible());
        QVERIFY(view.ring()->geometry().contains(view.panelList()->itemRect(0)));
        QCOMPARE(accessibleScanControl(), view.panelList()->cell(0)); // a screen reader follows
        QVERIFY(fx.speech.calls.contains(QStringLiteral("say:Colori")));

        press(); // Colori
        FrameColori *colours = form->pannelli().colori;
        QVERIFY(colours->isVisible());
        QVERIFY(!view.panelList()->isVisible());
        // Reading order: the count, the colour boxes row by row, the bar's place, the schemes.
        const QStringList items = settings().items();
        QCOMPARE(items.first(), QStringLiteral("Numero dei colori"));
        QCOMPARE(items.value(1), QStringLiteral("Colore 1"));
        QCOMPARE(items.value(Settings.ColorCount + 1), QStringLiteral("Posizione barra"));
        QCOMPARE(items.value(Settings.ColorCount + 2), QStringLiteral("Nero su bianco"));
        QCOMPARE(items.last(), QStringLiteral("Chiudi"));
        QCOMPARE(items.size(), Settings.ColorCount + 4);

        // The scheme: its list, "Indietro" first, then "Bianco su nero".
        QVERIFY(tickTo(QStringLiteral("Nero su bianco")));
        QRect group;
        for (QRadioButton *b : colours->Option1)
            group |= inClient(b);
        QVERIFY(view.ring()->isVisible());
        QVERIFY(view.ring()->geometry().contains(group));
        QVERIFY(!group.contains(view.ring()->geometry()));
        QCOMPARE(accessibleScanControl(), colours->Option1[0]); // the checked scheme
        press();
        QVERIFY(view.valueList()->isVisible());
        QCOMPARE(settings().items(), (QStringList{"Indietro", "Nero su bianco", "Bianco su nero", "Nero su grigio",
                                                  "Grigio su nero"}));
        QVERIFY(view.ring()->geometry().contains(view.valueList()->itemRect(0)));
        QCOMPARE(accessibleScanControl(), view.valueList()->cell(0));
        tick();
        tick();
        press();
        QVERIFY(!view.valueList()->isVisible());
        QCOMPARE(int(Settings.ContrastScheme), 1);
        QVERIFY(colours->Option1[1]->isChecked());
        QVERIFY(!settings().trial().pending()); // a scheme is no timing: nothing to try
        QCOMPARE(settings().items().value(settings().index()), QStringLiteral("Bianco su nero"));

        // A colour box: the twenty colours, each with its swatch; blue for the first box.
        QVERIFY(tickTo(QStringLiteral("Colore 1")));
        press();
        QCOMPARE(settings().items().size(), 21);
        QCOMPARE(view.valueList()->cell(10)->palette().color(QPalette::Window), QColor(Qt::blue));
        QVERIFY(tickTo(QStringLiteral("Blu")));
        press();
        QCOMPARE(Settings.PaletteColors[0], 16711680.0);
        QCOMPARE(Settings.ColorNames[0], QStringLiteral(" Blu"));
        QCOMPARE(backColour(colours->Picture2[0]), 16711680.0);

        // "Chiudi" lights the panel's own button and closes it; the list comes back on Colori.
        QVERIFY(tickTo(QStringLiteral("Chiudi")));
        QVERIFY(view.ring()->geometry().contains(inClient(colours->Command1)));
        QCOMPARE(accessibleScanControl(), colours->Command1);
        press();
        QVERIFY(colours->isHidden());
        QVERIFY(view.panelList()->isVisible());
        QCOMPARE(settings().index(), 0);
        QVERIFY(form->scan().ScanPhase == ColouringScan::SettingsPhase);
        QVERIFY(form->Timer1->isActive());

        // "Indietro": back on the menu's fifth item.
        QVERIFY(tickTo(QStringLiteral("Indietro")));
        press();
        QVERIFY(!view.panelList()->isVisible());
        QCOMPARE(form->scan().ScanPhase, int16_t(ColouringScan::MenuPhase));
        QCOMPARE(int(form->scan().MenuIndex), 4);
        QCOMPARE(backColour(form->PictureImpostazioni), Settings.ScanColor);
        QVERIFY(fx.speech.calls.contains(QStringLiteral("say:Nero su bianco")));
        QVERIFY(fx.speech.calls.contains(QStringLiteral("say:Chiudi")));
    }

    // The step time by switches: applied at once, back by itself after 15 s; chosen again and
    // kept with "Tieni"; the exit writes it.
    void stepTimeOnTrial()
    {
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        QVERIFY(open(2));
        QVERIFY(enterSettings());
        SettingsScanView &view = form->settingsView();
        QVERIFY(tickTo(QStringLiteral("Input")));
        press();
        FrameScansione *input = form->pannelli().scansione;
        QVERIFY(input->isVisible());
        QCOMPARE(form->scan().ScanPhase, int16_t(ColouringScan::SettingsPhase));
        // The method stays with the mouse; the colour dialog too: the scan colour offers colours.
        QVERIFY(!settings().items().contains(QStringLiteral("Mouse")));
        QCOMPARE(settings().items(), (QStringList{"Velocità scansione", "Colore scansione", "Colora intera regione",
                                                  "Chiudi"}));

        auto chooseTenSeconds = [&] {
            QVERIFY(tickTo(QStringLiteral("Velocità scansione")));
            press();
            QCOMPARE(settings().items(),
                     (QStringList{"Indietro", "1 secondo", "1,5 secondi", "2 secondi", "3 secondi", "4 secondi",
                                  "6 secondi", "8 secondi", "10 secondi", "15 secondi"}));
            QVERIFY(tickTo(QStringLiteral("10 secondi")));
            press();
        };
        chooseTenSeconds();
        // At once: the setting, the bar, its text, the scan's own step.
        QCOMPARE(int(Settings.ScanSpeed), 40);
        QCOMPARE(input->HScroll3->value(), 40);
        QCOMPARE(input->Label7->text(), QStringLiteral("Velocità scansione: 10,00 secondi"));
        QCOMPARE(form->Timer1->interval(), 10000);
        QVERIFY(view.keepItem()->isVisible());
        QCOMPARE(view.keepItem()->text(), QStringLiteral("Tieni (15)"));
        QCOMPARE(settings().items().first(), QStringLiteral("Tieni"));

        // Nobody keeps it: after 15 s it goes back, everywhere.
        clock.t += 7000;
        settings().trialTick();
        QCOMPARE(view.keepItem()->text(), QStringLiteral("Tieni (8)"));
        clock.t += 8000;
        settings().trialTick();
        QCOMPARE(int(Settings.ScanSpeed), 60);
        QCOMPARE(input->HScroll3->value(), 60);
        QCOMPARE(input->Label7->text(), QStringLiteral("Velocità scansione: 15,00 secondi"));
        QCOMPARE(form->Timer1->interval(), 15000);
        QVERIFY(!view.keepItem()->isVisible());
        QVERIFY(!settings().items().contains(QStringLiteral("Tieni")));
        QCOMPARE(form->scan().ScanPhase, int16_t(ColouringScan::SettingsPhase));
        QVERIFY(input->isVisible());

        // Again, and "Tieni": kept however long after.
        chooseTenSeconds();
        clock.t += 5000;
        settings().trialTick();
        QVERIFY(tickTo(QStringLiteral("Tieni")));
        QVERIFY(view.ring()->geometry().contains(view.keepItem()->geometry()));
        press();
        QVERIFY(!view.keepItem()->isVisible());
        clock.t += 60000;
        settings().trialTick();
        QCOMPARE(int(Settings.ScanSpeed), 40);
        QCOMPARE(form->Timer1->interval(), 10000);

        // Close, back to the menu, the bee: both files hold the choices.
        QVERIFY(tickTo(QStringLiteral("Chiudi")));
        press();
        QVERIFY(input->isHidden());
        QVERIFY(tickTo(QStringLiteral("Indietro")));
        press();
        QCOMPARE(int(form->scan().MenuIndex), 4);
        for (int i = 0; i < 4; ++i)
            tick();
        QCOMPARE(int(form->scan().MenuIndex), 3);
        press();
        QCOMPARE(ended, 0);
        QLocale::setDefault(QLocale::c());
        ImpostazioniPredefinite();
        ScanOptions = {};
        CaricaImpostazioni();
        CaricaOpzioniScansione();
        QCOMPARE(int(Settings.ScanSpeed), 40);
        QCOMPARE(ScanOptions.SettingsInScan, 1);
    }

    // The sounds and voice panel through the generic walk: check boxes toggle, a box that
    // shows more controls brings them into the scan, a slider offers a short spread of values.
    void soundsAndVoice()
    {
        fx.speech.voices = {QStringLiteral("Paola"), QStringLiteral("Luca")};
        QVERIFY(open(2));
        QVERIFY(enterSettings());
        QVERIFY(tickTo(QStringLiteral("Suoni e voce")));
        press();
        QVERIFY(form->pannelli().voce->isVisible());
        QCOMPARE(settings().items(), (QStringList{"Attiva suoni", "Attiva voce", "Usa files wav", "Chiudi"}));

        press(); // Attiva suoni: off
        QVERIFY(!Settings.SoundsEnabled);
        QVERIFY(!form->pannelli().voce->Check3->isChecked());
        QVERIFY(tickTo(QStringLiteral("Attiva voce")));
        press();
        QVERIFY(Settings.VoiceEnabled);
        // The voice's speed and its voices join, in reading order, the place staying on the box.
        const QStringList items = settings().items();
        QCOMPARE(items.size(), 6);
        QCOMPARE(items.value(1), QStringLiteral("Attiva voce"));
        QVERIFY2(items.value(2).startsWith(QStringLiteral("Velocità")), qPrintable(items.value(2)));
        QCOMPARE(items.value(3), QStringLiteral("Paola"));
        QCOMPARE(settings().items().value(settings().index()), QStringLiteral("Attiva voce"));

        tick();
        press();
        QCOMPARE(settings().items(), (QStringList{"Indietro", "70", "83", "96", "109", "122", "135", "148", "161",
                                                  "174", "187", "200"}));
        QVERIFY(tickTo(QStringLiteral("174")));
        press();
        QCOMPARE(int(Settings.VoiceSpeed), 174);
        QCOMPARE(form->pannelli().voce->HScroll2->value(), 174);

        // The voices: the combo box's own list.
        QVERIFY(tickTo(QStringLiteral("Paola")));
        press();
        QCOMPARE(settings().items(), (QStringList{"Indietro", "Paola", "Luca"}));
        QVERIFY(tickTo(QStringLiteral("Luca")));
        press();
        QCOMPARE(int(Settings.VoiceIndex), 2);
        QVERIFY(!settings().trial().pending()); // none of these is a timing

        QVERIFY(tickTo(QStringLiteral("Chiudi")));
        press();
        QVERIFY(form->pannelli().voce->isHidden());
        QVERIFY(form->settingsView().panelList()->isVisible());
    }

    // Leaving by the bee while a step time is still on trial: only the kept value is saved.
    // The switches panel by scanning: its switches stay with the scan, and a switch is chosen
    // from a list (pressing "Premi il sensore..." by the switch would only take that switch); the
    // new switch is on trial and goes back by itself unless kept.
    void switchOnTrial()
    {
        QVERIFY(open(2));
        QVERIFY(enterSettings());
        QVERIFY(tickTo(QStringLiteral("Sensori e scansione")));
        press();
        FrameSensori *switches = form->pannelli().sensori;
        QVERIFY(switches->isVisible());
        QVERIFY(tickTo(QStringLiteral("Sensore 1")));
        press();
        QCOMPARE(settings().items().first(), QStringLiteral("Indietro"));
        QVERIFY(settings().items().contains(QStringLiteral("Tasto destro del mouse")));
        QVERIFY(tickTo(QStringLiteral("1")));
        press();
        QCOMPARE(ScanOptions.Switch1, int(Qt::Key_1));
        QCOMPARE(settings().items().first(), QStringLiteral("Tieni"));
        clock.t += 15000;
        settings().trialTick();
        QCOMPARE(ScanOptions.Switch1, int(Qt::Key_Space));
        // Space is the switch again: it still chooses in the panel's scan.
        QVERIFY(tickTo(QStringLiteral("Chiudi")));
        press();
        QVERIFY(switches->isHidden());
    }

    void theExitSavesNoTrial()
    {
        QVERIFY(open(2));
        QVERIFY(enterSettings());
        QVERIFY(tickTo(QStringLiteral("Input")));
        press();
        QVERIFY(tickTo(QStringLiteral("Velocità scansione")));
        press();
        QVERIFY(tickTo(QStringLiteral("8 secondi")));
        press();
        QCOMPARE(int(Settings.ScanSpeed), 32);
        QVERIFY(settings().trial().pending());
        QVERIFY(tickTo(QStringLiteral("Chiudi")));
        press();
        QVERIFY(tickTo(QStringLiteral("Indietro")));
        press();
        for (int i = 0; i < 4; ++i)
            tick();
        press();
        QCOMPARE(ended, 0);
        ImpostazioniPredefinite();
        CaricaImpostazioni();
        QCOMPARE(int(Settings.ScanSpeed), 60);
    }

    // The highlight takes the scanning options' width and rings.
    void theHighlightsLook_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("style");
        QTest::newRow("as ever") << 0 << 0;
        QTest::newRow("wide, ringed") << 20 << 1;
    }
    void theHighlightsLook()
    {
        QFETCH(int, width);
        QFETCH(int, style);
        ScanOptions.HighlightWidth = width;
        ScanOptions.HighlightStyle = style;
        QVERIFY(open(2));
        form->resize(1920, 1080);
        QCoreApplication::processEvents();
        QVERIFY(enterSettings());
        ScanRing *ring = form->settingsView().ring();
        QVERIFY(ring->isVisible());
        if (width)
            QCOMPARE(ring->band(), int(std::lround(width * form->height() / 1080.0)));
        else
            QVERIFY(ring->band() >= 3);
        QCOMPARE(ring->ring() > 0, style > 0);
        // Drawn round the item, not over it: the caption stays readable.
        const QRect item = form->settingsView().panelList()->itemRect(0);
        const int out = ring->band() + 2 * ring->ring();
        QCOMPARE(ring->geometry(), item.adjusted(-out, -out, out, out));
        QImage shot(ring->size(), QImage::Format_ARGB32);
        shot.fill(Qt::transparent);
        ring->render(&shot);
        QCOMPARE(shot.pixelColor(out - 1 - ring->ring(), ring->height() / 2), colourFromNumber(Settings.ScanColor));
        if (style)
            QCOMPARE(shot.pixelColor(0, ring->height() / 2), QColor(Qt::black));
    }
};

QTEST_MAIN(TestSettingsScan)
#include "tst_settings_scan.moc"
