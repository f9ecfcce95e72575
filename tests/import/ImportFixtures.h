#pragma once
// Pictures for the import tests: the committed fixtures (our drawings rendered clean, degraded
// as scans, coloured with flat fills or printed small, see fixtures/make-fixtures.sh) and small
// line art drawn on the spot.

#include <QImage>
#include <QPainter>
#include <QString>
#include <QTransform>

inline QString importFixture(const QString &name) { return QStringLiteral(TESTS_DIR "/fixtures/") + name; }

// A scan fixture's geometry: the clean page printed at 92 % and turned by `degrees` about
// the middle of the 800 x 600 page. Maps a point of the clean page onto the scan.
inline QTransform scanOfCleanPage(double degrees)
{
    return QTransform().translate(400, 300).rotate(degrees).scale(0.92, 0.92).translate(-400, -300);
}

inline QImage whitePage(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// A frame with a wall across it: two rooms inside the frame, the ground outside. The wall is
// cut by a gap of `gapPx` pixels (none when 0).
inline QImage twoRooms(int gapPx)
{
    QImage image = whitePage(400, 300);
    QPainter p(&image);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawRect(50, 50, 300, 8);
    p.drawRect(50, 242, 300, 8);
    p.drawRect(50, 50, 8, 200);
    p.drawRect(342, 50, 8, 200);
    p.drawRect(196, 50, 8, 200);
    if (gapPx > 0)
        p.fillRect(190, 140, 20, gapPx, Qt::white);
    return image;
}
