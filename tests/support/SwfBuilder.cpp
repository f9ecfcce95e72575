/*
 * Assembles one-frame SWF movies in memory from pixel measurements, for test fixtures. The
 * constructor fills in the header and the first two tags. Each define method takes a fresh id from
 * newId, builds a shape, text field or sprite, appends its definition tag and returns the id for
 * later placements. Shapes pass through defineShape, which stamps id and version. finish adds the
 * closing ShowFrame to a copy of the tag list and hands header and tags to swf::writeSwf, so the
 * builder keeps working afterwards.
 */
#include "SwfBuilder.h"

#include <cmath>
#include <numbers>

namespace fixtures {

namespace {

// Converts a pixel length to the integer twips that SWF records store, rounded by
// Twips::fromPixels.
int32_t tw(double px) { return swf::Twips::fromPixels(px).value; }

// Returns the smallest box around the points, widened by margin on every side, with fields in
// xMin, xMax, yMin, yMax order. Example: points (10,20) and (30,5) with margin 3 give x 7..33 and
// y 2..23 pixels before conversion. An empty list leaves the ±1e9 starting values, so the box
// comes out inverted.
swf::Rect boundsOf(const std::vector<PointPx> &points, double margin)
{
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const auto &p : points) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    return {swf::Twips(tw(x0 - margin)), swf::Twips(tw(x1 + margin)), swf::Twips(tw(y0 - margin)), swf::Twips(tw(y1 + margin))};
}

// Only width and colour are set. Every other LineStyle field keeps its default until defineShape
// marks the style extended for version 4.
swf::LineStyle lineStyle(const Stroke &s)
{
    swf::LineStyle l;
    l.width = swf::Twips(tw(s.widthPx));
    l.color = s.colour;
    return l;
}

// Needs at least one point. It moves to the first point, then adds one straight edge per point.
// The loop runs up to size() and wraps with i % size, so a triangle gives one move and three
// edges, the last one back to the start. Deltas are taken between rounded twips positions, so
// rounding never adds up along the outline.
void appendPolygon(std::vector<swf::ShapeRecord> &records, const std::vector<PointPx> &points)
{
    int32_t x = tw(points[0].x), y = tw(points[0].y);
    swf::StyleChange move;
    move.moveTo = std::pair{x, y};
    records.emplace_back(move);
    for (size_t i = 1; i <= points.size(); ++i) {
        const PointPx &p = points[i % points.size()];
        const int32_t nx = tw(p.x), ny = tw(p.y);
        records.emplace_back(swf::Edge{false, nx - x, ny - y, 0, 0});
        x = nx;
        y = ny;
    }
}

} // namespace

// The frame rate is stored as 8.8 fixed point, so 24 << 8 reads back as 24.0. FileAttributes and
// the background colour go in first so that they come before every definition added later. The
// single frame matches the one ShowFrame that finish appends.
SwfBuilder::SwfBuilder(double widthPx, double heightPx, swf::Rgba background, uint8_t version)
{
    m_header.version = version;
    m_header.stage = {swf::Twips(0), swf::Twips(tw(widthPx)), swf::Twips(0), swf::Twips(tw(heightPx))};
    m_header.frameRate = 24 << 8;
    m_header.frameCount = 1;
    m_tags.push_back({swf::FileAttributes{0}});
    m_tags.push_back({swf::SetBackgroundColor{background}});
}

// For DefineShape 4 the edge bounds are copied from the plain bounds, and every line style is
// marked extended. Callers must therefore have filled in the styles and bounds first.
uint16_t SwfBuilder::defineShape(swf::Shape shape, uint8_t version)
{
    shape.id = newId();
    shape.version = version;
    if (version >= 4) {
        shape.edgeBounds = shape.bounds;
        for (auto &l : shape.styles.lines)
            l.extended = true;
    }
    m_tags.push_back({swf::DefineShape{shape}});
    return shape.id;
}

uint16_t SwfBuilder::polygon(const std::vector<PointPx> &points, std::optional<swf::Rgba> fill, std::optional<Stroke> line,
                             uint8_t shapeVersion)
{
    swf::Shape s;
    // Half the stroke width sticks out past the outline, so it is added as margin. A 6 px stroke
    // adds 3 px on each side.
    s.bounds = boundsOf(points, line ? line->widthPx / 2 : 0);
    if (fill)
        s.styles.fills.push_back({swf::FillStyle::Solid, *fill, {}, {}, 0});
    if (line)
        s.styles.lines.push_back(lineStyle(*line));
    appendPolygon(s.records, points);
    // Style indices are 1-based. Index 1 picks the only fill or line pushed above. They are set on
    // the move that appendPolygon put first. With neither fill nor line, the edges carry no style.
    auto &first = std::get<swf::StyleChange>(s.records.front());
    if (fill)
        first.fill1 = 1;
    if (line)
        first.line = 1;
    return defineShape(std::move(s), shapeVersion);
}

// With no stroke the bounds need no margin, and the fill style is used exactly as given.
uint16_t SwfBuilder::polygonWithFill(const std::vector<PointPx> &points, const swf::FillStyle &fill, uint8_t shapeVersion)
{
    swf::Shape s;
    s.bounds = boundsOf(points, 0);
    s.styles.fills.push_back(fill);
    appendPolygon(s.records, points);
    std::get<swf::StyleChange>(s.records.front()).fill1 = 1;
    return defineShape(std::move(s), shapeVersion);
}

uint16_t SwfBuilder::circle(double r, std::optional<swf::Rgba> fill, std::optional<Stroke> line, uint8_t shapeVersion)
{
    swf::Shape s;
    const double m = line ? line->widthPx / 2 : 0;
    // The circle is centred on the origin, so callers place it with a matrix. Its bounds are ±r
    // plus half the stroke.
    s.bounds = boundsOf({{-r, -r}, {r, r}}, m);
    if (fill)
        s.styles.fills.push_back({swf::FillStyle::Solid, *fill, {}, {}, 0});
    if (line)
        s.styles.lines.push_back(lineStyle(*line));
    swf::StyleChange start;
    start.moveTo = std::pair{tw(r), 0};
    if (fill)
        start.fill1 = 1;
    if (line)
        start.line = 1;
    s.records.emplace_back(start);
    // Eight arcs of 45 degrees; each control point sits where the end tangents meet.
    int32_t x = tw(r), y = 0;
    // Each control point lies at the middle angle, at r / cos(22.5°), where the end tangents
    // cross. For r = 100 that distance is about 108.24 px.
    const double step = std::numbers::pi / 4, reach = r / std::cos(step / 2);
    for (int i = 1; i <= 8; ++i) {
        const double mid = (i - 0.5) * step, end = i * step;
        const int32_t cx = tw(reach * std::cos(mid)), cy = tw(reach * std::sin(mid));
        // The eighth arc ends exactly on the starting point (tw(r), 0) rather than on computed
        // cos/sin values, so the outline closes with no rounding gap.
        const int32_t ex = i == 8 ? tw(r) : tw(r * std::cos(end)), ey = i == 8 ? 0 : tw(r * std::sin(end));
        // Curve records hold the control point relative to the current point and the anchor
        // relative to the control point.
        s.records.emplace_back(swf::Edge{true, cx - x, cy - y, ex - cx, ey - cy});
        x = ex;
        y = ey;
    }
    return defineShape(std::move(s), shapeVersion);
}

uint16_t SwfBuilder::outlines(const std::vector<std::vector<PointPx>> &polygons, Stroke line, uint8_t shapeVersion)
{
    swf::Shape s;
    std::vector<PointPx> all;
    for (const auto &p : polygons)
        all.insert(all.end(), p.begin(), p.end());
    // The bounds cover the points of every polygon together, plus half the stroke.
    s.bounds = boundsOf(all, line.widthPx / 2);
    s.styles.lines.push_back(lineStyle(line));
    for (const auto &p : polygons)
        appendPolygon(s.records, p);
    // Only the first move selects line style 1. The moves that start later polygons set no style,
    // so that line stays in effect. No fill style is defined.
    std::get<swf::StyleChange>(s.records.front()).line = 1;
    return defineShape(std::move(s), shapeVersion);
}

uint16_t SwfBuilder::textField(double widthPx, double heightPx, const std::string &text)
{
    swf::DefineEditText t;
    t.id = newId();
    t.bounds = {swf::Twips(0), swf::Twips(tw(widthPx)), swf::Twips(0), swf::Twips(tw(heightPx))};
    // The field is read-only and cannot be selected, and its text is opaque black. The box starts
    // at the origin.
    t.flags = swf::DefineEditText::ReadOnly | swf::DefineEditText::NoSelect;
    t.color = swf::Rgba{0, 0, 0, 255};
    t.initialText = text;
    m_tags.push_back({t});
    return t.id;
}

uint16_t SwfBuilder::sprite(const std::vector<swf::PlaceObject> &placements)
{
    swf::DefineSprite s;
    s.id = newId();
    for (const auto &p : placements)
        s.tags.push_back({p});
    s.tags.push_back({swf::ShowFrame{}});
    m_tags.push_back({std::move(s)});
    // This equals s.id, because newId post-increments and nothing else takes an id in between.
    return m_nextId - 1;
}

swf::PlaceObject SwfBuilder::place(uint16_t depth, uint16_t id, const std::string &name, std::optional<swf::Matrix> matrix)
{
    swf::PlaceObject p;
    p.depth = depth;
    p.characterId = id;
    p.matrix = matrix.value_or(swf::Matrix{});
    // An empty name leaves the placement unnamed. A missing matrix becomes a default-constructed
    // Matrix.
    if (!name.empty())
        p.name = name;
    return p;
}

swf::Matrix SwfBuilder::at(double xPx, double yPx)
{
    return swf::Matrix::translate(swf::Twips::fromPixels(xPx), swf::Twips::fromPixels(yPx));
}

swf::Bytes SwfBuilder::finish(swf::Compression compression)
{
    m_header.compression = compression;
    // Only the copy gets the closing ShowFrame, so finish can be called again or more tags can be
    // added without doubling frames.
    auto tags = m_tags;
    tags.push_back({swf::ShowFrame{}});
    return swf::writeSwf(m_header, tags);
}

// Builds the interior fill and a 6 px red contour from the same outline. The contour sits at depth
// 2, above the interior at depth 1, inside one sprite. The names "i" and "c" let paths such as
// "2.i" in the tests reach them once the returned sprite is placed.
uint16_t addRegion(SwfBuilder &b, const std::vector<PointPx> &outline, swf::Rgba interior, uint8_t shapeVersion)
{
    const uint16_t inside = b.polygon(outline, interior, std::nullopt, shapeVersion);
    const uint16_t contour = b.polygon(outline, std::nullopt, Stroke{6, {230, 0, 0, 255}}, shapeVersion);
    return b.sprite({SwfBuilder::place(1, inside, "i"), SwfBuilder::place(2, contour, "c")});
}

} // namespace fixtures
