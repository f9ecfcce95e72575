// Reading the pictures teachers have: every kind the file dialog offers, and every bad file
// refused with one Italian sentence, before anything large is allocated.
#include "ImportFixtures.h"

#include "import/PictureLoader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A PDF of `pages` pages: a framed box on the first, an empty frame on the others.
void writePdf(const QString &path, int pages)
{
    QPdfWriter pdf(path);
    pdf.setResolution(72);
    QPainter p(&pdf);
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            pdf.newPage();
        p.setPen(QPen(Qt::black, 6));
        p.drawRect(100, 100, 300, 300);
        if (i == 0)
            p.drawLine(100, 250, 400, 250);
    }
}

// A one-page PDF written out by hand, its page's media box as given.
QByteArray pdfWithMediaBox(const QByteArray &box)
{
    const QList<QByteArray> objects{"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
                                    "<< /Type /Page /Parent 2 0 R /MediaBox [" + box + "] >>"};
    QByteArray pdf = "%PDF-1.4\n";
    QList<qsizetype> offsets;
    for (int i = 0; i < objects.size(); ++i) {
        offsets << pdf.size();
        pdf += QByteArray::number(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    pdf += "xref\n0 " + QByteArray::number(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (qsizetype at : offsets)
        pdf += QByteArray::number(at).rightJustified(10, '0') + " 00000 n \n";
    pdf += "trailer\n<< /Size " + QByteArray::number(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

} // namespace

class TestPictureLoader : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    QString path(const QString &name) const { return m_dir.filePath(name); }

private slots:
    void readsEveryKindOffered_data()
    {
        QTest::addColumn<QString>("format");
        // GIF is read but not written by Qt: its row is the committed fixture.
        for (const char *format : {"png", "jpg", "bmp", "gif", "tiff", "webp"})
            QTest::newRow(format) << QString::fromLatin1(format);
    }
    void readsEveryKindOffered()
    {
        QFETCH(QString, format);
        QString file = path(QStringLiteral("pagina.") + format);
        if (format == QLatin1String("gif"))
            file = importFixture(QStringLiteral("stanze.gif"));
        else
            QVERIFY2(twoRooms(0).save(file, qPrintable(format)), qPrintable(format));
        const LoadedPicture loaded = loadPicture(file);
        QVERIFY2(loaded.error.isEmpty(), qPrintable(loaded.error));
        QCOMPARE(loaded.image.size(), QSize(400, 300));
        QVERIFY(qGray(loaded.image.pixel(200, 150)) < 64); // the wall
    }

    void largePicturesAreReadScaledDown()
    {
        const LoadedPicture loaded = loadPicture(importFixture(QStringLiteral("albero.png")), 1, 400);
        QCOMPARE(loaded.image.size(), QSize(400, 300));
        QCOMPARE(loaded.originalSize, QSize(800, 600));
    }

    void svgIsDrawnWithoutFetchingAnything()
    {
        // The outside picture would cover the page in black if it were drawn.
        QImage black(50, 50, QImage::Format_RGB32);
        black.fill(Qt::black);
        QVERIFY(black.save(path(QStringLiteral("nero.png"))));
        const QString svg = QStringLiteral(
            "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' viewBox='0 0 200 100' width='200' height='100'>\n"
            "<rect x='10' y='10' width='180' height='80' fill='none' stroke='black' stroke-width='4'/>\n"
            "<image x='0' y='0' width='200' height='100' xlink:href='%1'/>\n"
            "<image x='0' y='0' width='200' height='100' href='http://127.0.0.1:9/nero.png'/>\n"
            "</svg>\n").arg(QUrl::fromLocalFile(path(QStringLiteral("nero.png"))).toString());
        write(path(QStringLiteral("disegno.svg")), svg.toUtf8());
        const LoadedPicture loaded = loadPicture(path(QStringLiteral("disegno.svg")));
        QVERIFY2(loaded.error.isEmpty(), qPrintable(loaded.error));
        QCOMPARE(loaded.image.width(), 2 * loaded.image.height());
        QCOMPARE(qGray(loaded.image.pixel(loaded.image.width() / 2, loaded.image.height() / 2)), 255);
        QVERIFY(qGray(loaded.image.pixel(loaded.image.width() / 2, loaded.image.height() / 10)) < 128);
    }

    // Clip art often gives no size: it is drawn at the size of what it draws.
    void svgWithoutASizeTakesItsDrawingsSize()
    {
        write(path(QStringLiteral("senza.svg")),
              "<svg xmlns='http://www.w3.org/2000/svg'><rect x='10' y='10' width='50' height='40'/></svg>\n");
        const LoadedPicture loaded = loadPicture(path(QStringLiteral("senza.svg")));
        QVERIFY2(loaded.error.isEmpty(), qPrintable(loaded.error));
        QCOMPARE(loaded.image.width() * 4, loaded.image.height() * 5);
        QVERIFY(qGray(loaded.image.pixel(loaded.image.width() / 2, loaded.image.height() / 2)) < 64); // the box
    }

    // A valid SVG padded with blanks past 64 MB is refused for its size, before it is read.
    void svgOverTheInputLimitIsRefused()
    {
        QFile file(path(QStringLiteral("grande.svg")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>\n"
                   "<rect x='10' y='10' width='80' height='80' fill='none' stroke='black'/>\n");
        const QByteArray blanks(1 << 20, ' ');
        for (int i = 0; i < 64; ++i)
            QCOMPARE(file.write(blanks), blanks.size());
        file.write("</svg>\n");
        file.close();
        QVERIFY(file.size() > 64 * 1024 * 1024);
        const LoadedPicture loaded = loadPicture(file.fileName());
        QFile::remove(file.fileName());
        QVERIFY(loaded.image.isNull());
        QVERIFY2(loaded.error.contains(QStringLiteral("«grande.svg» è troppo grande")), qPrintable(loaded.error));
    }

    void pdfGivesTheChosenPage()
    {
        writePdf(path(QStringLiteral("libretto.pdf")), 20);
        const LoadedPicture first = loadPicture(path(QStringLiteral("libretto.pdf")));
        QVERIFY2(first.error.isEmpty(), qPrintable(first.error));
        // Page 1 has a line across the box that the other pages lack.
        auto dark = [](const QImage &i) {
            int n = 0;
            for (int y = 0; y < i.height(); ++y)
                for (int x = 0; x < i.width(); ++x)
                    n += qGray(i.pixel(x, y)) < 128;
            return n;
        };
        const LoadedPicture second = loadPicture(path(QStringLiteral("libretto.pdf")), 2);
        QVERIFY(second.error.isEmpty());
        QCOMPARE(second.image.size(), first.image.size());
        QVERIFY(dark(second.image) > 0);
        QVERIFY(dark(first.image) > dark(second.image) * 5 / 4);
        QVERIFY(!loadPicture(path(QStringLiteral("libretto.pdf")), 21).error.isEmpty());
    }

    // Each file is refused for its own reason: the row names the words of that reason, and
    // the file has no other fault that another check could catch in its place.
    void badFilesAreRefusedInOneSentence_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason");
        QFile page(importFixture(QStringLiteral("albero.png")));
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QByteArray png = page.readAll();
        // A whole, valid PNG (black and white, a few kilobytes) one row past the pixel limit.
        QImage tooMany(8000, int(MaxPicturePixels / 8000) + 1, QImage::Format_Mono);
        tooMany.fill(1);
        QByteArray huge;
        QBuffer hugeFile(&huge);
        QVERIFY(hugeFile.open(QIODevice::WriteOnly) && tooMany.save(&hugeFile, "PNG"));
        QTest::newRow("not a picture") << "nota.png" << QByteArray("Questa non è un'immagine.\n")
                                       << "non è un'immagine che Tingolo sa leggere";
        QTest::newRow("truncated PNG") << "tronca.png" << png.left(png.size() / 3) << "è danneggiata o incompleta";
        QTest::newRow("empty file") << "vuoto.png" << QByteArray() << "è vuoto";
        QTest::newRow("8000 x 7501 PNG") << "enorme.png" << huge << "è troppo grande (8000 × 7501 pixel)";
        QFile lying(QStringLiteral(FIXTURES_DIR "/fuzz-corpus-import/png-text-chunk-longer-than-file.png"));
        QVERIFY(lying.open(QIODevice::ReadOnly));
        QTest::newRow("PNG chunk longer than the file") << "bugiarda.png" << lying.readAll().mid(1) // past the options byte
                                                        << "è danneggiata o incompleta";
        QTest::newRow("not a PDF") << "rotto.pdf" << QByteArray("%PDF-1.4\n garbage") << "non è un PDF leggibile";
        QFile locked(importFixture(QStringLiteral("cifrato.pdf")));
        QVERIFY(locked.open(QIODevice::ReadOnly));
        QTest::newRow("PDF with a password") << "cifrato.pdf" << locked.readAll() << "è protetto da una password";
        QTest::newRow("broken SVG") << "rotto.svg" << QByteArray("<svg><rect") << "non è un disegno SVG leggibile";
        QTest::newRow("SVG without a size or anything drawn")
            << "nulla.svg" << QByteArray("<svg xmlns='http://www.w3.org/2000/svg'/>\n") << "non ha dimensioni";
        // Poppler takes an all-zero box for a missing one (a letter page): one side zero stays.
        QTest::newRow("PDF page of no width") << "piatta.pdf" << pdfWithMediaBox("0 0 0 792") << "è vuota";
        QTest::newRow("missing") << "manca.png" << QByteArray("-") << "non esiste";
        QTest::newRow("folder") << "cartella" << QByteArray("/") << "è una cartella";
    }
    void badFilesAreRefusedInOneSentence()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        if (bytes == "/")
            QVERIFY(QDir(m_dir.path()).mkpath(name));
        else if (bytes != "-")
            write(path(name), bytes);
        const LoadedPicture loaded = loadPicture(path(name));
        QVERIFY(loaded.image.isNull());
        QVERIFY(!loaded.error.contains(QLatin1Char('\n')));
        QVERIFY2(loaded.error.contains(QStringLiteral("«%1»").arg(name)), qPrintable(loaded.error));
        QVERIFY2(loaded.error.contains(reason), qPrintable(loaded.error));
    }
};

QTEST_MAIN(TestPictureLoader)
#include "tst_pictureloader.moc"
