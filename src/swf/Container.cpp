#include "Container.h"

#include <lzma.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace swf {

bool inflateCapped(std::span<const uint8_t> in, size_t maxOut, std::vector<uint8_t> &out)
{
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        return false;
    out.clear();
    // maxOut is the declared size, within the limit: reserved at once, the output is never
    // copied to grow. Deflate expands at most about 1032 times, so a few bytes declaring a
    // huge size reserve no more than they can fill (a sanitizer or a strict allocator would
    // otherwise pay for every declared page).
    out.reserve(std::min(maxOut, in.size() * 1032 + 1024));
    z.next_in = const_cast<Bytef *>(in.data());
    z.avail_in = uInt(std::min<size_t>(in.size(), UINT32_MAX));
    uint8_t chunk[16384];
    int rc = Z_OK;
    while (rc == Z_OK && out.size() < maxOut) {
        z.next_out = chunk;
        z.avail_out = uInt(std::min<size_t>(sizeof chunk, maxOut - out.size()));
        rc = inflate(&z, Z_NO_FLUSH);
        out.insert(out.end(), chunk, chunk + (z.next_out - chunk));
        if (rc == Z_BUF_ERROR && z.avail_in == 0)
            break;
    }
    inflateEnd(&z);
    return rc == Z_STREAM_END || out.size() >= maxOut;
}

static bool unlzma(std::span<const uint8_t> props, std::span<const uint8_t> data, size_t outSize,
                   std::vector<uint8_t> &out)
{
    // Rebuild an .lzma ("alone") header: the 5 property bytes and the known output size.
    std::vector<uint8_t> in(props.begin(), props.end());
    for (int i = 0; i < 8; ++i)
        in.push_back(uint8_t(uint64_t(outSize) >> (8 * i)));
    in.insert(in.end(), data.begin(), data.end());

    lzma_stream s = LZMA_STREAM_INIT;
    if (lzma_alone_decoder(&s, 256u << 20) != LZMA_OK)
        return false;
    out.clear();
    s.next_in = in.data();
    s.avail_in = in.size();
    uint8_t chunk[16384];
    lzma_ret rc = LZMA_OK;
    while (rc == LZMA_OK && out.size() < outSize) {
        s.next_out = chunk;
        s.avail_out = std::min(sizeof chunk, outSize - out.size());
        rc = lzma_code(&s, LZMA_FINISH);
        out.insert(out.end(), chunk, s.next_out);
    }
    lzma_end(&s);
    return rc == LZMA_STREAM_END || out.size() >= outSize;
}

Unpacked unpack(std::span<const uint8_t> file, const Limits &limits)
{
    Unpacked u;
    auto fail = [&](Error::Kind k, const char *why) {
        u.bytes.clear();
        u.error = Error{k, 0, 0, why};
        return u;
    };
    if (file.size() < 8 || file[1] != 'W' || file[2] != 'S' || (file[0] != 'F' && file[0] != 'C' && file[0] != 'Z'))
        return fail(Error::Kind::NotSwf, "not an SWF file");
    u.compression = Compression(file[0]);
    const uint8_t version = file[3];
    const uint32_t declared = uint32_t(file[4]) | uint32_t(file[5]) << 8 | uint32_t(file[6]) << 16 | uint32_t(file[7]) << 24;
    if (version == 0)
        return fail(Error::Kind::NotSwf, "SWF version 0");
    if (declared < 8)
        return fail(Error::Kind::Malformed, "declared length shorter than the header");
    // A declared size past the cap is refused outright: no drawing is that large, a bomb is.
    if (size_t(declared) - 8 > limits.maxDecompressedBytes)
        return fail(Error::Kind::TooLarge, "declared size larger than the limit");
    const size_t bodyLimit = size_t(declared) - 8;

    std::vector<uint8_t> body;
    bool complete = true;
    switch (u.compression) {
    case Compression::None:
        body.assign(file.begin() + 8, file.begin() + 8 + std::min(bodyLimit, file.size() - 8));
        complete = body.size() == size_t(declared) - 8;
        break;
    case Compression::Zlib:
        complete = inflateCapped(file.subspan(8), bodyLimit, body);
        break;
    case Compression::Lzma:
        if (file.size() < 17)
            return fail(Error::Kind::Truncated, "LZMA header cut short");
        complete = unlzma(file.subspan(12, 5), file.subspan(17), bodyLimit, body);
        break;
    }
    if (body.empty())
        return fail(Error::Kind::BadCompression, "no data after the header");
    if (!complete)
        u.error = Error{u.compression == Compression::None ? Error::Kind::Truncated : Error::Kind::BadCompression, 0,
                        8 + body.size(), "data stops before the declared length"};

    u.bytes.reserve(8 + body.size());
    u.bytes.insert(u.bytes.end(), {'F', 'W', 'S', version, file[4], file[5], file[6], file[7]});
    u.bytes.insert(u.bytes.end(), body.begin(), body.end());
    return u;
}

} // namespace swf
