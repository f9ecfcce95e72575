// Printing the drawing: one page with the drawing alone on white, on the default printer or,
// with none, as a PDF in the user's documents; the screen comes back as it was.
#include "ColouringFixture.h"
#include "state/Seam.h"
#include "OffscreenDisplays.h"
#include "view/DrawingView.h"
#include "widgets/SvgImage.h"
#include "platform/Printer.h"
#include "PrintedPage.h"
#include "colouring/PictureFile.h"
#include "widgets/CornerMessage.h"

#include <QAction>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPrinter>
#include <QScopeGuard>
#include <QTimer>

namespace {

// A snapshot of the screen at the moment a page reaches the printer; every flag starts false, so a
// printer that is never called fails all three checks.
struct ScreenDuringPrint {
    bool frameShown = false, frameInFront = false, menusHidden = false;
};

ScreenDuringPrint lookAt(FormColora *f)
{
    ScreenDuringPrint s;
    // Frame1 must be shown and cover exactly Client's area, not merely be visible somewhere.
    s.frameShown = f->Frame1->isVisible() && f->Frame1->geometry() == f->Client->rect();
    // Qt keeps siblings in stacking order, with raise() moving a widget to the end, so the last
    // child of Client is the one drawn on top.
    s.frameInFront = f->Client->children().last() == f->Frame1;
    // All three must be hidden together: the menu bar and the mnuImposta and mnuinfo entries.
    s.menusHidden = !f->MenuBar->isVisible() && !f->mnuImposta->menuAction()->isVisible()
        && !f->mnuinfo->menuAction()->isVisible();
    return s;
}

// A printer whose pages go into a PDF file through the same path as the system printer.
struct PdfFilePrinter : Printer {
    // Where the PDF is written; each test sets it before calling Stampa, and a second job
    // overwrites the same file.
    QString file;
    // Counts calls to printPage, so a test can tell one Stampa from a double print.
    int jobs = 0;
    // The corner message must repeat this name, as in "Stampato su Laser aula 3".
    QString printerName() const override { return QStringLiteral("Laser aula 3"); }
    ScreenDuringPrint seen;
    // The screen is recorded before any painting, while Stampa still shows the drawing alone;
    // printPageOn then fills the PDF just as it would fill a system printer.
    bool printPage(const QString &jobName, const PagePainter &paint) override
    {
        ++jobs;
        if (FormColora *f = formColora())
            seen = lookAt(f);
        QPrinter device(QPrinter::HighResolution);
        device.setOutputFormat(QPrinter::PdfFormat);
        device.setOutputFileName(file);
        return printPageOn(device, jobName, paint);
    }
};

struct NoPrinter : Printer {
    ScreenDuringPrint seen;
    QString job;
    // Returning false without painting makes Stampa fall back to saving the page as a PDF; the job
    // name is kept so it can be compared with that file's name.
    bool printPage(const QString &jobName, const PagePainter &) override
    {
        job = jobName;
        if (FormColora *f = formColora())
            seen = lookAt(f);
        return false;
    }
};

} // namespace

class TestPrinting : public QObject {
    Q_OBJECT
    ColouringFixture fx;
    // A QPointer becomes null if the form is destroyed elsewhere, and deleting null in cleanup
    // does nothing.
    QPointer<FormColora> form;
    QString documents;

    // A landscape page, white where no drawing is: no black palette bar, no menu panel.
    static void checkPage(const QString &file)
    {
        if (!canRenderPdf())
            QSKIP("pdftoppm (poppler-utils) is not installed: the page's look is not checked");
        const QImage page = renderPdf(file);
        QVERIFY2(!page.isNull(), "pdftoppm cannot read the printed page");
        QVERIFY(page.width() > page.height());
        // Counts pixels darker than grey 64; on a 1000 x 700 page, fewer than 35,000 may be that
        // dark, one twentieth of the page.
        int dark = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                dark += qGray(page.pixel(x, y)) < 64;
        QVERIFY2(dark < page.width() * page.height() / 20, qPrintable(QString::number(dark)));
    }

private slots:
    void initTestCase()
    {
        documents = fx.dir.filePath(QStringLiteral("Documenti/Tingolo"));
        // Points the fallback PDF folder inside the fixture's directory, so a test can check that
        // it exists, or that it does not.
        setSavedPagesFolderForTests(documents);
    }
    // Each test starts from a reset fixture with no drawing chosen; tests that need one choose it
    // themselves.
    void init() { fx.reset(); fx.chooseDrawing(QString()); }
    void cleanup()
    {
        delete form;
        // Removes any PDF saved by a test, so the next one starts without the folder.
        QDir(documents).removeRecursively();
    }

    void printsOnePageAndComesBack_data()
    {
        QTest::addColumn<int>("mode");
        // The mode values go straight into Settings.InputMode; after printing, Timer1 must run
        // only for the two scanning modes.
        QTest::newRow("mouse") << 0;
        QTest::newRow("manual scanning") << 1;
        QTest::newRow("automatic scanning") << 2;
    }
    void printsOnePageAndComesBack()
    {
        QFETCH(int, mode);
        Settings.InputMode = int16_t(mode);
        PdfFilePrinter printer;
        printer.file = fx.dir.filePath(QStringLiteral("stampa.pdf"));
        Seam<Printer>::Replacement seam{printer};
        QVERIFY(fx.open());
        form = formColora();
        form->ApriMenu();
        form->Timer1->stop(); // as the manual scan stops it before the command
        // Clears the waits made while opening and during ApriMenu, so only the print's own pause
        // is compared below.
        fx.waits.clear();

        form->Stampa();
        QCOMPARE(printer.jobs, 1);
        QVERIFY(printer.seen.frameShown);
        QVERIFY(printer.seen.frameInFront);
        QVERIFY(printer.seen.menusHidden);
        // Exactly one wait of 2.0 is recorded during a successful print.
        QCOMPARE(fx.waits, QList<double>{2.0});
        QCOMPARE(pdfPageCount(printer.file), 1);

        QVERIFY(!form->Frame1->isVisible());
        QVERIFY(form->MenuBar->isVisible());
        QVERIFY(form->mnuImposta->menuAction()->isVisible() && form->mnuinfo->menuAction()->isVisible());
        QVERIFY(form->Picture5->isVisible()); // the menu panel stays open
        QCOMPARE(form->Timer1->isActive(), mode > 0);
        QVERIFY(fx.dialogsSeen.messages.isEmpty());
        // The folder never appears: a page that was printed is not also saved.
        QVERIFY(!QDir(documents).exists());
        // Said in the corner, without a dialog to dismiss: the scan goes on.
        const CornerMessage *said = form->findChild<CornerMessage *>();
        QVERIFY(said && said->isVisible());
        QCOMPARE(said->text(), QStringLiteral("Stampato su Laser aula 3"));
        // The message must not take clicks or focus, so a running scan is not interrupted.
        QVERIFY(said->testAttribute(Qt::WA_TransparentForMouseEvents) && said->focusPolicy() == Qt::NoFocus);
        checkPage(printer.file);
    }

    void thePrintedPageShowsTheColouredDrawingAlone()
    {
        PdfFilePrinter printer;
        printer.file = fx.dir.filePath(QStringLiteral("colorato.pdf"));
        Seam<Printer>::Replacement seam{printer};
        Settings.PaletteColors[1] = 16711680; // blue
        fx.chooseDrawing(QStringLiteral(FIXTURES_DIR "/fixtures/swf/regions3.swf"));
        QVERIFY(fx.open());
        form = formColora();
        QTest::mouseClick(form->LabelColori[1], Qt::LeftButton);
        emit form->ShockwaveFlash1->FSCommand(QStringLiteral("12345678" "2"), QString()); // the circle
        form->Stampa();
        QCOMPARE(printer.jobs, 1);
        QCOMPARE(pdfPageCount(printer.file), 1);

        if (!canRenderPdf())
            QSKIP("pdftoppm (poppler-utils) is not installed: the page's look is not checked");
        const QImage page = renderPdf(printer.file, 60);
        QVERIFY2(!page.isNull(), "pdftoppm cannot read the printed page");
        const QString fault = blueCircleAloneOnPage(page);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }

    void theMenuPanelsPrinterButtonPrints()
    {
        PdfFilePrinter printer;
        printer.file = fx.dir.filePath(QStringLiteral("bottone.pdf"));
        Seam<Printer>::Replacement seam{printer};
        QVERIFY(fx.open());
        form = formColora();
        QTest::mouseClick(form->Image1, Qt::LeftButton);
        QTest::mouseClick(form->Image3[0], Qt::LeftButton);
        // Two clicks have been made but only one job counted, so the click on Image1 does not also
        // reach Image3[0].
        QCOMPARE(printer.jobs, 1); // the picture's click is not also the button's
        QTest::mouseClick(form->Picture6[0], Qt::LeftButton);
        QCOMPARE(printer.jobs, 2);
        // After printing from the panel, the panel is still open.
        QVERIFY(form->Picture5->isVisible());
    }

    void withoutAPrinterThePageIsSavedAsPdf_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("mouse") << 0;
        QTest::newRow("automatic scanning") << 2;
    }
    void withoutAPrinterThePageIsSavedAsPdf()
    {
        QFETCH(int, mode);
        Settings.InputMode = int16_t(mode);
        NoPrinter none;
        Seam<Printer>::Replacement seam{none};
        // Named as the saved pictures are: no ordering number, the time with dashes.
        fx.chooseDrawing(QString(), QStringLiteral("03-casa.swf"));
        const auto clock = FormColora::pictureClock();
        FormColora::pictureClock() = [] { return QDateTime(QDate(2026, 12, 13), QTime(10, 42, 5)); };
        // The scope guard puts the real clock back even when a QVERIFY or QCOMPARE returns early.
        const auto restoreClock = qScopeGuard([clock] { FormColora::pictureClock() = clock; });
        QVERIFY(fx.open());
        form = formColora();
        form->Timer1->stop();
        form->Stampa();
        QVERIFY(none.seen.frameShown && none.seen.menusHidden);

        const QStringList pages = QDir(documents).entryList({QStringLiteral("*.pdf")}, QDir::Files);
        QCOMPARE(pages, QStringList{QStringLiteral("casa 2026-12-13 10-42.pdf")});
        QCOMPARE(none.job, QStringLiteral("casa 2026-12-13 10-42")); // the queue shows the same name
        // The PDF follows the same naming rule as saved pictures, with only the extension changed
        // from .png to .pdf.
        QCOMPARE(pages.first(), pictureFileName(QStringLiteral("03-casa.swf"), FormColora::pictureClock()()).replace(QStringLiteral(".png"), QStringLiteral(".pdf")));
        const CornerMessage *said = form->findChild<CornerMessage *>();
        QVERIFY(!said || !said->isVisible()); // nothing printed: no "Stampato"
        const QString page = QDir(documents).filePath(pages.first());
        QCOMPARE(pdfPageCount(page), 1);

        QCOMPARE(fx.dialogsSeen.messages.size(), 1);
        const auto &told = fx.dialogsSeen.messages.first();
        QVERIFY(told.text.contains(QStringLiteral("Non è stato possibile stampare")));
        // The message gives the saved file's full path in the platform's own separators.
        QVERIFY(told.text.contains(QDir::toNativeSeparators(page)));
        QCOMPARE(told.title, QStringLiteral("Stampa"));

        QVERIFY(!form->Frame1->isVisible());
        QVERIFY(form->MenuBar->isVisible());
        QCOMPARE(form->Timer1->isActive(), mode > 0);

        // A second page in the same minute does not overwrite the first.
        form->Stampa();
        // The list is in name order: after "42", a space (0x20) sorts before a dot (0x2E), so the
        // " (2)" copy comes first.
        QCOMPARE(QDir(documents).entryList({QStringLiteral("*.pdf")}, QDir::Files),
                 (QStringList{QStringLiteral("casa 2026-12-13 10-42 (2).pdf"), QStringLiteral("casa 2026-12-13 10-42.pdf")}));
    }

    void noPrinterAndNoFolderTellsTheUser()
    {
        NoPrinter none;
        Seam<Printer>::Replacement seam{none};
        // A file where the folder should be.
        QDir().mkpath(QFileInfo(documents).path());
        // An empty file at the folder's path means the folder can be neither created nor used, so
        // both printing and saving fail.
        QFile blocker(documents);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QVERIFY(fx.open());
        form = formColora();
        form->Stampa();
        QCOMPARE(fx.dialogsSeen.messages.size(), 1);
        // One message names both failures, the print and the save.
        QVERIFY(fx.dialogsSeen.messages.first().text.contains(QStringLiteral("Non è stato possibile stampare né salvare")));
        QVERIFY(!form->Frame1->isVisible());
        QVERIFY(form->MenuBar->isVisible());
        // Removes the blocking file so that later tests can create the folder.
        QFile::remove(documents);
    }
};

TINGOLO_TEST_MAIN_WITH_DISPLAYS(TestPrinting, QSize(1920, 1080))
#include "tst_printing.moc"
