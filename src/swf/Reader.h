#pragma once
// Reads a whole SWF file into plain tag values. A damaged file gives what could be read
// before the damage plus an Error; the reader never throws and never shows anything.

#include "Container.h"
#include "Error.h"
#include "Tags.h"

#include <optional>
#include <span>
#include <vector>

namespace swf {

struct SwfFile {
    Header header;
    std::vector<Tag> tags; // main timeline, End excluded
    std::optional<Error> error;
    size_t showFrames = 0; // ShowFrame tags of the main timeline, kept or only counted
    bool readable() const { return header.version != 0; } // header understood
};

SwfFile readSwf(std::span<const uint8_t> file, const Limits &limits = {});

// One tag body (without its record header), for tests and the writer's round trip.
// Nothing, and the reason in error, when the body is damaged.
std::optional<Tag> readTag(uint16_t code, std::span<const uint8_t> body, uint8_t swfVersion, Error *error = nullptr);

// Shape records up to and including the end record; used for shapes and font glyphs.
class BitReader;
std::vector<ShapeRecord> readShapeRecords(BitReader &r, uint8_t shapeVersion, unsigned fillBits, unsigned lineBits);

} // namespace swf
