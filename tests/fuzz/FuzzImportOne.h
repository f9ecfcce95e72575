#pragma once
// One small picture through the import engine: the line mask, the region finder with options
// taken from the input, the tracer and the movie. A picture larger than 256 x 256, or whose
// chunks claim more than it holds, is skipped unread, as the program refuses such files.

#include <cstddef>
#include <cstdint>

void fuzzImportOne(const uint8_t *data, size_t size);
