/*
 * Builds small movies: MovieBuilder collects tags in order, gives each character an id from newId,
 * and writes header and tags through writeSwf in finish. Shape helpers turn pixel points into
 * twips and build bounds, style lists and edge records. Each shape is stored as a DefineShape tag
 * and its id is returned, and sprite and place wrap those ids into display lists.
 * addContractObjects and addRegion assemble fixed arrangements of shapes and sprites under set
 * instance names.
 */
#include "Builder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace swf {

namespace {

int32_t tw(double px) { return Twips::fromPixels(px).value; }

Rect boundsOf(const std::vector<PointPx> &points, double margin)
{
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const auto &p : points) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    }
    // The margin is added on every side; callers pass half the stroke width so the stroke stays
    // inside the bounds.
    return {Twips(tw(x0 - margin)), Twips(tw(x1 + margin)), Twips(tw(y0 - margin)), Twips(tw(y1 + margin))};
}

LineStyle lineStyle(const Stroke &s)
{
    LineStyle l;
    l.width = Twips(tw(s.widthPx));
    l.color = s.colour;
    return l;
}

void appendPolygon(std::vector<ShapeRecord> &records, const std::vector<PointPx> &points)
{
    // Needs at least one point, since points[0] is read directly. Edges are deltas between rounded
    // twip positions, so rounding does not build up along the outline. The loop runs to size and
    // wraps to point 0, which closes the shape: a triangle gives one move and three edges.
    int32_t x = tw(points[0].x), y = tw(points[0].y);
    StyleChange move;
    move.moveTo = std::pair{x, y};
    records.emplace_back(move);
    for (size_t i = 1; i <= points.size(); ++i) {
        const PointPx &p = points[i % points.size()];
        const int32_t nx = tw(p.x), ny = tw(p.y);
        records.emplace_back(Edge{false, nx - x, ny - y, 0, 0});
        x = nx;
        y = ny;
    }
}

} // namespace

MovieBuilder::MovieBuilder(double widthPx, double heightPx, Rgba background, uint8_t version)
{
    m_header.version = version;
    m_header.stage = {Twips(0), Twips(tw(widthPx)), Twips(0), Twips(tw(heightPx))};
    // The frame rate is 8.8 fixed point, so 24 << 8 means 24 frames a second.
    m_header.frameRate = 24 << 8;
    m_header.frameCount = 1;
    m_tags.push_back({FileAttributes{0}});
    m_tags.push_back({SetBackgroundColor{background}});
}

uint16_t MovieBuilder::defineShape(Shape shape, uint8_t version)
{
    shape.id = newId();
    shape.version = version;
    // From shape version 4 on, empty edge bounds are copied from the bounds and each line style is
    // marked extended.
    if (version >= 4) {
        if (shape.edgeBounds == Rect{})
            shape.edgeBounds = shape.bounds;
        for (auto &l : shape.styles.lines)
            l.extended = true;
    }
    m_tags.push_back({DefineShape{shape}});
    return shape.id;
}

uint16_t MovieBuilder::polygon(const std::vector<PointPx> &points, std::optional<Rgba> fill, std::optional<Stroke> line,
                             uint8_t shapeVersion)
{
    Shape s;
    s.bounds = boundsOf(points, line ? line->widthPx / 2 : 0);
    if (fill)
        s.styles.fills.push_back({FillStyle::Solid, *fill, {}, {}, 0});
    if (line)
        s.styles.lines.push_back(lineStyle(*line));
    appendPolygon(s.records, points);
    // The first record is the move that appendPolygon wrote. Style indexes start at 1, so 1 picks
    // the single fill or line.
    auto &first = std::get<StyleChange>(s.records.front());
    if (fill)
        first.fill1 = 1;
    if (line)
        first.line = 1;
    return defineShape(std::move(s), shapeVersion);
}

uint16_t MovieBuilder::polygonWithFill(const std::vector<PointPx> &points, const FillStyle &fill, uint8_t shapeVersion)
{
    Shape s;
    s.bounds = boundsOf(points, 0);
    s.styles.fills.push_back(fill);
    appendPolygon(s.records, points);
    std::get<StyleChange>(s.records.front()).fill1 = 1;
    return defineShape(std::move(s), shapeVersion);
}

uint16_t MovieBuilder::circle(double r, std::optional<Rgba> fill, std::optional<Stroke> line, uint8_t shapeVersion)
{
    Shape s;
    const double m = line ? line->widthPx / 2 : 0;
    s.bounds = boundsOf({{-r, -r}, {r, r}}, m);
    if (fill)
        s.styles.fills.push_back({FillStyle::Solid, *fill, {}, {}, 0});
    if (line)
        s.styles.lines.push_back(lineStyle(*line));
    StyleChange start;
    start.moveTo = std::pair{tw(r), 0};
    if (fill)
        start.fill1 = 1;
    if (line)
        start.line = 1;
    s.records.emplace_back(start);
    // Eight arcs of 45 degrees; each control point sits where the end tangents meet.
    int32_t x = tw(r), y = 0;
    // The tangents at the ends of a 45-degree arc meet at r / cos(22.5°), about 1.082 r, on the
    // arc's mid angle.
    const double step = std::numbers::pi / 4, reach = r / std::cos(step / 2);
    for (int i = 1; i <= 8; ++i) {
        const double mid = (i - 0.5) * step, end = i * step;
        const int32_t cx = tw(reach * std::cos(mid)), cy = tw(reach * std::sin(mid));
        // The eighth end point is set to exactly (r, 0), so the circle closes on its start despite
        // rounding in cos and sin.
        const int32_t ex = i == 8 ? tw(r) : tw(r * std::cos(end)), ey = i == 8 ? 0 : tw(r * std::sin(end));
        s.records.emplace_back(Edge{true, cx - x, cy - y, ex - cx, ey - cy});
        x = ex;
        y = ey;
    }
    return defineShape(std::move(s), shapeVersion);
}

uint16_t MovieBuilder::outlines(const std::vector<std::vector<PointPx>> &polygons, Stroke line, uint8_t shapeVersion)
{
    Shape s;
    std::vector<PointPx> all;
    for (const auto &p : polygons)
        all.insert(all.end(), p.begin(), p.end());
    s.bounds = boundsOf(all, line.widthPx / 2);
    s.styles.lines.push_back(lineStyle(line));
    for (const auto &p : polygons)
        appendPolygon(s.records, p);
    // Only the very first record sets the line style; later polygons begin with moves that set no
    // style of their own.
    std::get<StyleChange>(s.records.front()).line = 1;
    return defineShape(std::move(s), shapeVersion);
}

uint16_t MovieBuilder::textField(double widthPx, double heightPx, const std::string &text)
{
    DefineEditText t;
    t.id = newId();
    t.bounds = {Twips(0), Twips(tw(widthPx)), Twips(0), Twips(tw(heightPx))};
    t.flags = DefineEditText::ReadOnly | DefineEditText::NoSelect;
    t.color = Rgba{0, 0, 0, 255};
    t.initialText = text;
    m_tags.push_back({t});
    return t.id;
}

uint16_t MovieBuilder::sprite(const std::vector<PlaceObject> &placements)
{
    DefineSprite s;
    s.id = newId();
    for (const auto &p : placements)
        s.tags.push_back({p});
    s.tags.push_back({ShowFrame{}});
    m_tags.push_back({std::move(s)});
    return m_nextId - 1;
}

PlaceObject MovieBuilder::place(uint16_t depth, uint16_t id, const std::string &name, std::optional<Matrix> matrix)
{
    PlaceObject p;
    p.depth = depth;
    p.characterId = id;
    p.matrix = matrix.value_or(Matrix{});
    if (!name.empty())
        p.name = name;
    return p;
}

Matrix MovieBuilder::at(double xPx, double yPx)
{
    return Matrix::translate(Twips::fromPixels(xPx), Twips::fromPixels(yPx));
}

Bytes MovieBuilder::finish(Compression compression, Error *error)
{
    m_header.compression = compression;
    // Works on a copy with a closing ShowFrame, so calling finish again does not pile up extra
    // frames.
    auto tags = m_tags;
    tags.push_back({ShowFrame{}});
    // Frames added with ShowFrame tags of their own count in the header too.
    m_header.frameCount = uint16_t(std::count_if(tags.begin(), tags.end(), [](const Tag &t) { return std::holds_alternative<ShowFrame>(t.body); }));
    return writeSwf(m_header, tags, error);
}

void addContractObjects(MovieBuilder &b, uint16_t depth, PointPx pencilAt, std::optional<int> regionCount, PointPx countAt)
{
    const Rgba black{0, 0, 0, 255};
    const uint16_t body = b.polygon({{0, 0}, {6, -16}, {40, -50}, {50, -40}, {16, -6}}, Rgba{240, 200, 120, 255}, Stroke{1, black});
    const uint16_t band = b.polygon({{16, -6}, {6, -16}, {30, -40}, {40, -30}}, black, std::nullopt);
    // The pencil sprite has its body at depth 1 and the black band named "colore" at depth 2 above
    // it.
    const uint16_t pencil = b.sprite({MovieBuilder::place(1, body), MovieBuilder::place(2, band, "colore")});
    b.add(MovieBuilder::place(depth, pencil, "matita", MovieBuilder::at(pencilAt.x, pencilAt.y)));
    b.add(MovieBuilder::place(uint16_t(depth + 1), b.sprite({}), "TestoColore"));
    // The count text field sits ten depths above the pencil and is added only when a count is
    // given.
    if (regionCount)
        b.add(MovieBuilder::place(uint16_t(depth + 10), b.textField(60, 20, std::to_string(*regionCount)), "QuanteIstanze",
                                  MovieBuilder::at(countAt.x, countAt.y)));
}

uint16_t addRegion(MovieBuilder &b, const std::vector<PointPx> &outline, Rgba interior, uint8_t shapeVersion)
{
    const uint16_t inside = b.polygon(outline, interior, std::nullopt, shapeVersion);
    // A region is its fill polygon named "i" under a 6-pixel contour of the same outline named
    // "c".
    const uint16_t contour = b.polygon(outline, std::nullopt, Stroke{6, {230, 0, 0, 255}}, shapeVersion);
    return b.sprite({MovieBuilder::place(1, inside, "i"), MovieBuilder::place(2, contour, "c")});
}

} // namespace swf
