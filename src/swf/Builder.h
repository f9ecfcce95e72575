#pragma once
// Assembles a movie tag by tag for the writer, in stage pixels: the drawing compiler, the
// contract fixtures under tests/fixtures/swf and the benchmark drawings are made with it.

#include "Writer.h"

#include <optional>
#include <string>
#include <vector>

namespace swf {

struct PointPx {
    double x = 0, y = 0;
};

struct Stroke {
    double widthPx = 1;
    Rgba colour;
};

class MovieBuilder {
public:
    MovieBuilder(double widthPx, double heightPx, Rgba background, uint8_t version = 8);

    uint16_t newId() { return m_nextId++; }

    // A closed polygon; shapeVersion 1..4 picks DefineShape 1..4.
    uint16_t polygon(const std::vector<PointPx> &points, std::optional<Rgba> fill, std::optional<Stroke> line,
                     uint8_t shapeVersion = 3);
    // A closed polygon filled with any fill style (gradients, bitmaps).
    uint16_t polygonWithFill(const std::vector<PointPx> &points, const FillStyle &fill, uint8_t shapeVersion = 3);
    // A circle made of eight quadratic curves around the origin.
    uint16_t circle(double radiusPx, std::optional<Rgba> fill, std::optional<Stroke> line, uint8_t shapeVersion = 3);
    // Several closed outlines stroked with one line style (line art).
    uint16_t outlines(const std::vector<std::vector<PointPx>> &polygons, Stroke line, uint8_t shapeVersion = 4);
    uint16_t textField(double widthPx, double heightPx, const std::string &text);
    // A sprite whose frame 1 holds the given placements.
    uint16_t sprite(const std::vector<PlaceObject> &placements);

    static PlaceObject place(uint16_t depth, uint16_t id, const std::string &name = {},
                             std::optional<Matrix> matrix = std::nullopt);
    static Matrix at(double xPx, double yPx);

    // Gives the shape the next id. In DefineShape4 the line styles become LineStyle2 and the
    // edge bounds, when left empty, are the bounds.
    uint16_t defineShape(Shape shape, uint8_t version);

    void add(Tag tag) { m_tags.push_back(std::move(tag)); }
    void add(const PlaceObject &p) { m_tags.push_back({p}); }
    // Empty, with the reason in error, when the writer cannot hold a value.
    Bytes finish(Compression compression = Compression::None, Error *error = nullptr);

private:
    Header m_header;
    std::vector<Tag> m_tags;
    uint16_t m_nextId = 1;
};

// The objects every drawing has besides its regions and line art: the pencil "matita" (its tip
// at its origin) with the child "colore" that shows the current colour, at depth; the empty
// sprite "TestoColore" at depth + 1; the text field "QuanteIstanze" with the region count at
// depth + 10 (left out when there is no count).
void addContractObjects(MovieBuilder &b, uint16_t depth, PointPx pencilAt, std::optional<int> regionCount, PointPx countAt);

// A region: a sprite with the interior "i" and the contour "c" (a red line over it).
uint16_t addRegion(MovieBuilder &b, const std::vector<PointPx> &outline, Rgba interior, uint8_t shapeVersion = 3);

} // namespace swf
