// The colouring screen's shell: opening a drawing, the cover, both views, the palette bar
// at the four edges, mouse colouring, the menu panel and its commands.
#include "ColouringFixture.h"
#include "OffscreenDisplays.h"
#include "colouring/PaletteGeometry.h"
#include "widgets/SvgImage.h"
#include "app/ExitSequence.h"
#include "drawing/DrawingProtocol.h"
#include "view/DrawingView.h"
#include "platform/clsResize.h"

#include <QAction>
#include <QDir>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QScreen>
#include <QTimer>

namespace {

// Reads the Window role of the widget's palette; the cover and swatch checks compare it with the
// expected panel or colour-number colour.
QColor backOf(const QWidget *w) { return w->palette().color(QPalette::Window); }

// Presses and releases the left button at the widget's centre with no modifiers. The swatch,
// menu-button and picture tests all click this way.
void click(QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center()); }

// The calls of one step reach the shown view first, then the same calls the copy.
bool sameCallsOnBothViews(const QStringList &trace)
{
    QStringList first, second;
    for (const QString &line : trace) {
        if (line.startsWith(QLatin1String("1 ")))
            first << line.mid(2);
        else
            second << line.mid(2);
    }
    // The views differ only in background (view 1 black, view 2 white), so both are reduced to a
    // bare "background" before comparing. For example, "1 background 000000" and "2 background
    // FFFFFF" both become "background".
    first.replaceInStrings(QStringLiteral("background 000000"), QStringLiteral("background"));
    second.replaceInStrings(QStringLiteral("background FFFFFF"), QStringLiteral("background"));
    return first == second;
}

// Runs a callback on every Show event of the object it filters. It returns false so the event
// still reaches that object. The folder test uses it to see whether the colouring screen is still
// visible when the chooser appears.
struct ShowWatcher : QObject {
    std::function<void()> onShow;
    explicit ShowWatcher(std::function<void()> f) : onShow(std::move(f)) {}
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Show)
            onShow();
        return false;
    }
};

} // namespace

// Each test opens the colouring screen through the fixture. The screen is held in a QPointer
// because it can delete itself, for example after the folder button or TornaAllaScelta, and tests
// wait for that with QTRY_VERIFY(form.isNull()).
class TestFormColora : public QObject {
    Q_OBJECT
    ColouringFixture fx;
    QPointer<FormColora> form;

    // Waits up to five seconds until the palette has more than one cell and the cover Picture1 is
    // hidden. The `form &&` guard handles a screen that closes itself during the wait. Returns
    // nullptr on timeout, so the caller's QVERIFY fails.
    FormColora *openTraced(QStringList *trace)
    {
        // The trace starts with the load: hook it in as the screen is made.
        form = ColouringFixture::make();
        form->Disegno().setTrace([trace](const QString &line) { trace->append(line); });
        if (!QTest::qWaitFor([this] { return form && form->LabelColori.size() > 1 && !form->Picture1->isVisible(); },
                             5000))
            return nullptr;
        return form;
    }

private slots:
    // Runs before every test function, so each test starts from a freshly reset fixture with a
    // drawing chosen.
    void init()
    {
        fx.reset();
        fx.chooseDrawing(QString());
    }
    // Clears the chooser screen because tests point it at a QWidget on their own stack, which is
    // gone once the test returns. Empties the process-end hook because one test's hook captures a
    // local variable by reference. Deleting a null QPointer does nothing.
    void cleanup()
    {
        delete form;
        setChooserScreen(nullptr);
        setProcessEndForTests({});
    }

    // After fx.open the screen covers its whole display geometry. The recorded waits must be
    // exactly 0.5, 0.5 and 1.0 seconds, in that order. The timer, the menu panel Picture5 and
    // Frame1 are off, and the menu bar is shown.
    void openingTakesTheWholeDisplayAndWaitsAsSpecified()
    {
        QVERIFY(fx.open());
        form = formColora();
        QCOMPARE(form->geometry(), form->screen()->geometry());
        // The input set-up's half second, the loader's half second, the activation's second.
        QCOMPARE(fx.waits, (QList<double>{0.5, 0.5, 1.0}));
        QVERIFY(!form->Timer1->isActive());
        QVERIFY(!form->Picture5->isVisible());
        QVERIFY(!form->Frame1->isVisible());
        QVERIFY(form->MenuBar->isVisible());
    }

    // One row per contrast scheme 0 to 3: the cover's expected background colour, and the hex
    // colour the outline "profilo" is painted with in both views.
    void theCoverHidesTheDrawingWhileItIsPrepared_data()
    {
        QTest::addColumn<int>("scheme");
        QTest::addColumn<QColor>("panel");
        QTest::addColumn<QString>("outline");
        QTest::newRow("Nero su bianco") << 0 << QColor(255, 255, 255) << "000000";
        QTest::newRow("Bianco su nero") << 1 << QColor(0, 0, 0) << "FFFFFF";
        QTest::newRow("Nero su grigio") << 2 << QColor(0xE0, 0xE0, 0xE0) << "000000";
        QTest::newRow("Grigio su nero") << 3 << QColor(0, 0, 0) << "CCCCCC";
    }
    void theCoverHidesTheDrawingWhileItIsPrepared()
    {
        QFETCH(int, scheme);
        QFETCH(QColor, panel);
        QFETCH(QString, outline);
        Settings.ContrastScheme = int16_t(scheme);
        QStringList trace;
        int coveredWaits = 0;
        // Runs inside each fixture wait while the load is in progress and reads `trace` as it
        // grows. A half-second wait counts only if the cover is visible, has the panel colour, and
        // lies exactly over view 1, and no "profilo" call has been traced yet. So the cover must
        // be up before the outline is painted.
        fx.duringWait = [&](double seconds) {
            FormColora *f = formColora();
            if (seconds == 0.5 && f->Picture1->isVisible() && backOf(f->Picture1) == panel
                && f->Picture1->geometry() == f->ShockwaveFlash1->geometry() && !trace.join(' ').contains("profilo"))
                ++coveredWaits;
        };
        QVERIFY(openTraced(&trace));
        QCOMPARE(coveredWaits, 2); // both half-second waits of the loader
        QVERIFY(!form->Picture1->isVisible());
        QVERIFY(trace.contains("1 paint profilo " + outline));
        QVERIFY(trace.contains("2 paint profilo " + outline));
        // Whatever the scheme, view 1 keeps a black background and view 2 a white one.
        // sameCallsOnBothViews masks exactly this pair.
        QCOMPARE(form->ShockwaveFlash1->bgColor(), QStringLiteral("000000"));
        QCOMPARE(form->ShockwaveFlash2->bgColor(), QStringLiteral("FFFFFF"));
    }

    // The first two trace lines are the loads of the same movie, view 1 then view 2. After that,
    // every call must match between the views. In mouse mode the pencil is shown, and the last two
    // calls give it colour 0 (red) in both views.
    void bothViewsReceiveTheSameCallsInOrder()
    {
        QStringList trace;
        QVERIFY(openTraced(&trace));
        const QString movie = drawingPath(QStringLiteral("disegno.swf"));
        QCOMPARE(trace.value(0), "1 load " + movie);
        QCOMPARE(trace.value(1), "2 load " + movie);
        QVERIFY(sameCallsOnBothViews(trace));
        // Mouse mode: the pencil shown, then coloured with colour 0 (red) at the end.
        QVERIFY(trace.contains("1 show matita 1"));
        QCOMPARE(trace.mid(trace.size() - 2), (QStringList{"1 paint matita.colore FF0000", "2 paint matita.colore FF0000"}));
        QCOMPARE(form->scan().CurrentColorHex, QStringLiteral("FF0000"));
        QCOMPARE(form->ShockwaveFlash1->movie(), movie);
        QCOMPARE(form->ShockwaveFlash2->movie(), movie);
    }

    // Every edge 0 to 3 with 2, 6 and 20 colours. Then out-of-range stored values: 40 colours
    // become 20, 1 becomes 2, position 7 becomes 3 and position -1 becomes 0, matching the
    // std::clamp applied to the position below.
    void paletteBarAtEveryEdge_data()
    {
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("colours");
        for (int p = 0; p < 4; ++p)
            for (int count : {2, 6, 20})
                QTest::addRow("position %d, %d colours", p, count) << p << count << count;
        QTest::newRow("edited file: 40 colours") << 0 << 40 << 20;
        QTest::newRow("edited file: 1 colour") << 2 << 1 << 2;
        QTest::newRow("edited file: position 7") << 7 << 6 << 6;
        QTest::newRow("edited file: position -1") << -1 << 6 << 6;
    }
    void paletteBarAtEveryEdge()
    {
        QFETCH(int, position);
        QFETCH(int, stored);
        QFETCH(int, colours);
        Settings.PaletteBarPosition = int16_t(position);
        Settings.ColorCount = int16_t(stored);
        QVERIFY(fx.open());
        form = formColora();
        // The screen writes the corrected values back into Settings, so the test compares them
        // with the clamped position and the expected colour count.
        const int p = std::clamp(position, 0, 3);
        QCOMPARE(int(Settings.ColorCount), colours);
        QCOMPARE(int(Settings.PaletteBarPosition), p);

        // Shape2 holds the layout rectangles in pairs per edge: index 2p is the drawing area and
        // 2p+1 is the bar. For p = 2 these are Shape2[4] and Shape2[5]. View 1, the bar and the
        // cover all take their geometry from them.
        QCOMPARE(form->ShockwaveFlash1->geometry(), form->Shape2[2 * p]->geometry());
        QCOMPARE(form->FrameTavolozza->geometry(), form->Shape2[2 * p + 1]->geometry());
        QCOMPARE(form->Picture1->geometry(), form->ShockwaveFlash1->geometry());
        // The layout rectangles follow the scaler: the design value times the ratio.
        const double wr = double(form->Client->width()) / DesignWidth;
        QCOMPARE(form->Shape2[2 * p + 1]->width(), int(std::lround(LayoutRectangles[2 * p + 1].width * wr)));

        // One cell more than the colour count; the extra last cell carries Image1. For example, 6
        // colours give 7 labels, indices 0 to 6.
        const int n = colours + 1;
        QCOMPARE(int(form->LabelColori.size()), n);
        // paletteCell works in twips, so the bar size goes in as pixels times TwipsPerPixel. Each
        // returned twip value is then divided by 15 and rounded, so a left edge of 1500 twips
        // means x = 100.
        const double fw = form->FrameTavolozza->width() * double(TwipsPerPixel);
        const double fh = form->FrameTavolozza->height() * double(TwipsPerPixel);
        for (int i = 0; i < n; ++i) {
            QLabel *cell = form->LabelColori[i];
            QVERIFY(cell->isVisible());
            QCOMPARE(cell->parentWidget(), form->FrameTavolozza);
            const TwipsRect t = paletteCell(p, fw, fh, n, i);
            QCOMPARE(cell->geometry(), QRect(int(std::lround(t.left / 15.0)), int(std::lround(t.top / 15.0)),
                                             int(std::lround(t.width / 15.0)), int(std::lround(t.height / 15.0))));
            // Each cell's background and ColoreCella text come from the same entry of
            // Settings.PaletteColors, as a colour and as hex text.
            QCOMPARE(backOf(cell), colourFromNumber(Settings.PaletteColors[i]));
            QCOMPARE(form->ColoreCella(i), ColoreInEsadecimale(Settings.PaletteColors[i]));
        }
        // Cells run along the bar, all inside it.
        const QRect last = form->LabelColori[n - 1]->geometry();
        QVERIFY(QRect(QPoint(0, 0), form->FrameTavolozza->size()).contains(last));
        // Edges 0 and 1 lay cells out left to right, so the last cell is further right. Edges 2
        // and 3 lay them out top to bottom, so the last cell is lower.
        QVERIFY(p < 2 ? last.left() > form->LabelColori[0]->geometry().left()
                      : last.top() > form->LabelColori[0]->geometry().top());
        // Image1 sits exactly on the last cell, visible and with a picture. The scanning highlight
        // Shape1 stays hidden in mouse mode.
        QCOMPARE(form->Image1->geometry(), last);
        QVERIFY(form->Image1->isVisible());
        QVERIFY(form->Image1->hasPicture());
        QVERIFY(!form->Shape1->isVisible());
    }

    // ImpostaColori rebuilds the palette from the current ColorCount. Going from 10 colours to 4
    // leaves 5 labels. Cell 7 is deleted, so its QPointer nulls, and cell 0 is the same object as
    // before. The bar holds exactly 5 QLabel children, so no removed cell is left behind. Growing
    // back to 10 gives 11 labels, and Image1 moves onto the new last cell.
    void eachPassRemakesTheCells()
    {
        Settings.ColorCount = 10;
        QVERIFY(fx.open());
        form = formColora();
        QPointer<QLabel> cell0 = form->LabelColori[0], cell7 = form->LabelColori[7];
        Settings.ColorCount = 4;
        form->ImpostaColori();
        QCOMPARE(int(form->LabelColori.size()), 5);
        QVERIFY(cell7.isNull());
        QCOMPARE(form->LabelColori[0], cell0.data());
        QCOMPARE(form->FrameTavolozza->findChildren<QLabel *>().size(), 5);
        Settings.ColorCount = 10;
        form->ImpostaColori();
        QCOMPARE(int(form->LabelColori.size()), 11);
        QVERIFY(form->LabelColori[7]->isVisible());
        QCOMPARE(form->Image1->geometry(), form->LabelColori[10]->geometry());
    }

    void aSwatchClickMakesItsColourCurrent()
    {
        Settings.PaletteColors[2] = 255; // red in the colour number's low byte
        QStringList trace;
        QVERIFY(openTraced(&trace));
        // The trace is cleared after the load so that only the click's calls are compared: one
        // pencil paint per view, view 1 first.
        trace.clear();
        click(form->LabelColori[2]);
        QCOMPARE(form->scan().CurrentColorHex, QStringLiteral("FF0000"));
        QCOMPARE(trace, (QStringList{"1 paint matita.colore FF0000", "2 paint matita.colore FF0000"}));
        click(form->LabelColori[1]);
        QCOMPARE(form->scan().CurrentColorHex, ColoreInEsadecimale(Settings.PaletteColors[1]));
    }

    // Sounds give bip.wav first. The voice speaks the colour name, and recordings play that
    // colour's wav file. The last row shows that the voice still speaks with sounds off. No row
    // enables voice and recordings together.
    void whatIsHeardOnASwatchClick_data()
    {
        QTest::addColumn<bool>("sounds");
        QTest::addColumn<bool>("voice");
        QTest::addColumn<bool>("recordings");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("beep and voice") << true << true << false << QStringList{"bip.wav", "say: Verde"};
        QTest::newRow("beep and recording") << true << false << true << QStringList{"bip.wav", "verde.wav"};
        QTest::newRow("beep alone") << true << false << false << QStringList{"bip.wav"};
        QTest::newRow("sounds off, voice on") << false << true << false << QStringList{"say: Verde"};
    }
    void whatIsHeardOnASwatchClick()
    {
        QFETCH(bool, sounds);
        QFETCH(bool, voice);
        QFETCH(bool, recordings);
        QFETCH(QStringList, expected);
        Settings.SoundsEnabled = sounds;
        Settings.VoiceEnabled = voice;
        Settings.UseWavFiles = recordings;
        Settings.ColorWavFiles[2] = QStringLiteral("verde.wav");
        QVERIFY(fx.open());
        form = formColora();
        // The voice and speed were set when the screen loaded.
        QVERIFY(fx.speech.calls.contains(QStringLiteral("voice:1")));
        QVERIFY(fx.speech.calls.contains(QStringLiteral("speed:135")));
        fx.sounds.played.clear();
        fx.speech.calls.clear();
        click(form->LabelColori[2]); // " Verde"
        QCOMPARE(fx.heard(), expected);
        // A region click: the colouring sound only.
        fx.sounds.played.clear();
        fx.speech.calls.clear();
        // The adjacent literals join into "123456781": eight leading characters, then the region
        // name "1". A region click plays colora.wav only when sounds are on, with no beep or
        // voice.
        emit form->ShockwaveFlash1->FSCommand(QStringLiteral("12345678" "1"), QString());
        QCOMPARE(fx.heard(), sounds ? QStringList{"colora.wav"} : QStringList{});
    }

    // Whatever follows the first eight characters of the command is the region name. "123456787"
    // gives 7, "abcdefgh10" gives 10, exactly eight characters give an empty name, and fewer than
    // eight give no call at all. Regions are painted with the current colour, which is red after
    // the load.
    void aRegionClickPaintsItInBothViews_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("region 7") << "12345678" "7" << QStringList{"1 paint 7.i FF0000", "2 paint 7.i FF0000"};
        QTest::newRow("region 10") << "abcdefgh10" << QStringList{"1 paint 10.i FF0000", "2 paint 10.i FF0000"};
        QTest::newRow("eight characters: no name") << "abcdefgh" << QStringList{"1 paint .i FF0000", "2 paint .i FF0000"};
        QTest::newRow("too short: ignored") << "abc" << QStringList{};
    }
    void aRegionClickPaintsItInBothViews()
    {
        QFETCH(QString, command);
        QFETCH(QStringList, expected);
        QStringList trace;
        QVERIFY(openTraced(&trace));
        // Region 7's recorded colour is set beforehand and must be unchanged after the click, so
        // mouse painting does not write into RegionColors. The command's second argument plays no
        // part.
        form->RegionColors[7] = QStringLiteral("FFFFFF");
        trace.clear();
        emit form->ShockwaveFlash1->FSCommand(command, QStringLiteral("ignored"));
        QCOMPARE(trace, expected);
        QCOMPARE(form->RegionColors[7], QStringLiteral("FFFFFF")); // the mouse records nothing
    }

    // Input modes 1 (manual) and 2 (automatic) both start the scanning timer.
    void theMouseIsInertInTheScanningModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("manual") << 1;
        QTest::newRow("automatic") << 2;
    }
    void theMouseIsInertInTheScanningModes()
    {
        QFETCH(int, mode);
        Settings.InputMode = int16_t(mode);
        QStringList trace;
        QVERIFY(openTraced(&trace));
        // In scanning modes the timer runs, no colour is current and the pencil is hidden, so
        // there is no "matita.colore" call.
        QVERIFY(form->Timer1->isActive());
        QVERIFY(form->scan().CurrentColorHex.isEmpty());
        QVERIFY(trace.contains("1 show matita 0"));
        // The highlight sits on cell 0.
        QVERIFY(form->Shape1->isVisible());
        QCOMPARE(form->Shape1->geometry(), form->LabelColori[0]->geometry());
        trace.clear();
        click(form->LabelColori[1]);
        emit form->ShockwaveFlash1->FSCommand(QStringLiteral("12345678" "3"), QString());
        click(form->Image1);
        QVERIFY(!form->Picture5->isVisible());
        // Clicks on Image1 do nothing in these modes, so the panel is opened directly, as scanning
        // would. The chooser screen is set so that a reaction from the folder button would show.
        // Every button and picture is then clicked. Nothing may react: the panel stays, the
        // chooser stays hidden, nothing is traced, the timer keeps running and no colouring sound
        // plays.
        form->ApriMenu(); // as scanning opens it
        QWidget chooser;
        setChooserScreen(&chooser);
        for (int i = 0; i < 4; ++i) {
            click(form->Picture6[i]);
            click(form->Image3[i]);
        }
        QVERIFY(form->Picture5->isVisible());
        QVERIFY(!chooser.isVisible());
        QVERIFY(form->scan().CurrentColorHex.isEmpty());
        QVERIFY(trace.isEmpty());
        QVERIFY(form->Timer1->isActive());
        QVERIFY(!fx.heard().contains(QStringLiteral("colora.wav")));
    }

    // In mouse mode Image1 opens the menu panel over the whole client area. Button i sits at x =
    // (240 + 2040 × i) × ratio; at ratio 1, button 1 is at 2280.
    void theMenuPanelAndItsCommands()
    {
        QVERIFY(fx.open());
        form = formColora();
        click(form->Image1);
        QVERIFY(form->Picture5->isVisible());
        QCOMPARE(form->Picture5->geometry(), form->Client->rect());
        // The four buttons in a row at their design places, scaled.
        const double wr = double(form->Client->width()) / DesignWidth;
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(form->Picture6[i]->x(), int(std::lround((240 + 2040 * i) * wr)));
            QVERIFY(form->Image3[i]->hasPicture());
        }
        // Palette and brush, on the button or on its picture: back to colouring.
        click(form->Picture6[2]);
        QVERIFY(!form->Picture5->isVisible());
        click(form->Image1);
        click(form->Image3[2]);
        QVERIFY(!form->Picture5->isVisible());

        // The folder: the chooser is shown, then this screen goes.
        click(form->Image1);
        QWidget chooser;
        setChooserScreen(&chooser);
        bool formThereWhenChooserShown = false;
        // The watcher records, at the moment the chooser is shown, whether the colouring screen is
        // still visible. The following QTRY waits until the screen has been deleted, after which
        // formColora() returns null.
        ShowWatcher watcher([&] { formThereWhenChooserShown = form && form->isVisible(); });
        chooser.installEventFilter(&watcher);
        click(form->Image3[1]);
        QVERIFY(chooser.isVisible());
        QVERIFY(formThereWhenChooserShown); // shown first, unloaded after
        QTRY_VERIFY(form.isNull());
        QVERIFY(!formColora());
    }

    // Colour 3 is picked before leaving, and the screen comes back with colour 0 current again.
    // fx.waits is cleared in between, so only the second open's three waits are compared.
    void backToTheChooserAndAgainStartsAfresh()
    {
        QVERIFY(fx.open());
        form = formColora();
        click(form->LabelColori[3]);
        form->TornaAllaScelta();
        QTRY_VERIFY(form.isNull());
        fx.waits.clear();
        QVERIFY(fx.open());
        form = formColora();
        QCOMPARE(form->scan().CurrentColorHex, QStringLiteral("FF0000")); // colour 0 again
        QCOMPARE(fx.waits, (QList<double>{0.5, 0.5, 1.0}));
    }

    // At the first half-second wait of the load, the wait callback asks the screen to return to
    // the chooser. The test passes once the screen has deleted itself while its load was still
    // inside that wait.
    void closingTheScreenDuringItsWaitIsSafe()
    {
        // The folder button clicked while the drawing is still being prepared.
        fx.duringWait = [](double seconds) {
            if (seconds == 0.5 && formColora())
                formColora()->TornaAllaScelta();
        };
        form = ColouringFixture::make();
        QTRY_VERIFY(form.isNull());
    }

    // The bee, Image3[3] on the panel, saves the settings and ends with code 0. The hook records
    // the code instead of ending the test process. The settings file must be absent beforehand so
    // that the file read back comes from this click. Its first line holds ColorCount, and no
    // dialog appears.
    void theBeeSavesTheSettingsAndEnds()
    {
        int ended = -1;
        setProcessEndForTests([&](int code) { ended = code; });
        QVERIFY(!QFile::exists(SettingsFilePath));
        QVERIFY(fx.open());
        form = formColora();
        Settings.ColorCount = 9;
        click(form->Image1);
        click(form->Image3[3]);
        QCOMPARE(ended, 0);
        QFile saved(SettingsFilePath);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readLine().trimmed(), QByteArray("9"));
        QVERIFY(fx.dialogsSeen.messages.isEmpty());
    }

    // Menu titles, item order, texts and shortcuts. mnuCambiaBambino is hidden when there are no
    // children's profiles.
    void menusAndShortcuts()
    {
        QVERIFY(fx.open());
        form = formColora();
        QCOMPARE(form->mnuImposta->title(), QStringLiteral("Impostazioni"));
        QCOMPARE(form->mnuinfo->title(), QStringLiteral("Informazioni"));
        QCOMPARE(form->mnuImposta->actions(),
                 (QList<QAction *>{form->mnuColori, form->mnuScansione, form->mnuvoce, form->mnuSensori,
                                   form->mnuBambini, form->mnuCambiaBambino}));
        QVERIFY(!form->mnuCambiaBambino->isVisible()); // no children's profiles
        QCOMPARE(form->mnuinfo->actions(), (QList<QAction *>{form->mnudoc, form->mnuabout}));
        QCOMPARE(form->mnuColori->text(), QStringLiteral("Colori"));
        QCOMPARE(form->mnuScansione->text(), QStringLiteral("Input"));
        QCOMPARE(form->mnuvoce->text(), QStringLiteral("Suoni e voce"));
        QCOMPARE(form->mnuSensori->text(), QStringLiteral("Sensori e scansione"));
        QCOMPARE(form->mnudoc->text(), QStringLiteral("documentazione"));
        QCOMPARE(form->mnuabout->text(), QStringLiteral("about"));
        QCOMPARE(form->mnuColori->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
        QCOMPARE(form->mnuScansione->shortcut(), QKeySequence(QStringLiteral("Ctrl+I")));
        QCOMPARE(form->mnuvoce->shortcut(), QKeySequence(QStringLiteral("Ctrl+V")));
        QCOMPARE(form->mnuSensori->shortcut(), QKeySequence(QStringLiteral("Ctrl+K")));

        const int innerHeight = form->Client->height();
        // Hiding both menus lets the inner area grow. The resize arrives later, hence QTRY.
        // Putting them back restores the original height, and the palette bar keeps the geometry
        // it had with the menus hidden.
        form->TogliMenu();
        QVERIFY(!form->mnuImposta->menuAction()->isVisible() && !form->mnuinfo->menuAction()->isVisible());
        QTRY_VERIFY(form->Client->height() > innerHeight); // the inner area takes the bar's place
        const QRect bar = form->FrameTavolozza->geometry();
        form->RimettiMenu();
        QVERIFY(form->mnuImposta->menuAction()->isVisible() && form->mnuinfo->menuAction()->isVisible());
        QTRY_COMPARE(form->Client->height(), innerHeight);
        // The palette layout owns the bar: the scaler leaves it where the layout put it.
        QCOMPARE(form->FrameTavolozza->geometry(), bar);
    }

    // In scanning mode each SistemaShape call beeps and moves Shape1 onto the cell at ScanIndex.
    // 65280 is 0x00FF00, and with red in the low byte that is green, which appears in the style
    // sheet as #00ff00.
    void theScanningHighlightFollowsTheScanIndex()
    {
        Settings.InputMode = 1;
        Settings.ScanColor = 65280; // green
        QVERIFY(fx.open());
        form = formColora();
        form->scan().ScanIndex = 6; // the menu cell
        fx.sounds.played.clear();
        form->SistemaShape();
        QCOMPARE(fx.heard(), QStringList{"bip.wav"});
        QCOMPARE(form->Shape1->geometry(), form->LabelColori[6]->geometry());
        QVERIFY(form->Shape1->styleSheet().contains(QStringLiteral("#00ff00")));
        // An index past the last cell is reset to 0 and the highlight moves to cell 0. In mouse
        // mode the highlight hides and there is no step sound.
        form->scan().ScanIndex = 40; // no such cell: the scan starts again from cell 0
        form->SistemaShape();
        QCOMPARE(form->scan().ScanIndex, int16_t(0));
        QCOMPARE(form->Shape1->geometry(), form->LabelColori[0]->geometry());
        Settings.InputMode = 0;
        form->scan().ScanIndex = 1;
        fx.sounds.played.clear();
        form->SistemaShape();
        QVERIFY(!form->Shape1->isVisible());
        QVERIFY(fx.heard().isEmpty()); // no step sound with the mouse
    }

    // On the screen, along the middle of a cell from the bar beside it inwards: the bar, the
    // highlight when there is one, the grey edge, then the colour. Black shows on the black bar.
    void everyCellShowsAnEdgeInsideTheHighlight_data()
    {
        // Cell indices with 7 colours: 0 red, 1 yellow, 5 black, 6 white. Each row lists the runs
        // of distinct colours expected from three pixels inside the bar to the cell's centre.
        QTest::addColumn<int>("cell");
        QTest::addColumn<bool>("highlighted");
        QTest::addColumn<QStringList>("runs");
        QTest::newRow("black") << 5 << false << QStringList{"#000000", "#808080", "#000000"};
        QTest::newRow("red") << 0 << false << QStringList{"#000000", "#808080", "#ff0000"};
        QTest::newRow("white") << 6 << false << QStringList{"#000000", "#808080", "#ffffff"};
        QTest::newRow("black highlighted") << 5 << true << QStringList{"#000000", "#00ff00", "#808080", "#000000"};
        QTest::newRow("yellow highlighted") << 1 << true << QStringList{"#000000", "#00ff00", "#808080", "#ffff00"};
    }

    void everyCellShowsAnEdgeInsideTheHighlight()
    {
        QFETCH(int, cell);
        QFETCH(bool, highlighted);
        QFETCH(QStringList, runs);
        Settings.ColorCount = 7;
        Settings.InputMode = highlighted ? 1 : 0;
        Settings.ScanColor = 65280; // green
        QVERIFY(fx.open());
        form = formColora();
        form->scan().ScanIndex = int16_t(cell);
        form->SistemaShape();
        QApplication::processEvents();

        // Grabs the whole screen and walks the cell's middle row from three pixels left of the
        // cell to its centre. Only colour changes are kept, so a run of equal pixels counts once.
        // For example, the red cell yields black, grey, red.
        const QImage shot = form->screen()->grabWindow(0).toImage();
        QLabel *label = form->LabelColori[size_t(cell)];
        const QRect r(label->mapToGlobal(QPoint(0, 0)), label->size());
        QStringList seen;
        for (int x = r.left() - 3; x <= r.center().x(); ++x) {
            const QString c = shot.pixelColor(x, r.center().y()).name();
            if (seen.isEmpty() || seen.last() != c)
                seen << c;
        }
        QCOMPARE(seen, runs);
        if (cell == 5 && highlighted)
            shot.save(QDir::temp().filePath(QStringLiteral("tingolo-palette-edges.png")));
        // Puts the mouse mode back, since Settings outlives this test function.
        Settings.InputMode = 0;
    }

    // Each Colorac call moves to the next region and wraps from RegionCount back to 1. With
    // contours, the previous region's contour is hidden, the next one shown, and that contour
    // painted with the current colour. With whole regions, the previous region is repainted with
    // its recorded colour, and the new one is shown and painted with the current colour.
    void coloracWalksTheRegions_data()
    {
        QTest::addColumn<bool>("whole");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("contours") << false
                                  << QStringList{"show 3.c 0", "show 1.c 1", "paint 1.c 00FF00", "show 1.c 0",
                                                 "show 2.c 1", "paint 2.c 00FF00", "show 2.c 0", "show 3.c 1",
                                                 "paint 3.c 00FF00", "show 3.c 0", "show 1.c 1", "paint 1.c 00FF00"};
        QTest::newRow("whole regions") << true
                                       << QStringList{"paint 3.i FFFFFF", "show 1.i 1", "paint 1.i 00FF00",
                                                      "paint 1.i 0000FF", "show 2.i 1", "paint 2.i 00FF00",
                                                      "paint 2.i FFFFFF", "show 3.i 1", "paint 3.i 00FF00",
                                                      "paint 3.i FFFFFF", "show 1.i 1", "paint 1.i 00FF00"};
    }
    void coloracWalksTheRegions()
    {
        QFETCH(bool, whole);
        QFETCH(QStringList, expected);
        QStringList trace;
        QVERIFY(openTraced(&trace));
        Settings.FillWholeRegion = whole;
        form->RegionCount = 3;
        form->RegionColors[1] = QStringLiteral("0000FF"); // chosen by scanning earlier
        form->RegionColors[2] = form->RegionColors[3] = QStringLiteral("FFFFFF");
        form->scan().CurrentColorHex = QStringLiteral("00FF00");
        form->scan().ScanIndex = 3;
        trace.clear();
        // Starting at index 3 of 3 regions, four steps visit 1, 2, 3 and 1, so the index ends at
        // 1. In the whole-region row, region 1 is restored to its recorded 0000FF on the second
        // step.
        for (int step = 0; step < 4; ++step)
            form->Colorac();
        QCOMPARE(form->scan().ScanIndex, int16_t(1));
        QVERIFY(sameCallsOnBothViews(trace));
        QStringList shown;
        for (const QString &line : trace)
            if (line.startsWith(QLatin1String("1 ")))
                shown << line.mid(2);
        QCOMPARE(shown, expected);
    }

    // An unreadable drawing opens with no regions. The outline is still painted black, and no
    // numbered contour (a digit followed by ".c") is ever touched. A region click still paints
    // with the current colour.
    void aDrawingThatCannotBeReadOpensEmpty()
    {
        fx.chooseDrawing(QString(), QStringLiteral("manca.swf")); // no such file
        QStringList trace;
        QVERIFY(openTraced(&trace));
        QCOMPARE(form->RegionCount, int16_t(0));
        QCOMPARE(form->RegionColors.size(), 51);
        QVERIFY(trace.contains("1 paint profilo 000000"));
        QVERIFY(!trace.join(' ').contains(QRegularExpression(QStringLiteral("\\d\\.c"))));
        emit form->ShockwaveFlash1->FSCommand(QStringLiteral("12345678" "2"), QString());
        QVERIFY(trace.contains("1 paint 2.i FF0000")); // clicks still paint
    }
};

// Test entry point for this class, with displays of 1920 × 1080. The opening test expects the
// screen to match its display's geometry.
TINGOLO_TEST_MAIN_WITH_DISPLAYS(TestFormColora, QSize(1920, 1080))
#include "tst_formcolora.moc"
