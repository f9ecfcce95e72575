// The "Bambini..." panel over a real colouring screen: adding, renaming, pictures from a file
// or from the program, copying settings, removal to the trash after a question naming the
// child, and what the settings scan reaches of it.
#include "OffscreenDisplays.h"
#include "PanelsFixture.h"
#include "panels/FrameBambini.h"
#include "panels/PanelWalker.h"
#include "view/DrawingView.h"
#include "state/KeptWork.h"
#include "state/Profiles.h"
#include "state/ScanOptions.h"

#include <QAction>
#include <QBuffer>
#include <QComboBox>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

namespace {
// Fills a plain blue image of the given size and writes it as a PNG, returning whether the save
// worked, so a test can stop early when the fixture picture could not be made.
bool writePng(const QString &path, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::blue);
    return image.save(path, "PNG");
}
} // namespace

// Each test runs on a fresh screen and a data folder emptied in init, so children made by one test
// never show up in the next one's listProfiles().
class TestChildrenPanel : public QObject {
    Q_OBJECT
    PanelsFixture fx;

    FrameBambini *panel() { return fx.panels().bambini; }
    // Lists the children's names in the order listProfiles() gives them; the comparisons below
    // depend on that order (Anna before Bea).
    QStringList listed() const
    {
        QStringList names;
        for (const Profile &p : listProfiles())
            names << p.name;
        return names;
    }
    // Queues the name first and then clicks, because the click reads its answer from the input
    // queue; when the queue is empty the add is treated as cancelled, as the bare click further
    // down shows.
    void add(const QString &name)
    {
        fx.dialogsSeen.inputAnswers.enqueue(name);
        panel()->Aggiungi->click();
    }

private slots:
    void init()
    {
        fx.resetAll();
        // resetAll leaves questions and confirmation answers alone, and the remove and copy tests
        // count questions, so both are cleared here.
        fx.dialogsSeen.questions.clear();
        fx.dialogsSeen.confirmAnswers.clear();
        QDir(profilesFolder()).removeRecursively();
        QDir(fx.dir.filePath(QStringLiteral("data"))).removeRecursively();
        // Points the data folder at the test directory, so a removed child lands under
        // data/Trash/files, where removeAsksNamingTheChild looks for it.
        qputenv("XDG_DATA_HOME", QFile::encodeName(fx.dir.filePath(QStringLiteral("data"))));
        Settings.ScanSpeed = 60;
        QVERIFY(fx.openScreen());
    }
    void cleanup()
    {
        fx.closeScreen();
        // Drops any profile a test left active, so the next test starts on the computer's own
        // settings.
        useProfile(std::nullopt);
        qunsetenv("XDG_DATA_HOME");
    }

    void openedFromTheSettingsMenuWithCtrlB()
    {
        QCOMPARE(fx.form->mnuBambini->text(), QStringLiteral("Bambini..."));
        QCOMPARE(fx.form->mnuBambini->shortcut(), QKeySequence(QStringLiteral("Ctrl+B")));
        QVERIFY(fx.form->mnuImposta->actions().contains(fx.form->mnuBambini));
        fx.form->mnuBambini->trigger();
        QVERIFY(PanelsFixture::coversScreen(panel()));
        // While the panel is open, fermaScansione() must report true.
        QVERIFY(fx.panels().fermaScansione());
        // Focus only lands on a widget in the active window, so the check is loosened for when the
        // offscreen form is not active.
        QVERIFY(panel()->Bambino->hasFocus() || !fx.form->isActiveWindow());
        // The switch closes it, as it closes every panel.
        fx.panels().tasto(Qt::Key_Space);
        QVERIFY(panel()->isHidden());
    }

    void addAndRename()
    {
        // Calls the menu slot directly, which opens the panel with no menu or shortcut involved.
        fx.form->mnuBambini_Click();
        QVERIFY(!panel()->Rinomina->isEnabled()); // nobody yet
        add(QStringLiteral("Anna"));
        add(QStringLiteral("Bea"));
        QCOMPARE(listed(), (QStringList{"Anna", "Bea"}));
        QCOMPARE(panel()->Bambino->currentText(), QStringLiteral("Bea")); // the one just made
        QVERIFY(fx.dialogsSeen.messages.isEmpty());
        // A clash: said, nothing made.
        add(QStringLiteral("anna"));
        QCOMPARE(fx.dialogsSeen.messages.size(), 1);
        QVERIFY(fx.dialogsSeen.messages.front().text.contains(QStringLiteral("troppo simile a «Anna»")));
        QCOMPARE(listed(), (QStringList{"Anna", "Bea"}));
        // Cancelled: nothing.
        panel()->Aggiungi->click();
        QCOMPARE(listed(), (QStringList{"Anna", "Bea"}));

        panel()->Bambino->setCurrentIndex(0);
        fx.dialogsSeen.inputAnswers.enqueue(QStringLiteral("Annalisa"));
        panel()->Rinomina->click();
        QCOMPARE(listed(), (QStringList{"Annalisa", "Bea"}));
        // Renaming changes only the shown name: the profile's folder keeps the first name, "Anna".
        QCOMPARE(listProfiles().front().folder, QStringLiteral("Anna"));
        // With Annalisa selected, the copy source list holds the computer's settings first and
        // then the other children, and not the selected one.
        QCOMPARE(panel()->CopiaDa->itemText(0), QStringLiteral("Impostazioni del computer"));
        QCOMPARE(panel()->CopiaDa->itemText(1), QStringLiteral("Bea"));
    }

    void pictures_data()
    {
        QTest::addColumn<QString>("source"); // "figure": the program's first picture; else a file
        QTest::addColumn<QSize>("stored");   // empty: refused
        // Size expectations: 1000×500 becomes 256×128 and 300×600 becomes 128×256, so the longer
        // side is cut to 256 and the ratio is kept, while 40×30 is stored as it is.
        QTest::newRow("large PNG") << "large.png" << QSize(256, 128);
        QTest::newRow("small PNG") << "small.png" << QSize(40, 30);
        QTest::newRow("JPEG") << "photo.jpg" << QSize(128, 256);
        QTest::newRow("not a picture") << "garbage.png" << QSize();
        QTest::newRow("program's picture") << "figure" << QSize(256, 256);
    }
    void pictures()
    {
        QFETCH(QString, source);
        QFETCH(QSize, stored);
        QVERIFY(writePng(fx.dir.filePath(QStringLiteral("large.png")), 1000, 500));
        QVERIFY(writePng(fx.dir.filePath(QStringLiteral("small.png")), 40, 30));
        QImage photo(300, 600, QImage::Format_RGB32);
        photo.fill(Qt::green);
        QVERIFY(photo.save(fx.dir.filePath(QStringLiteral("photo.jpg")), "JPEG"));
        QFile garbage(fx.dir.filePath(QStringLiteral("garbage.png")));
        QVERIFY(garbage.open(QIODevice::WriteOnly));
        // The file starts with the standard PNG signature but no image follows, so only an attempt
        // to read it can refuse it.
        garbage.write("\x89PNG\r\n\x1a\nnot really");
        garbage.close();

        fx.form->mnuBambini_Click();
        add(QStringLiteral("Anna"));
        if (source == QLatin1String("figure")) {
            panel()->Figure->setCurrentIndex(1);
            // setCurrentIndex does not emit activated, which Qt only emits for a user's choice, so
            // the signal is sent by hand to make the panel react.
            emit panel()->Figure->activated(1);
        } else {
            fx.dialogsSeen.fileAnswers.enqueue(fx.dir.filePath(source));
            panel()->ScegliFile->click();
        }
        const Profile anna = listProfiles().front();
        if (!stored.isValid()) {
            QCOMPARE(fx.dialogsSeen.messages.size(), 1);
            QVERIFY(anna.picture.isEmpty());
            return;
        }
        QVERIFY(fx.dialogsSeen.messages.isEmpty());
        // Every accepted source, the JPEG as well, ends up as immagine.png in the child's profile
        // folder.
        QCOMPARE(anna.picture, profilePath(anna) + QStringLiteral("/immagine.png"));
        QCOMPARE(QImageReader(anna.picture).size(), stored);
        QVERIFY(!panel()->Immagine->pixmap().isNull());
    }

    void copyAsksFirst_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void copyAsksFirst()
    {
        QFETCH(bool, yes);
        fx.form->mnuBambini_Click();
        add(QStringLiteral("Anna"));
        add(QStringLiteral("Bea"));
        const Profile anna = listProfiles()[0], bea = listProfiles()[1];
        // Gives Anna contrast scheme 1 in her own saved settings, then goes back to the computer's
        // settings before the copy, so Bea can only get 1 through the copy.
        useProfile(anna);
        Settings.ContrastScheme = 1;
        QVERIFY(SalvaImpostazioni().ok);
        useProfile(std::nullopt);
        panel()->Bambino->setCurrentIndex(1); // Bea takes Anna's
        panel()->CopiaDa->setCurrentIndex(panel()->CopiaDa->findText(QStringLiteral("Anna")));
        fx.dialogsSeen.confirmAnswers.enqueue(yes);
        panel()->Copia->click();
        QCOMPARE(fx.dialogsSeen.questions.size(), 1);
        QVERIFY(fx.dialogsSeen.questions.front().contains(QStringLiteral("«Bea» prende le impostazioni di «Anna»")));
        // Loading Bea's profile reads back what the copy wrote: scheme 1 after a yes, and the
        // starting 0 after a no.
        useProfile(bea);
        QCOMPARE(Settings.ContrastScheme, int16_t(yes ? 1 : 0));
    }

    void removeAsksNamingTheChild_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void removeAsksNamingTheChild()
    {
        QFETCH(bool, yes);
        fx.form->mnuBambini_Click();
        add(QStringLiteral("Anna"));
        add(QStringLiteral("Bea"));
        panel()->Bambino->setCurrentIndex(0);
        fx.dialogsSeen.confirmAnswers.enqueue(yes);
        panel()->Togli->click();
        QCOMPARE(fx.dialogsSeen.questions.size(), 1);
        QVERIFY(fx.dialogsSeen.questions.front().contains(QStringLiteral("«Anna»")));
        const QStringList left = yes ? QStringList{"Bea"} : QStringList{"Anna", "Bea"};
        QCOMPARE(listed(), left);
        // The removed child's folder is moved into the trash under the redirected data folder,
        // with its profilo.ini inside, and only when the answer was yes.
        QCOMPARE(QFileInfo::exists(fx.dir.filePath(QStringLiteral("data/Trash/files/Anna/profilo.ini"))), yes);
        QCOMPARE(panel()->Bambino->count(), int(listed().size()));
    }

    // The settings scan reaches all but what needs typing, a file dialog, or removes a child.
    void theSettingsScanReachesAllButTheRemoval()
    {
        fx.form->mnuBambini_Click();
        add(QStringLiteral("Anna"));
        // Chiudi is given to the walker in its second argument; the captions it collects are then
        // checked for what the scan did and did not reach.
        PanelWalker walker(panel(), {panel()->Chiudi});
        walker.walk();
        const QStringList captions = walker.captions();
        QVERIFY(!captions.join(QLatin1Char('|')).contains(QStringLiteral("Togli")));
        QVERIFY(!captions.join(QLatin1Char('|')).contains(QStringLiteral("Aggiungi")));
        // On failure all the collected captions are printed, joined with '|', to show what the
        // scan did reach.
        QVERIFY2(captions.join(QLatin1Char('|')).contains(QStringLiteral("Ricomincia il disegno")),
                 qPrintable(captions.join(QLatin1Char('|'))));
        QVERIFY(captions.join(QLatin1Char('|')).contains(QStringLiteral("Copia le impostazioni")));
    }

    void ricominciaFromThePanelStartsTheDrawingAgain()
    {
        // KeepWork only takes effect on a screen opened after it is set, so the screen from init
        // is closed and opened again.
        ScanOptions.KeepWork = 1;
        fx.closeScreen();
        QVERIFY(fx.openScreen());
        const auto page = [this] {
            // Every grab calls MostraOggetto on "matita" with false first, so the blank page and
            // the later pages are grabbed the same way.
            MostraOggetto(*fx.form->ShockwaveFlash2, QStringLiteral("matita"), false);
            return fx.form->ShockwaveFlash2->grab().toImage();
        };
        const QImage blank = page();
        QTest::mouseClick(fx.form->LabelColori[1], Qt::LeftButton);
        // After a colour is picked on the bar, the view's FSCommand signal is sent by hand; the
        // grab after it must differ from the blank page.
        emit fx.form->ShockwaveFlash1->FSCommand(QStringLiteral("12345678" "2"), QString());
        QVERIFY(page() != blank);
        fx.form->mnuBambini_Click();
        panel()->Ricomincia->click();
        QCOMPARE(page(), blank);
        QVERIFY(panel()->isHidden());
        // The panel restarts the drawing with no question.
        QVERIFY(fx.dialogsSeen.questions.isEmpty()); // deep in the settings already: no question
        // Puts the scan options back to their defaults so later tests see no kept work.
        ScanOptions = {};
    }
};

// Runs the test class through the macro from OffscreenDisplays.h, using a 1920×1080 size.
TINGOLO_TEST_MAIN_WITH_DISPLAYS(TestChildrenPanel, QSize(1920, 1080))
#include "tst_childrenpanel.moc"
