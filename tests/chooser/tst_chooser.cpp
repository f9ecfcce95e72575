// The chooser screen: pages of thumbnails, contrast schemes, hover, choice, scanning modes.
#include "ChooserTestSetup.h"

#include "drawing/DrawingProtocol.h"
#include "state/SharedDrawings.h"
#include "widgets/CornerMessage.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>

#include <condition_variable>
#include <mutex>

namespace {

// Clicks a cell on its margin, away from its drawing view or arrow picture.
void clickCellMargin(FormScegli &form, int cell) { QTest::mouseClick(form.Picture1(cell), Qt::LeftButton, {}, QPoint(2, 2)); }
void moveOverCellMargin(FormScegli &form, int cell) { QTest::mouseMove(form.Picture1(cell), QPoint(2, 2)); }

// A shared folder that hangs until released, as a network share whose server went away; the
// rest read for real. Lives for the whole run: its thread may outlive a test.
class HungShare final : public SharedFolderReader {
public:
    std::optional<QStringList> list(const QString &folder, QString *problem) override
    {
        if (folder == hung) {
            std::unique_lock lock(m_mutex);
            m_released.wait(lock, [this] { return m_free; });
        }
        return real->list(folder, problem);
    }
    void release()
    {
        const std::lock_guard lock(m_mutex);
        m_free = true;
        m_released.notify_all();
    }
    SharedFolderReader *real = &sharedFolderReader();
    QString hung;

private:
    std::mutex m_mutex;
    std::condition_variable m_released;
    bool m_free = false;
};

} // namespace

class TestChooser : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { QTest::qWait(0); }

    // Paging through the catalogue: what each page shows and which arrows are offered.
    void paging_data()
    {
        QTest::addColumn<int>("drawings");
        QTest::addColumn<QString>("moves");     // '>' next page, '<' previous page
        QTest::addColumn<bool>("byArrowImage"); // the arrow picture or the cell's margin
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("thumbnails");
        QTest::addColumn<bool>("previousShown");
        QTest::addColumn<bool>("nextShown");

        QTest::newRow("0: first page") << 0 << "" << false << 0 << 0 << false << true;
        QTest::newRow("0: next is empty too") << 0 << ">" << true << 1 << 0 << true << false;
        QTest::newRow("6: full page") << 6 << "" << false << 0 << 6 << false << true;
        QTest::newRow("6: next is empty") << 6 << ">" << false << 1 << 0 << true << false;
        QTest::newRow("7: second page has one") << 7 << ">" << true << 1 << 1 << true << false;
        QTest::newRow("7: and back") << 7 << "><" << true << 0 << 6 << false << true;
        QTest::newRow("7: back by the cell") << 7 << "><" << false << 0 << 6 << false << true;
        QTest::newRow("12: second page full") << 12 << ">" << false << 1 << 6 << true << false;
    }
    void paging()
    {
        QFETCH(int, drawings);
        QFETCH(QString, moves);
        QFETCH(bool, byArrowImage);
        QFETCH(int, page);
        QFETCH(int, thumbnails);
        QFETCH(bool, previousShown);
        QFETCH(bool, nextShown);

        ChooserTestSetup t;
        QVERIFY(t.prepare(drawings));
        QVERIFY(t.start());
        QCOMPARE(t.waits, 1);
        for (const QChar m : moves) {
            const int cell = m == QLatin1Char('>') ? FormScegli::NextPageCell : FormScegli::PreviousPageCell;
            if (byArrowImage)
                QTest::mouseClick(t.form->Image1(cell - FormScegli::PreviousPageCell), Qt::LeftButton);
            else
                clickCellMargin(*t.form, cell);
        }
        QCOMPARE(t.waits, 1 + int(moves.size())); // every page change reloads after its settle time
        QCOMPARE(int(ShownPage), page);
        QCOMPARE(t.shownThumbnails(), thumbnails);
        QCOMPARE(t.form->isCellShown(FormScegli::PreviousPageCell), previousShown);
        QCOMPARE(t.form->isCellShown(FormScegli::NextPageCell), nextShown);
        for (int s = 0; s < thumbnails; ++s) {
            QVERIFY(t.form->isCellShown(s)); // the shown cells come first
            QCOMPARE(t.shownMovie(s), drawingPath(DrawingFiles[page * 6 + s]));
        }
        QVERIFY(t.form->Frame1()->isHidden());
        QCOMPARE(t.colouringOpened, 0);
    }

    // Each scheme's colours reach the cells, the cover and the drawings.
    void contrastSchemes_data()
    {
        QTest::addColumn<int>("scheme");
        QTest::addColumn<double>("cellColour");
        QTest::addColumn<QString>("fill");
        QTest::addColumn<QString>("outline");
        QTest::newRow("0 Nero su bianco") << 0 << 16777215.0 << "FFFFFF" << "000000";
        QTest::newRow("1 Bianco su nero") << 1 << 0.0 << "000000" << "FFFFFF";
        QTest::newRow("2 Nero su grigio") << 2 << 14737632.0 << "CCCCCC" << "000000";
        QTest::newRow("3 Grigio su nero") << 3 << 0.0 << "000000" << "CCCCCC";
        // An unknown scheme leaves the colours as they were: nothing yet at the first activation.
        QTest::newRow("9 unknown") << 9 << 0.0 << "" << "";
    }
    void contrastSchemes()
    {
        QFETCH(int, scheme);
        QFETCH(double, cellColour);
        QFETCH(QString, fill);
        QFETCH(QString, outline);

        ChooserTestSetup t;
        QVERIFY(t.prepare(8));
        Settings.ContrastScheme = int16_t(scheme);
        // While the page loads: the cover is up, over the whole screen, in the cells' colour.
        bool coverChecked = false;
        t.duringWait = [&] {
            QVERIFY(t.form->Frame1()->isVisible());
            QCOMPARE(t.form->Frame1()->geometry(), t.form->rect());
            QCOMPARE(t.form->Frame1()->BackColor(), cellColour);
            QCOMPARE(t.form->Frame1()->grab().toImage().pixelColor(5, 5), colourFromNumber(cellColour));
            // The arrows stay above the cover, the thumbnails below it.
            const QWidget *top = t.form->childAt(t.form->Picture1(FormScegli::NextPageCell)->geometry().center());
            if (t.form->isCellShown(FormScegli::NextPageCell))
                QCOMPARE(top, t.form->Image1(1));
            QCOMPARE(t.form->childAt(t.form->Picture1(0)->geometry().center()), t.form->Frame1());
            coverChecked = true;
        };
        QVERIFY(t.start());
        QVERIFY(coverChecked);
        QCOMPARE(t.form->CellBackColor, cellColour);
        QCOMPARE(t.form->SchemeFillHex, fill);
        QCOMPARE(t.form->SchemeOutlineHex, outline);
        for (int s = 0; s < 6; ++s) {
            QCOMPARE(t.form->cellColour(s), cellColour);
            if (fill.isEmpty())
                continue;
            DrawingView *view = t.form->ShockwaveFlash1(s);
            QCOMPARE(view->bgColor(), fill);
            // The view shows the fill around the drawing, at its own pixel size.
            const QImage shot = view->grab().toImage();
            QCOMPARE(shot.size(), view->size() * view->devicePixelRatio());
            QCOMPARE(shot.pixelColor(0, 0), QColor(QLatin1Char('#') + fill));
        }
        // The second page goes through the same colours.
        QTest::mouseClick(t.form->Image1(1), Qt::LeftButton);
        QCOMPARE(int(ShownPage), 1);
        QCOMPARE(t.form->cellColour(0), cellColour);
        QCOMPARE(t.form->cellColour(1), cellColour);
        QVERIFY(t.form->isCellShown(1) && !t.form->isCellShown(2));
    }

    // The drawings themselves take the scheme: interiors and background in the fill, the line
    // art in the outline, contours and pencil hidden; a drawing without a count keeps its
    // regions' own colours.
    void recolouringReachesTheDrawings_data()
    {
        QTest::addColumn<int>("scheme");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("outline");
        QTest::newRow("0") << 0 << QColor(QRgb(0xFFFFFF)) << QColor(QRgb(0x000000));
        QTest::newRow("1") << 1 << QColor(QRgb(0x000000)) << QColor(QRgb(0xFFFFFF));
        QTest::newRow("2") << 2 << QColor(QRgb(0xCCCCCC)) << QColor(QRgb(0x000000));
        QTest::newRow("3") << 3 << QColor(QRgb(0x000000)) << QColor(QRgb(0xCCCCCC));
    }
    void recolouringReachesTheDrawings()
    {
        QFETCH(int, scheme);
        QFETCH(QColor, fill);
        QFETCH(QColor, outline);
        ChooserTestSetup t;
        const QDir own(QStringLiteral(FIXTURES_DIR "/fixtures/swf"));
        QVERIFY(t.prepare(0));
        for (const char *name : {"nocount.swf", "regions3.swf"})
            QVERIFY(QFile::copy(own.filePath(QLatin1String(name)), t.folder.filePath(QStringLiteral("swf/") + QLatin1String(name))));
        ElencaDisegni();
        Settings.ContrastScheme = int16_t(scheme);
        QVERIFY(t.start());
        QCOMPARE(t.form->ThumbRegionCounts[0], int16_t(0));
        QCOMPARE(t.form->ThumbRegionCounts[1], int16_t(3));

        // regions3: 400 × 300 stage.
        DrawingView &view = *t.form->ShockwaveFlash1(1);
        const QImage shot = view.grab().toImage();
        for (const QPointF centre : {QPointF(75, 120), QPointF(200, 120), QPointF(325, 150), QPointF(200, 30)})
            QCOMPARE(shot.pixelColor(viewPointOf(view, centre)), fill);
        // The rectangle's left edge at x 20: the closest pixel across it is the outline.
        int best = 1000;
        for (int x = viewPointOf(view, {12, 120}).x(); x <= viewPointOf(view, {28, 120}).x(); ++x)
            best = std::min(best, colourDistance(shot.pixelColor(x, viewPointOf(view, {20, 120}).y()), outline));
        QVERIFY2(best < 90, qPrintable(QString::number(best)));
        // No red contour and no pencil band anywhere: only greys between fill and outline.
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                QVERIFY2(std::abs(c.red() - c.green()) < 8 && std::abs(c.green() - c.blue()) < 8,
                         qPrintable(QStringLiteral("%1 at %2,%3").arg(c.name()).arg(x).arg(y)));
            }

        // nocount: 200 × 100 stage; its regions keep their colours, the background is the fill.
        DrawingView &plain = *t.form->ShockwaveFlash1(0);
        const QImage plainShot = plain.grab().toImage();
        QCOMPARE(plainShot.pixelColor(viewPointOf(plain, {50, 50})), QColor(QRgb(0xFFFFC8)));
        QCOMPARE(plainShot.pixelColor(viewPointOf(plain, {150, 50})), QColor(QRgb(0xC8FFFF)));
        QCOMPARE(plainShot.pixelColor(viewPointOf(plain, {100, 95})), fill);
    }

    void hoverHighlightsOneThumbnailAtATime()
    {
        ChooserTestSetup t;
        QVERIFY(t.prepare(7));
        Settings.ScanColor = 65280; // green
        QVERIFY(t.start());
        const double back = t.form->CellBackColor;
        // The arrow cells start in the face colour until a highlight leaves them.
        QCOMPARE(t.form->cellColour(FormScegli::NextPageCell), faceColourNumber());

        moveOverCellMargin(*t.form, 1);
        QCOMPARE(t.form->cellColour(1), 65280.0);
        for (int c : {0, 2, 3, 4, 5, 7})
            QCOMPARE(t.form->cellColour(c), back);

        // Over a drawing is over its cell.
        QTest::mouseMove(t.form->ShockwaveFlash1(4), QPoint(10, 10));
        QCOMPARE(t.form->cellColour(4), 65280.0);
        QCOMPARE(t.form->cellColour(1), back);

        // The arrow picture lights its cell and leaves the others alone.
        QTest::mouseMove(t.form->Image1(1), QPoint(5, 5));
        QCOMPARE(t.form->cellColour(FormScegli::NextPageCell), 65280.0);
        QCOMPARE(t.form->cellColour(4), 65280.0);

        // The screen's own background clears every highlight.
        QTest::mouseMove(t.form.get(), QPoint(t.form->width() - 3, t.form->height() - 3));
        for (int c = 0; c < FormScegli::CellCount; ++c)
            QCOMPARE(t.form->cellColour(c), back);
    }

    // Choosing a thumbnail opens the colouring screen with its catalogue index.
    void choice_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("slot");
        QTest::addColumn<int>("page");
        QTest::newRow("cell margin") << "cell" << 4 << 0;
        QTest::newRow("cell on page 1") << "cell" << 0 << 1;
        QTest::newRow("click on the drawing") << "view" << 2 << 0;
        QTest::newRow("region reported by the drawing") << "command" << 5 << 0;
        QTest::newRow("region on page 1") << "command" << 1 << 1;
    }
    void choice()
    {
        QFETCH(QString, how);
        QFETCH(int, slot);
        QFETCH(int, page);

        ChooserTestSetup t;
        QVERIFY(t.prepare(12));
        Settings.InputMode = 0;
        QVERIFY(t.start());
        if (page == 1)
            QTest::mouseClick(t.form->Image1(1), Qt::LeftButton);
        const int waitsBefore = t.waits;

        if (how == QLatin1String("cell")) {
            clickCellMargin(*t.form, slot);
        } else if (how == QLatin1String("view")) {
            QTest::mouseClick(t.form->ShockwaveFlash1(slot), Qt::LeftButton, {}, QPoint(5, 5));
        } else {
            emit t.form->ShockwaveFlash1(slot)->FSCommand(QStringLiteral("12345678") + QString::number(3), QString());
        }
        QTRY_COMPARE(t.colouringOpened, 1);
        QCOMPARE(int(SelectedDrawing), page * 6 + slot);
        QWidget *colouring = t.form->colouringScreen();
        QVERIFY(colouring && colouring->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(colouring));
        QVERIFY(!t.form->Timer1()->isActive());
        QTest::qWait(10); // one click opens one screen
        QCOMPARE(t.colouringOpened, 1);

        // Back from the colouring screen: the chooser is active again, same page, reloaded.
        colouring->close();
        QVERIFY(QTest::qWaitForWindowActive(t.form.get()));
        QTRY_COMPARE(t.waits, waitsBefore + 1);
        QCOMPARE(int(ShownPage), page);
        QVERIFY(!t.form->colouringScreen());

        // The next choice makes a fresh colouring screen.
        clickCellMargin(*t.form, 0);
        QTRY_COMPARE(t.colouringOpened, 2);
        QCOMPARE(int(SelectedDrawing), page * 6);
    }

    // In the scanning modes the pointer neither picks nor highlights.
    void mouseIsInertWhileScanning_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("manual") << 1;
        QTest::newRow("automatic") << 2;
    }
    void mouseIsInertWhileScanning()
    {
        QFETCH(int, mode);
        ChooserTestSetup t;
        QVERIFY(t.prepare(7));
        Settings.InputMode = int16_t(mode);
        Settings.ScanSpeed = 8;
        QVERIFY(t.start());
        QVERIFY(t.form->Timer1()->isActive());
        QCOMPARE(t.form->Timer1()->interval(), mode == 2 ? 2000 : 100);
        std::array<double, 8> before{};
        for (int c = 0; c < 8; ++c)
            before[c] = t.form->cellColour(c);
        QCOMPARE(before[0], mode == 1 ? Settings.ScanColor : t.form->CellBackColor);

        moveOverCellMargin(*t.form, 3);
        QTest::mouseMove(t.form->Image1(1), QPoint(5, 5));
        QTest::mouseMove(t.form->ShockwaveFlash1(2), QPoint(5, 5));
        QTest::mouseMove(t.form.get(), QPoint(t.form->width() - 3, t.form->height() - 3));
        clickCellMargin(*t.form, 3);
        QTest::mouseClick(t.form->ShockwaveFlash1(2), Qt::LeftButton, {}, QPoint(5, 5));
        emit t.form->ShockwaveFlash1(1)->FSCommand(QStringLiteral("123456781"), QString());
        clickCellMargin(*t.form, FormScegli::NextPageCell);
        QTest::mouseClick(t.form->Image1(1), Qt::LeftButton);
        QTest::qWait(10);

        QCOMPARE(t.colouringOpened, 0);
        QCOMPARE(int(ShownPage), 0);
        QCOMPARE(t.waits, 1);
        for (int c = 0; c < 8; ++c)
            QCOMPARE(t.form->cellColour(c), before[c]);
    }

    void mouseModeKeepsTheTimerOffAndLosingTheFocusStopsIt()
    {
        ChooserTestSetup t;
        QVERIFY(t.prepare(3));
        Settings.InputMode = 0;
        QVERIFY(t.start());
        QVERIFY(!t.form->Timer1()->isActive());
        t.form->Timer1()->start();
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        QVERIFY(!t.form->Timer1()->isActive());
    }

    // Entries that are missing, not drawings or broken: the cell shows an empty view with no
    // regions, and paging and choosing go on.
    void badCatalogueEntriesDoNotStopTheScreen()
    {
        ChooserTestSetup t;
        QVERIFY(t.prepare(8));
        const QDir swf(t.folder.filePath(QStringLiteral("swf")));
        {
            QFile text(swf.filePath(QStringLiteral("d002.swf")));
            QVERIFY(text.open(QIODevice::WriteOnly | QIODevice::Truncate));
            text.write("questo non e' un disegno\n");
        }
        QFile(swf.filePath(QStringLiteral("d003.swf"))).resize(20); // broken: cut short
        QFile(swf.filePath(QStringLiteral("d004.swf"))).resize(0);  // empty
        QFile::remove(swf.filePath(QStringLiteral("d005.swf")));
        QVERIFY(swf.mkdir(QStringLiteral("d005.swf"))); // a folder listed as a drawing
        ElencaDisegni();
        QCOMPARE(int(DrawingCount), 8);
        QFile::remove(swf.filePath(QStringLiteral("d001.swf"))); // gone since the listing
        DrawingFiles[6] = QStringLiteral("   "); // blanks only: an empty entry

        QVERIFY(t.start());
        QCOMPARE(t.shownThumbnails(), 6);
        for (int s = 1; s <= 5; ++s) {
            QCOMPARE(t.form->ThumbRegionCounts[s], int16_t(0));
            QCOMPARE(t.form->ShockwaveFlash1(s)->bgColor(), QStringLiteral("FFFFFF"));
        }
        clickCellMargin(*t.form, 2);
        QTRY_COMPARE(t.colouringOpened, 1);
        QCOMPARE(int(SelectedDrawing), 2);
        t.form->colouringScreen()->close();
        QVERIFY(QTest::qWaitForWindowActive(t.form.get()));

        QTest::mouseClick(t.form->Image1(1), Qt::LeftButton);
        QCOMPARE(int(ShownPage), 1);
        QVERIFY(!t.form->isCellShown(0)); // the blank entry
        QVERIFY(t.form->isCellShown(1));
        QVERIFY(!t.form->isCellShown(2));
        QVERIFY(!t.form->isCellShown(FormScegli::NextPageCell));
    }

    // The school's drawings after the program's; one gone since the listing shows blank and
    // opens as any missing drawing does; a share that hangs is named to the helper.
    void sharedDrawingsAndAHungShare()
    {
        ChooserTestSetup t;
        QVERIFY(t.prepare(2));
        QTemporaryDir shared, system;
        QVERIFY(fillDrawingFolder(shared.path(), 4));
        const QString folder = shared.filePath(QStringLiteral("swf"));
        const QString hungFolder = shared.filePath(QStringLiteral("hung"));
        QVERIFY(QDir().mkpath(hungFolder));
        const QString tingolo = system.filePath(QStringLiteral("ImpostazioniProgrammiVelmora/Tingolo"));
        QVERIFY(QDir().mkpath(tingolo));
        {
            QFile ini(tingolo + QStringLiteral("/cartelle.ini"));
            QVERIFY(ini.open(QIODevice::WriteOnly));
            ini.write("CartelleDisegni=" + hungFolder.toUtf8() + "\nCartelleDisegni=" + folder.toUtf8() + '\n');
        }
        qputenv("XDG_CONFIG_DIRS", system.path().toUtf8());
        static auto *reader = new HungShare;
        reader->hung = hungFolder;
        const SharedFolderReaderSeam::Replacement replacement(*reader);
        takeSharedFoldersNotice();
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("hung did not answer")));
        ElencaDisegni();
        qunsetenv("XDG_CONFIG_DIRS");
        QCOMPARE(int(DrawingCount), 6);
        QCOMPARE(DrawingOrigins[2], DrawingOrigin::School);
        QFile::remove(folder + QStringLiteral("/d001.swf")); // entry 3, gone since the listing

        QVERIFY(t.start());
        QCOMPARE(t.shownThumbnails(), 6);
        QCOMPARE(t.shownMovie(2), folder + QStringLiteral("/d000.swf"));
        QVERIFY(t.form->ThumbRegionCounts[2] > 0);
        QCOMPARE(t.form->ThumbRegionCounts[3], int16_t(0));
        auto *message = t.form->findChild<CornerMessage *>();
        QVERIFY(message && message->isVisible());
        QVERIFY2(message->text().contains(hungFolder), qPrintable(message->text()));

        clickCellMargin(*t.form, 3);
        QTRY_COMPARE(t.colouringOpened, 1);
        QCOMPARE(int(SelectedDrawing), 3);
        QCOMPARE(catalogueEntryPath(3), folder + QStringLiteral("/d001.swf"));
        t.form->colouringScreen()->close();
        reader->release();
    }

    // Clicks during the settle time run inside it; a second page change nests its reload.
    void aClickDuringTheSettleTimeIsHandled()
    {
        ChooserTestSetup t;
        QVERIFY(t.prepare(13));
        QVERIFY(t.start());
        bool clicked = false;
        t.duringWait = [&] {
            if (!clicked) {
                clicked = true;
                QTest::mouseClick(t.form->Image1(1), Qt::LeftButton);
            }
        };
        QTest::mouseClick(t.form->Image1(1), Qt::LeftButton);
        QCOMPARE(int(ShownPage), 2);
        QCOMPARE(t.shownThumbnails(), 1);
        QVERIFY(t.form->Frame1()->isHidden());
        QVERIFY(!t.form->isCellShown(FormScegli::NextPageCell));
    }
};

QTEST_MAIN(TestChooser)
#include "tst_chooser.moc"
