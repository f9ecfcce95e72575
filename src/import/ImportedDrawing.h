#pragma once
// A region map and its line art as a drawing movie: the same contract as the compiled
// drawings (regions "1".."N" with "i" and "c", "profilo" on top, the pencil, "TestoColore",
// "QuanteIstanze"), written by the drawing compiler. The stage keeps the picture's
// proportions, its long side as long as a shipped drawing's.

#include "RegionFinder.h"

#include "swf/Writer.h"

#include <QString>

inline constexpr double ImportedStageLongSide = 800;

swf::Bytes drawingFromRegions(const RegionMap &map);

// Writes the movie whole or not at all: an older file of that name stays until the new one
// is complete.
bool saveDrawingFile(const QString &path, const swf::Bytes &movie);
