#pragma once
// Small helpers that assemble drawings tag by tag with the SWF writer, in stage pixels.
// The contract fixtures under tests/fixtures/swf and the benchmark drawings are made with it.

#include "swf/Writer.h"

#include <optional>
#include <string>
#include <vector>

namespace fixtures {

struct PointPx {
    double x = 0, y = 0;
};

struct Stroke {
    double widthPx = 1;
    swf::Rgba colour;
};

class SwfBuilder {
public:
    SwfBuilder(double widthPx, double heightPx, swf::Rgba background, uint8_t version = 8);

    uint16_t newId() { return m_nextId++; }

    // A closed polygon; shapeVersion 1..4 picks DefineShape 1..4.
    uint16_t polygon(const std::vector<PointPx> &points, std::optional<swf::Rgba> fill, std::optional<Stroke> line,
                     uint8_t shapeVersion = 3);
    // A closed polygon filled with any fill style (gradients, bitmaps).
    uint16_t polygonWithFill(const std::vector<PointPx> &points, const swf::FillStyle &fill, uint8_t shapeVersion = 3);
    // A circle made of eight quadratic curves around the origin.
    uint16_t circle(double radiusPx, std::optional<swf::Rgba> fill, std::optional<Stroke> line, uint8_t shapeVersion = 3);
    // Several closed outlines stroked with one line style (line art).
    uint16_t outlines(const std::vector<std::vector<PointPx>> &polygons, Stroke line, uint8_t shapeVersion = 4);
    uint16_t textField(double widthPx, double heightPx, const std::string &text);
    // A sprite whose frame 1 holds the given placements.
    uint16_t sprite(const std::vector<swf::PlaceObject> &placements);

    static swf::PlaceObject place(uint16_t depth, uint16_t id, const std::string &name = {},
                                  std::optional<swf::Matrix> matrix = std::nullopt);
    static swf::Matrix at(double xPx, double yPx);

    void add(swf::Tag tag) { m_tags.push_back(std::move(tag)); }
    void add(const swf::PlaceObject &p) { m_tags.push_back({p}); }
    swf::Bytes finish(swf::Compression compression = swf::Compression::None);

private:
    uint16_t defineShape(swf::Shape shape, uint8_t version);
    swf::Header m_header;
    std::vector<swf::Tag> m_tags;
    uint16_t m_nextId = 1;
};

// A region: a sprite with the interior "i" and the contour "c" (a red line over it).
uint16_t addRegion(SwfBuilder &b, const std::vector<PointPx> &outline, swf::Rgba interior, uint8_t shapeVersion = 3);

} // namespace fixtures
