#pragma once
// Reads the picture a teacher chose, whatever its kind: the formats of Qt's image readers
// (PNG, JPEG, BMP, GIF, TIFF...), SVG (drawn, with nothing fetched from outside the file) and
// PDF (one page, drawn by poppler). Pictures larger than `maxLongSide` are read scaled down.
// Every failure is one Italian sentence for the teacher; nothing here ever shows it.

#include <QIODevice>
#include <QImage>
#include <QSize>
#include <QString>

struct LoadedPicture {
    QImage image;       // null on failure
    QSize originalSize; // the picture's own size, before any scaling
    QString error;
};

// Pictures declaring more pixels than this are refused before anything is allocated.
inline constexpr qint64 MaxPicturePixels = 60'000'000;

LoadedPicture loadPicture(const QString &path, int page = 1, int maxLongSide = 2400);

// A PNG whose chunks claim more bytes than the file holds sends libpng into allocating and
// clearing the claimed size (seconds for a few hundred bytes): such a file is refused unread.
// The device is open and random-access; its position is left anywhere.
bool pngChunksFit(QIODevice &png);

// The file dialog's filters for the kinds above.
QString pictureFileFilters();
