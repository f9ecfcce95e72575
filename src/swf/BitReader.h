#pragma once
// Little-endian bytes and big-endian bit fields over a bounded buffer. Every read checks
// the bounds and throws ParseFailure past the end.

#include "Error.h"
#include "Geometry.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace swf {

class BitReader {
public:
    explicit BitReader(std::span<const uint8_t> data) : m_data(data) {}

    size_t position() const { return m_pos; }
    size_t remaining() const { return m_data.size() - m_pos; }
    // Bits left, counting a partly read byte.
    size_t remainingBits() const { return remaining() * 8 - m_bitPos; }
    bool atEnd() const { return m_pos >= m_data.size(); }

    uint8_t u8();
    uint16_t u16();
    int16_t s16() { return int16_t(u16()); }
    uint32_t u32();
    std::span<const uint8_t> bytes(size_t n);
    std::span<const uint8_t> rest() { return bytes(remaining()); }
    // The whole bytes read from position begin up to here.
    std::span<const uint8_t> readSince(size_t begin) const { return m_data.subspan(begin, m_pos - begin); }
    std::string string(); // up to the terminating zero

    uint32_t ubits(unsigned n);
    int32_t sbits(unsigned n);
    bool flag() { return ubits(1) != 0; }
    void align() { if (m_bitPos) { m_bitPos = 0; ++m_pos; } }

    Rect rect();
    Matrix matrix();
    ColorTransform colorTransform(bool withAlpha);
    Rgba rgb();
    Rgba rgba();

    // A count read from the file is trusted only if that many items of minBytes each fit.
    void checkCount(size_t count, size_t minBytes) const;

private:
    void need(size_t n) const;
    std::span<const uint8_t> m_data;
    size_t m_pos = 0;
    unsigned m_bitPos = 0;
};

} // namespace swf
