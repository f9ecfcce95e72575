#pragma once
// Exact squared Euclidean distance of every pixel to the nearest marked pixel (linear time,
// by lower envelopes of parabolas, one pass per axis). Unmarked pictures give a huge distance.

#include <cstdint>
#include <vector>

std::vector<int32_t> squaredDistanceTo(const std::vector<uint8_t> &marked, int width, int height);
