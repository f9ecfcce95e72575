#pragma once
// The tags the reader understands, as plain values. Every other tag is kept as raw bytes.

#include "Shape.h"
#include "TagCode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace swf {

using Bytes = std::vector<uint8_t>;

struct End { bool operator==(const End &) const = default; };
struct ShowFrame { bool operator==(const ShowFrame &) const = default; };
struct Protect { Bytes data; bool operator==(const Protect &) const = default; };
struct SetBackgroundColor { Rgba color; bool operator==(const SetBackgroundColor &) const = default; };
struct FileAttributes { uint32_t flags = 0; bool operator==(const FileAttributes &) const = default; };
struct FrameLabel { std::string name; bool anchor = false; bool operator==(const FrameLabel &) const = default; };

struct DefineShape { Shape shape; bool operator==(const DefineShape &) const = default; };

// DefineMorphShape 1 and 2: two shapes with the same styles and edges, drawn between them by
// the placement's ratio. Both style lists have the same length and types.
struct DefineMorphShape {
    uint8_t version = 1;
    uint16_t id = 0;
    Rect startBounds, endBounds;
    Rect startEdgeBounds, endEdgeBounds; // version 2
    uint8_t flags = 0;                    // version 2: bit 0 scaling strokes, bit 1 non-scaling
    ShapeStyles startStyles, endStyles;
    std::vector<ShapeRecord> startRecords, endRecords; // the end edges change only positions
    bool operator==(const DefineMorphShape &) const = default;
};

struct PlaceObject {
    uint8_t version = 2; // PlaceObject 1..3
    uint16_t depth = 0;
    bool move = false;
    std::optional<uint16_t> characterId;
    std::optional<Matrix> matrix;
    std::optional<ColorTransform> colorTransform;
    std::optional<uint16_t> ratio;
    std::optional<std::string> name;
    std::optional<uint16_t> clipDepth;
    std::optional<std::string> className; // PlaceObject3
    // PlaceObject3, after the clip depth in this order. Filters are kept as stored (the count
    // byte first) and not drawn; clip actions (PlaceObject2 too) are the rest of the tag.
    std::optional<Bytes> filters;
    std::optional<uint8_t> blendMode;
    std::optional<uint8_t> cacheAsBitmap;
    std::optional<uint8_t> visible; // 0 hides the object (files of version 11 on)
    std::optional<Rgba> backgroundColor; // alpha > 0 fills the bounding box (version 11 on)
    std::optional<Bytes> clipActions;
    bool operator==(const PlaceObject &) const = default;
};

struct RemoveObject {
    uint8_t version = 2;
    std::optional<uint16_t> characterId; // RemoveObject 1 only
    uint16_t depth = 0;
    bool operator==(const RemoveObject &) const = default;
};

struct Tag;
struct DefineSprite {
    uint16_t id = 0;
    uint16_t frameCount = 1;
    std::vector<Tag> tags;
    bool operator==(const DefineSprite &) const;
};

struct DefineEditText {
    uint16_t id = 0;
    Rect bounds;
    uint16_t flags = 0; // the two flag bytes, first byte high, without the bits that say which fields follow
    std::optional<uint16_t> fontId;
    std::optional<std::string> fontClass;
    std::optional<uint16_t> height; // twips
    std::optional<Rgba> color;
    std::optional<uint16_t> maxLength;
    struct Layout {
        uint8_t align = 0;
        uint16_t leftMargin = 0, rightMargin = 0, indent = 0;
        int16_t leading = 0;
        bool operator==(const Layout &) const = default;
    };
    std::optional<Layout> layout;
    std::string variableName;
    std::optional<std::string> initialText;
    bool operator==(const DefineEditText &) const = default;

    enum : uint16_t {
        WordWrap = 0x4000, Multiline = 0x2000, Password = 0x1000, ReadOnly = 0x0800,
        AutoSize = 0x0040, NoSelect = 0x0010, Border = 0x0008, WasStatic = 0x0004,
        Html = 0x0002, UseOutlines = 0x0001,
        // Set from the optional fields when written; never kept in flags.
        FieldBits = 0x8000 | 0x0400 | 0x0200 | 0x0100 | 0x0080 | 0x0020,
    };
};

struct GlyphEntry {
    uint32_t index = 0;
    int32_t advance = 0;
    bool operator==(const GlyphEntry &) const = default;
};

struct TextRecord {
    std::optional<uint16_t> fontId;
    std::optional<Rgba> color;
    std::optional<int16_t> x, y;
    std::optional<uint16_t> height;
    std::vector<GlyphEntry> glyphs;
    bool operator==(const TextRecord &) const = default;
};

struct DefineText {
    uint8_t version = 1;
    uint16_t id = 0;
    Rect bounds;
    Matrix matrix;
    std::vector<TextRecord> records;
    bool operator==(const DefineText &) const = default;
};

struct KerningPair {
    uint16_t left = 0, right = 0; // character codes
    int16_t adjustment = 0;
    bool operator==(const KerningPair &) const = default;
};

// The metrics of DefineFont 2 and 3, in the glyphs' units (1024 to the em, 20480 in version 3).
struct FontLayout {
    uint16_t ascent = 0, descent = 0;
    int16_t leading = 0;
    std::vector<int16_t> advances;  // one per glyph
    std::vector<Rect> bounds;       // one per glyph, or none when the file stops before them
    std::vector<KerningPair> kerning;
    bool operator==(const FontLayout &) const = default;
};

struct DefineFont {
    uint8_t version = 1; // DefineFont 1..3; glyphs of version 3 are 20 times finer
    uint16_t id = 0;
    // Versions 2 and 3: the flag byte without its layout and wide-offset bits, which the writer sets.
    uint8_t flags = 0;
    uint8_t language = 0;
    std::string name;
    std::vector<std::vector<ShapeRecord>> glyphs;
    std::vector<uint16_t> codes; // versions 2 and 3
    std::optional<FontLayout> layout;
    bool operator==(const DefineFont &) const = default;

    enum : uint8_t { Bold = 0x01, Italic = 0x02, WideCodes = 0x04, WideOffsets = 0x08, Ansi = 0x10, SmallText = 0x20,
                     ShiftJis = 0x40, HasLayout = 0x80 };
    bool bold() const { return flags & Bold; }
    bool italic() const { return flags & Italic; }
};

struct JpegTables { Bytes data; bool operator==(const JpegTables &) const = default; };

// DefineBits (version 1, uses JpegTables), DefineBitsJpeg2 (2), DefineBitsJpeg3 (3, with alpha).
struct DefineBitsJpeg {
    uint8_t version = 2;
    uint16_t id = 0;
    Bytes data;
    Bytes alphaZlib;
    bool operator==(const DefineBitsJpeg &) const = default;
};

struct DefineBitsLossless {
    uint8_t version = 1; // 2 has alpha
    uint16_t id = 0;
    uint8_t format = 5;  // 3 colour-mapped, 4 15-bit, 5 32-bit
    uint16_t width = 0, height = 0;
    uint8_t colorTableSize = 0; // entries minus one, format 3 only
    Bytes zlibData;
    bool operator==(const DefineBitsLossless &) const = default;
};

struct ButtonRecord {
    uint8_t states = 0; // bit 0 up, 1 over, 2 down, 3 hit test
    uint16_t characterId = 0;
    uint16_t depth = 0;
    Matrix matrix;
    std::optional<ColorTransform> colorTransform; // DefineButton2
    bool operator==(const ButtonRecord &) const = default;
    bool up() const { return states & 1; }
};

struct DefineButton {
    uint8_t version = 1;
    uint16_t id = 0;
    std::vector<ButtonRecord> records;
    bool operator==(const DefineButton &) const = default;
};

struct DoAction { Bytes code; bool operator==(const DoAction &) const = default; };
struct DoInitAction { uint16_t spriteId = 0; Bytes code; bool operator==(const DoInitAction &) const = default; };
struct ExportAssets {
    std::vector<std::pair<uint16_t, std::string>> assets;
    bool operator==(const ExportAssets &) const = default;
};

struct UnknownTag {
    uint16_t code = 0;
    Bytes data;
    bool operator==(const UnknownTag &) const = default;
};

using TagBody = std::variant<End, ShowFrame, SetBackgroundColor, FileAttributes, FrameLabel, Protect, DefineShape,
    DefineMorphShape, PlaceObject, RemoveObject, DefineSprite, DefineEditText, DefineText, DefineFont, JpegTables, DefineBitsJpeg,
    DefineBitsLossless, DefineButton, DoAction, DoInitAction, ExportAssets, UnknownTag>;

struct Tag {
    TagBody body;
    bool operator==(const Tag &) const = default;
};

// Visits a TagBody with one lambda per tag type.
template <class... F> struct Overload : F... { using F::operator()...; };
template <class... F> Overload(F...) -> Overload<F...>;

inline bool DefineSprite::operator==(const DefineSprite &o) const
{
    return id == o.id && frameCount == o.frameCount && tags == o.tags;
}

} // namespace swf
