#include "ImportedDrawing.h"

#include "DistanceTransform.h"
#include "Tracer.h"

#include "compiler/DrawingCompiler.h"

#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace {

// Scanner dust left in the line art is not traced: a few pixels at 300 dpi.
constexpr int LineSpeckArea = 4;

QRect boundsOfRegions(const RegionMap &map, std::vector<QRect> &bounds)
{
    bounds.assign(map.count, QRect());
    for (int y = 0; y < map.height; ++y) {
        const int32_t *row = map.region.data() + size_t(y) * map.width;
        int x = 0;
        while (x < map.width) {
            const int32_t r = row[x];
            int end = x + 1;
            while (end < map.width && row[end] == r)
                ++end;
            if (r > 0)
                bounds[r - 1] |= QRect(x, y, end - x, 1);
            x = end;
        }
    }
    return QRect(0, 0, map.width, map.height);
}

// The width of the picture's strokes: twice the depth of the deepest line pixels, leaving out
// the few in blots (a filled eye) that are far deeper than any stroke.
double lineWidth(const RegionMap &map)
{
    std::vector<uint8_t> ground(map.line.size());
    for (size_t i = 0; i < ground.size(); ++i)
        ground[i] = !map.line[i];
    const std::vector<int32_t> depth = chamferDistanceTo(ground, map.width, map.height); // thirds of a pixel
    std::vector<int32_t> inLines;
    for (size_t i = 0; i < depth.size(); ++i)
        if (map.line[i])
            inLines.push_back(depth[i]);
    if (inLines.empty())
        return 0;
    auto at = inLines.begin() + std::ptrdiff_t(inLines.size() * 95 / 100);
    std::nth_element(inLines.begin(), at, inLines.end());
    return 2 * double(*at) / 3;
}

} // namespace

swf::Bytes drawingFromRegions(const RegionMap &map)
{
    SvgDrawing drawing;
    drawing.viewBox = QRectF(0, 0, map.width, map.height);
    const double scale = ImportedStageLongSide / std::max(1, std::max(map.width, map.height));
    drawing.size = QSizeF(std::max(1.0, map.width * scale), std::max(1.0, map.height * scale));
    drawing.fillSides = FillSides::OnRight; // traced outlines: the compiler need not search

    std::vector<QRect> bounds;
    const QRect all = boundsOfRegions(map, bounds);
    const int w = map.width;
    for (int n = 1; n <= map.count; ++n) {
        // A region reaches one pixel further under its own lines, so that no seam between
        // two regions' smoothed outlines can show beside a thin line.
        const QRect area = bounds[n - 1].adjusted(-1, -1, 1, 1) & all;
        auto inside = [&](int x, int y) {
            const size_t p = size_t(y) * w + x;
            if (map.region[p] == n)
                return true;
            if (!map.line[p])
                return false;
            return (x > 0 && map.region[p - 1] == n) || (x + 1 < w && map.region[p + 1] == n) ||
                   (y > 0 && map.region[p - w] == n) || (y + 1 < map.height && map.region[p + w] == n);
        };
        SvgRegion region;
        region.number = n;
        region.area = traceOutlines(area, inside);
        region.paintOrder = n;
        drawing.regions.append(region);
    }
    const QPainterPath lines = traceOutlines(all, [&](int x, int y) { return map.line[size_t(y) * w + x] != 0; }, LineSpeckArea);
    drawing.lineArt.append(SvgPaintedPath{lines, QColor(Qt::black), QPen(Qt::NoPen)});
    // The traced lines are filled shapes; an empty stroke of their width tells the compiler
    // how wide the lines are, so that a region's contour (the scanning highlight) shows
    // beyond them as it does on every shipped drawing.
    drawing.lineArt.append(SvgPaintedPath{QPainterPath(), QColor(), QPen(Qt::black, lineWidth(map))});
    return compileDrawing(drawing);
}

bool saveDrawingFile(const QString &path, const swf::Bytes &movie)
{
    QSaveFile out(path);
    return out.open(QIODevice::WriteOnly) &&
           out.write(reinterpret_cast<const char *>(movie.data()), qint64(movie.size())) == qint64(movie.size()) && out.commit();
}
