/*
 * Builds a two-frame movie around one input, with the input's action code on both frames, then
 * hands the finished bytes to the drawing fuzzer.
 */
#include "FuzzScriptOne.h"

#include "FuzzOne.h"

#include "swf/Builder.h"

std::vector<uint8_t> scriptMovie(const uint8_t *data, size_t size)
{
    // For example, a first byte of 11 gives 5 + 11 % 4 = 8; an empty input gets version 8.
    const uint8_t version = size ? uint8_t(5 + data[0] % 4) : 8;
    swf::MovieBuilder b(200, 150, swf::Rgba{255, 255, 255, 255}, version);
    b.add(swf::MovieBuilder::place(1, b.textField(100, 20, "0"), "out"));
    const uint16_t region = swf::addRegion(b, {{0, 0}, {40, 0}, {40, 40}, {0, 40}}, swf::Rgba{255, 255, 255, 255});
    b.add(swf::MovieBuilder::place(2, region, "r", swf::MovieBuilder::at(100, 100)));
    // The code skips the version byte; for an empty input the range is empty and both frames get
    // no code.
    const std::vector<uint8_t> code(data + (size ? 1 : 0), data + size);
    b.add(swf::Tag{swf::DoAction{code}});
    b.add(swf::Tag{swf::ShowFrame{}});
    b.add(swf::Tag{swf::DoAction{code}}); // frame 2, for gotos
    return b.finish();
}

void fuzzScriptOne(const uint8_t *data, size_t size)
{
    const auto movie = scriptMovie(data, size);
    fuzzOne(movie.data(), movie.size());
}
