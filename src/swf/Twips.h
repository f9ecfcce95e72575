#pragma once
// Every length in a SWF file is in twips: 20 twips make one pixel.

#include <cstdint>

namespace swf {

struct Twips {
    int32_t value = 0;

    constexpr Twips() = default;
    constexpr explicit Twips(int32_t v) : value(v) {}
    static constexpr Twips fromPixels(double px) { return Twips(int32_t(px * 20.0 + (px < 0 ? -0.5 : 0.5))); }
    constexpr double toPixels() const { return value / 20.0; }
    constexpr bool operator==(const Twips &) const = default;
};

} // namespace swf
