#include "LineMask.h"

#include "FlatFills.h"

#include <algorithm>
#include <array>

namespace {

// Lightness with colour counted as light: a red or blue fill is ground, a grey stroke is line.
inline int lightness(QRgb c)
{
    const int r = qRed(c), g = qGreen(c), b = qBlue(c);
    const int luma = (r * 299 + g * 587 + b * 114) / 1000;
    const int chroma = std::max({r, g, b}) - std::min({r, g, b});
    const int a = qAlpha(c);
    // Transparent parts of a picture are ground, as on white paper.
    return 255 - (255 - std::min(255, luma + chroma)) * a / 255;
}

// A line thinner than a pixel, as on a page printed small, is never as dark as the ink: it
// greys the one or two pixels it crosses. Such a pixel is line when it is clearly darker than the
// paper two pixels away on both sides, left and right or above and below (whatever its slant, a
// thin line is clear of one pair); a flat shade never is, nor its corners, as a diagonal pair
// would take them.
void markFaintStrokes(LineMask &mask, const std::vector<uint8_t> &light, int paper)
{
    const int w = mask.width, h = mask.height;
    const int margin = std::max(12, paper / 8);
    const int steps[2] = {2, 2 * w};
    for (int y = 2; y < h - 2; ++y)
        for (int x = 2; x < w - 2; ++x) {
            const int p = y * w + x;
            if (mask.line[p] || light[p] + margin > paper)
                continue;
            for (int step : steps)
                if (std::min(light[p - step], light[p + step]) >= light[p] + margin) {
                    mask.line[p] = 1;
                    break;
                }
        }
}

} // namespace

LineMask lineMaskOf(const QImage &picture, bool faintStrokes)
{
    const QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    LineMask mask{image.width(), image.height(), {}};
    std::vector<uint8_t> light(size_t(mask.width) * mask.height);
    std::array<int64_t, 256> histogram{};
    for (int y = 0; y < mask.height; ++y) {
        const QRgb *row = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        uint8_t *out = light.data() + size_t(y) * mask.width;
        for (int x = 0; x < mask.width; ++x) {
            out[x] = uint8_t(lightness(row[x]));
            ++histogram[out[x]];
        }
    }
    // The paper's shade: most of a colouring page is paper, so the upper quartile is paper
    // even on a grey scan. Lines are what is clearly darker than it.
    const int64_t total = int64_t(light.size());
    int64_t seen = 0;
    int paper = 255;
    for (int v = 0; v < 256; ++v) {
        seen += histogram[v];
        if (seen * 4 >= total * 3) {
            paper = v;
            break;
        }
    }
    const int threshold = std::clamp(paper * 6 / 10, 40, 160);
    mask.line.resize(light.size());
    for (size_t i = 0; i < light.size(); ++i)
        mask.line[i] = light[i] < threshold;
    if (faintStrokes)
        markFaintStrokes(mask, light, paper);
    releaseFlatFills(mask, light, paper);
    return mask;
}

void removeSpecks(LineMask &mask, int maxArea)
{
    if (maxArea <= 0)
        return;
    const int w = mask.width, h = mask.height;
    std::vector<uint8_t> seen(mask.line.size());
    std::vector<int> component, stack;
    for (int start = 0; start < w * h; ++start) {
        if (!mask.line[start] || seen[start])
            continue;
        component.clear();
        stack.assign(1, start);
        seen[start] = 1;
        bool small = true;
        while (!stack.empty()) {
            const int p = stack.back();
            stack.pop_back();
            if (small) {
                component.push_back(p);
                if (int(component.size()) >= maxArea)
                    small = false;
            }
            const int x = p % w, y = p / w;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                        continue;
                    const int q = ny * w + nx;
                    if (mask.line[q] && !seen[q]) {
                        seen[q] = 1;
                        stack.push_back(q);
                    }
                }
        }
        if (small)
            for (int p : component)
                mask.line[p] = 0;
    }
}
