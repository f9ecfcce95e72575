#pragma once
// A morph shape drawn at a ratio: the shape between its start (0) and its end (1).

#include "Tags.h"

namespace swf {

// Points, styles, colours, gradient ratios and line widths blended; an edge straight at one end
// and curved at the other becomes a curve. The shape has the morph's id and is of version 4
// when the morph is of version 2, else 3.
Shape morphAt(const DefineMorphShape &morph, double t);

} // namespace swf
