#pragma once
// The drawings committed under tests/fixtures/swf, made from code so they can be checked and
// remade (see tests/fixtures/swf/README.md for what each holds and where its regions are).

#include "swf/Container.h"
#include "swf/Tags.h"

#include <string>
#include <vector>

namespace fixtures {

struct NamedFile {
    std::string name;
    swf::Bytes bytes;
};

std::vector<NamedFile> contractFixtures();

// A grid of square regions with the full contract, each outline with about edgesPerRegion
// edges, for benchmarks.
swf::Bytes regionGrid(int regions, int edgesPerRegion, double widthPx = 800, double heightPx = 600,
                      swf::Compression compression = swf::Compression::Zlib);

} // namespace fixtures
