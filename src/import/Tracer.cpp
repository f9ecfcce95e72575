/*
 * Packs the marked pixels of a rectangle into potrace's one-bit bitmap and traces it. Each closed
 * curve potrace returns is appended as a subpath of one odd-even QPainterPath, shifted back to
 * whole-mask coordinates. An empty area, or a failure to get parameters or to trace, gives an
 * empty path.
 */
#include "Tracer.h"

#include <potracelib.h>

#include <memory>

namespace {

// Pixels per potrace word, since each pixel is one bit.
constexpr int WordBits = int(sizeof(potrace_word) * 8);

void addCurve(QPainterPath &path, const potrace_curve_t &curve, QPointF offset)
{
    if (curve.n <= 0)
        return;
    auto at = [&](const potrace_dpoint_t &p) { return QPointF(p.x, p.y) + offset; };
    // Every segment ends at its c[i][2], so the subpath starts where the last segment ends and
    // returns there.
    path.moveTo(at(curve.c[curve.n - 1][2]));
    for (int i = 0; i < curve.n; ++i) {
        // For a corner, c[i][1] is the vertex, reached and left by straight lines; otherwise
        // c[i][0] and c[i][1] are the Bézier control points.
        if (curve.tag[i] == POTRACE_CORNER) {
            path.lineTo(at(curve.c[i][1]));
            path.lineTo(at(curve.c[i][2]));
        } else {
            path.cubicTo(at(curve.c[i][0]), at(curve.c[i][1]), at(curve.c[i][2]));
        }
    }
    path.closeSubpath();
}

} // namespace

QPainterPath traceOutlines(QRect area, const std::function<bool(int x, int y)> &marked, int speckArea)
{
    QPainterPath path;
    path.setFillRule(Qt::OddEvenFill);
    if (area.isEmpty())
        return path;
    const int w = area.width(), h = area.height();
    // Words per row, rounded up: with 64-bit words, a width of 70 needs 2.
    const int dy = (w + WordBits - 1) / WordBits;
    std::vector<potrace_word> words(size_t(dy) * h, 0);
    for (int y = 0; y < h; ++y) {
        potrace_word *row = words.data() + size_t(y) * dy;
        // The leftmost pixel of each word goes in its most significant bit: x = 0 sets bit 63 of a
        // 64-bit word, x = 64 bit 63 of the next.
        for (int x = 0; x < w; ++x)
            if (marked(area.left() + x, area.top() + y))
                row[x / WordBits] |= potrace_word(1) << (WordBits - 1 - x % WordBits);
    }
    potrace_bitmap_t bitmap{w, h, dy, words.data()};
    std::unique_ptr<potrace_param_t, decltype(&potrace_param_free)> param(potrace_param_default(), potrace_param_free);
    if (!param)
        return path;
    // potrace's speck threshold: shapes of that small an area are not traced.
    param->turdsize = speckArea;
    std::unique_ptr<potrace_state_t, decltype(&potrace_state_free)> state(potrace_trace(param.get(), &bitmap), potrace_state_free);
    if (!state || state->status != POTRACE_STATUS_OK)
        return path;
    for (const potrace_path_t *p = state->plist; p; p = p->next)
        addCurve(path, p->curve, QPointF(area.topLeft()));
    return path;
}
