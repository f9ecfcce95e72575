#pragma once
// Fill and line styles and the edge records of a shape, as stored in DefineShape 1 to 4
// (and in font glyphs, which have records but no styles).

#include "Geometry.h"

#include <cstdint>
#include <optional>
#include <variant>
#include <vector>

namespace swf {

struct GradientRecord {
    uint8_t ratio = 0;
    Rgba color;
    bool operator==(const GradientRecord &) const = default;
};

struct Gradient {
    enum class Spread : uint8_t { Pad = 0, Reflect = 1, Repeat = 2 };
    Spread spread = Spread::Pad;
    uint8_t interpolation = 0; // 0 normal RGB, 1 linear RGB
    std::vector<GradientRecord> records;
    int16_t focalPoint = 0; // 8.8 fixed, focal gradients only
    bool operator==(const Gradient &) const = default;
};

struct FillStyle {
    enum Type : uint8_t {
        Solid = 0x00,
        LinearGradient = 0x10,
        RadialGradient = 0x12,
        FocalGradient = 0x13,
        RepeatingBitmap = 0x40,
        ClippedBitmap = 0x41,
        RepeatingBitmapHard = 0x42, // not smoothed
        ClippedBitmapHard = 0x43,
    };
    uint8_t type = Solid;
    Rgba color;          // Solid
    Matrix matrix;       // gradients and bitmaps
    Gradient gradient;   // gradients
    uint16_t bitmapId = 0;
    bool operator==(const FillStyle &) const = default;

    bool isGradient() const { return type == LinearGradient || type == RadialGradient || type == FocalGradient; }
    bool isBitmap() const { return type >= RepeatingBitmap && type <= ClippedBitmapHard; }
};

struct LineStyle {
    enum Cap : uint8_t { RoundCap = 0, NoCap = 1, SquareCap = 2 };
    enum Join : uint8_t { RoundJoin = 0, BevelJoin = 1, MiterJoin = 2 };
    Twips width;
    Rgba color;
    // LineStyle2 (DefineShape4) only; the defaults are what older shapes imply.
    bool extended = false;
    uint8_t startCap = RoundCap, endCap = RoundCap, join = RoundJoin;
    bool noHScale = false, noVScale = false, pixelHinting = false, noClose = false;
    uint16_t miterLimit = 3 << 8; // 8.8 fixed
    std::optional<FillStyle> fill{}; // set: the stroke is filled with this style
    bool operator==(const LineStyle &) const = default;
};

struct ShapeStyles {
    std::vector<FillStyle> fills;
    std::vector<LineStyle> lines;
    bool operator==(const ShapeStyles &) const = default;
};

// Style indexes are 1-based; 0 means "no style".
struct StyleChange {
    std::optional<std::pair<int32_t, int32_t>> moveTo; // twips, absolute
    std::optional<uint32_t> fill0, fill1, line;
    std::optional<ShapeStyles> newStyles;
    bool operator==(const StyleChange &) const = default;
};

// Deltas in twips. A straight edge uses (dx, dy); a curve goes by the control point
// (dx, dy) to the anchor (ax, ay), each relative to the previous point.
struct Edge {
    bool curved = false;
    int32_t dx = 0, dy = 0, ax = 0, ay = 0;
    bool operator==(const Edge &) const = default;
};

using ShapeRecord = std::variant<StyleChange, Edge>;

struct Shape {
    uint16_t id = 0;
    uint8_t version = 1; // DefineShape 1..4
    Rect bounds;
    Rect edgeBounds;     // version 4
    uint8_t flags = 0;   // version 4: bit 2 non-zero winding
    ShapeStyles styles;
    std::vector<ShapeRecord> records;
    bool operator==(const Shape &) const = default;

    bool nonZeroWinding() const { return version >= 4 && (flags & 0x04); }
};

} // namespace swf
