// Work that continues on the colouring screen: with KeepWork the child's colours come back
// when the drawing is opened again, however it was left; without it nothing is written and
// every drawing opens blank; "Ricomincia" starts the drawing again.
#include "ColouringFixture.h"
#include "FileBytes.h"
#include "OffscreenDisplays.h"
#include "app/SessionEnd.h"
#include "app/ExitSequence.h"
#include "colouring/WorkKeeper.h"
#include "scanning/HeldKeys.h"
#include "state/KeptWork.h"
#include "state/ProfileLock.h"
#include "state/ScanOptions.h"
#include "state/EndSavers.h"
#include "view/DrawingView.h"

#include <QAction>
#include <QLabel>
#include <QMenu>

#include <csignal>

namespace {
const QString Blue = QStringLiteral("0000FF");
const QString Name = QStringLiteral("03-sole.swf");
} // namespace

class TestKeptWorkScreen : public QObject {
    Q_OBJECT
    ColouringFixture fx;
    QPointer<FormColora> form;
    QWidget chooser;

    QString keptFile() const { return keptWorkPath(Name, DrawingOrigin::Program); }

    bool open(int mode = 0)
    {
        Settings.InputMode = int16_t(mode);
        Settings.ScanSpeed = 60; // no tick of its own during a test
        Settings.PaletteColors[1] = 16711680; // blue
        form = ColouringFixture::open();
        return form;
    }
    // The circle (region 2) in blue, with the mouse or by the manual scan.
    void colourTheCircle(int mode)
    {
        if (mode == 0) {
            QTest::mouseClick(form->LabelColori[1], Qt::LeftButton);
            emit form->ShockwaveFlash1->FSCommand(QStringLiteral("12345678" "2"), QString());
        } else {
            QTest::keyClick(form->ShockwaveFlash1, Qt::Key_Space);  // to the blue
            QTest::keyClick(form->ShockwaveFlash1, Qt::Key_Return); // chosen
            QTest::keyClick(form->ShockwaveFlash1, Qt::Key_Space);  // region 1 to region 2
            QTest::keyClick(form->ShockwaveFlash1, Qt::Key_Return); // coloured
            QCOMPARE(form->RegionColors[2], Blue);
        }
    }
    // The clean copy without the pencil, which follows the colour in hand, not the work.
    QImage page()
    {
        MostraOggetto(*form->ShockwaveFlash2, QStringLiteral("matita"), false);
        return form->ShockwaveFlash2->grab().toImage();
    }
    // Leaves the drawing one of the ways a child or the desktop can.
    void leave(const QString &how, bool workKept = false)
    {
        // Written before the chooser shows again: its thumbnails read the kept work.
        if (how == QLatin1String("back to the chooser")) {
            form->TornaAllaScelta();
            QCOMPARE(QFileInfo(keptFile()).isFile(), workKept);
        } else if (how == QLatin1String("the bee")) {
            form->Esci();
            QCOMPARE(QFileInfo(keptFile()).isFile(), workKept);
        } else if (how == QLatin1String("window closed")) {
            form->close();
        } else if (how == QLatin1String("SIGTERM") || how == QLatin1String("SIGHUP")) {
            // The program's own ending, with the process's end caught.
            bool ended = false;
            setProcessEndForTests([&](int) { ended = true; });
            std::raise(how == QLatin1String("SIGTERM") ? SIGTERM : SIGHUP);
            const bool handled = QTest::qWaitFor([&] { return ended; }, 5000);
            setProcessEndForTests([](int) {}); // `ended` goes out of scope
            resetEndForTests();
            QVERIFY(handled);
            return; // the process would end here: the form is dropped without closing
        }
        QTest::qWait(0);
    }

private slots:
    void initTestCase()
    {
        HeldKeys::setSettleMs(0);
        endThroughTheExitCommand(*qApp);
    }
    void init()
    {
        fx.reset();
        fx.dialogsSeen.questions.clear();
        ScanOptions = {};
        QDir(keptWorkFolder()).removeRecursively();
        fx.chooseDrawing(QStringLiteral(FIXTURES_DIR "/fixtures/swf/regions3.swf"), Name);
        setChooserScreen(&chooser);
        setProcessEndForTests([](int) {});
    }
    void cleanup()
    {
        delete form.data();
        setChooserScreen(nullptr);
        setProcessEndForTests({});
        QTest::qWait(0);
    }

    void theWorkComesBackHoweverTheDrawingWasLeft_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("how");
        for (const char *how : {"back to the chooser", "the bee", "window closed", "SIGTERM", "SIGHUP"}) {
            QTest::addRow("mouse, %s", how) << 0 << how;
            QTest::addRow("manual scanning, %s", how) << 1 << how;
        }
    }
    void theWorkComesBackHoweverTheDrawingWasLeft()
    {
        QFETCH(int, mode);
        QFETCH(QString, how);
        ScanOptions.KeepWork = 1;
        QVERIFY(open(mode));
        const QString fill = form->RegionColors[1];
        colourTheCircle(mode);
        const QImage coloured = page();
        leave(how, true);
        QVERIFY2(QFileInfo(keptFile()).isFile(), qPrintable(how));
        delete form.data();

        QVERIFY(open(mode));
        QCOMPARE(form->RegionColors[2], Blue);
        QCOMPARE(form->RegionColors[1], fill);
        QCOMPARE(page(), coloured);
    }

    void aQuickRunOfRegionsIsOneWriteAfterTheLast()
    {
        ScanOptions.KeepWork = 1;
        QVERIFY(open());
        colourTheCircle(0);
        QVERIFY(!QFile::exists(keptFile())); // not yet: more regions may follow
        QVERIFY(QTest::qWaitFor([this] { return QFile::exists(keptFile()); }, WorkKeeper::WriteDelay * 10));
        QCOMPARE(readKeptWork(drawingPath(Name), keptFile()).value(2).rgb(), 0xFF0000FFu);
    }

    void withoutKeepWorkEveryDrawingOpensBlank()
    {
        QVERIFY(open());
        const QString fill = form->RegionColors[2];
        colourTheCircle(0);
        leave(QStringLiteral("back to the chooser"));
        saveAtSessionEnd();
        delete form.data();
        QVERIFY(!QFileInfo::exists(keptWorkFolder()));
        // Work kept earlier is neither shown nor touched while the option is off.
        QVERIFY(writeKeptWork(drawingPath(Name), keptFile(), {{2, ColourNumber::fromNumber(255)}}).ok);
        QVERIFY(open());
        QCOMPARE(form->RegionColors[2], fill);
        colourTheCircle(0);
        leave(QStringLiteral("back to the chooser"), true); // what was kept, untouched
        QCOMPARE(readKeptWork(drawingPath(Name), keptFile()).value(2).rgb(), 0xFFFF0000u);
    }

    // A child open on another computer: the work kept there shows, nothing is written back,
    // however the drawing is left.
    void aChildOpenElsewhereShowsItsWorkAndWritesNone_data()
    {
        QTest::addColumn<QString>("how");
        for (const char *how : {"back to the chooser", "the bee", "SIGTERM"})
            QTest::newRow(how) << how;
    }
    void aChildOpenElsewhereShowsItsWorkAndWritesNone()
    {
        QFETCH(QString, how);
        ScanOptions.KeepWork = 1;
        QVERIFY(writeKeptWork(drawingPath(Name), keptFile(), {{1, ColourNumber::fromNumber(255)}}).ok);
        const QByteArray kept = readAll(keptFile());
        setProfileReadOnly(true, QStringLiteral("aula-7"));
        QVERIFY(open());
        QCOMPARE(form->RegionColors[1], QStringLiteral("FF0000"));
        colourTheCircle(0);
        QTest::qWait(WorkKeeper::WriteDelay * 3);
        leave(how, true);
        saveAtSessionEnd();
        setProfileReadOnly(false);
        QCOMPARE(readAll(keptFile()), kept);
    }

    void aChangedDrawingOpensBlank()
    {
        ScanOptions.KeepWork = 1;
        QVERIFY(open());
        const QString fill = form->RegionColors[2];
        colourTheCircle(0);
        leave(QStringLiteral("back to the chooser"), true);
        delete form.data();
        // Another drawing under the same name.
        QFile::remove(drawingPath(Name));
        QVERIFY(QFile::copy(QStringLiteral(FIXTURES_DIR "/fixtures/swf/regions12.swf"), drawingPath(Name)));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("another version of the drawing")));
        QVERIFY(open());
        QCOMPARE(form->RegionColors[2], fill);
        QVERIFY(!QFile::exists(keptFile()));
    }

    // Undo and the celebration follow the kept work: an undone region is no longer kept, a
    // drawing reopened half done goes on where it was, and it celebrates when a later sitting
    // finishes it, never when it reopens already whole.
    void undoAndTheCelebrationFollowTheKeptWork()
    {
        ScanOptions.KeepWork = 1;
        ScanOptions.Celebrate = 1;
        QVERIFY(open());
        const QString fill = form->RegionColors[1];
        auto click = [this](int region) {
            emit form->ShockwaveFlash1->FSCommand(QStringLiteral("12345678") + QString::number(region), QString());
        };
        QTest::mouseClick(form->LabelColori[1], Qt::LeftButton);
        click(1);
        click(2);
        QTest::keyClick(form, Qt::Key_Z, Qt::ControlModifier); // region 2 blank again
        leave(QStringLiteral("back to the chooser"), true);
        QCOMPARE(readKeptWork(drawingPath(Name), keptFile()).keys(), QList<int>{1});
        delete form.data();

        QVERIFY(open());
        QVERIFY(form->regionRecord().coloured(1));
        QVERIFY(!form->regionRecord().coloured(2));
        QCOMPARE(form->RegionColors[2], fill);
        QTest::mouseClick(form->LabelColori[1], Qt::LeftButton);
        click(2);
        QCoreApplication::processEvents();
        QVERIFY(!form->celebrating());
        click(3); // the last region of this drawing, at its second sitting
        QCoreApplication::processEvents();
        QVERIFY(form->celebrating());
        delete form.data();

        QVERIFY(open()); // whole already: nothing to celebrate
        QVERIFY(form->regionRecord().finished());
        QCoreApplication::processEvents();
        QVERIFY(!form->celebrating());
    }

    void ricominciaAsksThenStartsAgain_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void ricominciaAsksThenStartsAgain()
    {
        QFETCH(bool, yes);
        ScanOptions.KeepWork = 1;
        QVERIFY(open());
        const QImage blank = page();
        colourTheCircle(0);
        QVERIFY(page() != blank);
        form->workKeeper().flush();
        QVERIFY(QFile::exists(keptFile()));
        QCOMPARE(form->mnuRicomincia->text(), QStringLiteral("Ricomincia"));
        QVERIFY(form->mnuDisegni->actions().contains(form->mnuRicomincia));
        fx.dialogsSeen.confirmAnswers.enqueue(yes);
        form->mnuRicomincia->trigger();
        QCOMPARE(fx.dialogsSeen.questions.size(), 1);
        QCOMPARE(page() == blank, yes);
        QCOMPARE(QFile::exists(keptFile()), !yes);
        leave(QStringLiteral("back to the chooser"), !yes);
    }
};

TINGOLO_TEST_MAIN_WITH_DISPLAYS(TestKeptWorkScreen, QSize(1920, 1080))
#include "tst_keptwork_screen.moc"
