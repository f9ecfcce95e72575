/*
 * Interpolates a morph shape at ratio t. Every number is blended linearly and rounded, and styles
 * pair by index, with extras at the start kept as they are. The start and end record lists are
 * walked in step: each start style change consumes at most one end style change, and each start
 * edge pairs with the next end edge. The end's pen position is tracked so that a start move with
 * no end move blends toward where the end pen already is.
 */
#include "Morph.h"

#include <algorithm>
#include <cmath>

namespace swf {

namespace {

// lround rounds halves away from zero, so mix(0, 3, 0.5) is 1.5, which gives 2.
int32_t mix(int32_t a, int32_t b, double t) { return int32_t(std::lround(a + (double(b) - a) * t)); }
// With both bytes in 0..255 and t in 0..1, the blend stays in 0..255, so the narrowing keeps the
// value.
uint8_t mix8(uint8_t a, uint8_t b, double t) { return uint8_t(mix(a, b, t)); }

Rgba mix(Rgba a, Rgba b, double t) { return {mix8(a.r, b.r, t), mix8(a.g, b.g, t), mix8(a.b, b.b, t), mix8(a.a, b.a, t)}; }

Matrix mix(const Matrix &a, const Matrix &b, double t)
{
    Matrix m;
    m.a = mix(a.a, b.a, t);
    m.b = mix(a.b, b.b, t);
    m.c = mix(a.c, b.c, t);
    m.d = mix(a.d, b.d, t);
    m.tx = Twips(mix(a.tx.value, b.tx.value, t));
    m.ty = Twips(mix(a.ty.value, b.ty.value, t));
    return m;
}

Rect mix(const Rect &a, const Rect &b, double t)
{
    return {Twips(mix(a.xMin.value, b.xMin.value, t)), Twips(mix(a.xMax.value, b.xMax.value, t)),
            Twips(mix(a.yMin.value, b.yMin.value, t)), Twips(mix(a.yMax.value, b.yMax.value, t))};
}

FillStyle mix(const FillStyle &a, const FillStyle &b, double t)
{
    // Copying a keeps the start's type, spread and bitmap id. Only the colour, matrix, focal point
    // and the gradient records both ends have are blended, so extra stops at the start stay
    // unblended.
    FillStyle f = a;
    f.color = mix(a.color, b.color, t);
    f.matrix = mix(a.matrix, b.matrix, t);
    f.gradient.focalPoint = int16_t(mix(a.gradient.focalPoint, b.gradient.focalPoint, t));
    for (size_t i = 0; i < f.gradient.records.size() && i < b.gradient.records.size(); ++i) {
        f.gradient.records[i].ratio = mix8(a.gradient.records[i].ratio, b.gradient.records[i].ratio, t);
        f.gradient.records[i].color = mix(a.gradient.records[i].color, b.gradient.records[i].color, t);
    }
    return f;
}

ShapeStyles mix(const ShapeStyles &a, const ShapeStyles &b, double t)
{
    // Fills and lines past the shorter list keep the start's values. Caps, joins and flags always
    // come from the start.
    ShapeStyles s = a;
    for (size_t i = 0; i < s.fills.size() && i < b.fills.size(); ++i)
        s.fills[i] = mix(a.fills[i], b.fills[i], t);
    for (size_t i = 0; i < s.lines.size() && i < b.lines.size(); ++i) {
        LineStyle &l = s.lines[i];
        l.width = Twips(mix(a.lines[i].width.value, b.lines[i].width.value, t));
        l.color = mix(a.lines[i].color, b.lines[i].color, t);
        // A line's fill is blended only when both ends have one; otherwise the start's fill, or
        // its absence, stands.
        if (l.fill && b.lines[i].fill)
            l.fill = mix(*a.lines[i].fill, *b.lines[i].fill, t);
    }
    return s;
}

// A straight edge as the curve that draws it, its control point halfway.
Edge asCurve(const Edge &e)
{
    if (e.curved)
        return e;
    // Half the delta goes to the control and the rest to the anchor, so the two always sum to the
    // original. For dx = 5 that is 2 and 3; for dx = -5 it is -2 and -3.
    return {true, e.dx / 2, e.dy / 2, e.dx - e.dx / 2, e.dy - e.dy / 2};
}

} // namespace

Shape morphAt(const DefineMorphShape &morph, double t)
{
    // Ratios outside 0..1 are clamped, so t = 1.5 draws the end shape.
    t = std::clamp(t, 0.0, 1.0);
    Shape s;
    s.id = morph.id;
    s.version = morph.version >= 2 ? 4 : 3;
    s.bounds = mix(morph.startBounds, morph.endBounds, t);
    s.edgeBounds = mix(morph.startEdgeBounds, morph.endEdgeBounds, t);
    s.styles = mix(morph.startStyles, morph.endStyles, t);
    // Edges pair up in order; the end's style changes only move its pen.
    size_t j = 0;
    // These are running pen positions for each end. endX and endY are what a start move blends
    // toward when the end has no move of its own at that point.
    int32_t endX = 0, endY = 0, startX = 0, startY = 0;
    const auto &end = morph.endRecords;
    for (const auto &rec : morph.startRecords) {
        if (const auto *c = std::get_if<StyleChange>(&rec)) {
            StyleChange out = *c;
            out.newStyles.reset(); // the morph's styles are the only ones
            // When the end has an edge here instead of a style change, j does not advance and the
            // end pen stays where its edges left it.
            if (j < end.size() && std::holds_alternative<StyleChange>(end[j])) {
                if (const auto &m = std::get<StyleChange>(end[j]).moveTo) {
                    endX = m->first;
                    endY = m->second;
                }
                ++j;
            }
            if (c->moveTo) {
                startX = c->moveTo->first;
                startY = c->moveTo->second;
                // For example, a start move to (100, 0) with the end pen at (300, 0) gives (200,
                // 0) at t = 0.5.
                out.moveTo = std::pair{mix(startX, endX, t), mix(startY, endY, t)};
            }
            s.records.emplace_back(std::move(out));
            continue;
        }
        Edge a = std::get<Edge>(rec);
        while (j < end.size() && std::holds_alternative<StyleChange>(end[j])) { // a move only the end has
            if (const auto &m = std::get<StyleChange>(end[j]).moveTo) {
                endX = m->first;
                endY = m->second;
            }
            ++j;
        }
        // When the end has run out of edges, the start edge is paired with a zero edge of the same
        // kind, so it shrinks to nothing as t nears 1.
        Edge b = j < end.size() ? std::get<Edge>(end[j++]) : Edge{a.curved, 0, 0, 0, 0};
        // Only a mismatched pair is converted: two straight edges stay straight and two curves
        // stay curves.
        if (a.curved != b.curved) {
            a = asCurve(a);
            b = asCurve(b);
        }
        startX += a.dx + a.ax;
        startY += a.dy + a.ay;
        // Edges are deltas, so each pen advances by control plus anchor. The end position matters
        // for a later start move that finds no end move.
        endX += b.dx + b.ax;
        endY += b.dy + b.ay;
        // Blending the deltas keeps each record relative to the previous point, as the shape
        // records store them.
        s.records.emplace_back(Edge{a.curved, mix(a.dx, b.dx, t), mix(a.dy, b.dy, t), mix(a.ax, b.ax, t), mix(a.ay, b.ay, t)});
    }
    return s;
}

} // namespace swf
