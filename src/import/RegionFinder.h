#pragma once
// The areas a child would fill: the ground enclosed by line art, 4-connected so that a
// diagonal touch never leaks through a one-pixel line. Gaps in the outlines are closed only
// to find the regions (each region then grows back up to the real lines), areas too small to
// colour are given to their neighbours, and every pixel ends in a region or in the line art.

#include "ImportOptions.h"
#include "LineMask.h"

#include <QPoint>

#include <cstdint>
#include <vector>

struct RegionMap {
    int width = 0, height = 0;
    std::vector<uint8_t> line;    // the line art, as the picture has it
    // For every pixel the region 1..count that fills it under the line art: ground pixels of
    // a region, and line or crumb pixels given to the nearest region; 0 outside every region
    // (the ground outside the lines when it is not a region).
    std::vector<int32_t> region;
    int count = 0;                // regions, numbered in reading order of their centres
    std::vector<QPoint> interior; // for region n, interior[n - 1]: a ground pixel well inside it
    bool capped = false;          // more regions than MaxImportedRegions: only the largest kept
};

RegionMap findRegions(const LineMask &mask, const ImportOptions &options);
