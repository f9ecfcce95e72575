/*
 * Measures how far each pixel lies from marked pixels, given as width × height bytes row by row.
 * squaredDistanceTo runs an exact one-dimensional envelope down each column, then along each row,
 * reusing buffers; withinDistanceOf tests only a radius, from capped runs along rows;
 * chamferDistanceTo sweeps forward, then backward. Unreached pixels hold Far.
 */
#include "DistanceTransform.h"

#include <algorithm>
#include <limits>

namespace {

// Stands for no marked pixel: a quarter of the int32 range, so adding a chamfer step or a capped
// squared distance never overflows.
constexpr int32_t Far = std::numeric_limits<int32_t>::max() / 4;

// One row or column: out[q] = min over p of (q - p)^2 + f[p].
void envelope(const int32_t *f, int n, int32_t *out, std::vector<int> &v, std::vector<double> &z)
{
    // v holds the indices of the parabolas on the lower envelope, and z[k]..z[k+1] is the span
    // where v[k] is lowest; index 0 is seeded even when f[0] is Far.
    int k = 0;
    v[0] = 0;
    z[0] = -1e300;
    z[1] = 1e300;
    for (int q = 1; q < n; ++q) {
        if (f[q] >= Far)
            continue;
        while (true) {
            const int p = v[k];
            if (f[p] >= Far) { // an empty start: the new parabola replaces it
                v[k] = q;
                break;
            }
            // Where the parabolas rooted at p and q cross; e.g. f[0] = 0 and f[4] = 0 cross at (16
            // − 0) / 8 = 2, the midpoint.
            const double s = ((double(f[q]) + double(q) * q) - (double(f[p]) + double(p) * p)) / (2.0 * (q - p));
            // A crossing before v[k]'s span starts means p is never lowest: drop it and test the
            // one below.
            if (s <= z[k]) {
                if (k == 0) {
                    v[0] = q;
                    break;
                }
                --k;
                continue;
            }
            ++k;
            v[k] = q;
            z[k] = s;
            break;
        }
        z[k + 1] = 1e300;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        // Advance to the parabola whose span covers q.
        while (z[k + 1] < q)
            ++k;
        const int p = v[k];
        // v[0] stays a Far entry only when the whole line is Far, so such lines stay Far.
        out[q] = f[p] >= Far ? Far : int32_t(std::min<int64_t>(Far, int64_t(q - p) * (q - p) + f[p]));
    }
}

} // namespace

std::vector<int32_t> squaredDistanceTo(const std::vector<uint8_t> &marked, int width, int height)
{
    std::vector<int32_t> d(size_t(width) * height);
    for (size_t i = 0; i < d.size(); ++i)
        d[i] = marked[i] ? 0 : Far;
    // Scratch sized for the longer side serves both passes; z is read at k + 1, one past the last
    // parabola.
    const int n = std::max(width, height);
    std::vector<int32_t> line(n), out(n);
    std::vector<int> v(n + 1);
    std::vector<double> z(n + 2);
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y)
            line[y] = d[size_t(y) * width + x];
        envelope(line.data(), height, out.data(), v, z);
        for (int y = 0; y < height; ++y)
            d[size_t(y) * width + x] = out[y];
    }
    // Rows run on the column results, combining both axes into the squared Euclidean distance.
    for (int y = 0; y < height; ++y) {
        int32_t *row = d.data() + size_t(y) * width;
        std::copy(row, row + width, line.begin());
        envelope(line.data(), width, row, v, z);
    }
    return d;
}

std::vector<uint8_t> withinDistanceOf(const std::vector<uint8_t> &marked, int width, int height, int radius)
{
    const size_t size = size_t(std::max(0, width)) * std::max(0, height);
    std::vector<uint8_t> near(size, 0);
    if (size == 0 || radius < 0)
        return near;
    // Squared distance along each row to the nearest marked pixel of that row, capped past
    // the radius.
    const int cap = radius + 1;
    std::vector<int32_t> across(size);
    for (int y = 0; y < height; ++y) {
        const uint8_t *m = marked.data() + size_t(y) * width;
        int32_t *a = across.data() + size_t(y) * width;
        int run = cap;
        for (int x = 0; x < width; ++x) {
            // Runs saturate at radius + 1, so squares stay small; with radius 3 a pixel five away
            // still reads 4, squared 16, beyond any room.
            run = m[x] ? 0 : std::min(cap, run + 1);
            a[x] = run;
        }
        run = cap;
        for (int x = width - 1; x >= 0; --x) {
            run = m[x] ? 0 : std::min(cap, run + 1);
            a[x] = std::min(a[x], run) * std::min(a[x], run);
        }
    }
    // A pixel is near when some row within the radius has a marked pixel close enough across.
    for (int y = 0; y < height; ++y) {
        uint8_t *out = near.data() + size_t(y) * width;
        for (int dy = -radius; dy <= radius; ++dy) {
            const int row = y + dy;
            if (row < 0 || row >= height)
                continue;
            const int32_t *a = across.data() + size_t(row) * width;
            // Horizontal room left after dy rows: radius 3 and dy 2 give 5, so a marked pixel 2
            // across (4 ≤ 5) is within √8 < 3.
            const int32_t room = radius * radius - dy * dy;
            for (int x = 0; x < width; ++x)
                out[x] |= uint8_t(a[x] <= room);
        }
    }
    return near;
}

std::vector<int32_t> chamferDistanceTo(const std::vector<uint8_t> &marked, int width, int height)
{
    std::vector<int32_t> d(size_t(std::max(0, width)) * std::max(0, height));
    for (size_t i = 0; i < d.size(); ++i)
        d[i] = marked[i] ? 0 : Far;
    // Steps cost 3 straight and 4 diagonal, in thirds of a pixel: two right and one down from a
    // mark costs 3 + 4 = 7, about 2.33 against √5 ≈ 2.24.
    const auto relax = [](int32_t &at, int32_t from, int32_t step) { at = std::min(at, from + step); };
    for (int y = 0; y < height; ++y) {
        int32_t *row = d.data() + size_t(y) * width;
        const int32_t *up = y > 0 ? row - width : nullptr;
        for (int x = 0; x < width; ++x) {
            if (x > 0)
                relax(row[x], row[x - 1], 3);
            if (up) {
                relax(row[x], up[x], 3);
                if (x > 0)
                    relax(row[x], up[x - 1], 4);
                if (x + 1 < width)
                    relax(row[x], up[x + 1], 4);
            }
        }
    }
    // The backward sweep mirrors the forward one, so marks below or to the right reach a pixel
    // too.
    for (int y = height - 1; y >= 0; --y) {
        int32_t *row = d.data() + size_t(y) * width;
        const int32_t *down = y + 1 < height ? row + width : nullptr;
        for (int x = width - 1; x >= 0; --x) {
            if (x + 1 < width)
                relax(row[x], row[x + 1], 3);
            if (down) {
                relax(row[x], down[x], 3);
                if (x + 1 < width)
                    relax(row[x], down[x + 1], 4);
                if (x > 0)
                    relax(row[x], down[x - 1], 4);
            }
        }
    }
    return d;
}
