#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace swf {

struct Error {
    enum class Kind { NotSwf, Truncated, TooLarge, BadCompression, Malformed, TooDeep };
    Kind kind = Kind::Malformed;
    uint16_t tagCode = 0;  // the tag that failed, 0 for the header
    size_t offset = 0;     // in the decompressed stream
    std::string message;   // short English reason, for tools and logs

    std::string describe() const;
};

// Thrown inside the reader and turned into an Error value at the tag boundary;
// nothing outside the reader sees it.
struct ParseFailure : std::runtime_error {
    Error::Kind kind;
    ParseFailure(Error::Kind k, const std::string &what) : std::runtime_error(what), kind(k) {}
};

} // namespace swf
