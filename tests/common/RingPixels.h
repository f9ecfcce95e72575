#pragma once
// Reading a scanning highlight off a screen grab: from an item's outer edge inwards, the black
// ring, the band of the scan colour and the white ring, where the look puts them.

#include <QColor>
#include <QImage>
#include <QPoint>

#include <cstdlib>

// Whether two colours are the same to the eye (the grab may round a little).
inline bool nearColour(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) < 8 && std::abs(a.green() - b.green()) < 8 && std::abs(a.blue() - b.blue()) < 8;
}

// edge: the outer left edge at the item's middle height, in the grab's pixels. Empty when all
// is as it should be, else what was found instead.
inline QString ringFault(const QImage &shot, QPoint edge, int band, int ring, const QColor &colour)
{
    const auto at = [&](int inset) { return shot.pixelColor(edge.x() + inset, edge.y()); };
    const struct {
        int inset;
        QColor want;
        const char *what;
    } checks[] = {{ring / 2, Qt::black, "black ring"},
                  {ring + band / 2, colour, "band"},
                  {2 * ring + band - 1 - ring / 2, Qt::white, "white ring"}};
    for (const auto &c : checks)
        if (!nearColour(at(c.inset), c.want))
            return QStringLiteral("%1 at +%2 is %3").arg(QLatin1String(c.what)).arg(c.inset).arg(at(c.inset).name());
    return {};
}
