// A drawing added with "Aggiungi un disegno...": the corner names it for 3 seconds and the
// chooser opens on the page that holds it with that drawing lit, so that one click (or one
// choice of the scan) colours it; from the colouring screen, when the user comes back.
#include "ChooserTestSetup.h"
#include "FakeDialogs.h"

#include "adddrawing/AddDrawingWindow.h"
#include "adddrawing/DrawingsMenu.h"
#include "widgets/CornerMessage.h"
#include "scanning/ScanEngine.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace {

// 50 drawings of the program: the user's first one is entry 50, page 8, cell 2.
constexpr int ProgramDrawings = 50;
constexpr int AddedPage = 8;
constexpr int AddedCell = 2;

const CornerMessage *cornerOf(const QWidget &screen) { return screen.findChild<CornerMessage *>(); }

} // namespace

class TestAddedDrawing : public QObject {
    Q_OBJECT
    ChooserTestSetup setup;
    QTemporaryDir m_data;
    FakeDialogs m_dialogs;

    // "Salva" in the preview window, once the picture is traced, under the name given.
    void saveWhenShown(const QString &name)
    {
        QTimer::singleShot(50, this, [this, name] {
            auto *window = qobject_cast<AddDrawingWindow *>(QApplication::activeModalWidget());
            if (!window) {
                saveWhenShown(name);
                return;
            }
            QTRY_VERIFY_WITH_TIMEOUT(!window->isWorking() && window->regionCount() > 0, 10000);
            window->nameField()->setText(name);
            window->saveButton()->click();
        });
    }

    QString addFromTheChooser(const QString &name)
    {
        m_dialogs.fileAnswers.enqueue(QStringLiteral(IMPORT_FIXTURES "/albero.png"));
        saveWhenShown(name);
        if (!addDrawingFromPicture(setup.form.get()))
            return {};
        return userDrawingsFolder() + QLatin1Char('/') + name + QStringLiteral(".swf");
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_data.isValid());
        qputenv("XDG_DATA_HOME", m_data.path().toLocal8Bit());
        QVERIFY(setup.prepare(ProgramDrawings));
    }

    void init()
    {
        setup.form.reset();
        QDir(userDrawingsFolder()).removeRecursively();
        ElencaDisegni();
        ImpostazioniPredefinite();
        ShownPage = 0;
        SelectedDrawing = 0;
        setup.colouringOpened = 0;
        m_dialogs.fileAnswers.clear();
        m_dialogs.messages.clear();
    }

    void theChooserOpensOnItLit_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("mouse") << 0;
        QTest::newRow("two switches") << 1;
        QTest::newRow("one switch") << 2;
    }
    void theChooserOpensOnItLit()
    {
        QFETCH(int, mode);
        Settings.InputMode = int16_t(mode);
        QVERIFY(setup.start());
        QCOMPARE(ShownPage, int16_t(0));

        const QString path = addFromTheChooser(QStringLiteral("gatto"));
        QVERIFY(!path.isEmpty());
        QCOMPARE(catalogueIndexOf(path), ProgramDrawings);

        // Named in the corner, on the page that holds it, lit.
        const CornerMessage *said = cornerOf(*setup.form);
        QVERIFY(said && said->isVisible());
        QCOMPARE(said->text(), QStringLiteral("Aggiunto il disegno «gatto»"));
        QCOMPARE(ShownPage, int16_t(AddedPage));
        QCOMPARE(setup.shownMovie(AddedCell), path);
        QCOMPARE(setup.form->cellColour(AddedCell), Settings.ScanColor);
        for (int cell = 0; cell < FormScegli::CellCount; ++cell)
            if (cell != AddedCell)
                QVERIFY2(setup.form->cellColour(cell) != Settings.ScanColor, qPrintable(QString::number(cell)));
        QVERIFY(setup.form->isCellShown(FormScegli::PreviousPageCell));
        QVERIFY(!setup.form->isCellShown(FormScegli::NextPageCell)); // the last page

        // One action colours it.
        if (mode == 0) {
            setup.form->Picture1_Click(AddedCell);
        } else {
            QCOMPARE(setup.form->ScanIndex, int16_t(AddedCell));
            if (mode == 1)
                setup.form->PictureScansioneManuale_KeyUp(KeyEnter);
            else
                setup.form->PictureScansioneAutomatica_KeyUp(KeySpace);
        }
        QCOMPARE(setup.colouringOpened, 1);
        QCOMPARE(SelectedDrawing, int16_t(ProgramDrawings));
        QVERIFY(m_dialogs.messages.isEmpty());
    }

    // Added from the colouring screen: its own corner says so, the chooser opens on it when
    // the user comes back; paging afterwards is ordinary paging.
    void fromTheColouringScreenTheChooserOpensOnItLater()
    {
        Settings.InputMode = 0;
        QVERIFY(setup.start());
        QVERIFY(QDir().mkpath(userDrawingsFolder()));
        const QString path = userDrawingsFolder() + QStringLiteral("/gatto.swf");
        QVERIFY(QFile::copy(fixtureDrawingPaths().first(), path));
        ElencaDisegni(); // as "Salva" does

        QWidget colouring;
        colouring.show();
        QVERIFY(QTest::qWaitForWindowActive(&colouring));
        const int waitsBefore = setup.waits;
        emit drawingsAdded().added(&colouring, path);
        QVERIFY(!cornerOf(*setup.form)->isVisible()); // said on the screen the user looks at
        QCOMPARE(setup.waits, waitsBefore);           // nothing reloaded behind it
        QCOMPARE(ShownPage, int16_t(AddedPage));

        colouring.hide();
        setup.form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(setup.form.get()));
        QTRY_COMPARE(setup.shownMovie(AddedCell), path);
        QCOMPARE(setup.form->cellColour(AddedCell), Settings.ScanColor);

        setup.form->PaginaPrecedente();
        QCOMPARE(ShownPage, int16_t(AddedPage - 1));
        QCOMPARE(setup.form->addedCell(), -1);
        QVERIFY(setup.form->isCellShown(FormScegli::NextPageCell));
    }

    // A full catalogue does not list the new drawing: the corner says so, the page stays.
    void aDrawingTheCatalogueCannotListIsSaid()
    {
        QVERIFY(setup.start());
        const QString path = userDrawingsFolder() + QStringLiteral("/fuori.swf");
        emit drawingsAdded().added(setup.form.get(), path);
        QCOMPARE(cornerOf(*setup.form)->text(),
                 QStringLiteral("Il disegno «fuori» è salvato, ma la scelta ne mostra al massimo %1").arg(MaxDrawings));
        QCOMPARE(ShownPage, int16_t(0));
        QCOMPARE(setup.form->addedCell(), -1);
    }
};

QTEST_MAIN(TestAddedDrawing)
#include "tst_addeddrawing.moc"
