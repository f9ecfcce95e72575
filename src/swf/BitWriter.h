#pragma once
// The writing twin of BitReader: little-endian bytes, big-endian bit fields, and the
// smallest bit widths that hold each value.

#include "Geometry.h"

#include <cstdint>
#include <string>
#include <vector>

namespace swf {

class BitWriter {
public:
    std::vector<uint8_t> &bytes() { align(); return m_out; }

    void u8(uint8_t v);
    void u16(uint16_t v);
    void u32(uint32_t v);
    void raw(const std::vector<uint8_t> &b);
    void string(const std::string &s);

    void ubits(unsigned n, uint32_t v);
    void sbits(unsigned n, int32_t v) { ubits(n, uint32_t(v)); }
    void flag(bool v) { ubits(1, v ? 1 : 0); }
    void align();

    void rect(const Rect &r);
    void matrix(const Matrix &m);
    void colorTransform(const ColorTransform &t, bool withAlpha);
    void rgb(Rgba c);
    void rgba(Rgba c);

    // Bits for a signed field holding v; at least 2, which every reader takes.
    static unsigned signedBits(int32_t v);
    static unsigned unsignedBits(uint32_t v);

private:
    std::vector<uint8_t> m_out;
    uint8_t m_current = 0;
    unsigned m_bitPos = 0;
};

} // namespace swf
