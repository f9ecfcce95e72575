// Reading the pictures teachers have: every kind the file dialog offers, and every bad file
// refused with one Italian sentence, before anything large is allocated.
#include "ImportFixtures.h"

#include "import/PictureLoader.h"

#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

namespace {

uint32_t crc32(const QByteArray &bytes)
{
    uint32_t c = 0xffffffffu;
    for (char b : bytes) {
        c ^= uint8_t(b);
        for (int k = 0; k < 8; ++k)
            c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

QByteArray pngChunk(const QByteArray &type, const QByteArray &data)
{
    QByteArray chunk;
    const auto be32 = [](uint32_t v) {
        const char b[4] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        return QByteArray(b, 4);
    };
    chunk += be32(uint32_t(data.size())) + type + data + be32(crc32(type + data));
    return chunk;
}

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

    void badFilesAreRefusedInOneSentence_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QFile page(importFixture(QStringLiteral("albero.png")));
        QVERIFY(page.open(QIODevice::ReadOnly));
        const QByteArray png = page.readAll();
        QByteArray huge("\x89PNG\r\n\x1a\n", 8);
        huge += pngChunk("IHDR", QByteArray::fromHex("000186a0000186a00802000000"));
        huge += pngChunk("IDAT", QByteArray::fromHex("789c030000000001"));
        huge += pngChunk("IEND", {});
        QTest::newRow("not a picture") << "nota.png" << QByteArray("Questa non è un'immagine.\n");
        QTest::newRow("truncated PNG") << "tronca.png" << png.left(png.size() / 3);
        QTest::newRow("empty file") << "vuoto.png" << QByteArray();
        QTest::newRow("100000 x 100000 PNG") << "enorme.png" << huge;
        QFile lying(QStringLiteral(FIXTURES_DIR "/fuzz-corpus-import/png-text-chunk-longer-than-file.png"));
        QVERIFY(lying.open(QIODevice::ReadOnly));
        QTest::newRow("PNG chunk longer than the file") << "bugiarda.png" << lying.readAll().mid(1); // past the options byte
        QTest::newRow("not a PDF") << "rotto.pdf" << QByteArray("%PDF-1.4\n garbage");
        QFile locked(importFixture(QStringLiteral("cifrato.pdf")));
        QVERIFY(locked.open(QIODevice::ReadOnly));
        QTest::newRow("PDF with a password") << "cifrato.pdf" << locked.readAll();
        QTest::newRow("broken SVG") << "rotto.svg" << QByteArray("<svg><rect");
        QTest::newRow("missing") << "manca.png" << QByteArray("-");
        QTest::newRow("folder") << "cartella" << QByteArray("/");
    }
    void badFilesAreRefusedInOneSentence()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        if (bytes == "/")
            QVERIFY(QDir(m_dir.path()).mkpath(name));
        else if (bytes != "-")
            write(path(name), bytes);
        const LoadedPicture loaded = loadPicture(path(name));
        QVERIFY(loaded.image.isNull());
        QVERIFY(!loaded.error.isEmpty());
        QVERIFY(!loaded.error.contains(QLatin1Char('\n')));
        QVERIFY2(loaded.error.contains(name), qPrintable(loaded.error));
    }
};

QTEST_MAIN(TestPictureLoader)
#include "tst_pictureloader.moc"
