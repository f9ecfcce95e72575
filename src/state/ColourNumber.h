#pragma once
// A colour as the settings store it: the number 0x00BBGGRR, red in the low byte. The one
// conversion between that number and the toolkit's 0xAARRGGBB; QColor is made at the edges
// (drawing/DrawingProtocol.h).

#include <cstdint>

class ColourNumber {
public:
    constexpr ColourNumber() = default;
    // Any number a settings file may hold: its whole part, of which the low 24 bits count.
    static constexpr ColourNumber fromNumber(double number)
    {
        return ColourNumber(uint32_t(static_cast<int64_t>(number) & 0xFFFFFF));
    }
    // An opaque 0xAARRGGBB (QRgb); the alpha is dropped.
    static constexpr ColourNumber fromRgb(uint32_t argb)
    {
        return ColourNumber(((argb >> 16) & 0xFF) | (argb & 0xFF00) | ((argb & 0xFF) << 16));
    }

    constexpr int red() const { return int(m_bgr & 0xFF); }
    constexpr int green() const { return int((m_bgr >> 8) & 0xFF); }
    constexpr int blue() const { return int((m_bgr >> 16) & 0xFF); }
    constexpr double number() const { return double(m_bgr); }
    // Opaque 0xFFRRGGBB (QRgb).
    constexpr uint32_t rgb() const { return 0xFF000000u | (uint32_t(red()) << 16) | (m_bgr & 0xFF00) | uint32_t(blue()); }

    constexpr bool operator==(const ColourNumber &) const = default;

private:
    constexpr explicit ColourNumber(uint32_t bgr) : m_bgr(bgr) {}
    uint32_t m_bgr = 0;
};
