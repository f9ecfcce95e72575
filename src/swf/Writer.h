#pragma once
// Writes SWF files from the same plain values the reader gives: enough to make drawings and
// test files (shapes, sprites, placements, text fields, fonts, bitmaps), not every tag.

#include "Container.h"
#include "Tags.h"

#include <optional>
#include <vector>

namespace swf {

struct TagBytes {
    uint16_t code = 0;
    Bytes body;
};

// Nothing for the tags the writer does not know (DefineFont 1, static text, buttons), and nothing with
// the reason in error for a value the format cannot hold. Never throws.
std::optional<TagBytes> writeTag(const Tag &tag, uint8_t swfVersion, Error *error = nullptr);

// Whole file; End is added after the tags. Compression None or Zlib. Empty, with the reason in
// error, when a value cannot be written. Never throws.
Bytes writeSwf(const Header &header, const std::vector<Tag> &tags, Error *error = nullptr);

} // namespace swf
