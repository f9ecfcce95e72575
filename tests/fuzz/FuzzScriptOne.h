#pragma once
// One input as the frame-one script of a small movie (a text field, a sprite, a region), then
// through everything the drawing fuzzer reaches. The first byte picks the SWF version (5..8),
// the rest is the action code.

#include <cstddef>
#include <cstdint>
#include <vector>

std::vector<uint8_t> scriptMovie(const uint8_t *data, size_t size);
void fuzzScriptOne(const uint8_t *data, size_t size);
