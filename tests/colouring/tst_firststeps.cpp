// Undo, the finished drawing's celebration and the first steps on the real colouring screen,
// with real drawings; and the record of the regions and the celebration's frames on their own.
#include "ColouringFixture.h"
#include "colouring/Celebration.h"
#include "colouring/CelebrationOverlay.h"
#include "colouring/RegionRecord.h"
#include "colouring/PictureFile.h"
#include "scanning/HeldKeys.h"
#include "state/ScanOptions.h"
#include "support/ContractFixtures.h"
#include "view/DrawingView.h"
#include "drawing/DrawingProtocol.h"

#include <QFrame>
#include <QLabel>

#include <QImage>
#include <QMap>
#include <QSet>
#include <QPainter>

namespace {

const QString Regions3 = QStringLiteral(FIXTURES_DIR "/fixtures/swf/regions3.swf");

void clickRegion(FormColora *form, int region)
{
    emit form->ShockwaveFlash1->FSCommand(QStringLiteral("12345678") + QString::number(region), QString());
}

// A drawing of a grid of `regions` squares in the program folder, under name.
bool writeGrid(const QString &path, int regions)
{
    const swf::Bytes bytes = fixtures::regionGrid(regions, 8);
    QFile f(path);
    return f.open(QIODevice::WriteOnly)
        && f.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size())) == qint64(bytes.size());
}

qint64 fakeNow = 0;

} // namespace

class TestFirstSteps : public QObject {
    Q_OBJECT
    ColouringFixture fx;
    QPointer<FormColora> form;

    // Two drawings in the catalogue, the first one opened.
    FormColora *open(int mode = 0, const QString &first = Regions3)
    {
        Settings.InputMode = int16_t(mode);
        Settings.ScanSpeed = 60; // no tick of its own during a test
        fx.chooseDrawing(first, QStringLiteral("01-primo.swf"));
        QFile::copy(QStringLiteral(FIXTURES_DIR "/fixtures/swf/regions12.swf"), fx.dir.filePath(QStringLiteral("prog/swf/02-secondo.swf")));
        DrawingFiles[1] = QStringLiteral("02-secondo.swf");
        DrawingCount = 2;
        form = ColouringFixture::open();
        return form;
    }
    // The celebration's time runs on: its frames end it.
    void celebrationTimePasses(int ms)
    {
        fakeNow += ms;
        form->Festa->frame();
    }

private slots:
    void initTestCase()
    {
        HeldKeys::setSettleMs(0);
        CelebrationOverlay::clock() = [] { return fakeNow; };
        setSavedPicturesFolderForTests(fx.dir.filePath(QStringLiteral("Immagini/Tingolo")));
    }
    void init()
    {
        fx.reset();
        ScanOptions = {};
    }
    void cleanup()
    {
        delete form;
    }

    // --- The record of the regions -------------------------------------------------------

    // Script: "3A" colours region 3 with A, "u" undoes; then each region's colour, whether it
    // counts as coloured, and which step finished the drawing.
    void theRecordOfTheRegions_data()
    {
        QTest::addColumn<QStringList>("script");
        QTest::addColumn<QString>("colours");   // regions 1 to 3
        QTest::addColumn<QString>("coloured");
        QTest::addColumn<QList<int>>("finishing"); // the steps that returned true
        QTest::newRow("three regions finish it") << QStringList{"1A", "2B", "3C"} << "A B C" << "111" << QList<int>{2};
        QTest::newRow("white counts as a colour") << QStringList{"1F", "2F", "3F"} << "F F F" << "111" << QList<int>{2};
        QTest::newRow("recolouring does not finish twice") << QStringList{"1A", "2B", "3C", "3D"} << "A B D" << "111" << QList<int>{2};
        QTest::newRow("undo gives the fill back") << QStringList{"1A", "u"} << "W W W" << "000" << QList<int>{};
        QTest::newRow("undo gives the earlier colour back") << QStringList{"1A", "1B", "u"} << "A W W" << "100" << QList<int>{};
        QTest::newRow("undone and done again finishes again")
            << QStringList{"1A", "2B", "3C", "u", "3E"} << "A B E" << "111" << QList<int>{2, 4};
        QTest::newRow("undo with nothing to undo") << QStringList{"u", "u"} << "W W W" << "000" << QList<int>{};
        QTest::newRow("regions outside are ignored") << QStringList{"0A", "4A", "-1A"} << "W W W" << "000" << QList<int>{};
    }
    void theRecordOfTheRegions()
    {
        QFETCH(QStringList, script);
        QFETCH(QString, colours);
        QFETCH(QString, coloured);
        QFETCH(QList<int>, finishing);
        RegionRecord record;
        record.reset(3, QStringLiteral("W"));
        QList<int> finished;
        for (int i = 0; i < script.size(); ++i) {
            const QString &step = script[i];
            if (step == QLatin1String("u")) {
                const bool could = record.canUndo();
                QCOMPARE(record.undo().has_value(), could);
            } else if (record.paint(step.chopped(1).toInt(), step.right(1))) {
                finished << i;
            }
        }
        QCOMPARE(finished, finishing);
        QStringList shown;
        QString flags;
        for (int n = 1; n <= 3; ++n) {
            shown << record.colour(n);
            flags += record.coloured(n) ? u'1' : u'0';
        }
        QCOMPARE(shown.join(' '), colours);
        QCOMPARE(flags, coloured);
        QCOMPARE(record.finished(), coloured == QLatin1String("111"));
    }

    void undoKeepsTheLastFiftySteps()
    {
        RegionRecord record;
        record.reset(1, QStringLiteral("W"));
        for (int i = 0; i < 60; ++i)
            record.paint(1, QString::number(i));
        int undone = 0;
        while (record.undo())
            ++undone;
        QCOMPARE(undone, RegionRecord::UndoSteps);
        QCOMPARE(record.colour(1), QStringLiteral("9")); // the ten oldest steps are gone
    }

    // --- The celebration's frames ----------------------------------------------------------

    // Pieces in the drawing's colours, with an edge that shows on a black and on a white
    // background; nothing once it is over.
    void theCelebrationDrawsInTheDrawingsColours_data()
    {
        QTest::addColumn<QColor>("background");
        QTest::newRow("on white") << QColor(Qt::white);
        QTest::newRow("on black") << QColor(Qt::black);
    }
    void theCelebrationDrawsInTheDrawingsColours()
    {
        QFETCH(QColor, background);
        const QColor red(255, 0, 0), blue(0, 0, 255), yellow(255, 255, 0);
        const Celebration celebration({red, blue, yellow, QColor(Qt::white)}, 7);
        const auto frame = [&](int ms) {
            QImage image(480, 270, QImage::Format_RGB32);
            image.fill(background);
            QPainter painter(&image);
            celebration.paint(painter, image.size(), ms);
            return image;
        };
        // Edges: black round the light yellow, white round the dark red and blue; so on any
        // background some pieces carry an edge in its opposite.
        const QColor opposite = background == QColor(Qt::white) ? QColor(Qt::black) : QColor(Qt::white);
        const QImage mid = frame(1500);
        QMap<QRgb, int> count;
        int edges = 0; // as dark or as light as the opposite, the fills being neither
        for (int y = 0; y < mid.height(); ++y) {
            for (int x = 0; x < mid.width(); ++x) {
                const QColor c = mid.pixelColor(x, y);
                ++count[c.rgb()];
                if (std::abs(c.lightness() - opposite.lightness()) < 40)
                    ++edges;
            }
        }
        for (const QColor &c : {red, blue, yellow})
            QVERIFY2(count.value(c.rgb()) > 100, qPrintable(c.name()));
        QVERIFY2(edges > 100, qPrintable(QString::number(edges)));
        QCOMPARE(frame(Celebration::DurationMs), [&] {
            QImage blank(480, 270, QImage::Format_RGB32);
            blank.fill(background);
            return blank;
        }());
        QCOMPARE(frame(1500), mid); // the same celebration frame by frame
    }

    // --- Undo on the screen ------------------------------------------------------------------

    void ctrlZUndoesTheLastColouring()
    {
        QVERIFY(open());
        QStringList trace;
        form->Disegno().setTrace([&trace](const QString &line) { trace.append(line); });
        const QString fill = form->RegionColors[2];
        QTest::mouseClick(form->LabelColori[1], Qt::LeftButton); // yellow
        clickRegion(form, 2);
        QTest::mouseClick(form->LabelColori[2], Qt::LeftButton); // green
        clickRegion(form, 2);
        trace.clear();
        fx.sounds.played.clear();
        form->activateWindow();
        QTest::keyClick(form, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(trace, (QStringList{"1 paint 2.i FFFF00", "2 paint 2.i FFFF00"}));
        QTest::keyClick(form, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(trace.mid(2), (QStringList{"1 paint 2.i " + fill, "2 paint 2.i " + fill}));
        QCOMPARE(form->RegionColors[2], fill);
        QVERIFY(!form->regionRecord().coloured(2));
        // Nothing left: a beep, nothing painted.
        QCOMPARE(fx.heard(), QStringList{});
        QTest::keyClick(form, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(trace.size(), 4);
        QCOMPARE(fx.heard(), QStringList{"bip.wav"});
    }

    // In the scanning modes Ctrl+Z does nothing: the switches undo through "Annulla".
    void ctrlZIsTheMouseModes()
    {
        QVERIFY(open(1));
        form->scan().CurrentColorHex = QStringLiteral("FF0000");
        form->scan().ScanPhase = ColouringScan::RegionPhase;
        form->scan().ScanIndex = 1;
        form->scan().manualEnter(); // region 1 coloured by scanning
        QVERIFY(form->regionRecord().coloured(1));
        form->activateWindow();
        QTest::keyClick(form, Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(form->regionRecord().coloured(1));
    }

    // UndoInScan: "Annulla" is shown, lit and chosen by the switches.
    void annullaIsReachedByTheScan()
    {
        ScanOptions.UndoInScan = 1;
        QVERIFY(open(1));
        form->activateWindow();
        const auto key = [this](Qt::Key k) { QTest::keyClick(form->PictureScansioneManuale, k); };
        key(Qt::Key_Return); // red chosen, region 1 lit
        key(Qt::Key_Return); // region 1 coloured
        QVERIFY(form->regionRecord().coloured(1));
        key(Qt::Key_Return); // red again
        QVERIFY(form->PictureAnnulla->isVisible());
        for (int i = 0; i < 3; ++i)
            key(Qt::Key_Space); // regions 2, 3, then "Annulla"
        QCOMPARE(form->PictureAnnulla->palette().color(QPalette::Window), colourFromNumber(Settings.ScanColor));
        key(Qt::Key_Return);
        QVERIFY(!form->regionRecord().coloured(1));
        QVERIFY(form->PictureAnnulla->isHidden());
        QCOMPARE(form->scan().ScanPhase, ColouringScan::PalettePhase);
    }

    // --- The celebration on the screen -------------------------------------------------------

    void aFinishedDrawingCelebratesOnce_data()
    {
        QTest::addColumn<int>("celebrate");
        QTest::addColumn<int>("saveOnLeave");
        QTest::newRow("no celebration by default") << 0 << 0;
        QTest::newRow("celebrates") << 1 << 0;
        QTest::newRow("celebrates, then saves") << 1 << 1;
    }
    void aFinishedDrawingCelebratesOnce()
    {
        QFETCH(int, celebrate);
        QFETCH(int, saveOnLeave);
        ScanOptions.Celebrate = celebrate;
        ScanOptions.SaveOnLeave = saveOnLeave;
        QVERIFY(open());
        const QDir pictures(fx.dir.filePath(QStringLiteral("Immagini/Tingolo")));
        const int before = int(pictures.entryList(QDir::Files).size());
        clickRegion(form, 1);
        clickRegion(form, 2);
        QCoreApplication::processEvents();
        QVERIFY(!form->celebrating());
        fx.sounds.played.clear();
        clickRegion(form, 3);
        QCoreApplication::processEvents();
        QCOMPARE(form->celebrating(), celebrate == 1);
        QCOMPARE(form->Festa->isVisible(), celebrate == 1);
        QCOMPARE(fx.heard().contains(QStringLiteral("festa.wav")), celebrate == 1);
        if (!celebrate)
            return;
        // A click meanwhile does nothing.
        QStringList trace;
        form->Disegno().setTrace([&trace](const QString &line) { trace.append(line); });
        QTest::mouseClick(form->LabelColori[3], Qt::LeftButton);
        clickRegion(form, 1);
        QCOMPARE(trace, QStringList{});
        QCOMPARE(form->regionRecord().colour(1), form->ColoreCella(0));
        celebrationTimePasses(2900);
        QVERIFY(form->celebrating());
        celebrationTimePasses(100);
        QVERIFY(!form->celebrating());
        QVERIFY(form->Festa->isHidden());
        QCOMPARE(int(pictures.entryList(QDir::Files).size()), before + saveOnLeave);
        // Coloured again, the finished drawing does not celebrate again.
        clickRegion(form, 3);
        QCoreApplication::processEvents();
        QVERIFY(!form->celebrating());
    }

    // The switches come back only when the fanfare has ended too, or a second after the stars.
    void theCelebrationWaitsForItsSound_data()
    {
        QTest::addColumn<bool>("soundEnds");
        QTest::newRow("the sound ends") << true;
        QTest::newRow("a sound that never ends") << false;
    }
    void theCelebrationWaitsForItsSound()
    {
        QFETCH(bool, soundEnds);
        ScanOptions.Celebrate = 1;
        QVERIFY(open());
        for (int n = 1; n <= 3; ++n)
            clickRegion(form, n);
        QCoreApplication::processEvents();
        fx.sounds.playing = true;
        celebrationTimePasses(Celebration::DurationMs);
        QVERIFY(form->celebrating());
        if (soundEnds)
            fx.sounds.playing = false;
        QTRY_VERIFY_WITH_TIMEOUT(!form->celebrating(), 3000);
        fx.sounds.playing = false;
    }

    // One region celebrates at its first colouring; 200 regions at the last, not before.
    void celebratesAtTheLastRegion_data()
    {
        QTest::addColumn<int>("regions");
        QTest::newRow("one region") << 1;
        QTest::newRow("200 regions") << 200;
    }
    void celebratesAtTheLastRegion()
    {
        QFETCH(int, regions);
        ScanOptions.Celebrate = 1;
        const QString path = fx.dir.filePath(QStringLiteral("griglia.swf"));
        QVERIFY(writeGrid(path, regions));
        QVERIFY(open(0, path));
        QCOMPARE(int(form->RegionCount), regions);
        for (int n = 1; n < regions; ++n)
            clickRegion(form, n);
        QCoreApplication::processEvents();
        QVERIFY(!form->celebrating());
        clickRegion(form, regions);
        QCoreApplication::processEvents();
        QVERIFY(form->celebrating());
        // A screen of another size meanwhile: the celebration follows it and still ends.
        form->ShockwaveFlash1->resize(form->ShockwaveFlash1->size() / 2);
        QCOMPARE(form->Festa->size(), form->ShockwaveFlash1->size());
        celebrationTimePasses(Celebration::DurationMs);
        QVERIFY(!form->celebrating());
    }

    // --- The first steps ---------------------------------------------------------------------

    // Level 1: each press colours the next region in reading order in the next colour; the
    // last one celebrates; then the next drawing opens blank.
    void causeAndEffectOnTheScreen_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("mouse: clicks on the drawing") << 0;
        QTest::newRow("manual scanning: space") << 1;
        QTest::newRow("automatic scanning: space") << 2;
    }
    void causeAndEffectOnTheScreen()
    {
        QFETCH(int, mode);
        ScanOptions.FirstSteps = 1;
        QVERIFY(open(mode));
        QVERIFY(form->Shape1->isHidden());
        form->activateWindow();
        const RegionRecord &record = form->regionRecord();
        QStringList colours;
        for (int press = 0; press < 3; ++press) {
            QSet<int> before;
            for (int n = 1; n <= 3; ++n) {
                if (record.coloured(n))
                    before << n;
            }
            if (mode == 0)
                QTest::mouseClick(form->ShockwaveFlash1, Qt::LeftButton, {}, QPoint(2, 2));
            else
                QTest::keyClick(mode == 1 ? form->PictureScansioneManuale : form->PictureScansioneAutomatica, Qt::Key_Space);
            // One more region, in the next colour of the palette.
            int now = 0;
            for (int n = 1; n <= 3; ++n) {
                if (record.coloured(n) && !before.contains(n)) {
                    QCOMPARE(now, 0);
                    now = n;
                }
            }
            QVERIFY2(now > 0, qPrintable(QStringLiteral("press %1").arg(press)));
            QCOMPARE(record.colour(now), form->ColoreCella(press));
        }
        QCoreApplication::processEvents();
        QVERIFY(form->celebrating());
        QVERIFY(form->Shape1->isHidden());
        // Pressed meanwhile: nothing more is coloured, the press is not kept; held through the
        // whole celebration, its release after it does nothing either.
        QTest::keyClick(form->PictureScansioneManuale, Qt::Key_Space);
        QWidget *keys = mode == 0 ? static_cast<QWidget *>(form) : form->PictureScansioneManuale;
        QTest::keyPress(keys, Qt::Key_Space);
        celebrationTimePasses(Celebration::DurationMs);
        QVERIFY(QTest::qWaitFor([this] { return SelectedDrawing == 1 && !form->Picture1->isVisible(); }, 5000));
        QTest::keyRelease(keys, Qt::Key_Space);
        QCOMPARE(int(form->RegionCount), 12);
        for (int n = 1; n <= 12; ++n)
            QVERIFY(!record.coloured(n));
        QVERIFY(form->Shape1->isHidden());
    }

    // Level 3: three colours scanned, then region, never the menu.
    void aFewColoursOnTheScreen()
    {
        ScanOptions.FirstSteps = 3;
        QVERIFY(open(1));
        form->activateWindow();
        QList<int> cells;
        for (int i = 0; i < 5; ++i) {
            QTest::keyClick(form->PictureScansioneManuale, Qt::Key_Space);
            cells << form->scan().ScanIndex;
        }
        QCOMPARE(cells, (QList<int>{1, 2, 0, 1, 2}));
        QVERIFY(form->Picture5->isHidden());
    }
};

QTEST_MAIN(TestFirstSteps)
#include "tst_firststeps.moc"
