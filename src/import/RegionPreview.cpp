/*
 * Paints a RegionMap as an RGB image. Each pixel takes black if it is line art, otherwise its
 * region's pastel, or white for region 0. Then each region's number is drawn on top, centred on
 * its interior point.
 */
#include "RegionPreview.h"

#include <QFont>
#include <QPainter>

namespace {

// Pastels spread round the colour wheel by the golden angle, so neighbours differ.
QRgb pastel(int n)
{
    // The hue steps 137.508 degrees per region, wrapped to 0..359: n = 1 gives 137, n = 2 gives
    // 275, n = 3 gives 412 % 360 = 52.
    return QColor::fromHsv(int(n * 137.508) % 360, 70, 250).rgb();
}

} // namespace

QImage regionPreview(const RegionMap &map)
{
    QImage image(map.width, map.height, QImage::Format_RGB32);
    // A map of zero width or height gives a null image, and there is nothing to paint.
    if (image.isNull())
        return image;
    // Index 0 is the ground outside every region and stays white; region n reads colours[n], so
    // the table has count + 1 entries.
    std::vector<QRgb> colours(map.count + 1, qRgb(255, 255, 255));
    for (int n = 1; n <= map.count; ++n)
        colours[n] = pastel(n);
    for (int y = 0; y < map.height; ++y) {
        QRgb *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        const size_t start = size_t(y) * map.width;
        for (int x = 0; x < map.width; ++x)
            row[x] = map.line[start + x] ? qRgb(0, 0, 0) : colours[map.region[start + x]];
    }
    QPainter p(&image);
    QFont font = p.font();
    // Text grows with the picture: a 2400-pixel long side gives 53-pixel digits, and small
    // pictures never go below 10.
    font.setPixelSize(std::max(10, std::max(map.width, map.height) / 45));
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::black);
    for (int n = 1; n <= map.count; ++n) {
        const QPoint at = map.interior[n - 1];
        // The 200 by 100 box is centred on the interior point, so AlignCenter puts the number's
        // middle there.
        p.drawText(QRect(at.x() - 100, at.y() - 50, 200, 100), Qt::AlignCenter, QString::number(n));
    }
    return image;
}
