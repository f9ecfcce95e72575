// The child's work kept from the colouring screen: Ctrl+S and "Salva l'immagine" write the
// drawing as coloured (no palette, no pencil, white ground) into the pictures folder and say
// where in the corner; leaving a coloured drawing saves it when the scanning options ask.
#include "ColouringFixture.h"
#include "FullDisk.h"
#include "OffscreenDisplays.h"
#include "PrintedPage.h"
#include "state/Profiles.h"
#include "state/ScanOptions.h"
#include "app/ExitSequence.h"
#include "widgets/CornerMessage.h"
#include "colouring/PictureFile.h"
#include "view/DrawingView.h"
#include "scanning/HeldKeys.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <algorithm>

namespace {

const QDateTime When(QDate(2026, 12, 13), QTime(10, 42, 5));

} // namespace

class TestSavePicture : public QObject {
    Q_OBJECT
    ColouringFixture fx;
    QPointer<FormColora> form;
    QString pictures;

    QStringList saved() const { return QDir(pictures).entryList({QStringLiteral("*.png")}, QDir::Files, QDir::Name); }
    CornerMessage *message() const { return form->findChild<CornerMessage *>(); }

    // regions3.swf opened under a name with an ordering prefix, blanks and an accent.
    bool open(int mode = 0)
    {
        Settings.InputMode = int16_t(mode);
        Settings.ScanSpeed = 60; // no tick of its own during a test
        Settings.PaletteColors[1] = 16711680; // blue
        fx.chooseDrawing(QStringLiteral(FIXTURES_DIR "/fixtures/swf/regions3.swf"), QStringLiteral("07-la città.swf"));
        form = ColouringFixture::open();
        return form;
    }
    // The circle (region 2) in blue, with the mouse.
    void colourTheCircle()
    {
        QTest::mouseClick(form->LabelColori[1], Qt::LeftButton);
        emit form->ShockwaveFlash1->FSCommand(QStringLiteral("12345678" "2"), QString());
    }

private slots:
    void initTestCase()
    {
        HeldKeys::setSettleMs(0);
        pictures = fx.dir.filePath(QStringLiteral("Immagini/Tingolo"));
        setSavedPicturesFolderForTests(pictures);
        FormColora::pictureClock() = [] { return When; };
    }
    void init()
    {
        fx.reset();
        ScanOptions = {};
        QDir(pictures).removeRecursively();
        QFile::remove(pictures);
        setProcessEndForTests([](int) {});
    }
    void cleanup()
    {
        delete form.data();
        setChooserScreen(nullptr);
        setProcessEndForTests({});
        QTest::qWait(0);
    }

    void theDisegniMenuComesFirstWithSaveOnCtrlS()
    {
        QVERIFY(open());
        const QList<QAction *> menus = form->MenuBar->actions();
        QCOMPARE(menus.first(), form->mnuDisegni->menuAction());
        QCOMPARE(menus.value(1), form->mnuImposta->menuAction());
        QCOMPARE(form->mnuDisegni->title(), QStringLiteral("Disegni"));
        QCOMPARE(form->mnuSalva->text(), QStringLiteral("Salva l'immagine"));
        QCOMPARE(form->mnuSalva->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        // One "Disegni" menu: adding a drawing first, saving the picture beside it.
        QCOMPARE(std::count_if(menus.begin(), menus.end(),
                               [](QAction *a) { return a->text() == QStringLiteral("Disegni"); }),
                 1);
        const QList<QAction *> entries = form->mnuDisegni->actions();
        QCOMPARE(entries.size(), 3);
        QCOMPARE(entries.first()->text(), QStringLiteral("Aggiungi un disegno..."));
        QCOMPARE(entries[1], form->mnuSalva);
        QCOMPARE(entries.last(), form->mnuRicomincia);
        form->TogliMenu(); // while a page prints the menus go, this one too
        QVERIFY(!form->mnuDisegni->menuAction()->isVisible());
        form->RimettiMenu();
        QVERIFY(form->mnuDisegni->menuAction()->isVisible());
    }

    // Ctrl+S in every input mode: the picture holds the child's colours and nothing else, the
    // corner says where, no dialog, and a scan keeps running.
    void ctrlSSavesThePictureAndSaysWhere_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("mouse") << 0;
        QTest::newRow("manual scanning") << 1;
        QTest::newRow("automatic scanning") << 2;
    }
    void ctrlSSavesThePictureAndSaysWhere()
    {
        QFETCH(int, mode);
        QVERIFY(open(mode));
        // Coloured with the mouse: the pencil then carries the blue too, and must stay off
        // the picture.
        Settings.InputMode = 0;
        colourTheCircle();
        Settings.InputMode = int16_t(mode);
        const bool scanning = form->Timer1->isActive();
        QCOMPARE(scanning, mode > 0);

        form->activateWindow();
        QTest::keyClick(form, Qt::Key_S, Qt::ControlModifier);
        QCOMPARE(saved(), QStringList{QStringLiteral("la città 2026-12-13 10-42.png")});
        const QString file = QDir(pictures).filePath(saved().first());
        const QImage picture(file);
        QCOMPARE(picture.size(), QSize(1600, 1200));
        const QString fault = blueCircleAloneOnPage(picture);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));

        QVERIFY(message()->isVisible());
        QCOMPARE(message()->text(), QStringLiteral("Disegno salvato in ") + QDir::toNativeSeparators(file));
        QVERIFY(fx.dialogsSeen.messages.isEmpty());
        QCOMPARE(form->Timer1->isActive(), scanning);

        // Again in the same minute, from the menu: a second file, the first one kept.
        form->mnuSalva->trigger();
        QCOMPARE(saved(), (QStringList{QStringLiteral("la città 2026-12-13 10-42 (2).png"),
                                       QStringLiteral("la città 2026-12-13 10-42.png")}));
    }

    // The message sits on the drawing's corner, never over the palette, wherever the bar is.
    void theMessageLeavesThePaletteFree_data()
    {
        QTest::addColumn<int>("bar");
        QTest::newRow("bottom") << 0;
        QTest::newRow("top") << 1;
        QTest::newRow("left") << 2;
        QTest::newRow("right") << 3;
    }
    void theMessageLeavesThePaletteFree()
    {
        QFETCH(int, bar);
        Settings.PaletteBarPosition = int16_t(bar);
        QVERIFY(open());
        form->SalvaImmagine();
        QVERIFY(message()->isVisible());
        QVERIFY(form->ShockwaveFlash1->geometry().contains(message()->geometry()));
        QVERIFY(!form->FrameTavolozza->geometry().intersects(message()->geometry()));
        QVERIFY(message()->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    // A region highlighted by the scan is only a question: it stays off the picture, and
    // stays highlighted on the screen.
    void theScanHighlightIsNotSaved_data()
    {
        QTest::addColumn<bool>("whole");
        QTest::newRow("contour") << false;
        QTest::newRow("whole region") << true;
    }
    void theScanHighlightIsNotSaved()
    {
        QFETCH(bool, whole);
        Settings.FillWholeRegion = whole;
        QVERIFY(open(1));
        QTest::keyClick(form->ShockwaveFlash1, Qt::Key_Space);  // the blue cell
        QTest::keyClick(form->ShockwaveFlash1, Qt::Key_Return); // chosen: region 1 highlighted
        QCOMPARE(form->scan().ScanPhase, int16_t(1));
        QCOMPARE(form->scan().ScanIndex, int16_t(1));
        const QImage before = form->ShockwaveFlash1->grab().toImage();
        form->SalvaImmagine();
        QCOMPARE(saved().size(), 1);
        const QImage picture(QDir(pictures).filePath(saved().first()));
        QCOMPARE(picture.pixelColor(300, 480), QColor(Qt::white)); // the scheme's fill, as before the scan
        for (int y = 0; y < picture.height(); y += 3)
            for (int x = 0; x < picture.width(); x += 3)
                QVERIFY2(picture.pixelColor(x, y) != QColor(Qt::blue), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        QCOMPARE(form->ShockwaveFlash1->grab().toImage(), before);
    }

    void theMessageGoesByItselfAfterThreeSeconds()
    {
        QVERIFY(open());
        form->SalvaImmagine();
        auto *timer = message()->findChild<QTimer *>();
        QVERIFY(timer && timer->isActive());
        QCOMPARE(timer->interval(), 3000);
        QTRY_VERIFY_WITH_TIMEOUT(!message()->isVisible(), 4000);
    }

    void aFolderThatCannotBeMadeIsReportedAndTheColoursStay()
    {
        QDir().mkpath(QFileInfo(pictures).path());
        QFile blocker(pictures); // a file where the folder must go
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(open());
        colourTheCircle();
        form->SalvaImmagine();
        QVERIFY(message()->isVisible());
        QVERIFY2(message()->text().startsWith(QStringLiteral("Non è stato possibile salvare il disegno: ")),
                 qPrintable(message()->text()));
        QVERIFY(message()->text().contains(QDir::toNativeSeparators(pictures)));
        QVERIFY(fx.dialogsSeen.messages.isEmpty());
        QVERIFY(QFileInfo(pictures).isFile());
        QVERIFY(form->isVisible());
        const QImage shown = form->ShockwaveFlash1->grab().toImage();
        bool blueShown = false;
        for (int y = 0; y < shown.height() && !blueShown; y += 4)
            for (int x = 0; x < shown.width() && !blueShown; x += 4)
                blueShown = shown.pixelColor(x, y) == QColor(Qt::blue);
        QVERIFY(blueShown); // the child's colouring is still on the screen
        QFile::remove(pictures);
    }

    // A full disk: the corner says the picture could not be saved and why, no file stays, the
    // child's colouring stays on the screen and nothing else happens.
    void aFullDiskIsReportedAndTheColoursStay_data()
    {
        QTest::addColumn<bool>("fullFileSystem");
        QTest::addColumn<QString>("why");
        QTest::newRow("writes refused part-way") << false << "il disco non accetta altri dati";
        QTest::newRow("no byte free") << true << "il disco è pieno";
    }
    void aFullDiskIsReportedAndTheColoursStay()
    {
        QFETCH(bool, fullFileSystem);
        QFETCH(QString, why);
        QVERIFY(open());
        colourTheCircle();
        const QImage before = form->ShockwaveFlash1->grab().toImage();
        if (fullFileSystem) {
            FullFileSystem full(QFileInfo(pictures).path());
            if (!full.mounted())
                QSKIP("mounting a small file system needs root on Linux");
            form->SalvaImmagine();
            QCOMPARE(saved(), QStringList());
        } else {
            FileSizeLimit limit(1000);
            if (!limit.active())
                QSKIP("no file size limit on this system");
            form->SalvaImmagine();
            limit.release();
        }
        QVERIFY(message()->isVisible());
        QVERIFY2(message()->text().startsWith(QStringLiteral("Non è stato possibile salvare il disegno: ") + why),
                 qPrintable(message()->text()));
        QVERIFY(fx.dialogsSeen.messages.isEmpty());
        QVERIFY(form->isVisible());
        QCOMPARE(form->ShockwaveFlash1->grab().toImage(), before); // the child's colouring is still there
        QCOMPARE(saved(), QStringList());
    }

    // A child's pictures go to a folder of their own, named safely from the child's name.
    void aChildsPicturesGoToTheirOwnFolder()
    {
        const ProfileResult child = createProfile(QStringLiteral("Élodie/Bea"));
        QVERIFY(child.ok);
        useProfile(child.profile);
        QVERIFY(open());
        colourTheCircle();
        form->SalvaImmagine();
        useProfile(std::nullopt);
        QCOMPARE(saved(), QStringList());
        QCOMPARE(QDir(pictures + QStringLiteral("/Élodie_Bea")).entryList({QStringLiteral("*.png")}),
                 QStringList{QStringLiteral("la città 2026-12-13 10-42.png")});
    }

    // Leaving a drawing saves it only with SaveOnLeave 1 and only once something was coloured,
    // through both exits, coloured with the mouse or by scanning.
    void leavingSavesWhenAsked_data()
    {
        QTest::addColumn<int>("saveOnLeave");
        QTest::addColumn<QString>("colouredBy");
        QTest::addColumn<bool>("byTheBee");
        QTest::addColumn<int>("files");
        for (const bool bee : {false, true}) {
            const char *exit = bee ? "exit" : "back to the chooser";
            QTest::addRow("off, coloured, %s", exit) << 0 << "mouse" << bee << 0;
            QTest::addRow("on, coloured by mouse, %s", exit) << 1 << "mouse" << bee << 1;
            QTest::addRow("on, coloured by scanning, %s", exit) << 1 << "scan" << bee << 1;
            QTest::addRow("on, nothing coloured, %s", exit) << 1 << "" << bee << 0;
        }
    }
    void leavingSavesWhenAsked()
    {
        QFETCH(int, saveOnLeave);
        QFETCH(QString, colouredBy);
        QFETCH(bool, byTheBee);
        QFETCH(int, files);
        ScanOptions.SaveOnLeave = saveOnLeave;
        int ended = -1;
        setProcessEndForTests([&](int code) { ended = code; });
        QWidget chooser;
        setChooserScreen(&chooser);
        QVERIFY(open(colouredBy == QLatin1String("scan") ? 1 : 0));
        if (colouredBy == QLatin1String("mouse"))
            colourTheCircle();
        if (colouredBy == QLatin1String("scan")) {
            QTest::keyClick(form->ShockwaveFlash1, Qt::Key_Return); // the first colour
            QTest::keyClick(form->ShockwaveFlash1, Qt::Key_Return); // on region 1
            QCOMPARE(form->RegionColors[1], form->ColoreCella(0));
        }
        if (byTheBee) {
            form->Esci();
            QCOMPARE(ended, 0);
        } else {
            form->TornaAllaScelta();
            QVERIFY(chooser.isVisible());
        }
        QCOMPARE(saved().size(), files);
        if (files)
            QCOMPARE(saved().first(), QStringLiteral("la città 2026-12-13 10-42.png"));
    }
};

TINGOLO_TEST_MAIN_WITH_DISPLAYS(TestSavePicture, QSize(1920, 1080))
#include "tst_savepicture.moc"
