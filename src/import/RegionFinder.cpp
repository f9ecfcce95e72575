#include "RegionFinder.h"

#include "DistanceTransform.h"

#include <algorithm>
#include <cmath>

namespace {

struct Stats {
    int64_t area = 0;
    double sumX = 0, sumY = 0;
    bool touchesEdge = false;
};

// Breadth-first growth of labels into the pixels that `open` allows, from every labelled pixel
// at once, so each pixel takes the label of the region nearest to it.
template<typename Open>
void grow(std::vector<int32_t> &label, int w, int h, Open open)
{
    std::vector<int32_t> queue;
    queue.reserve(label.size() / 4);
    for (int i = 0; i < w * h; ++i)
        if (label[i] > 0)
            queue.push_back(i);
    for (size_t head = 0; head < queue.size(); ++head) {
        const int p = queue[head];
        const int x = p % w;
        const int neighbours[4] = {x > 0 ? p - 1 : -1, x + 1 < w ? p + 1 : -1, p >= w ? p - w : -1, p + w < w * h ? p + w : -1};
        for (int q : neighbours)
            if (q >= 0 && label[q] == 0 && open(q)) {
                label[q] = label[p];
                queue.push_back(q);
            }
    }
}

// Labels the 4-connected components of the pixels `open` allows that have no label yet.
template<typename Open>
int labelComponents(std::vector<int32_t> &label, int w, int h, int next, Open open)
{
    std::vector<int32_t> stack;
    for (int start = 0; start < w * h; ++start) {
        if (label[start] != 0 || !open(start))
            continue;
        label[start] = next;
        stack.assign(1, start);
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            const int x = p % w;
            const int neighbours[4] = {x > 0 ? p - 1 : -1, x + 1 < w ? p + 1 : -1, p >= w ? p - w : -1, p + w < w * h ? p + w : -1};
            for (int q : neighbours)
                if (q >= 0 && label[q] == 0 && open(q)) {
                    label[q] = next;
                    stack.push_back(q);
                }
        }
        ++next;
    }
    return next;
}

// A ground pixel of each region as far as possible from its edges and from the lines.
std::vector<QPoint> interiorPoints(const RegionMap &map)
{
    const int w = map.width, h = map.height;
    std::vector<uint8_t> edge(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int p = y * w + x;
            const int32_t r = map.region[p];
            edge[p] = map.line[p] || r == 0 || x == 0 || y == 0 || x == w - 1 || y == h - 1 || map.region[p - 1] != r ||
                      map.region[p + 1] != r || map.region[p - w] != r || map.region[p + w] != r;
        }
    const std::vector<int32_t> distance = chamferDistanceTo(edge, w, h);
    std::vector<int32_t> best(map.count, -1);
    std::vector<QPoint> points(map.count);
    for (int p = 0; p < w * h; ++p) {
        const int32_t r = map.region[p];
        if (r > 0 && !map.line[p] && distance[p] > best[r - 1]) {
            best[r - 1] = distance[p];
            points[r - 1] = QPoint(p % w, p / w);
        }
    }
    return points;
}

} // namespace

RegionMap findRegions(const LineMask &mask, const ImportOptions &options)
{
    const int w = mask.width, h = mask.height;
    RegionMap map;
    map.width = w;
    map.height = h;
    map.line = mask.line;
    map.region.assign(size_t(w) * h, 0);
    if (w <= 0 || h <= 0 || std::find(mask.line.begin(), mask.line.end(), 1) == mask.line.end())
        return map; // no lines: nothing encloses anything
    const auto &line = mask.line;
    std::vector<int32_t> &label = map.region;

    // 1. Regions of the ground with the gaps closed: a gap of g pixels is bridged by widening
    //    every line by ceil(g / 2) for this step only.
    const int radius = (std::max(0, options.closeGapsPx) + 1) / 2;
    int next = 1;
    if (radius > 0) {
        const std::vector<uint8_t> widened = withinDistanceOf(line, w, h, radius);
        next = labelComponents(label, w, h, next, [&](int p) { return !widened[p]; });
        // 2. Each region grows back to the real lines; ground that the widening swallowed
        //    whole (a narrow strip between two lines) becomes a region of its own.
        grow(label, w, h, [&](int p) { return !line[p]; });
    }
    next = labelComponents(label, w, h, next, [&](int p) { return !line[p]; });

    // 3. Which regions stay: large enough, and not the outside ground unless asked for.
    std::vector<Stats> stats(next);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int32_t r = label[y * w + x];
            if (r <= 0)
                continue;
            Stats &s = stats[r];
            ++s.area;
            s.sumX += x;
            s.sumY += y;
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
                s.touchesEdge = true;
        }
    const double minArea = std::max(1.0, options.minRegionPercent / 100.0 * double(w) * h);
    std::vector<int> kept;
    for (int r = 1; r < next; ++r)
        if (stats[r].area >= minArea && (options.background || !stats[r].touchesEdge))
            kept.push_back(r);
    if (int(kept.size()) > MaxImportedRegions) {
        std::sort(kept.begin(), kept.end(), [&](int a, int b) { return stats[a].area > stats[b].area; });
        kept.resize(MaxImportedRegions);
        map.capped = true;
    }

    // 4. Reading order of the centres: bands of a tenth of the height, top to bottom, each
    //    left to right.
    const double band = std::max(1.0, h / 10.0);
    std::sort(kept.begin(), kept.end(), [&](int a, int b) {
        const double ax = stats[a].sumX / stats[a].area, ay = stats[a].sumY / stats[a].area;
        const double bx = stats[b].sumX / stats[b].area, by = stats[b].sumY / stats[b].area;
        const int bandA = int(ay / band), bandB = int(by / band);
        if (bandA != bandB)
            return bandA < bandB;
        return ax != bx ? ax < bx : ay < by;
    });
    std::vector<int32_t> number(next, 0);
    for (size_t i = 0; i < kept.size(); ++i)
        number[kept[i]] = int32_t(i + 1);
    // The outside ground, when it is no region, is kept apart (-1) so that nothing grows into it.
    for (int32_t &r : label)
        r = r > 0 ? (number[r] > 0 ? number[r] : (options.background || !stats[r].touchesEdge ? 0 : -1)) : 0;
    map.count = int(kept.size());

    // 5. Line pixels and crumbs go to the nearest region, so the regions fill the picture under
    //    the line art with no gap between them.
    grow(label, w, h, [](int) { return true; });
    for (int32_t &r : label)
        r = std::max(r, 0);
    map.interior = interiorPoints(map);
    return map;
}
