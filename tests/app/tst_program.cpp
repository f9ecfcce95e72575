// The program's own wiring, offscreen: started as main() starts it, the real chooser opens the
// real colouring screen, a region is coloured, and back on the chooser another drawing opens.
// Only the seams are faked: speech, sounds, dialogs and the waits' clock.
#include "Program.h"
#include "app/Attendi.h"
#include "app/SingleInstance.h"
#include "chooser/FormScegli.h"
#include "colouring/FormColora.h"
#include "state/ProgramFolder.h"
#include "state/Seam.h"
#include "state/Settings.h"
#include "support/FakeDialogs.h"
#include "view/DrawingView.h"
#include "widgets/SvgImage.h"
#include "Fakes.h"
#include "FixtureDrawings.h"
#include "OffscreenDisplays.h"
#include "ViewPoint.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A colour number (0x00BBGGRR) as a colour.
QColor colourOf(int number) { return QColor(number & 0xFF, (number >> 8) & 0xFF, (number >> 16) & 0xFF); }

// The colouring screen once its drawing is loaded and shown.
FormColora *readyColouringScreen()
{
    const bool ready = QTest::qWaitFor([] {
        FormColora *form = formColora();
        return form && form->isVisible() && form->LabelColori.size() > 1 && !form->Picture1->isVisible();
    }, 10000);
    return ready ? formColora() : nullptr;
}

void click(QWidget *w, QPoint at) { QTest::mouseClick(w, Qt::LeftButton, {}, at); }

} // namespace

class TestProgram : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    FakeDialogs m_dialogs; // installs itself
    FakeSpeechEngine m_speech;
    FakeSoundPlayer m_sounds;
    Seam<SpeechEngine>::Replacement m_speechSeam{m_speech};
    Seam<SoundPlayer>::Replacement m_soundsSeam{m_sounds};

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // d000.swf ... d006.swf: masked, nocount, regions12, regions3, then again.
        QVERIFY(fillDrawingFolder(m_dir.filePath(QStringLiteral("prog")), 7));
        setProgramFolder(m_dir.filePath(QStringLiteral("prog")));
        setSettingsRoot(m_dir.filePath(QStringLiteral("config")));
        setAttendiForTests([](double) { QCoreApplication::processEvents(); });
    }
    void cleanupTestCase()
    {
        delete formColora();
        delete formScegli();
        setAttendiForTests({});
    }

    void chooseColourGoBackAndChooseAgain()
    {
        SingleInstance instance(m_dir.filePath(QStringLiteral("tingolo.lock")));
        QVERIFY(startProgram(instance));
        FormScegli *chooser = formScegli();
        QVERIFY(QTest::qWaitForWindowActive(chooser));
        QCOMPARE(chooser->ShockwaveFlash1(3)->movie(), programFolder() + QStringLiteral("/swf/d003.swf"));

        // The fourth drawing (regions3), picked with the mouse on its thumbnail.
        click(chooser->ShockwaveFlash1(3), QPoint(5, 5));
        QPointer<FormColora> colouring = readyColouringScreen();
        QVERIFY(colouring);
        QCOMPARE(chooser->colouringScreen(), colouring.data());
        QCOMPARE(QFileInfo(colouring->ShockwaveFlash1->movie()).fileName(), QStringLiteral("d003.swf"));
        QVERIFY(QTest::qWaitForWindowActive(colouring));

        // The second colour, then the circle (centre 200, 120 of the 400 × 300 stage).
        click(colouring->LabelColori[1], colouring->LabelColori[1]->rect().center());
        DrawingView &view = *colouring->ShockwaveFlash1;
        const QPoint circle = viewPointOf(view, QPointF(200, 120));
        const QPoint rectangle = viewPointOf(view, QPointF(75, 120));
        const QColor rectangleBefore = view.grab().toImage().pixelColor(rectangle);
        click(&view, circle);
        const QColor chosen = colourOf(Settings.PaletteColors[1]);
        QTRY_COMPARE(view.grab().toImage().pixelColor(circle), chosen);
        QCOMPARE(view.grab().toImage().pixelColor(rectangle), rectangleBefore); // only the circle

        // Back to the drawings through the menu: the colouring screen goes, the chooser is back.
        click(colouring->Image1, colouring->Image1->rect().center());
        QVERIFY(colouring->Picture5->isVisible());
        click(colouring->Picture6[1], colouring->Picture6[1]->rect().center());
        QTRY_VERIFY(colouring.isNull());
        QVERIFY(QTest::qWaitForWindowActive(chooser));
        QVERIFY(!chooser->colouringScreen());

        // Another drawing (regions12) opens on a fresh screen.
        click(chooser->ShockwaveFlash1(2), QPoint(5, 5));
        colouring = readyColouringScreen();
        QVERIFY(colouring);
        QCOMPARE(chooser->colouringScreen(), colouring.data());
        QCOMPARE(QFileInfo(colouring->ShockwaveFlash1->movie()).fileName(), QStringLiteral("d002.swf"));
        QVERIFY(m_dialogs.messages.isEmpty());
    }
};

TINGOLO_TEST_MAIN_WITH_DISPLAYS(TestProgram, QSize(1920, 1080))
#include "tst_program.moc"
