/*
 * Fills the 256 entries of a gradient's colour table by walking its records in file order and
 * blending between the record just passed and the next one. Colour channels are blended either on
 * their stored values or, for interpolation mode 1, in linear light through the sRGB curve and
 * back. Alpha is always blended on its stored value.
 */
#include "GradientRamp.h"

#include <algorithm>
#include <cmath>

namespace {

double toLinear(uint8_t c)
{
    const double v = c / 255.0;
    // The sRGB transfer curve: 128 becomes about 0.216 in linear light.
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

uint8_t fromLinear(double v)
{
    v = v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
    // Rounded and held within 0 to 255, so a value slightly past 1 does not wrap.
    return uint8_t(std::lround(std::clamp(v, 0.0, 1.0) * 255));
}

// b - a is computed as an int, so a fall from 200 to 100 at t 0.5 gives 150 rather than wrapping.
uint8_t mix(uint8_t a, uint8_t b, double t) { return uint8_t(std::lround(a + (b - a) * t)); }

swf::Rgba blend(swf::Rgba a, swf::Rgba b, double t, bool linear)
{
    if (!linear)
        return {mix(a.r, b.r, t), mix(a.g, b.g, t), mix(a.b, b.b, t), mix(a.a, b.a, t)};
    auto channel = [t](uint8_t x, uint8_t y) { return fromLinear(toLinear(x) + (toLinear(y) - toLinear(x)) * t); };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), mix(a.a, b.a, t)};
}

} // namespace

GradientRamp gradientRamp(const swf::Gradient &gradient)
{
    GradientRamp ramp;
    const auto &records = gradient.records;
    if (records.empty()) {
        // A gradient with no records is opaque black throughout.
        ramp.fill(swf::Rgba{0, 0, 0, 255});
        return ramp;
    }
    const bool linear = gradient.interpolation == 1;
    size_t next = 0; // the record the walk heads for; past the last one, the last colour pads
    for (int i = 0; i < 256; ++i) {
        // With ratios 0 and 255, entry 0 stays on record 0 and takes its colour as padding; entry
        // 1 moves to record 1 and blends at t = 1/255; entry 255 reaches t = 1.
        if (next < records.size() && i > records[next].ratio)
            ++next;
        if (next == 0 || next == records.size()) {
            ramp[size_t(i)] = records[next == 0 ? 0 : next - 1].color;
            continue;
        }
        const auto &from = records[next - 1], &to = records[next];
        // Equal ratios keep the earlier colour for this entry; a lower ratio takes over at once.
        const double t = to.ratio == from.ratio ? 0.0
            : to.ratio < from.ratio             ? 1.0
                                                : std::clamp(double(i - from.ratio) / (to.ratio - from.ratio), 0.0, 1.0);
        ramp[size_t(i)] = blend(from.color, to.color, t, linear);
    }
    return ramp;
}
