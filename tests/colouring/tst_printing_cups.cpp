// Printing for real: the colouring screen's print command through Qt and CUPS to the system's
// default printer, here the virtual PDF printer, and the page that comes out of it.
#include "ColouringFixture.h"
#include "CupsPdfQueue.h"
#include "OffscreenDisplays.h"
#include "PrintedPage.h"
#include "view/DrawingView.h"
#include "platform/Printer.h"
#include "widgets/CornerMessage.h"

#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QPrinterInfo>

class TestPrintingCups : public QObject {
    Q_OBJECT
    CupsPdfQueue cups;
    QString notUsable;
    ColouringFixture fx;
    QString documents;

private slots:
    void initTestCase()
    {
        // The default printer is CUPS's own, not one chosen for this shell.
        qunsetenv("PRINTER");
        qunsetenv("LPDEST");
        documents = fx.dir.filePath(QStringLiteral("Documenti/Tingolo"));
        setSavedPagesFolderForTests(documents);
        notUsable = cups.setUp();
    }
    void cleanupTestCase() { cups.tearDown(); }

    void theDefaultPrinterPrintsTheColouredDrawingAlone()
    {
        if (!notUsable.isEmpty())
            QSKIP(qPrintable(QStringLiteral("CUPS cannot be used here, the real printer is not tried: ") + notUsable));
        QCOMPARE(QPrinterInfo::defaultPrinterName(), CupsPdfQueue::name());

        // A name of its own, which the PDF printer's file name begins with.
        const QString title = QStringLiteral("tingoloprova%1").arg(QCoreApplication::applicationPid());
        Settings.PaletteColors[1] = 16711680; // blue
        fx.chooseDrawing(QStringLiteral(FIXTURES_DIR "/fixtures/swf/regions3.swf"), title + QStringLiteral(".swf"));
        QPointer<FormColora> form = fx.open();
        QVERIFY(form);
        QTest::mouseClick(form->LabelColori[1], Qt::LeftButton);
        emit form->ShockwaveFlash1->FSCommand(QStringLiteral("12345678" "2"), QString()); // the circle
        form->ApriMenu();
        fx.waits.clear();

        form->Stampa();
        // Printed, not saved instead; the screen is back.
        QVERIFY2(fx.dialogsSeen.messages.isEmpty(), qPrintable(fx.dialogsSeen.messages.value(0).text));
        QVERIFY(!QDir(documents).exists());
        QCOMPARE(fx.waits, QList<double>{2.0});
        QVERIFY(!form->Frame1->isVisible());
        QVERIFY(form->MenuBar->isVisible());
        // The queue's name, as the system's printer dialogs show it.
        const CornerMessage *said = form->findChild<CornerMessage *>();
        QVERIFY(said && said->isVisible());
        QCOMPARE(said->text(), QStringLiteral("Stampato su ") + CupsPdfQueue::name());
        delete form;

        const QString page = cups.waitForPage(title, 10000);
        QVERIFY2(!page.isEmpty(), qPrintable(QStringLiteral("no page in %1 after 10 s; CUPS says:\n%2")
                                                 .arg(cups.folder(), cups.state())));
        QCOMPARE(pdfPageCount(page), 1);
        if (!canRenderPdf())
            QSKIP("pdftoppm (poppler-utils) is not installed: the page's look is not checked");
        const QImage image = renderPdf(page, 60);
        QVERIFY2(!image.isNull(), "pdftoppm cannot read the printed page");
        // A landscape page on the paper: the drawing's long side along the paper's long side.
        QRect drawn;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) != QColor(Qt::white))
                    drawn |= QRect(x, y, 1, 1);
        QVERIFY2((drawn.width() > drawn.height()) == (image.width() > image.height()), "the page is not landscape");
        const QString fault = blueCircleAloneOnPage(image);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
};

TINGOLO_TEST_MAIN_WITH_DISPLAYS(TestPrintingCups, QSize(1920, 1080))
#include "tst_printing_cups.moc"
