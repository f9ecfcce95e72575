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

    // Along the strokes' middles, where the depth peaks, how deep and how dark (one pass).
    std::vector<int64_t> ridges(256 * 256);
    for (int y = 1; y < h - 1; ++y)
        for (int x = 1; x < w - 1; ++x) {
            const int p = y * w + x;
            const int32_t d = depth[p];
            if (mask.line[p] && d >= depth[p - 1] && d >= depth[p + 1] && d >= depth[p - w] && d >= depth[p + w])
                ++ridges[size_t(std::min<int32_t>(d, 255)) * 256 + light[p]];
        }
    // The strokes' half-width: strokes are long and fills few, so the middle depth is a stroke's.
    std::array<int64_t, 256> ridgeDepth{};
    for (int d = 0; d < 256; ++d)
        for (int v = 0; v < 256; ++v)
            ridgeDepth[d] += ridges[size_t(d) * 256 + v];
    const int halfWidth = medianOf(ridgeDepth); // thirds
    // Twice the stroke and a pixel more: joints and corners of strokes are not that thick.
    const int thick = 2 * halfWidth + 3;
    // The ink: the shade along the thin strokes' middles.
    std::array<int64_t, 256> inkShades{};
    for (int d = 0; d <= std::min(thick, 255); ++d)
        for (int v = 0; v < 256; ++v)
            inkShades[v] += ridges[size_t(d) * 256 + v];
    const int ink = medianOf(inkShades);
    const int contrast = std::max(16, (paper - ink) / 8);

    // Where a disc that thick fits (in the ground's buffer: a large page is tight on memory),
    // kept only where its shade stands apart from the ink: strokes' joints and solid black
    // shapes are thick too.
    std::vector<uint8_t> &core = ground;
    for (size_t i = 0; i < core.size(); ++i)
        core[i] = mask.line[i] && depth[i] > thick;
    std::vector<int32_t>().swap(depth);
    std::vector<int> part, stack;
    const auto flood = [&](int start, const std::vector<uint8_t> &in, std::vector<uint8_t> &seen) {
        part.clear();
        stack.assign(1, start);
        seen[start] = 1;
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            part.push_back(p);
            const int x = p % w, y = p / w;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                        continue;
                    const int q = ny * w + nx;
                    if (in[q] && !seen[q]) {
                        seen[q] = 1;
                        stack.push_back(q);
                    }
                }
        }
    };
    std::vector<uint8_t> seen(core.size());
    bool anyFill = false;
    for (int start = 0; start < w * h; ++start) {
        if (!core[start] || seen[start])
            continue;
        flood(start, core, seen);
        int64_t sum = 0;
        for (int p : part)
            sum += light[p];
        if (sum / int64_t(part.size()) - ink < contrast)
            for (int p : part)
                core[p] = 0;
        else
            anyFill = true;
    }
    if (!anyFill)
        return;

    // The thick parts whole: every disc of the thick radius that fits in the dark pixels.
    const int radius = (thick + 2) / 3;
    std::vector<uint8_t> thickPart = withinDistanceOf(core, w, h, radius);
    for (size_t i = 0; i < thickPart.size(); ++i)
        thickPart[i] = thickPart[i] && mask.line[i];

    // Each thick part on its own: its shade from its core, then fill or outline pixel by pixel.
    std::fill(seen.begin(), seen.end(), 0);
    for (int start = 0; start < w * h; ++start) {
        if (!thickPart[start] || seen[start])
            continue;
        flood(start, thickPart, seen);
        int64_t coreSum = 0, coreCount = 0;
        for (int p : part)
            if (core[p]) {
                coreSum += light[p];
                ++coreCount;
            }
        if (coreCount == 0)
            continue;
        const int fill = int(coreSum / coreCount);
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
