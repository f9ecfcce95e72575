// The preview window: the count follows the sliders and the box, "Salva" writes the drawing
// into the user's folder (asking before it replaces one), and the catalogue lists it.
#include "FakeDialogs.h"

#include "adddrawing/AddDrawingWindow.h"
#include "adddrawing/DrawingsMenu.h"
#include "state/Catalogue.h"
#include "state/ProgramFolder.h"
#include "drawing/Drawing.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString fixture(const char *name) { return QStringLiteral(IMPORT_FIXTURES "/") + QLatin1String(name); }

// Counts as settled only when no work is running and at least one region was found, so a picture
// that yields zero regions would make every wait on this time out.
bool settled(const AddDrawingWindow &w) { return !w.isWorking() && w.regionCount() > 0; }

} // namespace

// m_program is handed to setProgramFolder. m_data is emptied and recreated before each test, so
// every test starts with no saved drawings.
class TestAddDrawingWindow : public QObject {
    Q_OBJECT
    QTemporaryDir m_program, m_data;

private slots:
    void init()
    {
        setProgramFolder(m_program.path());
        // The folder is emptied and recreated rather than left deleted, so the QTemporaryDir path
        // stays valid and exists for the window to write under.
        QDir(m_data.path()).removeRecursively();
        QDir().mkpath(m_data.path());
        // Set before any window is built, so the user's data location is this emptied folder for
        // every test.
        qputenv("XDG_DATA_HOME", m_data.path().toLocal8Bit());
    }

    // Each row gives a fixture, which control to move, the value to give it, and the region counts
    // expected before and after; e.g. albero.png with minRegion at 100 goes from 13 regions to 7.
    void controlsChangeTheRegions_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("before");
        QTest::addColumn<int>("after");
        // The five fruits and the hole in the trunk are each under 1 % of the page.
        QTest::newRow("smallest regions ignored") << "albero.png" << "minRegion" << 100 << 13 << 7;
        // The gap slider at 0 on pesce-gaps.jpg takes the count from 16 to 7.
        QTest::newRow("gaps left open") << "pesce-gaps.jpg" << "gaps" << 0 << 16 << 7;
        // A value of 0 unchecks the background box (see the else branch below); on the scanned
        // tree this takes 14 regions to 13.
        QTest::newRow("outside ground off") << "albero-scan.jpg" << "background" << 0 << 14 << 13;
    }
    void controlsChangeTheRegions()
    {
        QFETCH(QString, picture);
        QFETCH(QString, control);
        QFETCH(int, value);
        QFETCH(int, before);
        QFETCH(int, after);
        // The bare file name is passed as the second argument here, while
        // savingWritesIntoTheUsersFolder passes a full path there.
        AddDrawingWindow w(QImage(fixture(qPrintable(picture))), picture);
        w.show();
        // The first count is read only after the window reports no work, waiting up to ten
        // seconds.
        QTRY_VERIFY_WITH_TIMEOUT(settled(w), 10000);
        QCOMPARE(w.regionCount(), before);
        QVERIFY(w.saveButton()->isEnabled());
        // Any control name other than minRegion or gaps falls through to the background box, whose
        // checked state is value != 0.
        if (control == QLatin1String("minRegion"))
            w.minRegionSlider()->setValue(value);
        else if (control == QLatin1String("gaps"))
            w.gapSlider()->setValue(value);
        else
            w.backgroundBox()->setChecked(value != 0);
        // Both conditions must hold at once, so an intermediate count seen while work is still
        // running does not pass.
        QTRY_VERIFY_WITH_TIMEOUT(!w.isWorking() && w.regionCount() == after, 10000);
    }

    void savingWritesIntoTheUsersFolder()
    {
        FakeDialogs dialogs;
        const QString path = userDrawingsFolder() + QStringLiteral("/il mio albero.swf");
        {
            // The window lives in its own block, so it is destroyed before the saved file is read
            // back and the catalogue is inspected.
            AddDrawingWindow w(QImage(fixture("albero.png")), fixture("albero.png"));
            // The name field starts from the second argument's base name, without folder or
            // extension: the full path to albero.png gives "albero".
            QCOMPARE(w.nameField()->text(), QStringLiteral("albero"));
            w.nameField()->setText(QStringLiteral("il mio albero"));
            QTRY_VERIFY_WITH_TIMEOUT(settled(w), 10000);
            w.saveButton()->click();
            QCOMPARE(w.result(), int(QDialog::Accepted));
            // The typed name is used as is, space included, with .swf added.
            QCOMPARE(w.savedPath(), path);
        }
        Drawing drawing;
        QVERIFY(drawing.load(path));
        // fieldText returns an optional; value_or makes a missing field compare as an empty string
        // and fail. 13 matches the region count albero.png gives by default.
        QCOMPARE(drawing.fieldText(QStringLiteral("QuanteIstanze")).value_or(QString()), QStringLiteral("13"));
        // The chooser lists it, from the user's folder.
        QCOMPARE(DrawingCount, int16_t(1));
        // A count of exactly 1 holds because the program folder holds no drawings and the user
        // folder only the one just saved.
        QCOMPARE(DrawingFiles[0], QStringLiteral("il mio albero.swf"));
        QCOMPARE(catalogueEntryPath(0), path);
        // Nothing was written into the program folder's swf subfolder.
        QVERIFY(!QFileInfo::exists(m_program.filePath(QStringLiteral("swf"))));
    }

    void replacingAsksFirst_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("no keeps the old one") << false;
        QTest::newRow("yes replaces it") << true;
    }
    void replacingAsksFirst()
    {
        QFETCH(bool, answer);
        FakeDialogs dialogs;
        // Queued before the window exists, so the first confirmation asked receives this reply.
        dialogs.confirmAnswers.enqueue(answer);
        QVERIFY(QDir().mkpath(userDrawingsFolder()));
        const QString path = userDrawingsFolder() + QStringLiteral("/pesce.swf");
        {
            // A file with the known content "older" stands at the target name before saving.
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("older");
        }
        // "pesce.png" gives the default name "pesce", so saving aims at the existing pesce.swf.
        AddDrawingWindow w(QImage(fixture("pesce.png")), QStringLiteral("pesce.png"));
        QTRY_VERIFY_WITH_TIMEOUT(settled(w), 10000);
        w.saveButton()->click();
        // Exactly one confirmation is asked, and it names the drawing.
        QCOMPARE(dialogs.questions.size(), 1);
        QVERIFY(dialogs.questions[0].contains(QStringLiteral("pesce")));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The content differs from "older" exactly when the answer was yes; a no leaves the old
        // bytes in place.
        QCOMPARE(file.readAll() != "older", answer);
        // Refusing to replace ends the dialog as Rejected rather than leaving it open.
        QCOMPARE(w.result(), answer ? int(QDialog::Accepted) : int(QDialog::Rejected));
    }

    void namesCannotLeaveTheFolder()
    {
        FakeDialogs dialogs;
        AddDrawingWindow w(QImage(fixture("albero.png")), QStringLiteral("albero.png"));
        w.nameField()->setText(QStringLiteral("../../fuori"));
        QTRY_VERIFY_WITH_TIMEOUT(settled(w), 10000);
        w.saveButton()->click();
        // After removing the folder and one slash, no slash may remain, so "../../fuori" can
        // neither climb out nor make a subfolder.
        QVERIFY(w.savedPath().startsWith(userDrawingsFolder() + QLatin1Char('/')));
        QVERIFY(!w.savedPath().mid(userDrawingsFolder().size() + 1).contains(QLatin1Char('/')));
        // The save still happens under some name inside the folder.
        QVERIFY(QFileInfo::exists(w.savedPath()));
    }

    void menuComesBeforeTheSettings()
    {
        QWidget screen;
        QMenuBar bar(&screen);
        QMenu *settings = bar.addMenu(QStringLiteral("Impostazioni"));
        // The settings menu's action is passed as the place to insert before.
        QMenu *drawings = addDrawingsMenu(&bar, settings->menuAction(), &screen);
        // Index 0 because the settings menu was the only one, and the drawings menu must come
        // before it.
        QCOMPARE(bar.actions().indexOf(drawings->menuAction()), 0);
        QCOMPARE(drawings->title(), QStringLiteral("Disegni"));
        QCOMPARE(drawings->actions().first()->text(), QStringLiteral("Aggiungi un disegno..."));
        QCOMPARE(drawings->actions().first()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    }

    void cancelledFileDialogDoesNothing()
    {
        FakeDialogs dialogs;
        QWidget screen;
        // Nothing is queued in fileAnswers, so the file request gets no file and
        // addDrawingFromPicture returns false.
        QVERIFY(!addDrawingFromPicture(&screen));
        QCOMPARE(dialogs.fileRequests.size(), 1);
        // The first filter offered accepts PDF files.
        QVERIFY(dialogs.fileRequests[0].filters.first().contains(QStringLiteral("*.pdf")));
    }

    void unreadablePictureIsToldNotShown()
    {
        FakeDialogs dialogs;
        QTemporaryDir dir;
        // A .png name holding two bytes of text, so it cannot be decoded as a picture.
        QFile bad(dir.filePath(QStringLiteral("rotta.png")));
        QVERIFY(bad.open(QIODevice::WriteOnly));
        bad.write("no");
        bad.close();
        dialogs.fileAnswers.enqueue(bad.fileName());
        QWidget screen;
        QVERIFY(!addDrawingFromPicture(&screen));
        // Exactly one message, naming the file; the function still returns false.
        QCOMPARE(dialogs.messages.size(), 1);
        QVERIFY(dialogs.messages[0].text.contains(QStringLiteral("rotta.png")));
    }
};

QTEST_MAIN(TestAddDrawingWindow)
#include "tst_adddrawingwindow.moc"
