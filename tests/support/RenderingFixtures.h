#pragma once
// Small drawings, each showing one rule of how Flash draws, committed under
// tests/fixtures/rendering beside the reference player's pictures of them (see the README there).

#include "ContractFixtures.h"

namespace fixtures {

std::vector<NamedFile> renderingFixtures();

} // namespace fixtures
