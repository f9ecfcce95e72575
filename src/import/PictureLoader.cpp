/*
 * Turns a file into a picture to trace, or into an Italian message saying why not. loadPicture
 * checks that the file exists, is not a folder and is not empty, then peeks at its first 1024
 * bytes. A PDF page is rendered by Poppler, an SVG is rendered by Qt after its outside links are
 * cut, and anything else goes to QImageReader after a PNG's chunk lengths are checked. Each loader
 * keeps the long side within maxLongSide and returns the picture, the size the file gives and an
 * empty message; failures return a null image.
 */
#include "PictureLoader.h"

#include <poppler-qt6.h>

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <algorithm>
#include <cmath>

namespace {

// Only the file name, between guillemets, goes into messages.
QString quoted(const QString &path) { return QStringLiteral("«%1»").arg(QFileInfo(path).fileName()); }

LoadedPicture failure(const QString &message) { return {QImage(), QSize(), message}; }

// Scales either way so the longer side becomes longSide, each side at least 1 pixel: 300 × 200
// fitted to 1600 gives 1600 × 1067.
QSize fitted(QSizeF size, int longSide)
{
    const double scale = longSide / std::max(size.width(), size.height());
    return QSize(std::max(1, int(std::lround(size.width() * scale))), std::max(1, int(std::lround(size.height() * scale))));
}

// Transparent parts drawn onto it end up white; a size too large to allocate gives a null image,
// left unfilled.
QImage onWhite(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    if (!image.isNull())
        image.fill(Qt::white);
    return image;
}

// Links to other files or to the network are dropped: a picture is drawn from itself alone.
QByteArray withoutExternalReferences(QByteArray svg)
{
    // Captures the attribute with its equals sign and the quote, and matches any value not
    // starting with # or data:. The replacement keeps both and leaves only #, so href="pic.png"
    // becomes href="#".
    static const QRegularExpression external(
        QStringLiteral(R"re(((?:xlink:)?href\s*=\s*)(["'])(?!#|data:)[^"']*\2)re"));
    return QString::fromUtf8(svg).replace(external, QStringLiteral("\\1\\2#\\2")).toUtf8();
}

LoadedPicture loadSvg(const QString &path, const QByteArray &bytes, int maxLongSide)
{
    QSvgRenderer renderer(withoutExternalReferences(bytes));
    if (!renderer.isValid())
        return failure(QStringLiteral("Il file %1 non è un disegno SVG leggibile.").arg(quoted(path)));
    // The viewBox's size sets the proportions; defaultSize is the fallback when there is no
    // viewBox.
    QSizeF size = renderer.viewBoxF().size();
    if (size.isEmpty())
        size = renderer.defaultSize();
    if (size.isEmpty())
        return failure(QStringLiteral("Il disegno SVG %1 non ha dimensioni.").arg(quoted(path)));
    // Clip art is drawn large enough for its lines to be traced smoothly.
    QImage image = onWhite(fitted(size, std::min(maxLongSide, 1600)));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    return {image, renderer.defaultSize(), {}};
}

LoadedPicture loadPdf(const QString &path, int page, int maxLongSide)
{
    // Poppler's own complaints ("Incorrect password", damaged tables) would print beside our one
    // sentence; the sentence says it all.
    Poppler::setDebugErrorFunction([](const QString &, const QVariant &) {}, QVariant());
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document)
        return failure(QStringLiteral("Il file %1 non è un PDF leggibile.").arg(quoted(path)));
    if (document->isLocked())
        return failure(QStringLiteral("Il PDF %1 è protetto da una password.").arg(quoted(path)));
    // Pages are counted from 1 here and from 0 by Poppler.
    if (page < 1 || page > document->numPages())
        return failure(QStringLiteral("Il PDF %1 non ha una pagina %2 (ne ha %3).").arg(quoted(path)).arg(page).arg(document->numPages()));
    std::unique_ptr<Poppler::Page> p = document->page(page - 1);
    const QSizeF points = p ? p->pageSizeF() : QSizeF();
    if (points.isEmpty())
        return failure(QStringLiteral("La pagina %1 del PDF %2 è vuota.").arg(page).arg(quoted(path)));
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    // Points are 1/72 inch: an A4 page of 595 × 842 points, with the long side capped at 2000,
    // renders at 72 × 2000 / 842 ≈ 171 dpi, 2000 pixels high.
    const double dpi = 72.0 * std::min(maxLongSide, 2000) / std::max(points.width(), points.height());
    const QImage rendered = p->renderToImage(dpi, dpi);
    if (rendered.isNull())
        return failure(QStringLiteral("La pagina %1 del PDF %2 non si può disegnare.").arg(page).arg(quoted(path)));
    QImage image = onWhite(rendered.size());
    QPainter(&image).drawImage(0, 0, rendered);
    return {image, points.toSize(), {}};
}

} // namespace

// Walks the chunks after the 8-byte signature. Each is a 4-byte big-endian length, a 4-byte type,
// its data and a 4-byte CRC, so 12 + length bytes: an IHDR of length 13 at 8 puts the next at 33.
// Returns false when a chunk claims more bytes than the file holds or a read fails. Moves the
// file's position.
bool pngChunksFit(QIODevice &file)
{
    const qint64 size = file.size();
    qint64 at = 8;
    while (at + 12 <= size) {
        if (!file.seek(at))
            return false;
        const QByteArray header = file.read(8);
        if (header.size() < 8)
            return false;
        const quint32 length = (quint32(uchar(header[0])) << 24) | (quint32(uchar(header[1])) << 16) |
                               (quint32(uchar(header[2])) << 8) | quint32(uchar(header[3]));
        if (at + 12 + qint64(length) > size)
            return false;
        if (header.mid(4) == "IEND")
            return true;
        at += 12 + qint64(length);
    }
    return true; // cut short between chunks: the reader reports what it can
}

namespace {

LoadedPicture loadRaster(const QString &path, int maxLongSide)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QSize size = reader.size();
    if (!reader.canRead() || !size.isValid() || size.isEmpty())
        return failure(QStringLiteral("Il file %1 non è un'immagine che Tingolo sa leggere.").arg(quoted(path)));
    // Checked on the size from the header, before any decoding.
    if (qint64(size.width()) * size.height() > MaxPicturePixels)
        return failure(QStringLiteral("L'immagine %1 è troppo grande (%2 × %3 pixel).").arg(quoted(path)).arg(size.width()).arg(size.height()));
    // Asks the reader for the smaller size.
    if (std::max(size.width(), size.height()) > maxLongSide)
        reader.setScaledSize(fitted(size, maxLongSide));
    const QImage read = reader.read();
    if (read.isNull())
        return failure(QStringLiteral("L'immagine %1 è danneggiata o incompleta.").arg(quoted(path)));
    return {read, size, {}};
}

bool looksLikeSvg(const QString &path, const QByteArray &head)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("svg") || (head.contains("<svg") && !head.startsWith("%PDF"));
}

} // namespace

LoadedPicture loadPicture(const QString &path, int page, int maxLongSide)
{
    const QFileInfo info(path);
    if (!info.exists())
        return failure(QStringLiteral("Il file %1 non esiste.").arg(quoted(path)));
    if (info.isDir())
        return failure(QStringLiteral("%1 è una cartella, non un'immagine.").arg(quoted(path)));
    if (info.size() == 0)
        return failure(QStringLiteral("Il file %1 è vuoto.").arg(quoted(path)));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failure(QStringLiteral("Il file %1 non si può aprire.").arg(quoted(path)));
    // peek leaves the bytes unread; only the format is guessed from them.
    const QByteArray head = file.peek(1024);
    maxLongSide = std::max(16, maxLongSide);
    if (head.startsWith("%PDF"))
        return loadPdf(path, page, maxLongSide);
    if (looksLikeSvg(path, head)) {
        // An SVG is text: a few megabytes at most for any real picture.
        if (info.size() > 64 * 1024 * 1024)
            return failure(QStringLiteral("Il disegno SVG %1 è troppo grande.").arg(quoted(path)));
        return loadSvg(path, file.readAll(), maxLongSide);
    }
    if (head.startsWith("\x89PNG\r\n\x1a\n") && !pngChunksFit(file))
        return failure(QStringLiteral("L'immagine %1 è danneggiata o incompleta.").arg(quoted(path)));
    file.close();
    return loadRaster(path, maxLongSide);
}

QString pictureFileFilters()
{
    // Italian labels for a file dialog: the picture types, then any file, separated by ;;.
    return QStringLiteral("Immagini (*.png *.jpg *.jpeg *.bmp *.gif *.tif *.tiff *.webp *.svg *.pdf);;Tutti i file (*)");
}
