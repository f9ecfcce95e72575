#pragma once
// How well an import matches the drawing a page was made from. The reference is a clean page
// in flat colours: each 4-connected area of one colour is one of the drawing's areas, black is
// line art, and the few blended pixels along the edges belong to neither.

#include "import/RegionFinder.h"

#include <QImage>
#include <QTransform>

#include <algorithm>
#include <map>
#include <vector>

struct ImportFigures {
    int areas = 0;          // reference areas large enough to be a region
    int found = 0;          // of them, matched by one region (intersection over union >= 0.5)
    double extraLine = 0;   // share of the page drawn as line inside the reference's areas
    double foundShare() const { return areas ? double(found) / areas : 0; }
};

// `toPicture` maps a point of the reference onto the picture imported, `pictureSize` the picture's
// own size (the map may be at another size); `minArea` in reference pixels.
inline ImportFigures importFigures(const RegionMap &map, QSize pictureSize, const QImage &referenceImage,
                                   const QTransform &toPicture, int minArea)
{
    const QImage ref = referenceImage.convertToFormat(QImage::Format_RGB32);
    const int w = ref.width(), h = ref.height();
    const auto colour = [&](int x, int y) { return ref.pixel(x, y) & 0xffffff; };
    const auto isLine = [&](QRgb c) { return std::max({qRed(c), qGreen(c), qBlue(c)}) < 40; };
    // The reference's areas: components of one exact colour, line and blends left out.
    std::vector<int> label(size_t(w) * h, 0);
    std::vector<int> stack, members;
    int areas = 0;
    for (int start = 0; start < w * h; ++start) {
        const QRgb c = colour(start % w, start / w);
        if (label[start] != 0 || isLine(c))
            continue;
        members.clear();
        stack.assign(1, start);
        label[start] = -1;
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            members.push_back(p);
            const int x = p % w, y = p / w;
            const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
            for (const auto &n : next) {
                if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h)
                    continue;
                const int q = n[1] * w + n[0];
                if (label[q] == 0 && colour(n[0], n[1]) == c) {
                    label[q] = -1;
                    stack.push_back(q);
                }
            }
        }
        const int id = int(members.size()) >= minArea ? ++areas : -1;
        for (int p : members)
            label[p] = id;
    }
    // Each reference pixel looked up in the imported map.
    const double sx = double(map.width) / pictureSize.width(), sy = double(map.height) / pictureSize.height();
    std::vector<int64_t> areaOf(areas + 1, 0);
    std::map<int, int64_t> importedArea;
    std::map<std::pair<int, int>, int64_t> overlap;
    int64_t page = 0, extra = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QPointF at = toPicture.map(QPointF(x + 0.5, y + 0.5));
            const int mx = int(at.x() * sx), my = int(at.y() * sy);
            if (at.x() < 0 || at.y() < 0 || mx >= map.width || my >= map.height)
                continue;
            ++page;
            const int r = label[size_t(y) * w + x];
            if (r <= 0)
                continue;
            const size_t m = size_t(my) * map.width + mx;
            const int imported = map.region[m];
            ++areaOf[r];
            ++importedArea[imported];
            ++overlap[{r, imported}];
            // Line drawn two pixels or more inside an area, where the reference has none.
            bool deep = x >= 2 && y >= 2 && x < w - 2 && y < h - 2;
            for (int dy = -2; deep && dy <= 2; ++dy)
                for (int dx = -2; deep && dx <= 2; ++dx)
                    deep = label[size_t(y + dy) * w + x + dx] == r;
            if (deep && map.line[m])
                ++extra;
        }
    ImportFigures figures;
    figures.areas = areas;
    std::vector<double> best(areas + 1, 0);
    for (const auto &[key, both] : overlap) {
        if (key.second == 0)
            continue;
        const double iou = double(both) / double(areaOf[key.first] + importedArea[key.second] - both);
        best[key.first] = std::max(best[key.first], iou);
    }
    figures.found = int(std::count_if(best.begin() + 1, best.end(), [](double b) { return b >= 0.5; }));
    figures.extraLine = page ? double(extra) / double(page) : 0;
    return figures;
}
