/*
 * Turns a shape's edge records into Qt paths and answers hit tests on them. Converter walks the
 * records once, moving a pen and appending each edge to the open run of every selected fill-0,
 * fill-1 and line style. A style change or a move closes those runs into per-style lists. When new
 * style arrays arrive, or at the end, emitLayer chains each fill style's runs into closed contours
 * with joinContours, splits them into separate groups with groupContours, and batches each line
 * style's runs by area. Hit tests check the stored bounds first, and a stroke outline is built
 * only on its first test.
 */
#include "ShapeGeometry.h"

#include <QPainterPathStroker>

#include <algorithm>
#include <unordered_map>

namespace {

struct Point {
    int32_t x = 0, y = 0;
    bool operator==(const Point &) const = default;
    // Packs x into the high 32 bits and y into the low 32 bits, both as unsigned, so every
    // distinct coordinate pair, negatives included, gets its own key for the start lookup in
    // joinContours.
    uint64_t key() const { return uint64_t(uint32_t(x)) << 32 | uint32_t(y); }
};

struct Segment {
    bool curved = false;
    Point control;
    Point to;
};

struct Piece {
    Point start;
    std::vector<Segment> segments;
    // A piece with no segments ends where it starts.
    Point end() const { return segments.empty() ? start : segments.back().to; }

    // Fill-0 runs lie on the other side of their edges: turned around, every run of one
    // style has the same orientation and the runs chain head to tail.
    void reverse()
    {
        // Each reversed segment keeps its control point and runs to the end of the segment before
        // it, or to the old start for the first one; e.g. start A with segments to B then C
        // becomes start C with segments to B then A.
        std::vector<Segment> r;
        r.reserve(segments.size());
        for (size_t i = segments.size(); i-- > 0;)
            r.push_back({segments[i].curved, segments[i].control, i ? segments[i - 1].to : start});
        // end() must be read before segments is replaced, because it looks at the old last
        // segment.
        start = end();
        segments = std::move(r);
    }
};

// Only the first piece of a contour opens a subpath; later pieces continue from the current point,
// which joinContours only lets them do when their start equals it.
void appendPiece(QPainterPath &path, const Piece &p, bool moveFirst)
{
    if (moveFirst)
        path.moveTo(p.start.x, p.start.y);
    for (const auto &s : p.segments) {
        if (s.curved)
            path.quadTo(s.control.x, s.control.y, s.to.x, s.to.y);
        else
            path.lineTo(s.to.x, s.to.y);
    }
}

// Chains the runs of one fill style into closed contours, one path each.
std::vector<QPainterPath> joinContours(std::vector<Piece> &pieces)
{
    std::vector<QPainterPath> contours;
    // Several pieces may start at the same point, hence the multimap; the first unused one found
    // is taken.
    std::unordered_multimap<uint64_t, size_t> byStart;
    byStart.reserve(pieces.size());
    for (size_t i = 0; i < pieces.size(); ++i)
        byStart.emplace(pieces[i].start.key(), i);
    std::vector<bool> used(pieces.size(), false);
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (used[i])
            continue;
        used[i] = true;
        const Point first = pieces[i].start;
        QPainterPath path;
        appendPiece(path, pieces[i], true);
        size_t segments = pieces[i].segments.size();
        Point end = pieces[i].end();
        // Follows pieces whose start matches the current end until the contour returns to its
        // first point; when no unused piece continues it, the chain stops there and closeSubpath
        // still closes it with a straight line.
        while (!(end == first)) {
            auto [lo, hi] = byStart.equal_range(end.key());
            auto next = std::find_if(lo, hi, [&](const auto &e) { return !used[e.second]; });
            if (next == hi)
                break;
            used[next->second] = true;
            appendPiece(path, pieces[next->second], false);
            segments += pieces[next->second].segments.size();
            end = pieces[next->second].end();
        }
        // segments counts the contour's edges; a contour without any is dropped.
        if (segments) {
            path.closeSubpath();
            contours.push_back(std::move(path));
        }
    }
    return contours;
}

// Puts contours whose bounding boxes overlap, directly or through others, into one path.
// Contours apart from each other cannot change each other's inside under either fill rule.
void groupContours(std::vector<QPainterPath> contours, Qt::FillRule rule, FillPart &out)
{
    const size_t n = contours.size();
    std::vector<QRectF> box(n);
    for (size_t i = 0; i < n; ++i)
        box[i] = contours[i].controlPointRect();
    std::vector<size_t> parent(n);
    for (size_t i = 0; i < n; ++i)
        parent[i] = i;
    // Union-find root lookup with path halving: each step points a node at its grandparent.
    auto root = [&](size_t i) {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };
    // Sweep along x: only boxes still open at a box's left edge can overlap it.
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) { return box[a].left() < box[b].left(); });
    std::vector<size_t> open;
    for (size_t i : order) {
        // Drops boxes that end left of this one; the rest start at or before its left edge and
        // reach it, so only the y ranges still need checking. Touching edges count as overlapping.
        std::erase_if(open, [&](size_t j) { return box[j].right() < box[i].left(); });
        for (size_t j : open)
            if (box[j].top() <= box[i].bottom() && box[i].top() <= box[j].bottom())
                parent[root(i)] = root(j);
        open.push_back(i);
    }
    std::unordered_map<size_t, size_t> groupOf;
    for (size_t i = 0; i < n; ++i) {
        // Groups are numbered in the order of their first contour, and each new group's path gets
        // the requested fill rule.
        auto [it, added] = groupOf.emplace(root(i), out.paths.size());
        if (added) {
            out.paths.emplace_back();
            out.paths.back().setFillRule(rule);
            out.bounds.emplace_back();
        }
        out.paths[it->second].addPath(contours[i]);
        out.bounds[it->second] |= box[i];
    }
}

class Converter {
public:
    Converter(const swf::ShapeStyles &styles, bool nonZero) : m_styles(styles), m_rule(nonZero ? Qt::WindingFill : Qt::OddEvenFill)
    {
        // Sizes the per-style run lists before any edge can be flushed into them.
        resetPending();
    }

    ShapeGeometry run(const std::vector<swf::ShapeRecord> &records)
    {
        for (const auto &rec : records) {
            if (const auto *e = std::get_if<swf::Edge>(&rec))
                edge(*e);
            else
                change(std::get<swf::StyleChange>(rec));
        }
        // Closes the last open runs and emits the final layer; m_out is then moved out, leaving it
        // empty.
        flushAll();
        emitLayer();
        return std::move(m_out);
    }

private:
    // A style slot, where 0 means none, and the run drawn with it since the last flush.
    struct Active {
        uint32_t style = 0;
        Piece piece;
    };

    void edge(const swf::Edge &e)
    {
        ++m_out.edgeCount;
        Segment s;
        s.curved = e.curved;
        // A curved edge's deltas are relative: the control point is offset from the pen and the
        // anchor from the control point. E.g. pen (100,0), dx 50, dy 0, ax 50, ay 50 gives control
        // (150,0) and end (200,50).
        if (e.curved) {
            s.control = {m_pen.x + e.dx, m_pen.y + e.dy};
            s.to = {s.control.x + e.ax, s.control.y + e.ay};
        } else {
            s.to = {m_pen.x + e.dx, m_pen.y + e.dy};
        }
        // The same segment goes to every selected style, so one edge can border two fills and
        // carry a line at once.
        for (Active *a : {&m_fill0, &m_fill1, &m_line})
            if (a->style)
                a->piece.segments.push_back(s);
        m_pen = s.to;
    }

    void change(const swf::StyleChange &c)
    {
        // New style arrays start a new layer: everything pending is emitted against the old arrays
        // before they are replaced.
        if (c.newStyles) {
            flushAll();
            emitLayer();
            m_styles = *c.newStyles;
            resetPending();
            // Indexes chosen before refer to the old arrays.
            m_fill0.style = m_fill1.style = m_line.style = 0;
        }
        // A move breaks every run. flushAll starts the new pieces at the old pen, so restart is
        // needed after the pen moves.
        if (c.moveTo) {
            flushAll();
            m_pen = {c.moveTo->first, c.moveTo->second};
            restart();
        }
        // Selecting a style flushes that slot first, so the finished run ends at the current pen
        // and the next one starts there.
        if (c.fill0)
            select(m_fill0, *c.fill0, m_styles.fills.size(), Kind::Fill0);
        if (c.fill1)
            select(m_fill1, *c.fill1, m_styles.fills.size(), Kind::Fill1);
        if (c.line)
            select(m_line, *c.line, m_styles.lines.size(), Kind::Line);
    }

    enum class Kind { Fill0, Fill1, Line };

    void select(Active &a, uint32_t index, size_t count, Kind kind)
    {
        flush(a, kind);
        // Indexes are 1-based, so count itself is the last valid style; 0 stays 0.
        a.style = index <= count ? index : 0; // out of range means no style
    }

    void flush(Active &a, Kind kind)
    {
        // Empty runs and runs without a style are discarded; either way the slot gets a fresh
        // piece starting at the pen.
        if (a.style && !a.piece.segments.empty()) {
            if (kind == Kind::Fill0)
                a.piece.reverse();
            // Lists are indexed by style number and sized count + 1 by resetPending, so select's
            // range check keeps this index in bounds.
            auto &target = kind == Kind::Line ? m_lines[a.style] : m_fills[a.style];
            target.push_back(std::move(a.piece));
        }
        a.piece = Piece{m_pen, {}};
    }

    void flushAll()
    {
        flush(m_fill0, Kind::Fill0);
        flush(m_fill1, Kind::Fill1);
        flush(m_line, Kind::Line);
    }

    void restart()
    {
        for (Active *a : {&m_fill0, &m_fill1, &m_line})
            a->piece = Piece{m_pen, {}};
    }

    void resetPending()
    {
        // Slot 0 stands for no style and is never filled; slot i belongs to the style at array
        // element i - 1.
        m_fills.assign(m_styles.fills.size() + 1, {});
        m_lines.assign(m_styles.lines.size() + 1, {});
    }

    // Fills in style order, then strokes in style order; a later layer draws over this one.
    void emitLayer()
    {
        ShapeLayer layer;
        for (size_t i = 1; i < m_fills.size(); ++i) {
            if (m_fills[i].empty())
                continue;
            FillPart part{m_styles.fills[i - 1], {}, {}};
            groupContours(joinContours(m_fills[i]), m_rule, part);
            if (part.paths.empty())
                continue;
            for (const QRectF &b : part.bounds)
                m_out.bounds |= b;
            layer.fills.push_back(std::move(part));
        }
        for (size_t i = 1; i < m_lines.size(); ++i) {
            if (m_lines[i].empty())
                continue;
            StrokePart part{m_styles.lines[i - 1], {}, {}, std::nullopt};
            QPainterPath batch;
            QRectF batchBounds;
            for (const auto &piece : m_lines[i]) {
                QPainterPath p;
                appendPiece(p, piece, true);
                if (piece.end() == piece.start)
                    p.closeSubpath();
                // Batching uses each run's control-point box, which is never smaller than the run
                // itself.
                const QRectF b = p.controlPointRect();
                const QRectF joined = batchBounds | b;
                // Small nearby runs (hatching) stay together, up to about 100 pixels across;
                // a larger run gets a path of its own.
                const double span = std::max(2000.0, 1.5 * std::max(b.width(), b.height()));
                // E.g. 50-twip hatch strokes keep joining one batch until it would exceed 2000
                // twips on either side; for a run 3000 twips across the limit becomes 4500. An
                // empty batch always takes the run.
                if (!batch.isEmpty() && (joined.width() > span || joined.height() > span)) {
                    part.paths.push_back(std::move(batch));
                    batch = QPainterPath();
                    batchBounds = QRectF();
                }
                batch.addPath(p);
                batchBounds |= b;
            }
            if (!batch.isEmpty())
                part.paths.push_back(std::move(batch));
            // Bounds grow by half the line width plus 20 twips; e.g. a 40-twip line adds 40 on
            // each side.
            const double half = m_styles.lines[i - 1].width.value / 2.0 + 20;
            for (const auto &p : part.paths) {
                part.bounds.push_back(p.controlPointRect().adjusted(-half, -half, half, half));
                m_out.bounds |= part.bounds.back();
            }
            layer.strokes.push_back(std::move(part));
        }
        // Layers with nothing to draw are left out, but the pending lists are reset either way.
        if (!layer.fills.empty() || !layer.strokes.empty())
            m_out.layers.push_back(std::move(layer));
        resetPending();
    }

    swf::ShapeStyles m_styles;
    Qt::FillRule m_rule;
    Point m_pen;
    Active m_fill0, m_fill1, m_line;
    std::vector<std::vector<Piece>> m_fills, m_lines;
    ShapeGeometry m_out;
};

} // namespace

ShapeGeometry convertShape(const swf::Shape &shape)
{
    // Shapes declaring nonzero winding fill with Qt's winding rule, all others with even-odd.
    return Converter(shape.styles, shape.nonZeroWinding()).run(shape.records);
}

QPainterPath convertGlyph(const std::vector<swf::ShapeRecord> &records)
{
    // One default fill style makes index 1 pass select's range check, so the glyph's runs are
    // kept.
    swf::ShapeStyles styles;
    styles.fills.resize(1);
    const ShapeGeometry g = Converter(styles, false).run(records);
    QPainterPath out;
    out.setFillRule(Qt::OddEvenFill);
    // Every fill group of every layer is merged into one even-odd path.
    for (const auto &layer : g.layers)
        for (const auto &f : layer.fills)
            for (const auto &p : f.paths)
                out.addPath(p);
    return out;
}

bool ShapeGeometry::fillContains(const QPointF &p) const
{
    // The shape's overall bounds reject most misses before any path is tested, then each group's
    // own box is checked before its path.
    if (!bounds.contains(p))
        return false;
    for (const auto &layer : layers)
        for (const auto &f : layer.fills)
            for (size_t i = 0; i < f.paths.size(); ++i)
                if (f.bounds[i].contains(p) && f.paths[i].contains(p))
                    return true;
    return false;
}

bool ShapeGeometry::strokeContains(const QPointF &p, double minWidth) const
{
    if (!bounds.adjusted(-minWidth, -minWidth, minWidth, minWidth).contains(p))
        return false;
    for (const auto &layer : layers) {
        for (const auto &s : layer.strokes) {
            // The outline is built once per stroke part and cached in the mutable hitArea; its
            // width is at least minWidth, so thin lines stay hittable.
            if (!s.hitArea) {
                QPainterPathStroker stroker;
                stroker.setWidth(std::max<double>(s.style.width.value, minWidth));
                stroker.setCapStyle(Qt::RoundCap);
                stroker.setJoinStyle(Qt::RoundJoin);
                QPainterPath outline;
                for (const auto &p : s.paths)
                    outline.addPath(stroker.createStroke(p));
                // Winding fill makes a point inside any stroked run count, even where outlines
                // overlap.
                outline.setFillRule(Qt::WindingFill);
                s.hitArea = outline;
            }
            if (s.hitArea->contains(p))
                return true;
        }
    }
    return false;
}

void ShapeGeometry::addFillsTo(QPainterPath &out, const QTransform &t) const
{
    // Every fill path is mapped by t and keeps its own fill rule inside out.
    for (const auto &layer : layers)
        for (const auto &f : layer.fills)
            for (const auto &p : f.paths)
                out.addPath(t.map(p));
}
