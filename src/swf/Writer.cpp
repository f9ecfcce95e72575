/*
 * Turns tag values back into SWF bytes: writeSwf writes the file header and the main timeline, and
 * writeTag writes a single tag body. writeTagBody sends each tag type to a builder that fills a
 * BitWriter, and writeTagList wraps every body in a record header and closes the list with an End
 * record, recursing for sprites. Shape-like tags share writeStyles and writeRecords, which must be
 * given the fill and line index widths in force. A value the format cannot hold is thrown as a
 * ParseFailure and caught only in writeTag and writeSwf, which then give an Error and no bytes.
 */
#include "Writer.h"

#include "BitWriter.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace swf {

namespace {

// The short header packs the code above a six-bit length, and a length of 0x3F marks the long form
// with a 32-bit length after it, so a 62-byte body stays short and a 63-byte body goes long.
void writeTagRecord(BitWriter &w, const TagBytes &t)
{
    const size_t n = t.body.size();
    if (n < 0x3F) {
        w.u16(uint16_t(t.code << 6 | n));
    } else {
        w.u16(uint16_t(t.code << 6 | 0x3F));
        w.u32(uint32_t(n));
    }
    w.raw(t.body);
}

// DefineShape3 and later store colours with alpha in four bytes; versions 1 and 2 drop the alpha
// and store three.
void writeColor(BitWriter &w, Rgba c, uint8_t shapeVersion)
{
    if (shapeVersion >= 3)
        w.rgba(c);
    else
        w.rgb(c);
}

// Writes the type byte and then the fields that type needs; any type that is neither solid nor a
// gradient takes the bitmap layout of id then matrix.
void writeFillStyle(BitWriter &w, const FillStyle &f, uint8_t v)
{
    w.u8(f.type);
    if (f.type == FillStyle::Solid) {
        writeColor(w, f.color, v);
    } else if (f.isGradient()) {
        w.matrix(f.matrix);
        const auto &g = f.gradient;
        // Spread, interpolation and record count share one byte, and the count has four bits, so
        // records past the fifteenth are left out; the loop uses the same cap so the count
        // matches.
        w.ubits(2, uint32_t(g.spread));
        w.ubits(2, g.interpolation);
        w.ubits(4, uint32_t(std::min<size_t>(g.records.size(), 15)));
        for (size_t i = 0; i < std::min<size_t>(g.records.size(), 15); ++i) {
            w.u8(g.records[i].ratio);
            writeColor(w, g.records[i].color, v);
        }
        // The focal point comes after the records and only for focal gradients.
        if (f.type == FillStyle::FocalGradient)
            w.u16(uint16_t(g.focalPoint));
    } else {
        w.u16(f.bitmapId);
        w.matrix(f.matrix);
    }
}

// The two flag bytes of a LineStyle2 and the miter limit.
void writeLineFlags(BitWriter &w, const LineStyle &l, bool hasFill)
{
    // First byte: start cap in bits 6-7, join in bits 4-5, then the fill, scale and hinting flags;
    // the second byte holds the no-close flag and the end cap in its low bits.
    w.u8(uint8_t(l.startCap << 6 | l.join << 4 | (hasFill ? 0x08 : 0) | (l.noHScale ? 0x04 : 0) | (l.noVScale ? 0x02 : 0)
        | (l.pixelHinting ? 0x01 : 0)));
    w.u8(uint8_t((l.noClose ? 0x04 : 0) | l.endCap));
    // The miter limit is stored only for miter joins, so a reader needs the same join to stay in
    // step.
    if (l.join == LineStyle::MiterJoin)
        w.u16(l.miterLimit);
}

void writeLineStyle(BitWriter &w, const LineStyle &l, uint8_t v)
{
    w.u16(uint16_t(l.width.value));
    // Shapes before version 4 store only width and colour; version 4 stores a LineStyle2, whose
    // stroke is a fill style or, without one, a colour always written with alpha.
    if (v < 4) {
        writeColor(w, l.color, v);
        return;
    }
    writeLineFlags(w, l, bool(l.fill));
    if (l.fill)
        writeFillStyle(w, *l.fill, v);
    else
        w.rgba(l.color);
}

// Inside the writer a value the format cannot hold is thrown as the reader's failure and
// turned into an Error by writeTag and writeSwf; nothing outside sees the exception.
[[noreturn]] void cannotWrite(const char *what) { throw ParseFailure(Error::Kind::TooLarge, what); }

// Style counts take one byte; from shape version 2 on, 0xFF escapes to a 16-bit count. Example:
// 300 fills in version 3 give 0xFF and then 300 in 16 bits, and 255 also needs the escape because
// 0xFF is the marker; version 1 has no escape and stops at 255.
void writeCount(BitWriter &w, size_t n, uint8_t v)
{
    if (n > (v >= 2 ? 0x7FFFu : 0xFFu))
        cannotWrite("more styles than a shape can hold");
    if (n >= 0xFF && v >= 2) {
        w.u8(0xFF);
        w.u16(uint16_t(n));
    } else {
        w.u8(uint8_t(std::min<size_t>(n, 0xFF)));
    }
}

void writeStyles(BitWriter &w, const ShapeStyles &s, uint8_t v)
{
    writeCount(w, s.fills.size(), v);
    for (const auto &f : s.fills)
        writeFillStyle(w, f, v);
    writeCount(w, s.lines.size(), v);
    for (const auto &l : s.lines)
        writeLineStyle(w, l, v);
}

// An edge field holds at most 17 signed bits: beyond that an edge is written as several.
constexpr int32_t MaxEdgeDelta = 65535;

// Checks every delta the edge will store against ±65535; a straight edge never writes ax and ay,
// so they are not checked for it.
bool fitsOneEdge(const Edge &e)
{
    auto fits = [](int64_t v) { return v >= -MaxEdgeDelta && v <= MaxEdgeDelta; };
    return fits(e.dx) && fits(e.dy) && (!e.curved || (fits(e.ax) && fits(e.ay)));
}

// One edge record: the edge flag, the straight flag, and the bit width minus two in four bits, so
// widths run from 2 to 17, which is why deltas must pass fitsOneEdge first.
void writeOneEdge(BitWriter &w, const Edge &e)
{
    w.flag(true);
    w.flag(!e.curved);
    if (e.curved) {
        // A curve stores all four deltas at one shared width, that of the widest, and at least 2.
        const unsigned n = std::max({BitWriter::signedBits(e.dx), BitWriter::signedBits(e.dy), BitWriter::signedBits(e.ax),
            BitWriter::signedBits(e.ay), 2u});
        w.ubits(4, n - 2);
        w.sbits(n, e.dx);
        w.sbits(n, e.dy);
        w.sbits(n, e.ax);
        w.sbits(n, e.ay);
        return;
    }
    const unsigned n = std::max({BitWriter::signedBits(e.dx), BitWriter::signedBits(e.dy), 2u});
    w.ubits(4, n - 2);
    // With both deltas non-zero the line is general and stores both; otherwise one flag picks
    // vertical (dx zero) or horizontal and only that delta is stored, so a zero-length edge is
    // written as vertical with dy 0.
    const bool general = e.dx != 0 && e.dy != 0;
    w.flag(general);
    if (general) {
        w.sbits(n, e.dx);
        w.sbits(n, e.dy);
    } else if (e.dx == 0) {
        w.flag(true);
        w.sbits(n, e.dy);
    } else {
        w.flag(false);
        w.sbits(n, e.dx);
    }
}

// Rounds halves away from zero, so 2.5 gives 3 and -2.5 gives -3.
int32_t rounded(double v) { return int32_t(std::llround(v)); }

// A long line becomes equal pieces; a long curve is halved (de Casteljau) until each half fits.
// Points are placed on whole twips from the start, so the pieces end exactly where the edge did.
void writeEdge(BitWriter &w, const Edge &e)
{
    if (fitsOneEdge(e)) {
        writeOneEdge(w, e);
        return;
    }
    if (!e.curved) {
        // Example: dx 200000, dy 0 give longest 200000 and pieces (200000 + 65534) / 65535 = 4, so
        // the points land at 50000, 100000, 150000 and 200000 and each piece is 50000.
        const int64_t longest = std::max(std::llabs(e.dx), std::llabs(e.dy));
        const int64_t pieces = (longest + MaxEdgeDelta - 1) / MaxEdgeDelta;
        int32_t x = 0, y = 0;
        for (int64_t i = 1; i <= pieces; ++i) {
            const int32_t nx = rounded(double(e.dx) * double(i) / double(pieces));
            const int32_t ny = rounded(double(e.dy) * double(i) / double(pieces));
            // Each piece is the difference of two rounded absolute points, so rounding errors
            // cancel and the pieces sum to exactly dx and dy.
            writeOneEdge(w, Edge{false, nx - x, ny - y, 0, 0});
            x = nx, y = ny;
        }
        return;
    }
    // Points relative to the start: c is the control point and e the end (control plus anchor
    // delta), held as doubles so the sum cannot overflow int32.
    const double cx = e.dx, cy = e.dy, ex = double(e.dx) + e.ax, ey = double(e.dy) + e.ay;
    const int32_t q1x = rounded(cx / 2), q1y = rounded(cy / 2);
    // Splitting at t = 1/2: q1 halves start-to-control, r1 is the midpoint of control and end, and
    // m = (2c + e) / 4 lies on the curve. Example: c (100000, 0) and e (200000, 0) give q1 50000,
    // m 100000, r1 150000.
    const int32_t mx = rounded((2 * cx + ex) / 4), my = rounded((2 * cy + ey) / 4);
    const int32_t r1x = rounded((cx + ex) / 2), r1y = rounded((cy + ey) / 2);
    // Each half goes back through writeEdge, so a half that still does not fit is split again; in
    // the example both halves are (50000, 0, 50000, 0) and fit at once.
    writeEdge(w, Edge{true, q1x, q1y, mx - q1x, my - q1y});
    writeEdge(w, Edge{true, r1x - mx, r1y - my, int32_t(int64_t(ex) - r1x), int32_t(int64_t(ey) - r1y)});
}

// fillBits and lineBits are the widths of the style indexes in force; the caller must pass the
// widths it wrote into the stream just before the records.
void writeRecords(BitWriter &w, const std::vector<ShapeRecord> &records, uint8_t v, unsigned fillBits, unsigned lineBits)
{
    for (const auto &rec : records) {
        if (const auto *e = std::get_if<Edge>(&rec)) {
            writeEdge(w, *e);
            continue;
        }
        const auto &c = std::get<StyleChange>(rec);
        // A style change starts with a zero type bit and five flags, new styles first and move
        // last, each saying whether its field follows.
        w.flag(false);
        w.flag(bool(c.newStyles));
        w.flag(bool(c.line));
        w.flag(bool(c.fill1));
        w.flag(bool(c.fill0));
        w.flag(bool(c.moveTo));
        if (c.moveTo) {
            // The move is absolute and both coordinates share one width held in five bits, so a
            // width above 31 cannot be stored.
            const unsigned n = std::max(BitWriter::signedBits(c.moveTo->first), BitWriter::signedBits(c.moveTo->second));
            if (n > 31)
                cannotWrite("point too far for a shape");
            w.ubits(5, n);
            w.sbits(n, c.moveTo->first);
            w.sbits(n, c.moveTo->second);
        }
        if (c.fill0)
            w.ubits(fillBits, *c.fill0);
        if (c.fill1)
            w.ubits(fillBits, *c.fill1);
        if (c.line)
            w.ubits(lineBits, *c.line);
        // New styles replace the lists for the records after this one, so the index widths are
        // recomputed from their sizes, written for the reader and used by the later records.
        if (c.newStyles) {
            writeStyles(w, *c.newStyles, v);
            fillBits = BitWriter::unsignedBits(uint32_t(c.newStyles->fills.size()));
            lineBits = BitWriter::unsignedBits(uint32_t(c.newStyles->lines.size()));
            w.ubits(4, fillBits);
            w.ubits(4, lineBits);
        }
    }
    // Six zero bits read as a style change with no flags, which ends the records; aligning lets
    // the next field start on a byte.
    w.ubits(6, 0); // end record
    w.align();
}

// Writes a DefineShape 1 to 4 body in file order: id, bounds, version 4 edge bounds and flags,
// styles, index widths, records.
Bytes writeShape(const Shape &s)
{
    BitWriter w;
    w.u16(s.id);
    w.rect(s.bounds);
    if (s.version >= 4) {
        w.rect(s.edgeBounds);
        w.u8(s.flags);
    }
    writeStyles(w, s.styles, s.version);
    // Indexes are 1-based with 0 for none, so the width must hold the count itself as the largest
    // index.
    const unsigned fillBits = BitWriter::unsignedBits(uint32_t(s.styles.fills.size()));
    const unsigned lineBits = BitWriter::unsignedBits(uint32_t(s.styles.lines.size()));
    w.ubits(4, fillBits);
    w.ubits(4, lineBits);
    writeRecords(w, s.records, s.version, fillBits, lineBits);
    return w.bytes();
}

// Start and end values sit side by side under one type byte taken from a; the type of b is never
// written, so both lists must share types. Colours always carry alpha.
void writeMorphFill(BitWriter &w, const FillStyle &a, const FillStyle &b)
{
    w.u8(a.type);
    if (a.type == FillStyle::Solid) {
        w.rgba(a.color);
        w.rgba(b.color);
    } else if (a.isGradient()) {
        w.matrix(a.matrix);
        w.matrix(b.matrix);
        // One count serves both gradients, so only the records both have, up to 15, are written,
        // start and end interleaved.
        const size_t n = std::min({a.gradient.records.size(), b.gradient.records.size(), size_t(15)});
        w.u8(uint8_t(uint8_t(a.gradient.spread) << 6 | a.gradient.interpolation << 4 | n));
        for (size_t i = 0; i < n; ++i) {
            w.u8(a.gradient.records[i].ratio);
            w.rgba(a.gradient.records[i].color);
            w.u8(b.gradient.records[i].ratio);
            w.rgba(b.gradient.records[i].color);
        }
        if (a.type == FillStyle::FocalGradient) {
            w.u16(uint16_t(a.gradient.focalPoint));
            w.u16(uint16_t(b.gradient.focalPoint));
        }
    } else {
        w.u16(a.bitmapId);
        w.matrix(a.matrix);
        w.matrix(b.matrix);
    }
}

// Callers must keep both style lists the same length; otherwise std::invalid_argument is thrown,
// which is not the ParseFailure that writeTag and writeSwf turn into an Error.
Bytes writeMorphShape(const DefineMorphShape &m)
{
    if (m.startStyles.fills.size() != m.endStyles.fills.size() || m.startStyles.lines.size() != m.endStyles.lines.size())
        throw std::invalid_argument("morph start and end styles differ in number");
    BitWriter w;
    w.u16(m.id);
    w.rect(m.startBounds);
    w.rect(m.endBounds);
    if (m.version >= 2) {
        w.rect(m.startEdgeBounds);
        w.rect(m.endEdgeBounds);
        w.u8(m.flags);
    }
    // A 32-bit offset to the end edges comes before the styles, so everything after it is built in
    // its own writer to know the offset first.
    BitWriter body; // after the offset of the end edges
    // Morph style counts follow the version 2 rules whatever the morph version, so the 0xFF escape
    // is always allowed.
    writeCount(body, m.startStyles.fills.size(), 2);
    for (size_t i = 0; i < m.startStyles.fills.size(); ++i)
        writeMorphFill(body, m.startStyles.fills[i], m.endStyles.fills[i]);
    writeCount(body, m.startStyles.lines.size(), 2);
    for (size_t i = 0; i < m.startStyles.lines.size(); ++i) {
        const LineStyle &a = m.startStyles.lines[i], &b = m.endStyles.lines[i];
        body.u16(uint16_t(a.width.value));
        body.u16(uint16_t(b.width.value));
        // Version 2 lines carry LineStyle2 flags from the start style; a fill replaces the two
        // colours only when both ends have one, otherwise both colours are written.
        if (m.version >= 2) {
            writeLineFlags(body, a, a.fill && b.fill);
            if (a.fill && b.fill) {
                writeMorphFill(body, *a.fill, *b.fill);
                continue;
            }
        }
        body.rgba(a.color);
        body.rgba(b.color);
    }
    const unsigned fillBits = BitWriter::unsignedBits(uint32_t(m.startStyles.fills.size()));
    const unsigned lineBits = BitWriter::unsignedBits(uint32_t(m.startStyles.lines.size()));
    body.ubits(4, fillBits);
    body.ubits(4, lineBits);
    // Version 3 here matters only for new styles inside the records, whose colours are then
    // written with alpha.
    writeRecords(body, m.startRecords, 3, fillBits, lineBits);
    // writeRecords ends aligned, so this size is an exact byte offset, counted from just after the
    // offset field.
    const size_t endOffset = body.bytes().size();
    // The end shape declares zero-width fill and line indexes and its records are written with
    // those widths, since only the start records carry styles.
    body.ubits(4, 0);
    body.ubits(4, 0);
    writeRecords(body, m.endRecords, 3, 0, 0);
    w.u32(uint32_t(endOffset));
    w.raw(body.bytes());
    return w.bytes();
}

// Writes PlaceObject2, or PlaceObject3 from version 3 on; a version 1 placement also gets the
// PlaceObject2 layout. Flag bytes say which optional fields follow, and the fields then come in a
// fixed order.
Bytes writePlaceObject(const PlaceObject &p)
{
    BitWriter w;
    // First flag byte, high bit to low: clip actions, clip depth, name, ratio, colour transform,
    // matrix, character id, move.
    w.u8(uint8_t((p.clipActions ? 0x80 : 0) | (p.clipDepth ? 0x40 : 0) | (p.name ? 0x20 : 0) | (p.ratio ? 0x10 : 0)
        | (p.colorTransform ? 0x08 : 0) | (p.matrix ? 0x04 : 0) | (p.characterId ? 0x02 : 0) | (p.move ? 0x01 : 0)));
    // The PlaceObject3 byte: background colour 0x40, visible 0x20, class name 0x08, cache as
    // bitmap 0x04, blend mode 0x02, filters 0x01.
    if (p.version >= 3)
        w.u8(uint8_t((p.backgroundColor ? 0x40 : 0) | (p.visible ? 0x20 : 0) | (p.className ? 0x08 : 0)
            | (p.cacheAsBitmap ? 0x04 : 0) | (p.blendMode ? 0x02 : 0) | (p.filters ? 0x01 : 0)));
    w.u16(p.depth);
    // The class name comes right after the depth, before the character id.
    if (p.version >= 3 && p.className)
        w.string(*p.className);
    if (p.characterId)
        w.u16(*p.characterId);
    if (p.matrix)
        w.matrix(*p.matrix);
    if (p.colorTransform)
        w.colorTransform(*p.colorTransform, true);
    if (p.ratio)
        w.u16(*p.ratio);
    if (p.name)
        w.string(*p.name);
    if (p.clipDepth)
        w.u16(*p.clipDepth);
    if (p.version >= 3) {
        // Filters go back as stored, count byte included.
        if (p.filters)
            w.raw(*p.filters);
        if (p.blendMode)
            w.u8(*p.blendMode);
        if (p.cacheAsBitmap)
            w.u8(*p.cacheAsBitmap);
        if (p.visible)
            w.u8(*p.visible);
        if (p.backgroundColor)
            w.rgba(*p.backgroundColor);
    }
    // Clip actions are the rest of the tag, so they go last as raw bytes.
    if (p.clipActions)
        w.raw(*p.clipActions);
    return w.bytes();
}

Bytes writeEditText(const DefineEditText &t)
{
    BitWriter w;
    w.u16(t.id);
    w.rect(t.bounds);
    // The bits that say which fields follow are cleared from the stored flags and rebuilt from the
    // optional fields, so they always agree with what is written.
    uint16_t f = t.flags & ~uint16_t(DefineEditText::FieldBits);
    f |= (t.initialText ? 0x8000 : 0) | (t.color ? 0x0400 : 0) | (t.maxLength ? 0x0200 : 0)
        | (t.fontId ? 0x0100 : 0) | (t.fontClass ? 0x0080 : 0) | (t.layout ? 0x0020 : 0);
    w.u8(uint8_t(f >> 8));
    w.u8(uint8_t(f));
    if (t.fontId)
        w.u16(*t.fontId);
    if (t.fontClass)
        w.string(*t.fontClass);
    // The height follows the font id (after the class name when both are set), 240 twips when none
    // is stored.
    if (t.fontId)
        w.u16(t.height.value_or(240));
    if (t.color)
        w.rgba(*t.color);
    if (t.maxLength)
        w.u16(*t.maxLength);
    if (t.layout) {
        w.u8(t.layout->align);
        w.u16(t.layout->leftMargin);
        w.u16(t.layout->rightMargin);
        w.u16(t.layout->indent);
        w.u16(uint16_t(t.layout->leading));
    }
    w.string(t.variableName);
    if (t.initialText)
        w.string(*t.initialText);
    return w.bytes();
}

// DefineFont 2 and 3: offsets are wide only when the glyphs need them; codes are wide when the
// flags say so or a code needs it.
Bytes writeFont(const DefineFont &f)
{
    const size_t count = f.glyphs.size();
    // The glyph count is stored in 16 bits.
    if (count > 0xFFFF)
        cannotWrite("more than 65535 glyphs");
    bool wideCodes = f.flags & DefineFont::WideCodes;
    for (uint16_t c : f.codes)
        wideCodes = wideCodes || c > 0xFF;
    std::vector<Bytes> glyphs;
    size_t glyphBytes = 0;
    // Each glyph is encoded on its own first so the offsets can be computed; it declares one fill
    // index bit and no line bits, and version 3 fonts pass shape version 3 to writeRecords.
    for (const auto &g : f.glyphs) {
        BitWriter gw;
        gw.ubits(4, 1); // one fill, no lines
        gw.ubits(4, 0);
        writeRecords(gw, g, f.version >= 3 ? 3 : 1, 1, 0);
        glyphs.push_back(gw.bytes());
        glyphBytes += glyphs.back().size();
    }
    // The table has count + 1 entries, one per glyph plus the code table, and wide offsets are
    // needed when that table in 2-byte entries plus all glyphs passes 0xFFFF. Example: 100 glyphs
    // of 650 bytes give 202 + 65000 = 65202 and stay narrow.
    const bool wideOffsets = (count + 1) * 2 + glyphBytes > 0xFFFF;
    const size_t offsetSize = wideOffsets ? 4 : 2;

    BitWriter w;
    w.u16(f.id);
    // The layout, wide-offset and wide-code bits are cleared and set from what is actually
    // written.
    w.u8(uint8_t((f.flags & ~uint8_t(DefineFont::HasLayout | DefineFont::WideOffsets | DefineFont::WideCodes))
                 | (f.layout ? DefineFont::HasLayout : 0) | (wideOffsets ? DefineFont::WideOffsets : 0)
                 | (wideCodes ? DefineFont::WideCodes : 0)));
    w.u8(f.language);
    if (f.name.size() > 0xFF)
        cannotWrite("font name longer than 255 bytes");
    // The name is stored as a one-byte length and its bytes, with no terminator.
    w.u8(uint8_t(f.name.size()));
    for (char c : f.name)
        w.u8(uint8_t(c));
    w.u16(uint16_t(count));
    auto offset = [&](size_t v) { wideOffsets ? w.u32(uint32_t(v)) : w.u16(uint16_t(v)); };
    // With no glyphs, neither offsets nor a code table are written.
    if (count) {
        // Offsets count from the start of the table, so the first glyph begins right after its
        // count + 1 entries.
        size_t at = (count + 1) * offsetSize;
        for (const auto &g : glyphs) {
            offset(at);
            at += g.size();
        }
        offset(at); // the code table
        for (const auto &g : glyphs)
            w.raw(g);
        for (size_t i = 0; i < count; ++i) {
            // Glyphs without a code get 0, and codes beyond the glyph count are not written.
            const uint16_t c = i < f.codes.size() ? f.codes[i] : 0;
            wideCodes ? w.u16(c) : w.u8(uint8_t(c));
        }
    }
    if (f.layout) {
        const auto &l = *f.layout;
        w.u16(l.ascent);
        w.u16(l.descent);
        w.u16(uint16_t(l.leading));
        // Advances and bounds are written once per glyph, padded with 0 and empty rectangles when
        // the layout holds fewer.
        for (size_t i = 0; i < count; ++i)
            w.u16(uint16_t(i < l.advances.size() ? l.advances[i] : 0));
        for (size_t i = 0; i < count; ++i)
            w.rect(i < l.bounds.size() ? l.bounds[i] : Rect{});
        w.u16(uint16_t(l.kerning.size()));
        for (const auto &k : l.kerning) {
            // Kerning codes use the same width as the code table.
            wideCodes ? w.u16(k.left) : w.u8(uint8_t(k.left));
            wideCodes ? w.u16(k.right) : w.u8(uint8_t(k.right));
            w.u16(uint16_t(k.adjustment));
        }
    }
    return w.bytes();
}

// Declared ahead because a sprite body holds a tag list of its own.
std::optional<TagBytes> writeTagBody(const Tag &tag, uint8_t swfVersion);

// Tags for which writeTagBody gives nothing are left out, and the list always ends with an End
// record.
Bytes writeTagList(const std::vector<Tag> &tags, uint8_t version)
{
    BitWriter w;
    for (const auto &t : tags)
        if (auto b = writeTagBody(t, version))
            writeTagRecord(w, *b);
    writeTagRecord(w, {0, {}});
    return w.bytes();
}


std::optional<TagBytes> writeTagBody(const Tag &tag, uint8_t swfVersion)
{
    auto make = [](TagCode c, Bytes b) { return std::optional<TagBytes>(TagBytes{uint16_t(c), std::move(b)}); };
    return std::visit(Overload{
        [&](const ShowFrame &) { return make(TagCode::ShowFrame, {}); },
        [&](const End &) { return make(TagCode::End, {}); },
        [&](const SetBackgroundColor &t) {
            BitWriter w;
            w.rgb(t.color);
            return make(TagCode::SetBackgroundColor, w.bytes());
        },
        [&](const FileAttributes &t) {
            BitWriter w;
            w.u32(t.flags);
            return make(TagCode::FileAttributes, w.bytes());
        },
        [&](const FrameLabel &t) {
            BitWriter w;
            w.string(t.name);
            // The anchor is a trailing byte 1 after the name, absent otherwise.
            if (t.anchor)
                w.u8(1);
            return make(TagCode::FrameLabel, w.bytes());
        },
        [&](const DefineShape &t) {
            static constexpr TagCode codes[] = {TagCode::DefineShape, TagCode::DefineShape2, TagCode::DefineShape3,
                TagCode::DefineShape4};
            // The tag code clamps the version to 1..4, while writeShape lays out the body by the
            // stored version.
            return make(codes[std::clamp<int>(t.shape.version, 1, 4) - 1], writeShape(t.shape));
        },
        [&](const DefineMorphShape &t) {
            return make(t.version >= 2 ? TagCode::DefineMorphShape2 : TagCode::DefineMorphShape, writeMorphShape(t));
        },
        [&](const PlaceObject &t) { return make(t.version >= 3 ? TagCode::PlaceObject3 : TagCode::PlaceObject2, writePlaceObject(t)); },
        [&](const RemoveObject &t) {
            BitWriter w;
            w.u16(t.depth);
            // Always RemoveObject2 with the depth alone; the character id of a version 1 removal
            // is not written.
            return make(TagCode::RemoveObject2, w.bytes());
        },
        [&](const DefineSprite &t) {
            BitWriter w;
            w.u16(t.id);
            w.u16(t.frameCount);
            // The sprite's own tags, closed by their own End record.
            w.raw(writeTagList(t.tags, swfVersion));
            return make(TagCode::DefineSprite, w.bytes());
        },
        [&](const DefineEditText &t) { return make(TagCode::DefineEditText, writeEditText(t)); },
        [&](const DefineFont &t) {
            // DefineFont 1 has no writer and gives nothing, so writeTagList drops it.
            return t.version >= 2 ? make(t.version >= 3 ? TagCode::DefineFont3 : TagCode::DefineFont2, writeFont(t))
                                  : std::optional<TagBytes>();
        },
        [&](const DoAction &t) { return make(TagCode::DoAction, t.code); },
        [&](const ExportAssets &t) {
            BitWriter w;
            w.u16(uint16_t(t.assets.size()));
            for (const auto &[id, name] : t.assets) {
                w.u16(id);
                w.string(name);
            }
            return make(TagCode::ExportAssets, w.bytes());
        },
        [&](const DoInitAction &t) {
            BitWriter w;
            w.u16(t.spriteId);
            w.raw(t.code);
            return make(TagCode::DoInitAction, w.bytes());
        },
        [&](const JpegTables &t) { return make(TagCode::JpegTables, t.data); },
        [&](const DefineBitsJpeg &t) {
            BitWriter w;
            w.u16(t.id);
            // Version 3 stores the JPEG length first so the alpha data after it can be found.
            if (t.version == 3)
                w.u32(uint32_t(t.data.size()));
            w.raw(t.data);
            if (t.version == 3)
                w.raw(t.alphaZlib);
            return make(t.version == 1 ? TagCode::DefineBits : t.version == 2 ? TagCode::DefineBitsJpeg2 : TagCode::DefineBitsJpeg3,
                        w.bytes());
        },
        [&](const DefineBitsLossless &t) {
            BitWriter w;
            w.u16(t.id);
            w.u8(t.format);
            w.u16(t.width);
            w.u16(t.height);
            // Only colour-mapped format 3 has the colour table size byte.
            if (t.format == 3)
                w.u8(t.colorTableSize);
            w.raw(t.zlibData);
            return make(t.version == 2 ? TagCode::DefineBitsLossless2 : TagCode::DefineBitsLossless, w.bytes());
        },
        [&](const UnknownTag &t) { return std::optional<TagBytes>(TagBytes{t.code, t.data}); },
        [&](const auto &) { return std::optional<TagBytes>(); },
    }, tag.body);
}

} // namespace

// Gives nothing with the reason in error when a value cannot be stored, and also nothing for
// Protect, DefineText and DefineButton, which reach the catch-all; error is then left as it was.
std::optional<TagBytes> writeTag(const Tag &tag, uint8_t swfVersion, Error *error)
{
    try {
        return writeTagBody(tag, swfVersion);
    } catch (const ParseFailure &f) {
        if (error)
            *error = Error{f.kind, 0, 0, f.what()};
        return std::nullopt;
    }
}

Bytes writeSwf(const Header &header, const std::vector<Tag> &tags, Error *error)
try {
    BitWriter body;
    body.rect(header.stage);
    body.u16(header.frameRate);
    body.u16(header.frameCount);
    body.raw(writeTagList(tags, header.version));
    const Bytes plain = body.bytes();
    // The length is that of the uncompressed file, 8 header bytes included, even when the rest is
    // compressed.
    const uint32_t length = uint32_t(plain.size() + 8);

    Bytes out;
    out.reserve(8 + plain.size());
    // 'C' for zlib or 'F', then 'W', 'S', the version and the length, low byte first.
    for (uint8_t b : {uint8_t(header.compression == Compression::Zlib ? 'C' : 'F'), uint8_t('W'), uint8_t('S'),
             header.version, uint8_t(length), uint8_t(length >> 8), uint8_t(length >> 16), uint8_t(length >> 24)})
        out.push_back(b);
    // Only what follows the 8-byte header is compressed; any setting other than Zlib is written
    // uncompressed under 'F'.
    if (header.compression == Compression::Zlib) {
        uLongf size = compressBound(uLong(plain.size()));
        Bytes packed(size);
        // compress2 sets size to the packed length, so only that many bytes are copied.
        compress2(packed.data(), &size, plain.data(), uLong(plain.size()), Z_BEST_COMPRESSION);
        out.insert(out.end(), packed.begin(), packed.begin() + long(size));
    } else {
        out.insert(out.end(), plain.begin(), plain.end());
    }
    return out;
} catch (const ParseFailure &f) {
    if (error)
        *error = Error{f.kind, 0, 0, f.what()};
    // A failure returns an empty file, not the part written so far.
    return {};
}

} // namespace swf
