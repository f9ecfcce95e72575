#pragma once
// Exact squared Euclidean distance of every pixel to the nearest marked pixel (linear time,
// by lower envelopes of parabolas, one pass per axis). Unmarked pictures give a huge distance.

#include <cstdint>
#include <vector>

std::vector<int32_t> squaredDistanceTo(const std::vector<uint8_t> &marked, int width, int height);

// Whether each pixel lies within `radius` (Euclidean, inclusive) of a marked pixel: the same
// answer as squaredDistanceTo(...) <= radius * radius, in time proportional to the radius
// rather than to the picture's whole distance field (closing small gaps needs no more).
std::vector<uint8_t> withinDistanceOf(const std::vector<uint8_t> &marked, int width, int height, int radius);

// Distance of every pixel to the nearest marked pixel in thirds of a pixel, by the 3-4 chamfer
// (two passes): within 8 % of the Euclidean distance, ten times quicker than the exact one.
// Enough where only "how deep" or "deepest" matters. Unmarked pictures give a huge distance.
std::vector<int32_t> chamferDistanceTo(const std::vector<uint8_t> &marked, int width, int height);
