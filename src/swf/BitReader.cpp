/*
 * Implements BitReader over one byte span, tracking a byte position and a bit position inside the
 * current byte. Byte-level reads first align, dropping the rest of any partly read byte, while bit
 * reads take bits most significant first. Rectangle, matrix and colour-transform readers mix the
 * two and align at both ends.
 */
#include "BitReader.h"

namespace swf {

void BitReader::need(size_t n) const
{
    if (n > remaining())
        throw ParseFailure(Error::Kind::Truncated, "unexpected end of data");
}

void BitReader::checkCount(size_t count, size_t minBytes) const
{
    // Dividing instead of multiplying keeps count times minBytes from overflowing. With 10 bytes
    // left and 4-byte items, a count of 3 fails because 10 / 4 is 2. A minBytes of zero skips the
    // check.
    if (minBytes && count > remaining() / minBytes)
        throw ParseFailure(Error::Kind::Malformed, "count larger than the data");
}

uint8_t BitReader::u8()
{
    align();
    need(1);
    return m_data[m_pos++];
}

uint16_t BitReader::u16()
{
    align();
    need(2);
    const uint16_t v = uint16_t(m_data[m_pos] | (m_data[m_pos + 1] << 8));
    m_pos += 2;
    return v;
}

uint32_t BitReader::u32()
{
    align();
    need(4);
    const uint32_t v = uint32_t(m_data[m_pos]) | uint32_t(m_data[m_pos + 1]) << 8 | uint32_t(m_data[m_pos + 2]) << 16
        | uint32_t(m_data[m_pos + 3]) << 24;
    m_pos += 4;
    return v;
}

std::span<const uint8_t> BitReader::bytes(size_t n)
{
    align();
    need(n);
    auto s = m_data.subspan(m_pos, n);
    m_pos += n;
    return s;
}

std::string BitReader::string()
{
    align();
    std::string s;
    for (;;) {
        need(1);
        const char c = char(m_data[m_pos++]);
        if (!c)
            return s;
        s.push_back(c);
    }
}

uint32_t BitReader::ubits(unsigned n)
{
    if (n > 32)
        throw ParseFailure(Error::Kind::Malformed, "bit field wider than 32");
    uint32_t v = 0;
    while (n > 0) {
        need(1);
        const unsigned avail = 8 - m_bitPos;
        const unsigned take = n < avail ? n : avail;
        // Takes the next bits from what is left of the current byte. At bit position 3 with 7 bits
        // wanted, avail is 5, so the byte's low 5 bits are taken and the other 2 come from the
        // next byte.
        const uint32_t bits = (uint32_t(m_data[m_pos]) >> (avail - take)) & ((1u << take) - 1);
        v = uint32_t((uint64_t(v) << take) | bits);
        n -= take;
        m_bitPos += take;
        if (m_bitPos == 8) {
            m_bitPos = 0;
            ++m_pos;
        }
    }
    return v;
}

int32_t BitReader::sbits(unsigned n)
{
    if (n == 0)
        return 0;
    const uint32_t v = ubits(n);
    // Sign extension fills every bit above the field when its top bit is set: the 3 bits 110 give
    // -2. A 32-bit field already fills the word.
    if (n < 32 && (v & (1u << (n - 1))))
        return int32_t(v | ~((1u << n) - 1));
    return int32_t(v);
}

Rect BitReader::rect()
{
    align();
    const unsigned n = ubits(5);
    Rect r;
    r.xMin = Twips(sbits(n));
    r.xMax = Twips(sbits(n));
    r.yMin = Twips(sbits(n));
    r.yMax = Twips(sbits(n));
    align();
    return r;
}

Matrix BitReader::matrix()
{
    align();
    Matrix m;
    if (flag()) {
        const unsigned n = ubits(5);
        m.a = sbits(n);
        m.d = sbits(n);
    }
    if (flag()) {
        const unsigned n = ubits(5);
        m.b = sbits(n);
        m.c = sbits(n);
    }
    const unsigned n = ubits(5);
    m.tx = Twips(sbits(n));
    m.ty = Twips(sbits(n));
    align();
    return m;
}

ColorTransform BitReader::colorTransform(bool withAlpha)
{
    align();
    ColorTransform t;
    const bool hasAdd = flag();
    const bool hasMul = flag();
    const unsigned n = ubits(4);
    if (hasMul) {
        t.rMul = int16_t(sbits(n));
        t.gMul = int16_t(sbits(n));
        t.bMul = int16_t(sbits(n));
        if (withAlpha)
            t.aMul = int16_t(sbits(n));
    }
    if (hasAdd) {
        t.rAdd = int16_t(sbits(n));
        t.gAdd = int16_t(sbits(n));
        t.bAdd = int16_t(sbits(n));
        if (withAlpha)
            t.aAdd = int16_t(sbits(n));
    }
    align();
    return t;
}

Rgba BitReader::rgb()
{
    Rgba c;
    c.r = u8();
    c.g = u8();
    c.b = u8();
    return c;
}

Rgba BitReader::rgba()
{
    Rgba c = rgb();
    c.a = u8();
    return c;
}

} // namespace swf
