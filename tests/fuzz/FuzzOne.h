#pragma once
// One input through everything a drawing file reaches: the reader, the movie model, the
// contract (paths, text, painting, hiding), the renderer and the hit test.

#include <cstddef>
#include <cstdint>

void fuzzOne(const uint8_t *data, size_t size);
