/*
 * Turns painted Qt paths into one DefineShape4 record list. Fill and line styles get 1-based
 * indices without duplicates. Each subpath is written as a style change followed by straight or
 * quadratic edges in twips, and cubic curves are split into quadratics within curveTolerance. For
 * fills, sidedOutlines decides for each outline whether the colour goes in fill0 or fill1 by
 * probing the area on either side. shapeFromPaths also builds two bounds: the edge bounds from the
 * paths, and the painted bounds widened by the strokes.
 */
#include "ShapeFromPath.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal curveTolerance = 0.1; // pixels

struct TwipPoint {
    int32_t x = 0, y = 0;
    bool operator==(const TwipPoint &) const = default;
};

TwipPoint twips(QPointF p)
{
    // 20 twips per pixel, rounded: 1.26 px becomes 25.2, which rounds to 25.
    return {int32_t(std::lround(p.x() * 20)), int32_t(std::lround(p.y() * 20))};
}

swf::Rgba rgba(const QColor &c)
{
    return {uint8_t(c.red()), uint8_t(c.green()), uint8_t(c.blue()), uint8_t(c.alpha())};
}

swf::LineStyle lineStyle(const QPen &pen)
{
    swf::LineStyle l;
    // The width is at least 1 twip, so a 0.02 px pen (0.4 twips) is still drawn.
    l.width = swf::Twips(std::max<int32_t>(1, int32_t(std::lround(pen.widthF() * 20))));
    l.color = rgba(pen.color());
    l.extended = true;
    switch (pen.capStyle()) {
    case Qt::FlatCap: l.startCap = l.endCap = swf::LineStyle::NoCap; break;
    case Qt::SquareCap: l.startCap = l.endCap = swf::LineStyle::SquareCap; break;
    // Round and any other cap become RoundCap.
    default: l.startCap = l.endCap = swf::LineStyle::RoundCap; break;
    }
    switch (pen.joinStyle()) {
    case Qt::MiterJoin:
    case Qt::SvgMiterJoin:
        l.join = swf::LineStyle::MiterJoin;
        // The miter limit is clamped to 1..255 and stored in 8.8 fixed point: a limit of 4 becomes
        // 1024.
        l.miterLimit = uint16_t(std::clamp(pen.miterLimit(), 1.0, 255.0) * 256);
        break;
    case Qt::BevelJoin: l.join = swf::LineStyle::BevelJoin; break;
    // Round and any other join become RoundJoin.
    default: l.join = swf::LineStyle::RoundJoin; break;
    }
    return l;
}

// Returns the 1-based position of an equal style, or appends the style and returns the new size. 0
// is left free for "no style".
template <typename T>
uint32_t styleIndex(std::vector<T> &styles, const T &style)
{
    const auto found = std::find(styles.begin(), styles.end(), style);
    if (found != styles.end())
        return uint32_t(found - styles.begin() + 1);
    styles.push_back(style);
    return uint32_t(styles.size());
}

QList<QPainterPath> subpaths(const QPainterPath &path)
{
    QList<QPainterPath> out;
    // A new subpath starts at each move. A curve element takes the two data elements after it,
    // which are skipped.
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            out.append(QPainterPath(e));
        } else if (e.isLineTo()) {
            out.last().lineTo(e);
        } else if (e.isCurveTo()) {
            out.last().cubicTo(e, path.elementAt(i + 1), path.elementAt(i + 2));
            i += 2;
        }
    }
    return out;
}

// Which side of a closed outline the area lies on, asked of the area itself at points along
// the outline; nothing when it lies on both sides somewhere or changes sides (outlines that
// cross or overlap).
std::optional<bool> areaOnRight(const QPainterPath &outline, const QPainterPath &area)
{
    // Probes the midpoints of 16 equal parts (t = 1/32, 3/32, …, 31/32), a quarter pixel to either
    // side. The tangent comes from points 0.001 apart along the outline.
    constexpr int samples = 16;
    constexpr qreal reach = 0.25, step = 0.001;
    int right = 0, left = 0, both = 0;
    for (int k = 0; k < samples; ++k) {
        const qreal t = (k + 0.5) / samples;
        const QPointF p = outline.pointAtPercent(t);
        const QPointF d = outline.pointAtPercent(std::min(t + step, 1.0)) - outline.pointAtPercent(std::max(t - step, 0.0));
        const qreal length = std::hypot(d.x(), d.y());
        // A sample with no tangent direction decides nothing.
        if (length == 0)
            continue;
        // Heading along +x, d = (1, 0) gives a normal of (0, 0.25), which points down the screen:
        // the traveller's right hand.
        const QPointF normal(-d.y() / length * reach, d.x() / length * reach); // the right hand on a y-down stage
        const bool r = area.contains(p + normal), l = area.contains(p - normal);
        right += r && !l;
        left += l && !r;
        both += l && r;
    }
    // A side is chosen only when every deciding sample agrees and none finds area on both sides.
    if (both == 0 && right > 0 && left == 0)
        return true;
    if (both == 0 && left > 0 && right == 0)
        return false;
    return std::nullopt;
}

struct SidedOutline {
    QPainterPath outline;
    bool fillOnRight = true;
};

// The shoelace formula on the flattened outline. Example: (0,0), (1,0), (1,1), (0,1) sums to 2,
// giving area 1. On a y-down stage, a positive area means the inside lies on the right of travel.
qreal signedArea(const QPainterPath &outline)
{
    const QPolygonF polygon = outline.toFillPolygon();
    qreal sum = 0;
    for (qsizetype i = 0; i < polygon.size(); ++i) {
        const QPointF a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        sum += a.x() * b.y() - b.x() * a.y();
    }
    return sum / 2;
}

// Outlines that cross or overlap are made simple first (curves then become short lines, but
// fills lie under the line art, so nobody sees it).
std::vector<SidedOutline> sidedOutlines(const QPainterPath &area, bool simple = false)
{
    std::vector<SidedOutline> out;
    for (const QPainterPath &outline : subpaths(area)) {
        const auto side = areaOnRight(outline, area);
        // The first undecided outline restarts the whole area on its simplified form, once only.
        // After that, undecided outlines fall back to the sign of their area.
        if (!side && !simple)
            return sidedOutlines(area.simplified(), true);
        out.push_back({outline, side.value_or(signedArea(outline) > 0)});
    }
    return out;
}

class RecordWriter {
public:
    explicit RecordWriter(std::vector<swf::ShapeRecord> &records) : m_records(records) {}

    void begin(QPointF start, uint32_t fill0, uint32_t fill1, uint32_t line)
    {
        // A style change moves to an absolute point and sets the styles. Later edges are relative
        // to the pen.
        m_start = m_pen = twips(start);
        swf::StyleChange change;
        change.moveTo = std::pair{m_pen.x, m_pen.y};
        change.fill0 = fill0;
        change.fill1 = fill1;
        change.line = line;
        m_records.emplace_back(change);
    }
    void lineTo(QPointF to)
    {
        const TwipPoint p = twips(to);
        // An edge that rounds to zero length is dropped.
        if (p == m_pen)
            return;
        m_records.emplace_back(swf::Edge{false, p.x - m_pen.x, p.y - m_pen.y, 0, 0});
        m_pen = p;
    }
    void quadTo(QPointF control, QPointF to)
    {
        const TwipPoint c = twips(control), p = twips(to);
        // A quadratic whose control coincides with an end is written as a straight line.
        if (p == m_pen || c == m_pen || c == p)
            return lineTo(to);
        // In a curved edge, the control is relative to the pen and the anchor is relative to the
        // control.
        m_records.emplace_back(swf::Edge{true, c.x - m_pen.x, c.y - m_pen.y, p.x - c.x, p.y - c.y});
        m_pen = p;
    }
    // A fill outline must end exactly where it began.
    void close()
    {
        // Rounding can leave the pen short of the start, so a closing edge is added. The pen is
        // then reset to the start.
        if (m_pen != m_start)
            m_records.emplace_back(swf::Edge{false, m_start.x - m_pen.x, m_start.y - m_pen.y, 0, 0});
        m_pen = m_start;
    }

    void outline(const QPainterPath &path, uint32_t fill0, uint32_t fill1, uint32_t line)
    {
        for (const QPainterPath &sub : subpaths(path)) {
            QPointF at = sub.elementAt(0);
            begin(at, fill0, fill1, line);
            for (int i = 1; i < sub.elementCount(); ++i) {
                const QPainterPath::Element e = sub.elementAt(i);
                if (e.isLineTo()) {
                    lineTo(e);
                    at = e;
                } else if (e.isCurveTo()) {
                    const QPointF end = sub.elementAt(i + 2);
                    for (const auto &[control, to] : quadraticsFromCubic(at, e, sub.elementAt(i + 1), end, curveTolerance))
                        quadTo(control, to);
                    at = end;
                    i += 2;
                }
            }
            // Only fill outlines are closed. A stroke keeps its subpaths' own ends.
            if (fill0 || fill1)
                close();
        }
    }

private:
    std::vector<swf::ShapeRecord> &m_records;
    TwipPoint m_start, m_pen;
};

} // namespace

QList<std::pair<QPointF, QPointF>> quadraticsFromCubic(QPointF p0, QPointF p1, QPointF p2, QPointF p3, qreal tolerance)
{
    QList<std::pair<QPointF, QPointF>> out;
    // The quadratic through both ends whose control is the mean of the two tangent crossings
    // strays at most sqrt(3)/36 · |p3 − 3p2 + 3p1 − p0| from the cubic; halve until it is close.
    const auto split = [&](auto &self, QPointF a, QPointF b, QPointF c, QPointF d, int depth) -> void {
        // Example: the straight cubic (0,0), (1,0), (2,0), (3,0) has a third difference of 0. It
        // gives one quadratic with control ((9 − 0 − 3) / 4, 0) = (1.5, 0) ending at (3, 0).
        const QPointF third = d - 3 * c + 3 * b - a;
        const qreal error = std::sqrt(3.0) / 36 * std::hypot(third.x(), third.y());
        // The depth limit stops the halving at 12 levels, at most 4096 quadratics.
        if (error <= tolerance || depth >= 12) {
            out.append({(3 * (b + c) - a - d) / 4, d});
            return;
        }
        // De Casteljau split at t = 0.5: both halves together trace the same curve.
        const QPointF ab = (a + b) / 2, bc = (b + c) / 2, cd = (c + d) / 2, abc = (ab + bc) / 2, bcd = (bc + cd) / 2;
        const QPointF mid = (abc + bcd) / 2;
        self(self, a, ab, abc, mid, depth + 1);
        self(self, mid, bcd, cd, d, depth + 1);
    };
    split(split, p0, p1, p2, p3, 0);
    return out;
}

swf::Shape shapeFromPaths(const QList<SvgPaintedPath> &paths, FillSides sides)
{
    swf::Shape shape;
    // 4 selects DefineShape4.
    shape.version = 4;
    std::vector<swf::ShapeRecord> &records = shape.records;
    RecordWriter writer(records);
    QRectF edges, painted;
    for (const SvgPaintedPath &paint : paths) {
        if (paint.fill.isValid() && paint.fill.alpha() > 0) {
            const uint32_t fill = styleIndex(shape.styles.fills, swf::FillStyle{swf::FillStyle::Solid, rgba(paint.fill), {}, {}, 0});
            // Outlines known to have their fill on the right go straight to fill1, with no
            // probing.
            if (sides == FillSides::OnRight)
                writer.outline(paint.path, 0, fill, 0);
            else
                for (const SidedOutline &o : sidedOutlines(paint.path))
                    writer.outline(o.outline, o.fillOnRight ? 0 : fill, o.fillOnRight ? fill : 0, 0);
            edges |= paint.path.boundingRect();
        }
        if (paint.pen.style() != Qt::NoPen) {
            const swf::LineStyle style = lineStyle(paint.pen);
            writer.outline(paint.path, 0, 0, styleIndex(shape.styles.lines, style));
            // Strokes reach half their width past the path. At miter joins this is multiplied by
            // the miter limit: width 2 px with limit 4 reaches 4 px.
            const qreal reach = style.width.toPixels() / 2 * (style.join == swf::LineStyle::MiterJoin ? style.miterLimit / 256.0 : 1.0);
            painted |= paint.path.boundingRect().adjusted(-reach, -reach, reach, reach);
            edges |= paint.path.boundingRect();
        }
    }
    // The painted bounds include the edge bounds, so a shape with only fills still has painted
    // bounds.
    painted |= edges;
    const auto rect = [](const QRectF &r) {
        // swf::Rect takes left, right, top, bottom, in that order.
        return swf::Rect{swf::Twips::fromPixels(r.left()), swf::Twips::fromPixels(r.right()), swf::Twips::fromPixels(r.top()),
                         swf::Twips::fromPixels(r.bottom())};
    };
    shape.bounds = rect(painted);
    shape.edgeBounds = rect(edges);
    return shape;
}
