/*
 * Parses an uncompressed SWF tag stream into typed Tag values. readSwf unpacks the container and
 * reads the stage rectangle, frame rate and frame count. readTags then walks the tag headers and
 * gives each body to parseTag, which dispatches by code to a reader for that tag and keeps
 * unhandled codes as raw bytes. Readers report damage by throwing ParseFailure, and readTags turns
 * it into an Error carrying the tag code and offset, keeping the tags read before it. A Context
 * carries the limits, the sprite depth and a tag count shared by nested sprites, so the tag cap
 * covers the whole file.
 */
#include "Reader.h"

#include "BitReader.h"

namespace swf {

namespace {

struct Context {
    // Holds limits by reference, so the Limits passed in must outlive the Context; readTag and
    // readSwf both keep theirs on their own stack for the whole read.
    Context(uint8_t v, const Limits &l) : swfVersion(v), limits(l) {}
    uint8_t swfVersion;
    const Limits &limits;
    unsigned nesting = 0;
    size_t tagCount = 0;
    std::optional<Error> spriteError; // the first damage inside a sprite; its tags before it are kept
};

Gradient readGradient(BitReader &r, uint8_t shapeVersion, bool focal)
{
    Gradient g;
    // Two bits give the spread, two the interpolation and four the count, so a gradient holds at
    // most 15 records.
    g.spread = Gradient::Spread(r.ubits(2));
    g.interpolation = uint8_t(r.ubits(2));
    const unsigned count = r.ubits(4);
    for (unsigned i = 0; i < count; ++i) {
        GradientRecord rec;
        rec.ratio = r.u8();
        // DefineShape 3 and 4 store RGBA colours here; earlier versions store RGB.
        rec.color = shapeVersion >= 3 ? r.rgba() : r.rgb();
        g.records.push_back(rec);
    }
    if (focal)
        g.focalPoint = r.s16();
    return g;
}

FillStyle readFillStyle(BitReader &r, uint8_t shapeVersion)
{
    FillStyle f;
    f.type = r.u8();
    // An unknown fill type throws, because its size cannot be known and the fields after it could
    // not be read in step.
    if (f.type == FillStyle::Solid) {
        f.color = shapeVersion >= 3 ? r.rgba() : r.rgb();
    } else if (f.isGradient()) {
        f.matrix = r.matrix();
        f.gradient = readGradient(r, shapeVersion, f.type == FillStyle::FocalGradient);
    } else if (f.isBitmap()) {
        f.bitmapId = r.u16();
        f.matrix = r.matrix();
    } else {
        throw ParseFailure(Error::Kind::Malformed, "unknown fill style type");
    }
    return f;
}

// The two flag bytes of a LineStyle2 and the miter limit; true when a fill style follows.
bool readLineFlags(BitReader &r, LineStyle &l)
{
    l.extended = true;
    const uint8_t f1 = r.u8(), f2 = r.u8();
    auto valid = [](uint8_t v) { return uint8_t(v == 3 ? 0 : v); }; // 3 is invalid: round
    l.startCap = valid(f1 >> 6);
    l.join = valid((f1 >> 4) & 3);
    l.noHScale = f1 & 0x04;
    l.noVScale = f1 & 0x02;
    l.pixelHinting = f1 & 0x01;
    l.noClose = f2 & 0x04;
    l.endCap = valid(f2 & 3);
    // The miter limit is present only for a miter join. It is tested on the raw two bits, before a
    // value of 3 is mapped.
    if (((f1 >> 4) & 3) == LineStyle::MiterJoin)
        l.miterLimit = r.u16();
    // Bit 3 of the first flag byte says that a fill style takes the place of the line's colour.
    return f1 & 0x08;
}

LineStyle readLineStyle(BitReader &r, uint8_t shapeVersion)
{
    LineStyle l;
    l.width = Twips(r.u16());
    // Before DefineShape 4 a line is just width and colour. Version 4 adds the two flag bytes and
    // then either a fill style or an RGBA colour.
    if (shapeVersion < 4) {
        l.color = shapeVersion >= 3 ? r.rgba() : r.rgb();
        return l;
    }
    if (readLineFlags(r, l))
        l.fill = readFillStyle(r, shapeVersion);
    else
        l.color = r.rgba();
    return l;
}

ShapeStyles readStyles(BitReader &r, uint8_t shapeVersion)
{
    ShapeStyles s;
    // A count byte of 0xFF means a 16-bit count follows, but only from DefineShape 2 on; in
    // version 1 it simply means 255 entries.
    size_t n = r.u8();
    if (n == 0xFF && shapeVersion >= 2)
        n = r.u16();
    r.checkCount(n, 1);
    for (size_t i = 0; i < n; ++i)
        s.fills.push_back(readFillStyle(r, shapeVersion));
    n = r.u8();
    if (n == 0xFF && shapeVersion >= 2)
        n = r.u16();
    r.checkCount(n, 3);
    for (size_t i = 0; i < n; ++i)
        s.lines.push_back(readLineStyle(r, shapeVersion));
    return s;
}

} // namespace

// Reads bit-packed edge and style-change records up to the end record, then realigns to a byte.
// fillBits and lineBits set the width of the style indices and are replaced whenever a record
// brings new styles.
std::vector<ShapeRecord> readShapeRecords(BitReader &r, uint8_t shapeVersion, unsigned fillBits, unsigned lineBits)
{
    std::vector<ShapeRecord> records;
    for (;;) {
        if (r.flag()) {
            Edge e;
            if (r.flag()) {
                // Straight edge: four bits give the coordinate width minus 2, so 0 means 2-bit
                // deltas. A general-line flag means both deltas follow; otherwise a vertical flag
                // picks dy alone, else dx alone.
                const unsigned n = r.ubits(4) + 2;
                if (r.flag()) {
                    e.dx = r.sbits(n);
                    e.dy = r.sbits(n);
                } else if (r.flag()) {
                    e.dy = r.sbits(n);
                } else {
                    e.dx = r.sbits(n);
                }
            } else {
                // Curved edge: the control deltas come first and are kept in dx and dy, then the
                // anchor deltas in ax and ay, all with one shared width.
                e.curved = true;
                const unsigned n = r.ubits(4) + 2;
                e.dx = r.sbits(n);
                e.dy = r.sbits(n);
                e.ax = r.sbits(n);
                e.ay = r.sbits(n);
            }
            records.emplace_back(e);
            continue;
        }
        const unsigned flags = r.ubits(5);
        // A non-edge record with all five flag bits clear ends the list.
        if (flags == 0)
            break;
        StyleChange c;
        if (flags & 0x01) {
            // The move has its own 5-bit width, separate from the edges.
            const unsigned n = r.ubits(5);
            const int32_t x = r.sbits(n);
            const int32_t y = r.sbits(n);
            c.moveTo = std::pair{x, y};
        }
        if (flags & 0x02)
            c.fill0 = r.ubits(fillBits);
        if (flags & 0x04)
            c.fill1 = r.ubits(fillBits);
        if (flags & 0x08)
            c.line = r.ubits(lineBits);
        if (flags & 0x10) {
            // Third-party tools write new styles in DefineShape 1 too; Flash accepts them.
            c.newStyles = readStyles(r, shapeVersion);
            // New styles reset the index widths for the records that follow them.
            fillBits = r.ubits(4);
            lineBits = r.ubits(4);
        }
        records.emplace_back(std::move(c));
    }
    // The records end part-way through a byte; whatever follows them starts on a byte boundary.
    r.align();
    return records;
}

namespace {

Shape readShape(BitReader &r, uint8_t version)
{
    Shape s;
    s.version = version;
    s.id = r.u16();
    s.bounds = r.rect();
    // DefineShape4 adds the edge bounds and a flags byte between the bounds and the styles.
    if (version >= 4) {
        s.edgeBounds = r.rect();
        s.flags = r.u8();
    }
    s.styles = readStyles(r, version);
    const unsigned fillBits = r.ubits(4), lineBits = r.ubits(4);
    s.records = readShapeRecords(r, version, fillBits, lineBits);
    return s;
}

// A filter list as stored, count byte first. Each filter type has its own size (two of them
// hold a count), so the list is skipped without being understood.
Bytes readFilterList(BitReader &r)
{
    // The start position is kept so that the whole list can be returned as read.
    const size_t begin = r.position();
    const unsigned n = r.u8();
    for (unsigned i = 0; i < n; ++i) {
        switch (r.u8()) {
        case 0: r.bytes(23); break; // drop shadow
        case 1: r.bytes(9); break;  // blur
        case 2: r.bytes(15); break; // glow
        case 3: r.bytes(27); break; // bevel
        // Gradient glow and gradient bevel hold a count byte, then 5 bytes per counted entry and
        // 19 more.
        case 4: case 7: { const unsigned c = r.u8(); r.bytes(5 * c + 19); break; } // gradient glow, bevel
        // Convolution holds two size bytes, then 8 bytes, x·y four-byte values and 5 more; for a
        // 3×3 matrix that is 8 + 36 + 5 = 49 bytes.
        case 5: { const unsigned x = r.u8(), y = r.u8(); r.bytes(8 + 4 * x * y + 5); break; } // convolution
        case 6: r.bytes(80); break; // colour matrix
        default: throw ParseFailure(Error::Kind::Malformed, "unknown filter");
        }
    }
    // The list is kept as the raw bytes from its count byte on.
    const auto read = r.readSince(begin);
    return Bytes(read.begin(), read.end());
}

void readMorphFill(BitReader &r, FillStyle &start, FillStyle &end)
{
    // A single type byte serves both ends; after it, each field is stored start first, then end.
    start.type = end.type = r.u8();
    if (start.type == FillStyle::Solid) {
        start.color = r.rgba();
        end.color = r.rgba();
    } else if (start.isGradient()) {
        start.matrix = r.matrix();
        end.matrix = r.matrix();
        // One spread, interpolation and count byte covers both gradients, and their records
        // alternate start and end.
        const uint8_t head = r.u8();
        for (Gradient *g : {&start.gradient, &end.gradient}) {
            g->spread = Gradient::Spread(head >> 6);
            g->interpolation = (head >> 4) & 3;
        }
        for (unsigned i = 0; i < (head & 0x0Fu); ++i) {
            GradientRecord a, b;
            a.ratio = r.u8();
            a.color = r.rgba();
            b.ratio = r.u8();
            b.color = r.rgba();
            start.gradient.records.push_back(a);
            end.gradient.records.push_back(b);
        }
        if (start.type == FillStyle::FocalGradient) {
            start.gradient.focalPoint = r.s16();
            end.gradient.focalPoint = r.s16();
        }
    } else if (start.isBitmap()) {
        // Both ends share one bitmap id, but each end has its own matrix.
        start.bitmapId = end.bitmapId = r.u16();
        start.matrix = r.matrix();
        end.matrix = r.matrix();
    } else {
        throw ParseFailure(Error::Kind::Malformed, "unknown fill style type");
    }
}

DefineMorphShape readMorphShape(BitReader &r, uint8_t version)
{
    DefineMorphShape m;
    m.version = version;
    m.id = r.u16();
    m.startBounds = r.rect();
    m.endBounds = r.rect();
    if (version >= 2) {
        m.startEdgeBounds = r.rect();
        m.endEdgeBounds = r.rect();
        // Only the low two bits of the flags are kept.
        m.flags = r.u8() & 0x03;
    }
    // This is the offset of the end edges, counted from just after this field.
    const uint32_t endOffset = r.u32();
    const size_t afterOffset = r.position();
    size_t n = r.u8();
    if (n == 0xFF)
        n = r.u16();
    r.checkCount(n, 9);
    m.startStyles.fills.resize(n);
    m.endStyles.fills.resize(n);
    for (size_t i = 0; i < n; ++i)
        readMorphFill(r, m.startStyles.fills[i], m.endStyles.fills[i]);
    n = r.u8();
    if (n == 0xFF)
        n = r.u16();
    r.checkCount(n, 12);
    m.startStyles.lines.resize(n);
    m.endStyles.lines.resize(n);
    for (size_t i = 0; i < n; ++i) {
        LineStyle &a = m.startStyles.lines[i], &b = m.endStyles.lines[i];
        a.width = Twips(r.u16());
        b.width = Twips(r.u16());
        // Version 2 lines share one set of flag bytes: b copies a and then gets its own width
        // back. When a fill is flagged, a morph fill pair replaces the two colours, and continue
        // skips the colour reads.
        if (version >= 2) {
            const bool hasFill = readLineFlags(r, a);
            const Twips endWidth = b.width;
            b = a;
            b.width = endWidth;
            if (hasFill) {
                a.fill.emplace();
                b.fill.emplace();
                readMorphFill(r, *a.fill, *b.fill);
                continue;
            }
        }
        a.color = r.rgba();
        b.color = r.rgba();
    }
    unsigned fillBits = r.ubits(4), lineBits = r.ubits(4);
    // The shape version passed here only matters when a style change carries new styles, which are
    // then read with RGBA colours.
    m.startRecords = readShapeRecords(r, 3, fillBits, lineBits);
    // The end edges start at the offset, or right after the start edges when it points back.
    const size_t target = afterOffset + endOffset;
    // A target behind the current position or past the data is ignored. For example, afterOffset
    // 10, endOffset 40 and position 45 skip 5 bytes.
    if (target > r.position() && target - r.position() <= r.remaining())
        r.bytes(target - r.position());
    fillBits = r.ubits(4);
    lineBits = r.ubits(4);
    m.endRecords = readShapeRecords(r, 3, fillBits, lineBits);
    return m;
}

PlaceObject readPlaceObject(BitReader &r, uint8_t version)
{
    PlaceObject p;
    p.version = version;
    // PlaceObject 1 holds the character, depth and matrix, and a colour transform only when bytes
    // remain.
    if (version == 1) {
        p.characterId = r.u16();
        p.depth = r.u16();
        p.matrix = r.matrix();
        if (!r.atEnd())
            p.colorTransform = r.colorTransform(false);
        return p;
    }
    const uint8_t f = r.u8();
    // Only PlaceObject3 has the second flag byte. For version 2 it is 0, so none of the fields it
    // governs are read.
    const uint8_t f2 = version >= 3 ? r.u8() : 0;
    p.depth = r.u16();
    p.move = f & 0x01;
    // The class name is read when bit 0x08 of the second byte is set, or when its bit 0x10 is set
    // together with the character flag. It comes before the character id.
    if (version >= 3 && ((f2 & 0x08) || ((f2 & 0x10) && (f & 0x02))))
        p.className = r.string();
    if (f & 0x02)
        p.characterId = r.u16();
    if (f & 0x04)
        p.matrix = r.matrix();
    if (f & 0x08)
        p.colorTransform = r.colorTransform(true);
    if (f & 0x10)
        p.ratio = r.u16();
    if (f & 0x20)
        p.name = r.string();
    if (f & 0x40)
        p.clipDepth = r.u16();
    // Damage in the fields after the clip depth leaves the placement as read so far.
    try {
        if (f2 & 0x01)
            p.filters = readFilterList(r);
        if (f2 & 0x02)
            p.blendMode = r.u8();
        if (f2 & 0x04)
            p.cacheAsBitmap = r.u8();
        if (f2 & 0x20)
            p.visible = r.u8();
        if (f2 & 0x40)
            p.backgroundColor = r.rgba();
        // Clip actions run to the end of the tag and are kept as raw bytes.
        if (f & 0x80) {
            const auto rest = r.rest();
            p.clipActions = Bytes(rest.begin(), rest.end());
        }
    } catch (const ParseFailure &) {
    }
    return p;
}

DefineEditText readEditText(BitReader &r)
{
    DefineEditText t;
    t.id = r.u16();
    t.bounds = r.rect();
    const uint8_t f1 = r.u8(), f2 = r.u8();
    // Bits in FieldBits are removed from the stored flags; the rest are kept as read, with the
    // first byte high.
    t.flags = uint16_t(f1 << 8 | f2) & ~uint16_t(DefineEditText::FieldBits);
    // One bit controls both the font id and the height, but the font class is stored between them.
    if (f1 & 0x01)
        t.fontId = r.u16();
    if (f2 & 0x80)
        t.fontClass = r.string();
    if (f1 & 0x01)
        t.height = r.u16();
    if (f1 & 0x04)
        t.color = r.rgba();
    if (f1 & 0x02)
        t.maxLength = r.u16();
    if (f2 & 0x20) {
        DefineEditText::Layout l;
        l.align = r.u8();
        l.leftMargin = r.u16();
        l.rightMargin = r.u16();
        l.indent = r.u16();
        l.leading = r.s16();
        t.layout = l;
    }
    // The variable name is always present; the initial text is read only when its flag is set.
    t.variableName = r.string();
    if (f1 & 0x80)
        t.initialText = r.string();
    return t;
}

DefineText readText(BitReader &r, uint8_t version)
{
    DefineText t;
    t.version = version;
    t.id = r.u16();
    t.bounds = r.rect();
    t.matrix = r.matrix();
    // These are the bit widths of each glyph index and advance, shared by every record in the tag.
    const unsigned glyphBits = r.u8(), advanceBits = r.u8();
    for (;;) {
        // A zero flag byte ends the text records.
        const uint8_t f = r.u8();
        if (f == 0)
            break;
        TextRecord rec;
        if (f & 0x08)
            rec.fontId = r.u16();
        if (f & 0x04)
            rec.color = version >= 2 ? r.rgba() : r.rgb();
        if (f & 0x01)
            rec.x = r.s16();
        if (f & 0x02)
            rec.y = r.s16();
        if (f & 0x08)
            rec.height = r.u16();
        const unsigned count = r.u8();
        // This rejects a count the data cannot hold; for example, 200 glyphs with 8-bit indices
        // and 8-bit advances need 3200 bits.
        if (size_t(count) * (glyphBits + advanceBits) > r.remainingBits())
            throw ParseFailure(Error::Kind::Malformed, "glyph count larger than the data");
        for (unsigned i = 0; i < count; ++i) {
            GlyphEntry g;
            g.index = r.ubits(glyphBits);
            g.advance = r.sbits(advanceBits);
            rec.glyphs.push_back(g);
        }
        // Each text record ends on a byte boundary.
        r.align();
        t.records.push_back(std::move(rec));
    }
    return t;
}

std::vector<ShapeRecord> readGlyph(std::span<const uint8_t> data, uint8_t version)
{
    // An empty glyph has no records, not even the byte holding the index widths.
    if (data.empty())
        return {};
    BitReader g(data);
    const unsigned fillBits = g.ubits(4), lineBits = g.ubits(4);
    // The version only matters for new styles inside a glyph: DefineFont3 reads them as shape
    // version 3, older fonts as version 1.
    return readShapeRecords(g, version >= 3 ? 3 : 1, fillBits, lineBits);
}

// Ascent, descent, leading, advances, bounds and kerning after the code table. Old tools
// stop early: what is there is kept, a cut-short table is not an error.
FontLayout readFontLayout(std::span<const uint8_t> data, size_t glyphs, bool wideCodes)
{
    FontLayout l;
    BitReader r(data);
    try {
        l.ascent = r.u16();
        l.descent = r.u16();
        l.leading = r.s16();
        r.checkCount(glyphs, 2);
        for (size_t i = 0; i < glyphs; ++i)
            l.advances.push_back(r.s16());
        r.checkCount(glyphs, 1);
        std::vector<Rect> bounds;
        for (size_t i = 0; i < glyphs; ++i)
            bounds.push_back(r.rect());
        l.bounds = std::move(bounds);
        const unsigned kerning = r.u16();
        r.checkCount(kerning, wideCodes ? 6 : 4);
        for (unsigned i = 0; i < kerning; ++i) {
            KerningPair k;
            // With wide codes each kerning code is 16 bits; otherwise it is 8.
            k.left = wideCodes ? r.u16() : r.u8();
            k.right = wideCodes ? r.u16() : r.u8();
            k.adjustment = r.s16();
            l.kerning.push_back(k);
        }
    } catch (const ParseFailure &) {
    }
    return l;
}

DefineFont readFont(BitReader &r, uint8_t version)
{
    DefineFont font;
    font.version = version;
    font.id = r.u16();
    std::vector<uint32_t> offsets;
    std::span<const uint8_t> table;
    bool hasLayout = false, wideCodes = false;
    size_t layoutAt = 0;
    if (version == 1) {
        // In DefineFont 1 the offset table and the glyphs fill the rest of the tag. The first
        // offset, halved, gives the glyph count, because the first glyph begins right after the
        // 16-bit offsets: a first offset of 8 means 4 glyphs.
        table = r.rest();
        if (table.size() < 2)
            return font;
        const size_t count = (table[0] | table[1] << 8) / 2;
        if (count * 2 > table.size())
            throw ParseFailure(Error::Kind::Malformed, "glyph offsets past the end");
        for (size_t i = 0; i < count; ++i)
            offsets.push_back(table[2 * i] | table[2 * i + 1] << 8);
    } else {
        const uint8_t flags = r.u8();
        // The layout and wide-offset bits describe how the tag is stored, so they are removed from
        // the kept flags.
        font.flags = flags & ~uint8_t(DefineFont::HasLayout | DefineFont::WideOffsets);
        hasLayout = flags & DefineFont::HasLayout;
        wideCodes = flags & DefineFont::WideCodes;
        font.language = r.u8();
        const unsigned nameLength = r.u8();
        auto name = r.bytes(nameLength);
        font.name.assign(name.begin(), name.end());
        while (!font.name.empty() && font.name.back() == '\0') // some tools count the terminator
            font.name.pop_back();
        const unsigned count = r.u16();
        const bool wide = flags & DefineFont::WideOffsets;
        table = r.rest();
        BitReader t(table);
        t.checkCount(count, wide ? 4 : 2);
        for (unsigned i = 0; i < count; ++i)
            offsets.push_back(wide ? t.u32() : t.u16());
        // After the glyph offsets comes the offset of the code table, at the same width; with no
        // glyphs it is not read.
        const uint32_t codeOffset = count ? (wide ? t.u32() : t.u16()) : 0;
        const size_t codesSize = size_t(count) * (wideCodes ? 2 : 1);
        // The codes are kept only when the whole code table fits in the tag. The layout, when
        // flagged, starts right after it.
        if (count && codeOffset <= table.size() && table.size() - codeOffset >= codesSize) {
            BitReader c(table.subspan(codeOffset));
            for (unsigned i = 0; i < count; ++i)
                font.codes.push_back(wideCodes ? c.u16() : c.u8());
            layoutAt = codeOffset + codesSize;
        } else if (count) {
            hasLayout = false; // no code table, so no telling where the layout starts
        }
        // An extra entry closes the last glyph: the code table's offset, or the table size when
        // there are no glyphs.
        offsets.push_back(count ? codeOffset : uint32_t(table.size()));
    }
    for (size_t i = 0; i < offsets.size(); ++i) {
        const size_t begin = offsets[i];
        const size_t end = i + 1 < offsets.size() ? offsets[i + 1] : table.size();
        // For DefineFont 1 the last glyph runs to the end of the tag, and is dropped when its
        // offset lies past the data.
        if (version == 1 && i + 1 == offsets.size() && begin > table.size())
            break;
        if (version != 1 && i + 1 == offsets.size())
            break; // the last entry only closes the previous glyph
        // An offset that runs backwards or past the table fails the whole tag.
        if (begin > end || end > table.size())
            throw ParseFailure(Error::Kind::Malformed, "glyph outside the font");
        font.glyphs.push_back(readGlyph(table.subspan(begin, end - begin), version));
    }
    if (hasLayout && layoutAt <= table.size())
        font.layout = readFontLayout(table.subspan(layoutAt), font.glyphs.size(), wideCodes);
    return font;
}

DefineButton readButton(BitReader &r, uint8_t version)
{
    DefineButton b;
    b.version = version;
    b.id = r.u16();
    if (version == 2) {
        r.u8();  // track as menu
        r.u16(); // offset of the actions
    }
    for (;;) {
        const uint8_t f = r.u8();
        if (f == 0)
            break;
        ButtonRecord rec;
        // The low four bits mark the button states in which the record shows; a zero byte ends the
        // list.
        rec.states = f & 0x0F;
        rec.characterId = r.u16();
        rec.depth = r.u16();
        rec.matrix = r.matrix();
        if (version == 2) {
            rec.colorTransform = r.colorTransform(true);
            if (f & 0x10)
                readFilterList(r);
            if (f & 0x20)
                r.u8(); // blend mode
        }
        b.records.push_back(rec);
    }
    return b;
}

Bytes toBytes(std::span<const uint8_t> s) { return Bytes(s.begin(), s.end()); }

std::vector<Tag> readTags(BitReader &r, Context &ctx, std::optional<Error> &error, size_t *showFrames = nullptr);

Tag parseTag(uint16_t code, std::span<const uint8_t> body, Context &ctx)
{
    BitReader r(body);
    switch (TagCode(code)) {
    case TagCode::End: return {End{}};
    case TagCode::ShowFrame: return {ShowFrame{}};
    case TagCode::SetBackgroundColor: return {SetBackgroundColor{r.rgb()}};
    // A FileAttributes body shorter than four bytes gives only its first byte.
    case TagCode::FileAttributes: return {FileAttributes{r.remaining() >= 4 ? r.u32() : r.u8()}};
    case TagCode::FrameLabel: {
        FrameLabel l{r.string()};
        // A trailing byte of 1 marks the label as an anchor; a missing byte means it is not one.
        l.anchor = !r.atEnd() && r.u8() == 1;
        return {l};
    }
    case TagCode::Protect: return {Protect{toBytes(r.rest())}};
    case TagCode::DefineShape: return {DefineShape{readShape(r, 1)}};
    case TagCode::DefineShape2: return {DefineShape{readShape(r, 2)}};
    case TagCode::DefineShape3: return {DefineShape{readShape(r, 3)}};
    case TagCode::DefineShape4: return {DefineShape{readShape(r, 4)}};
    case TagCode::DefineMorphShape: return {readMorphShape(r, 1)};
    case TagCode::DefineMorphShape2: return {readMorphShape(r, 2)};
    case TagCode::PlaceObject: return {readPlaceObject(r, 1)};
    case TagCode::PlaceObject2: return {readPlaceObject(r, 2)};
    case TagCode::PlaceObject3: return {readPlaceObject(r, 3)};
    case TagCode::RemoveObject: {
        // RemoveObject 1 names a character and a depth; RemoveObject2 names only the depth.
        RemoveObject o{1, r.u16(), 0};
        o.depth = r.u16();
        return {o};
    }
    case TagCode::RemoveObject2: return {RemoveObject{2, std::nullopt, r.u16()}};
    case TagCode::DefineSprite: {
        // The check comes before the increment, so with maxNesting 16 sprites can nest 16 deep and
        // the 17th level throws.
        if (ctx.nesting >= ctx.limits.maxNesting)
            throw ParseFailure(Error::Kind::TooDeep, "sprites nested too deep");
        DefineSprite s;
        s.id = r.u16();
        s.frameCount = r.u16();
        std::optional<Error> inner;
        ++ctx.nesting;
        // The sprite's tags share this Context, so they count toward maxTags. No showFrames
        // pointer is passed, so under firstFrameOnly a sprite stops at its first ShowFrame.
        s.tags = readTags(r, ctx, inner);
        --ctx.nesting;
        // Only the first error inside any sprite is kept, and the sprite is still returned with
        // its tags up to the damage.
        if (inner && !ctx.spriteError)
            ctx.spriteError = inner;
        return {std::move(s)};
    }
    case TagCode::DefineEditText: return {readEditText(r)};
    case TagCode::DefineText: return {readText(r, 1)};
    case TagCode::DefineText2: return {readText(r, 2)};
    case TagCode::DefineFont: return {readFont(r, 1)};
    case TagCode::DefineFont2: return {readFont(r, 2)};
    case TagCode::DefineFont3: return {readFont(r, 3)};
    case TagCode::JpegTables: return {JpegTables{toBytes(r.rest())}};
    case TagCode::DefineBits: return {DefineBitsJpeg{1, r.u16(), toBytes(r.rest()), {}}};
    case TagCode::DefineBitsJpeg2: return {DefineBitsJpeg{2, r.u16(), toBytes(r.rest()), {}}};
    case TagCode::DefineBitsJpeg3: {
        DefineBitsJpeg j{3, r.u16(), {}, {}};
        const uint32_t size = r.u32();
        // A 32-bit size separates the image data from the zlib-compressed alpha that follows it.
        j.data = toBytes(r.bytes(size));
        j.alphaZlib = toBytes(r.rest());
        return {std::move(j)};
    }
    case TagCode::DefineBitsLossless:
    case TagCode::DefineBitsLossless2: {
        DefineBitsLossless b;
        b.version = TagCode(code) == TagCode::DefineBitsLossless ? 1 : 2;
        b.id = r.u16();
        b.format = r.u8();
        b.width = r.u16();
        b.height = r.u16();
        // Only format 3 carries the colour-table size byte.
        if (b.format == 3)
            b.colorTableSize = r.u8();
        b.zlibData = toBytes(r.rest());
        return {std::move(b)};
    }
    case TagCode::DefineButton: return {readButton(r, 1)};
    case TagCode::DefineButton2: return {readButton(r, 2)};
    case TagCode::DoAction: return {DoAction{toBytes(r.rest())}};
    case TagCode::DoInitAction: {
        DoInitAction a{r.u16(), {}};
        a.code = toBytes(r.rest());
        return {std::move(a)};
    }
    case TagCode::ExportAssets: {
        ExportAssets e;
        const unsigned n = r.u16();
        r.checkCount(n, 3);
        for (unsigned i = 0; i < n; ++i) {
            const uint16_t id = r.u16();
            e.assets.emplace_back(id, r.string());
        }
        return {std::move(e)};
    }
    }
    // Any code not handled above is kept with its body unparsed.
    return {UnknownTag{code, toBytes(body)}};
}

// Reads tag records up to End or the end of the data. A tag that fails to parse ends the
// list: the error is reported and the tags before it are kept. Past the first frame, when
// only that is wanted, a sprite stops and the main timeline (showFrames given) only counts.
std::vector<Tag> readTags(BitReader &r, Context &ctx, std::optional<Error> &error, size_t *showFrames)
{
    std::vector<Tag> tags;
    bool firstFrameRead = false;
    while (!r.atEnd()) {
        const size_t offset = r.position();
        uint16_t code = 0;
        try {
            const uint16_t head = r.u16();
            // The code is the top ten bits and the length the low six, where 0x3F means a 32-bit
            // length follows; for example, head 0x0043 is code 1 with a body of 3 bytes.
            code = head >> 6;
            size_t length = head & 0x3F;
            if (length == 0x3F)
                length = r.u32();
            // A body longer than the data left is rejected before any of it is parsed.
            if (length > r.remaining())
                throw ParseFailure(Error::Kind::Truncated, "tag longer than the data left");
            auto body = r.bytes(length);
            // The End tag stops the list, even when more data follows it.
            if (code == uint16_t(TagCode::End))
                break;
            const bool showFrame = code == uint16_t(TagCode::ShowFrame);
            if (showFrame && showFrames)
                ++*showFrames;
            // After the first frame, tags are skipped unparsed and do not count toward maxTags;
            // only ShowFrames are still counted.
            if (firstFrameRead)
                continue;
            if (++ctx.tagCount > ctx.limits.maxTags)
                throw ParseFailure(Error::Kind::TooLarge, "more tags than the limit");
            tags.push_back(parseTag(code, body, ctx));
            // In a sprite, with showFrames null, the first ShowFrame ends reading. The main
            // timeline goes on, only to count its frames.
            if (showFrame && ctx.limits.firstFrameOnly) {
                if (!showFrames)
                    break;
                firstFrameRead = true;
            }
        } catch (const ParseFailure &f) {
            // The offset is that of the failing tag's header, relative to the start of the data r
            // reads.
            error = Error{f.kind, code, offset, f.what()};
            break;
        }
    }
    return tags;
}

} // namespace

std::optional<Tag> readTag(uint16_t code, std::span<const uint8_t> body, uint8_t swfVersion, Error *error)
{
    // A single tag is read with the default limits and a fresh nesting depth and tag count.
    const Limits limits;
    Context ctx(swfVersion, limits);
    try {
        return parseTag(code, body, ctx);
    } catch (const ParseFailure &f) {
        if (error)
            *error = Error{f.kind, code, 0, f.what()};
        return std::nullopt;
    }
}

SwfFile readSwf(std::span<const uint8_t> file, const Limits &limits)
{
    SwfFile out;
    Unpacked u = unpack(file, limits);
    // The bytes come back empty only when the data is not SWF or its header is unusable; a
    // cut-short stream still yields what was read.
    if (u.bytes.empty()) {
        out.error = u.error;
        return out;
    }
    out.error = u.error;
    // Reading starts after the 8-byte file header, so reader positions are 8 less than file
    // offsets.
    BitReader r(std::span<const uint8_t>(u.bytes).subspan(8));
    try {
        out.header.stage = r.rect();
        out.header.frameRate = r.u16();
        out.header.frameCount = r.u16();
    } catch (const ParseFailure &f) {
        // Whatever the reader threw here is reported as a cut-short header.
        out.error = Error{Error::Kind::Truncated, 0, 8 + r.position(), "header cut short"};
        return out;
    }
    out.header.compression = u.compression;
    // The version and declared length come from the unpacked bytes, which keep bytes 3 to 7 of the
    // file.
    out.header.version = u.bytes[3];
    out.header.declaredLength = uint32_t(u.bytes[4]) | uint32_t(u.bytes[5]) << 8 | uint32_t(u.bytes[6]) << 16
        | uint32_t(u.bytes[7]) << 24;
    Context ctx(out.header.version, limits);
    std::optional<Error> tagError;
    out.tags = readTags(r, ctx, tagError, &out.showFrames);
    // A sprite's error is reported only when the main timeline itself read without error.
    if (!tagError)
        tagError = ctx.spriteError;
    if (tagError && !out.error) { // a broken stream explains the damage that follows it
        // Tag offsets are relative to the data after the file header, so 8 turns them into offsets
        // in the uncompressed file.
        tagError->offset += 8;
        out.error = tagError;
    }
    return out;
}

} // namespace swf
