#pragma once
// Clip art already coloured: a mid-grey or dark fill under dark outlines is darker than the line
// threshold, yet it is an area to colour, not line art. Lines are thin and the darkest ink of the
// page; a fill is far thicker than the strokes and clearly lighter than their ink.

#include "LineMask.h"

#include <cstdint>
#include <vector>

// Gives back to the ground the fills found among the dark pixels of `mask`: the parts of it much
// thicker than the page's typical stroke whose shade stands clearly apart from the ink. Their
// outlines, being as dark as the ink, stay line. `light` is the lightness the mask was made
// from (0 black .. 255 white), `paper` the paper's shade.
void releaseFlatFills(LineMask &mask, const std::vector<uint8_t> &light, int paper);
