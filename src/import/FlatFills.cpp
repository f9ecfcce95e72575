#include "FlatFills.h"

#include "DistanceTransform.h"

#include <algorithm>
#include <array>

namespace {

// The value below which half of the counted values lie.
int medianOf(const std::array<int64_t, 256> &histogram)
{
    int64_t total = 0;
    for (int64_t n : histogram)
        total += n;
    int64_t seen = 0;
    for (int v = 0; v < 256; ++v) {
        seen += histogram[v];
        if (seen * 2 >= total)
            return v;
    }
    return 255;
}

} // namespace

void releaseFlatFills(LineMask &mask, const std::vector<uint8_t> &light, int paper)
{
    const int w = mask.width, h = mask.height;
    if (w < 3 || h < 3)
        return;
    std::vector<uint8_t> ground(mask.line.size());
    for (size_t i = 0; i < ground.size(); ++i)
        ground[i] = !mask.line[i];
    // How deep each dark pixel lies (thirds of a pixel from the ground).
    std::vector<int32_t> depth = chamferDistanceTo(ground, w, h);

    // The strokes' half-width: the depth along their middles, where the depth peaks. Strokes
    // are long and fills few, so the middle value is a stroke's.
    std::array<int64_t, 256> ridgeDepth{};
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x) {
            const int p = y * w + x;
            const int32_t d = depth[p];
            if (mask.line[p] && d >= depth[p - 1] && d >= depth[p + 1] && d >= depth[p - w] && d >= depth[p + w])
                ++ridgeDepth[std::min<int32_t>(d, 255)];
        }
    const int halfWidth = medianOf(ridgeDepth); // thirds
    // Twice the stroke and a pixel more: joints and corners of strokes are not that thick.
    const int thick = 2 * halfWidth + 3;
    // Where a disc that thick fits (in the ground's buffer: a large page is tight on memory).
    std::vector<uint8_t> &core = ground;
    bool anyCore = false;
    for (size_t i = 0; i < core.size(); ++i) {
        core[i] = mask.line[i] && depth[i] > thick;
        anyCore = anyCore || core[i];
    }
    if (!anyCore)
        return;

    // The ink: the shade along the thin strokes' middles.
    std::array<int64_t, 256> inkShades{};
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x) {
            const int p = y * w + x;
            const int32_t d = depth[p];
            if (mask.line[p] && d <= thick && d >= depth[p - 1] && d >= depth[p + 1] && d >= depth[p - w] && d >= depth[p + w])
                ++inkShades[light[p]];
        }
    const int ink = medianOf(inkShades);
    std::vector<int32_t>().swap(depth);

    // The thick parts whole: every disc of the thick radius that fits in the dark pixels.
    const int radius = (thick + 2) / 3;
    std::vector<uint8_t> thickPart = withinDistanceOf(core, w, h, radius);
    for (size_t i = 0; i < thickPart.size(); ++i)
        thickPart[i] = thickPart[i] && mask.line[i];

    // Each thick part on its own: its shade from its core, then fill or ink.
    const int contrast = std::max(16, (paper - ink) / 8);
    std::vector<uint8_t> seen(thickPart.size());
    std::vector<int> part, stack;
    for (int start = 0; start < w * h; ++start) {
        if (!thickPart[start] || seen[start])
            continue;
        part.clear();
        stack.assign(1, start);
        seen[start] = 1;
        int64_t coreSum = 0, coreCount = 0;
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            part.push_back(p);
            if (core[p]) {
                coreSum += light[p];
                ++coreCount;
            }
            const int x = p % w, y = p / w;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                        continue;
                    const int q = ny * w + nx;
                    if (thickPart[q] && !seen[q]) {
                        seen[q] = 1;
                        stack.push_back(q);
                    }
                }
        }
        if (coreCount == 0)
            continue;
        const int fill = int(coreSum / coreCount);
        if (fill - ink < contrast)
            continue; // as dark as the lines: a solid black shape of the drawing stays line
        // Halfway between the ink and the fill: the fill's pixels are ground, its outline stays.
        const int split = (ink + fill) / 2;
        stack.clear();
        for (int p : part) {
            mask.line[p] = light[p] < split;
            if (!mask.line[p])
                stack.push_back(p);
        }
        // and so are its narrow ends, too thin for the thick part, as light as the fill.
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            const int x = p % w;
            const int next[4] = {x > 0 ? p - 1 : -1, x + 1 < w ? p + 1 : -1, p >= w ? p - w : -1, p + w < w * h ? p + w : -1};
            for (int q : next)
                if (q >= 0 && mask.line[q] && light[q] >= split) {
                    mask.line[q] = 0;
                    stack.push_back(q);
                }
        }
    }
}
