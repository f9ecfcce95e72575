/*
 * Writes BitReader's encoding into a byte vector, holding a partly filled byte in m_current. That
 * byte is flushed once it holds eight bits, or when align pads it with zeros. For each group of
 * fields, the compound writers pick the smallest signed width that fits every value in the group
 * and write that width ahead of the values.
 */
#include "BitWriter.h"

#include <algorithm>
#include <initializer_list>

namespace swf {

void BitWriter::align()
{
    if (m_bitPos) {
        m_out.push_back(m_current);
        m_current = 0;
        m_bitPos = 0;
    }
}

void BitWriter::u8(uint8_t v) { align(); m_out.push_back(v); }
void BitWriter::u16(uint16_t v) { u8(uint8_t(v)); u8(uint8_t(v >> 8)); }
void BitWriter::u32(uint32_t v) { u16(uint16_t(v)); u16(uint16_t(v >> 16)); }
void BitWriter::raw(const std::vector<uint8_t> &b) { align(); m_out.insert(m_out.end(), b.begin(), b.end()); }
void BitWriter::string(const std::string &s)
{
    align();
    m_out.insert(m_out.end(), s.begin(), s.end());
    m_out.push_back(0);
}

void BitWriter::ubits(unsigned n, uint32_t v)
{
    for (unsigned i = n; i-- > 0;) {
        // Bits go in most significant first: the value is walked from bit n-1 down, each bit
        // placed at position 7 - m_bitPos of the current byte.
        m_current = uint8_t(m_current | (((v >> i) & 1u) << (7 - m_bitPos)));
        if (++m_bitPos == 8) {
            m_out.push_back(m_current);
            m_current = 0;
            m_bitPos = 0;
        }
    }
}

unsigned BitWriter::unsignedBits(uint32_t v)
{
    unsigned n = 0;
    while (v) {
        ++n;
        v >>= 1;
    }
    return n;
}

// For negative v, ~v is the magnitude less one, so 0 and -1 need just a sign bit. 5 (binary 101)
// takes 3 + 1 = 4 bits, and -4 (whose ~ is 3) takes 2 + 1 = 3.
unsigned BitWriter::signedBits(int32_t v)
{
    // Never fewer than 2: some readers (yaswfp) misread signed fields of 0 or 1 bits.
    return std::max(2u, unsignedBits(uint32_t(v < 0 ? ~v : v)) + 1);
}

static unsigned widest(std::initializer_list<int32_t> values)
{
    unsigned n = 0;
    for (int32_t v : values)
        n = std::max(n, BitWriter::signedBits(v));
    return n;
}

void BitWriter::rect(const Rect &r)
{
    align();
    const unsigned n = widest({r.xMin.value, r.xMax.value, r.yMin.value, r.yMax.value});
    ubits(5, n);
    sbits(n, r.xMin.value);
    sbits(n, r.xMax.value);
    sbits(n, r.yMin.value);
    sbits(n, r.yMax.value);
    align();
}

void BitWriter::matrix(const Matrix &m)
{
    align();
    // Scale is written only when a or d differs from 65536, which is 1.0 in 16.16 fixed point;
    // otherwise only a false flag is written.
    const bool scale = m.a != (1 << 16) || m.d != (1 << 16);
    flag(scale);
    if (scale) {
        const unsigned n = widest({m.a, m.d});
        ubits(5, n);
        sbits(n, m.a);
        sbits(n, m.d);
    }
    const bool rotate = m.b != 0 || m.c != 0;
    flag(rotate);
    if (rotate) {
        const unsigned n = widest({m.b, m.c});
        ubits(5, n);
        sbits(n, m.b);
        sbits(n, m.c);
    }
    const unsigned n = widest({m.tx.value, m.ty.value});
    ubits(5, n);
    sbits(n, m.tx.value);
    sbits(n, m.ty.value);
    align();
}

void BitWriter::colorTransform(const ColorTransform &t, bool withAlpha)
{
    align();
    const bool hasAdd = t.rAdd || t.gAdd || t.bAdd || (withAlpha && t.aAdd);
    // Multipliers are left out when all equal 256, which is 1.0 in 8.8. One width in the 4-bit
    // field serves both groups, so it is the larger of the two groups' widths.
    const bool hasMul = t.rMul != 256 || t.gMul != 256 || t.bMul != 256 || (withAlpha && t.aMul != 256);
    flag(hasAdd);
    flag(hasMul);
    unsigned n = 0;
    if (hasMul)
        n = std::max(n, widest({t.rMul, t.gMul, t.bMul, withAlpha ? t.aMul : 0}));
    if (hasAdd)
        n = std::max(n, widest({t.rAdd, t.gAdd, t.bAdd, withAlpha ? t.aAdd : 0}));
    ubits(4, n);
    if (hasMul) {
        sbits(n, t.rMul);
        sbits(n, t.gMul);
        sbits(n, t.bMul);
        if (withAlpha)
            sbits(n, t.aMul);
    }
    if (hasAdd) {
        sbits(n, t.rAdd);
        sbits(n, t.gAdd);
        sbits(n, t.bAdd);
        if (withAlpha)
            sbits(n, t.aAdd);
    }
    align();
}

void BitWriter::rgb(Rgba c) { u8(c.r); u8(c.g); u8(c.b); }
void BitWriter::rgba(Rgba c) { rgb(c); u8(c.a); }

} // namespace swf
