/*
 * Builds rotated and scaled matrices in 16.16 fixed point, and applies or composes colour
 * transforms, clamping each result to the range of its field.
 */
#include "Geometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace swf {

Matrix Matrix::scaleRotate(double sx, double sy, double degrees, Twips x, Twips y)
{
    const double r = degrees * std::numbers::pi / 180.0;
    Matrix m;
    // The scale is applied first, then the rotation. With sx = sy = 1 at 90 degrees, a and d round
    // to 0, b to 65536 and c to -65536.
    m.a = fixed(sx * std::cos(r));
    m.b = fixed(sx * std::sin(r));
    m.c = fixed(-sy * std::sin(r));
    m.d = fixed(sy * std::cos(r));
    m.tx = x;
    m.ty = y;
    return m;
}

static uint8_t channel(int c, int mul, int add)
{
    // Integer division truncates toward zero, so c = 255 with mul = 128 gives 32640 / 256 = 127,
    // not 128.
    return uint8_t(std::clamp(c * mul / 256 + add, 0, 255));
}

Rgba ColorTransform::apply(Rgba c) const
{
    return {channel(c.r, rMul, rAdd), channel(c.g, gMul, gAdd), channel(c.b, bMul, bAdd), channel(c.a, aMul, aAdd)};
}

static int16_t clamp16(long v) { return int16_t(std::clamp<long>(v, -32768, 32767)); }

ColorTransform ColorTransform::combinedWith(const ColorTransform &in) const
{
    ColorTransform r;
    // Multipliers compose as their product over 256, and the outer multiplier also scales the
    // inner add. Applying the result matches applying in and then this, apart from rounding and
    // the clamping between the two steps.
    r.rMul = clamp16(long(rMul) * in.rMul / 256);
    r.gMul = clamp16(long(gMul) * in.gMul / 256);
    r.bMul = clamp16(long(bMul) * in.bMul / 256);
    r.aMul = clamp16(long(aMul) * in.aMul / 256);
    r.rAdd = clamp16(rAdd + long(rMul) * in.rAdd / 256);
    r.gAdd = clamp16(gAdd + long(gMul) * in.gAdd / 256);
    r.bAdd = clamp16(bAdd + long(bMul) * in.bAdd / 256);
    r.aAdd = clamp16(aAdd + long(aMul) * in.aAdd / 256);
    return r;
}

} // namespace swf
