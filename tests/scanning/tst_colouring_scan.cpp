// Switch scanning on the real colouring screen: the palette, the regions and the menu, by
// ticks and space in automatic mode and by space and enter in manual mode, on real drawings.
#include "ColouringFixture.h"
#include "state/Seam.h"
#include "ContractFixtures.h"
#include "OffscreenDisplays.h"
#include "speech/Speech.h"
#include "colouring/Twips.h"
#include "app/ExitSequence.h"
#include "state/ScanOptions.h"
#include "drawing/Drawing.h"
#include "view/DrawingView.h"
#include "platform/Printer.h"
#include "scanning/HeldKeys.h"

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTimer>

namespace {

QString contractFixture(const QString &name) { return QStringLiteral(FIXTURES_DIR "/fixtures/swf/") + name; }

// regions3.swf: a point inside each region, in stage pixels.
const QPointF RegionCentre[4] = {{}, {75, 120}, {200, 120}, {325, 150}};

QColor shownAt(const DrawingView &view, QPointF stagePx)
{
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    view.paintMovie(p, QRectF(image.rect()));
    p.end();
    return image.pixelColor(view.drawing().stageToTarget(QRectF(view.rect())).map(stagePx * 20).toPoint());
}

QColor colourOf(const QString &text) { return QColor(QLatin1Char('#') + text); }

// The page goes into an image the size of the stage of regions3.swf.
struct ImagePrinter : Printer {
    int jobs = 0;
    bool timerRanWhilePrinting = false;
    QImage page;
    bool printPage(const QString &, const PagePainter &paint) override
    {
        ++jobs;
        if (FormColora *f = formColora())
            timerRanWhilePrinting = f->Timer1->isActive();
        page = QImage(400, 300, QImage::Format_ARGB32);
        QPainter p(&page);
        paint(p, QRectF(page.rect()));
        return true;
    }
};

// The switches: automatic mode steps by ticks and chooses with space; manual mode steps
// with space and chooses with enter. Keys go to the drawing, not to a receiver: the scan
// takes them whatever has the focus.
struct Switches {
    FormColora *form;
    int mode;
    void step() const
    {
        if (mode == 2)
            form->Timer1_Timer();
        else
            QTest::keyClick(form->ShockwaveFlash1, Qt::Key_Space);
    }
    void steps(int n) const
    {
        for (int i = 0; i < n; ++i)
            step();
    }
    void choose() const { QTest::keyClick(form->ShockwaveFlash1, mode == 2 ? Qt::Key_Space : Qt::Key_Return); }
};

bool frameOnCell(FormColora *form, int cell)
{
    return form->Shape1->isVisible() && form->Shape1->geometry() == form->LabelColori[size_t(cell)]->geometry();
}

// Line n (from 1) of the settings file.
QString settingsLine(int n)
{
    QFile f(SettingsFilePath);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromLatin1(f.readAll()).split(QStringLiteral("\r\n")).value(n - 1);
}

} // namespace

class TestColouringScan : public QObject {
    Q_OBJECT

    ColouringFixture fx;
    ImagePrinter printer;
    Seam<Printer>::Replacement printerSeam{printer};
    QPointer<FormColora> form;
    int ended = -1;

    bool open(int mode, const QString &drawing = contractFixture(QStringLiteral("regions3.swf")))
    {
        Settings.InputMode = int16_t(mode);
        Settings.ScanSpeed = 60; // no tick of its own during a test
        fx.chooseDrawing(drawing);
        form = ColouringFixture::open();
        return form;
    }

private slots:
    // Whole key clicks: a release acts at once.
    void initTestCase() { HeldKeys::setSettleMs(0); }
    void init()
    {
        fx.reset();
        printer = ImagePrinter{};
        ended = -1;
        QFile::remove(SettingsFilePath);
        setProcessEndForTests([this](int code) { ended = code; });
    }
    void cleanup()
    {
        ScanOptions = {};
        fx.speech.speaking = false;
        delete form.data();
        setProcessEndForTests({});
        QTest::qWait(0);
    }

    // Colour a region, print, close the menu and leave, with the switches alone.
    void aWholeColouringCycle_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("whole");
        QTest::newRow("automatic, contours") << 2 << false;
        QTest::newRow("automatic, whole regions") << 2 << true;
        QTest::newRow("manual, contours") << 1 << false;
        QTest::newRow("manual, whole regions") << 1 << true;
    }
    void aWholeColouringCycle()
    {
        QFETCH(int, mode);
        QFETCH(bool, whole);
        Settings.FillWholeRegion = whole;
        Settings.VoiceEnabled = true;
        QVERIFY(open(mode));
        const Switches sw{form, mode};
        const QString fill = form->RegionColors[1];
        QCOMPARE(form->Timer1->isActive(), true);
        QCOMPARE(form->Timer1->interval(), mode == 2 ? 15000 : 100);
        QCOMPARE(form->scan().ScanPhase, int16_t(0));
        QVERIFY(frameOnCell(form, 0));

        // The palette: two steps to cell 2, then its colour.
        sw.steps(2);
        QCOMPARE(form->scan().ScanIndex, int16_t(2));
        QVERIFY(frameOnCell(form, 2));
        const QString chosen = form->ColoreCella(2);
        fx.sounds.played.clear();
        fx.speech.calls.clear();
        sw.choose();
        QCOMPARE(form->scan().CurrentColorHex, chosen);
        QCOMPARE(fx.heard(), (QStringList{"bip.wav", "say:" + testoParlato(Settings.ColorNames[2])}));
        QCOMPARE(form->scan().ScanPhase, int16_t(1));
        QCOMPARE(form->scan().ScanIndex, int16_t(1));
        QVERIFY(frameOnCell(form, 2)); // the frame waits on the chosen colour

        // The regions: region 1 first, shown in the new colour in both views.
        for (DrawingView *view : {form->ShockwaveFlash1, form->ShockwaveFlash2}) {
            if (whole)
                QCOMPARE(shownAt(*view, RegionCentre[1]), colourOf(chosen));
            else
                QVERIFY(view->drawing().isVisible(QStringLiteral("1.c")));
        }
        sw.step();
        QCOMPARE(form->scan().ScanIndex, int16_t(2));
        if (whole) {
            QCOMPARE(shownAt(*form->ShockwaveFlash1, RegionCentre[1]), colourOf(fill)); // its own colour back
            QCOMPARE(shownAt(*form->ShockwaveFlash1, RegionCentre[2]), colourOf(chosen));
        } else {
            QVERIFY(!form->ShockwaveFlash2->drawing().isVisible(QStringLiteral("1.c")));
            QVERIFY(form->ShockwaveFlash2->drawing().isVisible(QStringLiteral("2.c")));
        }

        // Region 2 coloured for good, in both views, with its sound; back to cell 2.
        fx.sounds.played.clear();
        fx.speech.calls.clear();
        sw.choose();
        QCOMPARE(form->RegionColors[2], chosen);
        for (DrawingView *view : {form->ShockwaveFlash1, form->ShockwaveFlash2}) {
            QCOMPARE(shownAt(*view, RegionCentre[2]), colourOf(chosen));
            QVERIFY(!view->drawing().isVisible(QStringLiteral("2.c")));
        }
        QCOMPARE(fx.heard(), QStringList{"colora.wav"});
        QCOMPARE(form->scan().ScanPhase, int16_t(0));
        QCOMPARE(form->scan().ScanIndex, int16_t(2));
        sw.step(); // the next step leaves the chosen colour for the cell after it
        QVERIFY(frameOnCell(form, 3));

        // The menu cell opens the menu with the print button highlighted.
        sw.steps(3);
        QCOMPARE(form->scan().ScanIndex, Settings.ColorCount);
        sw.choose();
        QVERIFY(form->Picture5->isVisible());
        QCOMPARE(form->scan().ScanPhase, int16_t(3));
        for (int i = 0; i < 4; ++i)
            QCOMPARE(backColour(form->Picture6[size_t(i)]), i == 0 ? Settings.ScanColor : 0.0);

        // Print: the page shows the coloured region; the scan stays on the print button.
        sw.choose();
        QCOMPARE(printer.jobs, 1);
        QCOMPARE(printer.page.pixelColor(RegionCentre[2].toPoint()), colourOf(chosen));
        QCOMPARE(printer.page.pixelColor(RegionCentre[3].toPoint()), colourOf(fill));
        QCOMPARE(form->scan().ScanPhase, int16_t(3));
        QCOMPARE(form->scan().MenuIndex, int16_t(0));
        QVERIFY(form->Timer1->isActive());

        // Close the menu: back to cell 0.
        sw.steps(2);
        QCOMPARE(backColour(form->Picture6[2]), Settings.ScanColor);
        sw.choose();
        QVERIFY(!form->Picture5->isVisible());
        QCOMPARE(backColour(form->Picture6[2]), 0.0);
        QCOMPARE(form->scan().ScanPhase, int16_t(0));
        QVERIFY(frameOnCell(form, 0));
        QVERIFY(form->Timer1->isActive());

        // Exit from the menu: the settings are written.
        sw.steps(Settings.ColorCount);
        sw.choose();
        sw.steps(3);
        QCOMPARE(form->scan().MenuIndex, int16_t(3));
        QVERIFY(!QFile::exists(SettingsFilePath));
        sw.choose();
        QCOMPARE(ended, 0);
        QCOMPARE(settingsLine(43).trimmed(), QString::number(mode));
    }

    // The menu's commands and the timer around them, in both methods.
    void menuCommands_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("timerWhilePrinting");
        QTest::addColumn<bool>("timerAfter");
        QTest::addColumn<bool>("menuAfter");

        QTest::newRow("manual print: the timer waits for the page") << 1 << 0 << false << true << true;
        QTest::newRow("automatic print: the highlight walks on") << 2 << 0 << true << true << true;
        QTest::newRow("manual: back to the chooser") << 1 << 1 << false << false << true;
        QTest::newRow("automatic: back to the chooser") << 2 << 1 << false << false << true;
        QTest::newRow("manual: close the menu") << 1 << 2 << false << true << false;
        QTest::newRow("automatic: close the menu") << 2 << 2 << false << true << false;
    }
    void menuCommands()
    {
        QFETCH(int, mode);
        QFETCH(int, button);
        QFETCH(bool, timerWhilePrinting);
        QFETCH(bool, timerAfter);
        QFETCH(bool, menuAfter);
        QWidget chooser;
        setChooserScreen(&chooser);
        QVERIFY(open(mode));
        const Switches sw{form, mode};
        sw.steps(Settings.ColorCount);
        sw.choose();
        sw.steps(button);
        sw.choose();
        QCOMPARE(printer.jobs, button == 0 ? 1 : 0);
        QCOMPARE(printer.timerRanWhilePrinting, timerWhilePrinting);
        QCOMPARE(form->Timer1->isActive(), timerAfter);
        QCOMPARE(!form->Picture5->isHidden(), menuAfter);
        if (button == 1) {
            QVERIFY(chooser.isVisible());
            QTRY_VERIFY(form.isNull()); // the colouring screen is unloaded
        }
        setChooserScreen(nullptr);
    }

    // SpeakOnHighlight: the colours said as the frame reaches them (the recording when
    // recordings are on), with 2 also the menu's cell and its commands by their tooltips.
    void speakOnHighlight_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("recordings");
        QTest::addColumn<QStringList>("heard");
        ImpostazioniPredefinite();
        const QString c1 = QStringLiteral("say:") + testoParlato(Settings.ColorNames[1]);
        const QString c2 = QStringLiteral("say:") + testoParlato(Settings.ColorNames[2]);
        QTest::newRow("off") << 0 << false << QStringList{};
        QTest::newRow("colours") << 1 << false << QStringList{c1, c2};
        QTest::newRow("colours, recorded") << 1 << true << QStringList{"2.wav", "3.wav"};
        QTest::newRow("colours and commands") << 2 << false << QStringList{c1, c2};
    }
    void speakOnHighlight()
    {
        QFETCH(int, level);
        QFETCH(bool, recordings);
        QFETCH(QStringList, heard);
        Settings.SoundsEnabled = false;
        Settings.VoiceEnabled = false; // the option speaks even so
        Settings.UseWavFiles = recordings;
        for (int i = 0; i < 21; ++i)
            Settings.ColorWavFiles[size_t(i)] = QStringLiteral("%1.wav").arg(i + 1);
        ScanOptions.SpeakOnHighlight = level;
        QVERIFY(open(1));
        fx.speech.calls.clear();
        fx.sounds.played.clear();
        const Switches sw{form, 1};
        sw.steps(2);
        QCOMPARE(fx.heard(), heard);
        if (level == 2) { // on to the menu cell, into the menu, to its second button
            sw.steps(Settings.ColorCount - 2);
            sw.choose();
            sw.step();
            QCOMPARE(fx.heard().mid(fx.heard().size() - 3), (QStringList{"say:menu", "say:stampa", "say:torna ai disegni"}));
        }
    }

    // WaitForSpeech on the real screen: the tick does not move the frame while the word is
    // said, and does once it has been said.
    void theStepWaitsForTheWord()
    {
        ScanOptions.SpeakOnHighlight = 1;
        QVERIFY(open(2));
        form->Timer1_Timer();
        QCOMPARE(int(form->scan().ScanIndex), 1);
        fx.speech.speaking = true;
        form->Timer1_Timer();
        form->Timer1_Timer();
        QCOMPARE(int(form->scan().ScanIndex), 1);
        QCOMPARE(form->Timer1->interval(), ScanEngine::SpeechPollMs);
        fx.speech.speaking = false;
        form->Timer1_Timer();
        QCOMPARE(int(form->scan().ScanIndex), 2);
        QCOMPARE(form->Timer1->interval(), 15000);
    }

    // ProtectExit 1 on the real screen: holding enter on the folder counts down on the button;
    // let go early, the menu stays; held 2 s, back to the drawings.
    void protectedExitNeedsTheLongHold_data()
    {
        QTest::addColumn<int>("heldMs");
        QTest::newRow("released early") << 1500;
        QTest::newRow("held 2 s") << 2000;
    }
    void protectedExitNeedsTheLongHold()
    {
        QFETCH(int, heldMs);
        struct : ScanClock {
            qint64 t = 0;
            qint64 nowMs() const override { return t; }
        } clock;
        QWidget chooser;
        setChooserScreen(&chooser);
        ScanOptions.ProtectExit = 1;
        QVERIFY(open(1));
        form->scan().engine().setClock(clock);
        const Switches sw{form, 1};
        sw.steps(Settings.ColorCount);
        sw.choose();
        sw.step(); // the folder
        QTest::keyPress(form->ShockwaveFlash1, Qt::Key_Return);
        auto *countdown = form->Picture6[1]->findChild<QLabel *>(QStringLiteral("HoldCountdown"));
        QVERIFY(countdown && countdown->isVisible());
        QCOMPARE(countdown->text(), QStringLiteral("2"));
        clock.t += 1000;
        form->scan().engine().protectTick();
        QCOMPARE(countdown->text(), QStringLiteral("1"));
        clock.t += heldMs - 1000;
        if (heldMs >= 2000) {
            form->scan().engine().protectTick();
            QVERIFY(chooser.isVisible());
            QTRY_VERIFY(form.isNull());
        } else {
            QTest::keyRelease(form->ShockwaveFlash1, Qt::Key_Return);
            QVERIFY(!countdown->isVisible());
            QVERIFY(form->Picture5->isVisible());
            QVERIFY(!chooser.isVisible());
            QCOMPARE(int(form->scan().MenuIndex), 1);
            QVERIFY(!form->scan().engine().protectTimer().isActive());
        }
        setChooserScreen(nullptr);
    }

    // Automatic mode with real ticks: holding space keeps the highlight on its region however
    // long; the release colours that region and the timer runs again.
    void holdingSpaceFreezesTheHighlight()
    {
        QVERIFY(open(2));
        form->Timer1->setInterval(30);
        QTest::keyClick(form->ShockwaveFlash1, Qt::Key_Space); // before any tick: cell 0
        QCOMPARE(form->scan().ScanPhase, int16_t(1));
        QTest::qWait(100);
        QCOMPARE(form->scan().ScanPhase, int16_t(1));
        QTest::keyPress(form->ShockwaveFlash1, Qt::Key_Space);
        const int held = form->scan().ScanIndex;
        QVERIFY(!form->Timer1->isActive());
        QTest::qWait(200);
        QCOMPARE(int(form->scan().ScanIndex), held);
        QVERIFY(form->ShockwaveFlash1->drawing().isVisible(QString::number(held) + ".c"));
        QTest::keyRelease(form->ShockwaveFlash1, Qt::Key_Space);
        QCOMPARE(form->RegionColors[held], form->ColoreCella(0));
        QCOMPARE(form->scan().ScanPhase, int16_t(0));
        QVERIFY(form->Timer1->isActive());
    }

    // A scan position lost on the real screen (the engine tests hold the other cases): the
    // scan goes back to palette cell 0.
    void lostScanPositions_data()
    {
        QTest::addColumn<QString>("drawing");
        QTest::addColumn<QString>("situation");
        QTest::addColumn<bool>("whole");
        QTest::addColumn<bool>("highlightKept"); // region 1's preview still in the drawing

        QTest::newRow("colour count lowered under the scanned cell") << "regions3.swf" << "fewer colours" << false << false;
        QTest::newRow("colours panel closed during the region phase") << "regions3.swf" << "bar laid out" << false << false;
        QTest::newRow("the same with whole regions") << "regions3.swf" << "bar laid out" << true << false;
        QTest::newRow("input set-up during the region phase keeps the preview")
            << "regions3.swf" << "input set-up" << false << true;
        QTest::newRow("a drawing without regions") << "nocount.swf" << "choose a colour" << false << false;
    }
    void lostScanPositions()
    {
        QFETCH(QString, drawing);
        QFETCH(QString, situation);
        QFETCH(bool, whole);
        QFETCH(bool, highlightKept);
        Settings.FillWholeRegion = whole;
        QVERIFY(open(1, contractFixture(drawing)));
        const Switches sw{form, 1};
        const QString fill = form->RegionColors[1];
        const QStringList colours = form->RegionColors;
        if (situation == "fewer colours") {
            sw.steps(6);
            Settings.ColorCount = 3;
            form->ImpostaColori(); // as the colours panel does when it closes
            QCOMPARE(form->LabelColori.size(), size_t(4));
        } else if (situation == "bar laid out" || situation == "input set-up") {
            sw.steps(4);
            sw.choose();
            QCOMPARE(form->scan().ScanPhase, int16_t(1));
            if (situation == "bar laid out")
                form->ImpostaColori();
            else
                form->ImpostaInput();
        } else if (situation == "choose a colour") {
            QCOMPARE(form->RegionCount, int16_t(0));
            sw.step();
            sw.choose();
            QCOMPARE(form->scan().CurrentColorHex, form->ColoreCella(1));
        }
        QCOMPARE(form->scan().ScanPhase, int16_t(0));
        QCOMPARE(form->scan().ScanIndex, int16_t(0));
        QVERIFY(frameOnCell(form, 0));
        QCOMPARE(form->RegionColors, colours); // nothing coloured
        if (form->RegionCount > 0) {
            const bool shown = whole ? shownAt(*form->ShockwaveFlash2, RegionCentre[1]) != colourOf(fill)
                                     : form->ShockwaveFlash2->drawing().isVisible(QStringLiteral("1.c"));
            QCOMPARE(shown, highlightKept);
        }
        sw.step(); // and the scan goes on
        QCOMPARE(form->scan().ScanIndex, int16_t(1));
    }

    // Every region of a drawing with more than fifty can be coloured by scanning.
    void regionSixtyIsColoured()
    {
        const QString path = fx.dir.filePath(QStringLiteral("sessanta.swf"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            const swf::Bytes bytes = fixtures::regionGrid(60, 4);
            f.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
        }
        QVERIFY(open(1, path));
        QCOMPARE(form->RegionCount, int16_t(60));
        const Switches sw{form, 1};
        sw.choose();
        sw.steps(59);
        QCOMPARE(form->scan().ScanIndex, int16_t(60));
        sw.choose();
        QCOMPARE(form->RegionColors[60], form->ColoreCella(0));
        QCOMPARE(form->scan().ScanPhase, int16_t(0));
    }

    // Mouse mode: the switches do nothing.
    void theSwitchesAreInertWithTheMouse()
    {
        QVERIFY(open(0));
        const QString current = form->scan().CurrentColorHex;
        QTest::keyClick(form->ShockwaveFlash1, Qt::Key_Space);
        QTest::keyClick(form->ShockwaveFlash1, Qt::Key_Return);
        form->Timer1_Timer();
        QCOMPARE(form->scan().CurrentColorHex, current);
        QVERIFY(!form->Timer1->isActive());
        QVERIFY(!form->Shape1->isVisible());
        QVERIFY(!form->Picture5->isVisible());
    }
};

TINGOLO_TEST_MAIN_WITH_DISPLAYS(TestColouringScan, QSize(1920, 1080))
#include "tst_colouring_scan.moc"
