#pragma once
// Rectangles, matrices and colour transforms as the file stores them: fixed-point values are
// kept raw, so a value read and written again gives the same bytes.

#include "Twips.h"

#include <cstdint>

namespace swf {

struct Rect {
    Twips xMin, xMax, yMin, yMax;
    constexpr bool operator==(const Rect &) const = default;
    constexpr double widthPixels() const { return (xMax.value - xMin.value) / 20.0; }
    constexpr double heightPixels() const { return (yMax.value - yMin.value) / 20.0; }
};

// x' = a·x + c·y + tx, y' = b·x + d·y + ty. a..d are 16.16 fixed point.
struct Matrix {
    int32_t a = 1 << 16; // scale x
    int32_t b = 0;       // rotate/skew 0
    int32_t c = 0;       // rotate/skew 1
    int32_t d = 1 << 16; // scale y
    Twips tx, ty;
    constexpr bool operator==(const Matrix &) const = default;

    static constexpr int32_t fixed(double v) { return int32_t(v * 65536.0 + (v < 0 ? -0.5 : 0.5)); }
    static Matrix translate(Twips x, Twips y) { Matrix m; m.tx = x; m.ty = y; return m; }
    static Matrix scaleRotate(double sx, double sy, double degrees, Twips x, Twips y);
};

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    constexpr bool operator==(const Rgba &) const = default;
};

// Per channel: clamp(c · mult / 256 + add, 0, 255).
struct ColorTransform {
    int16_t rMul = 256, gMul = 256, bMul = 256, aMul = 256;
    int16_t rAdd = 0, gAdd = 0, bAdd = 0, aAdd = 0;
    constexpr bool operator==(const ColorTransform &) const = default;

    bool isIdentity() const { return *this == ColorTransform{}; }
    Rgba apply(Rgba c) const;
    // Applies inner first, then this one.
    ColorTransform combinedWith(const ColorTransform &inner) const;
};

} // namespace swf
