#pragma once
// The SWF container: the 8-byte header and the plain (FWS), zlib (CWS) or LZMA (ZWS) body.

#include "Error.h"
#include "Geometry.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace swf {

enum class Compression : char { None = 'F', Zlib = 'C', Lzma = 'Z' };

struct Limits {
    size_t maxDecompressedBytes = 64u << 20; // a stream that expands beyond this is cut there
    unsigned maxNesting = 16;                // sprites inside sprites, while reading
    size_t maxTags = 1u << 20;               // tags kept in all, sprites' included
    // Only the first frame is ever shown: each timeline's tags then end at its first ShowFrame,
    // and the main timeline's later frames are only counted.
    bool firstFrameOnly = false;
};

struct Header {
    Compression compression = Compression::None;
    uint8_t version = 0;
    uint32_t declaredLength = 0; // whole file, uncompressed, header included
    Rect stage;
    uint16_t frameRate = 0;      // 8.8 fixed frames per second
    uint16_t frameCount = 0;
    double frameRatePerSecond() const { return frameRate / 256.0; }
};

// Whole file, uncompressed: the first 8 header bytes (signature now "FWS") followed by the body.
// A compressed stream that breaks off part-way keeps what it gave; `error` then says why.
struct Unpacked {
    Compression compression = Compression::None;
    std::vector<uint8_t> bytes;
    std::optional<Error> error;
};

// Fails (no bytes) only when the data is not SWF at all or the header is unusable.
Unpacked unpack(std::span<const uint8_t> file, const Limits &limits = {});

// zlib stream into at most maxOut bytes; false when the stream is damaged or short.
bool inflateCapped(std::span<const uint8_t> in, size_t maxOut, std::vector<uint8_t> &out);

} // namespace swf
