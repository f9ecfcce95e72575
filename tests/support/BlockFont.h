#pragma once
// A font of our own for test fixtures and benchmarks: each character a pattern of square
// blocks on a grid a tenth of the em wide (made from its code, so every glyph differs), 'o' a
// ring of curves, ' ' empty. Bold widens each run of blocks, italic slants the glyphs.

#include "swf/Tags.h"

#include <string>

namespace fixtures {

// Glyphs for the printable ASCII characters, or only for those of `only` as authoring tools
// embed them. version 2 (1024 units to the em) or 3 (20480).
swf::DefineFont blockFont(uint16_t id, const std::string &name, uint8_t version, bool bold = false, bool italic = false,
                          const std::string &only = {});

} // namespace fixtures
