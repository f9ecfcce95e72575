/*
 * Fuzz entry for picture import: the first input byte sets the options and the rest is read as a
 * PNG. The PNG is decoded only if its chunks fit and its declared size is at most 256 by 256; any
 * regions found are then built into a drawing.
 */
#include "FuzzImportOne.h"

#include "import/ImportedDrawing.h"
#include "import/Importer.h"
#include "import/PictureLoader.h"

#include <QBuffer>
#include <QImageReader>

void fuzzImportOne(const uint8_t *data, size_t size)
{
    if (size < 2)
        return;
    // The first byte picks the options, the rest is the picture.
    ImportOptions options;
    // Bits 0–2 give gap closing (0–7 px), bits 3–4 a minimum region share of 0, 0.3, 0.6 or 0.9,
    // bit 5 the background flag and bit 6 a 64 px size cap.
    options.closeGapsPx = data[0] & 7;
    options.minRegionPercent = ((data[0] >> 3) & 3) * 0.3;
    options.background = data[0] & 0x20;
    options.maxSizePx = (data[0] & 0x40) ? 64 : 2400;
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    if (!pngChunksFit(buffer) || !buffer.seek(0))
        return;
    QImageReader reader(&buffer, "png");
    const QSize declared = reader.size();
    if (!declared.isValid() || declared.width() > 256 || declared.height() > 256)
        return;
    const QImage picture = reader.read();
    if (picture.isNull())
        return;
    const ImportResult found = findPictureRegions(picture, options);
    if (found.map.count > 0)
        drawingFromRegions(found.map);
}
