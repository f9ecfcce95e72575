/*
 * Decodes SWF bitmap tags into QImages under a pixel cap and gives a null image for data that is
 * damaged or too large. JPEG tags go through QImageReader: version 1 has the shared tables spliced
 * in front, and version 3 has a zlib alpha plane merged in. Lossless tags are inflated to exactly
 * the bytes needed and converted pixel by pixel from palette, 15-bit or 32-bit data.
 */
#include "Bitmaps.h"

#include "swf/Container.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

namespace {

// 16 Mi pixels; at 4 bytes each, this matches the 64 MB allocation limit set on the reader.
constexpr qint64 maxPixels = 16 * 1024 * 1024;

// Damaged data may hold colour above its alpha, which premultiplied images must not.
QRgb premultiplied(int r, int g, int b, int a)
{
    // For example, (200, 10, 10, 128) becomes (128, 10, 10, 128).
    return qRgba(std::min(r, a), std::min(g, a), std::min(b, a), a);
}

QImage readImage(const QByteArray &data)
{
    QBuffer buffer;
    buffer.setData(data);
    QImageReader reader(&buffer);
    reader.setAllocationLimit(int(maxPixels * 4 / (1024 * 1024)));
    // The size from the header is checked before decoding. When the size is unknown, the
    // allocation limit still applies during read.
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() > maxPixels)
        return {};
    return reader.read();
}

// Old encoders put an extra end-of-image/start-of-image pair in front of the data.
QByteArray withoutBogusHeader(QByteArray d)
{
    while (d.startsWith("\xFF\xD9\xFF\xD8"))
        d.remove(0, 4);
    return d;
}

} // namespace

QImage decodeJpeg(const swf::DefineBitsJpeg &tag, const swf::Bytes &jpegTables)
{
    QByteArray data(reinterpret_cast<const char *>(tag.data.data()), qsizetype(tag.data.size()));
    data = withoutBogusHeader(data);
    // The shared tables are used only for version 1, and only when the file has them.
    if (tag.version == 1 && !jpegTables.empty()) {
        // The shared tables, without their end marker, then the image without its start marker.
        QByteArray tables = withoutBogusHeader(QByteArray(reinterpret_cast<const char *>(jpegTables.data()),
                                                          qsizetype(jpegTables.size())));
        if (tables.endsWith("\xFF\xD9"))
            tables.chop(2);
        if (data.startsWith("\xFF\xD8"))
            data.remove(0, 2);
        data = tables + data;
    }
    QImage image = readImage(data);
    // Only version 3 with a non-empty alpha plane goes further; anything else returns the picture
    // as decoded.
    if (image.isNull() || tag.version != 3 || tag.alphaZlib.empty())
        return image;
    const size_t pixels = size_t(image.width()) * size_t(image.height());
    std::vector<uint8_t> alpha;
    // The alpha plane holds one byte per pixel in row order, and inflation stops at that count.
    swf::inflateCapped(tag.alphaZlib, pixels, alpha);
    if (alpha.size() < pixels)
        return image; // alpha damaged: the picture alone
    image = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb c = line[x];
            // Format_ARGB32 is not premultiplied, so each colour keeps its value and only the
            // alpha is replaced.
            line[x] = qRgba(qRed(c), qGreen(c), qBlue(c), alpha[size_t(y) * image.width() + x]);
        }
    }
    return image;
}

QImage decodeLossless(const swf::DefineBitsLossless &tag)
{
    const int w = tag.width, h = tag.height;
    if (w == 0 || h == 0 || qint64(w) * h > maxPixels)
        return {};
    const bool alpha = tag.version == 2;
    size_t rowBytes = 0, tableBytes = 0;
    switch (tag.format) {
    // Palette rows hold one byte per pixel, padded to a multiple of 4, after a table of
    // colorTableSize+1 entries of 3 bytes, or 4 with alpha. Width 5 gives 8-byte rows.
    case 3: rowBytes = (size_t(w) + 3) & ~size_t(3); tableBytes = (tag.colorTableSize + 1u) * (alpha ? 4u : 3u); break;
    // Two bytes per pixel, padded to a multiple of 4: width 3 gives 6 bytes, rounded up to 8.
    case 4: rowBytes = (size_t(w) * 2 + 3) & ~size_t(3); break;
    case 5: rowBytes = size_t(w) * 4; break;
    default: return {};
    }
    // For example, a 5x2 palette image with colorTableSize 15 and no alpha needs 16*3 + 8*2 = 64
    // bytes.
    const size_t needed = tableBytes + rowBytes * size_t(h);
    std::vector<uint8_t> data;
    swf::inflateCapped(tag.zlibData, needed, data);
    if (data.size() < needed)
        return {};

    QImage image(w, h, alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (image.isNull())
        return {};
    const uint8_t *table = data.data();
    const uint8_t *pixels = data.data() + tableBytes;
    const size_t tableSize = tag.colorTableSize + 1u;
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const uint8_t *row = pixels + size_t(y) * rowBytes;
        for (int x = 0; x < w; ++x) {
            switch (tag.format) {
            case 3: {
                const size_t i = row[x];
                // An index past the table becomes transparent black instead of a read outside the
                // table.
                if (i >= tableSize) {
                    line[x] = qRgba(0, 0, 0, 0);
                } else if (alpha) {
                    const uint8_t *c = table + i * 4;
                    line[x] = premultiplied(c[0], c[1], c[2], c[3]);
                } else {
                    const uint8_t *c = table + i * 3;
                    line[x] = qRgb(c[0], c[1], c[2]);
                }
                break;
            }
            case 4: {
                // A big-endian 16-bit pixel with five bits each for red, green and blue, each
                // scaled to 0..255: 31 gives 255, and 16 gives 131.
                const unsigned v = unsigned(row[2 * x]) << 8 | row[2 * x + 1];
                line[x] = qRgb(((v >> 10) & 31) * 255 / 31, ((v >> 5) & 31) * 255 / 31, (v & 31) * 255 / 31);
                break;
            }
            default: {
                const uint8_t *c = row + 4 * size_t(x);
                // Each pixel is stored as alpha, then red, green and blue; without alpha, the
                // first byte is ignored.
                line[x] = alpha ? premultiplied(c[1], c[2], c[3], c[0]) : qRgb(c[1], c[2], c[3]);
                break;
            }
            }
        }
    }
    return image;
}
