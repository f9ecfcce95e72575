#pragma once
// The 256 colours a gradient fill is drawn with, built the way Flash builds them.

#include "swf/Shape.h"

#include <array>

using GradientRamp = std::array<swf::Rgba, 256>;

// Records are taken in file order, never sorted: the walk moves on by at most one record per
// entry, and only once the entry is past that record's ratio. So equal ratios give one-entry
// bands, a lower ratio than the one before takes over an entry later, and records out of reach
// by entry 255 never show. Once the walk is past the last record, its colour fills the rest, even
// when records before it share its ratio. Alpha is blended straight; interpolation mode 1 blends in linear light.
GradientRamp gradientRamp(const swf::Gradient &gradient);
